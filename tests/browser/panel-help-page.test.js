'use strict';
// The help page "/ajuda": every question under its tab with its stable identifier, the search
// that ignores case and accents, the question a fragment names opened in view (also when the
// fragment changes), the panel's theme, and the panel's links reaching their questions.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { PanelRoom } = require('./lib/panel-room');

// Tab, identifier, question: the addresses the panel and the school's notes link to.
const QUESTIONS = [
  ['Rede', 'nao-aparece', 'Um notebook (ou nenhum) aparece no painel. O que conferir?'],
  ['Rede', 'wifi', 'O computador do professor precisa ser no cabo?'],
  ['Rede', 'testar-porta', 'Como a equipe de TI testa a rede?'],
  ['Rede', 'firewall', 'O que precisa estar liberado no firewall ou no antivírus?'],
  ['Rede', 'ip-mudou', 'O endereço do computador do professor mudou'],
  ['Testes', 'diag-comecar', 'Por onde começo? Como abrir o CMD e o PowerShell'],
  ['Testes', 'diag-professor', 'Testes no computador do professor'],
  ['Testes', 'diag-notebook', 'Testes no notebook que não aparece'],
  ['Testes', 'diag-registro', 'Ler o registro do notebook e entender as mensagens'],
  ['Testes', 'diag-consertos', 'Consertos rápidos de rede e do programa'],
  ['Testes', 'diag-antivirus', 'O antivírus apagou ou bloqueou o programa?'],
  ['Testes', 'diag-bloqueio', 'Descobrir qual proteção bloqueou um programa'],
  ['Testes', 'diag-sites', 'Um site bloqueado continua abrindo'],
  ['Instalação', 'admin', 'O instalador pede administrador'],
  ['Instalação', 'antivirus', 'O antivírus apagou um arquivo ou a instalação falhou'],
  ['Instalação', 'relatorio', 'Como gerar um relatório para o suporte?'],
  ['No dia a dia', 'painel-nao-abre', 'O painel do professor não abre'],
  ['No dia a dia', 'bloqueado', 'O notebook mostra "Este programa está bloqueado"'],
  ['No dia a dia', 'travas', 'Preciso mexer em uma configuração travada no notebook'],
  ['No dia a dia', 'tela-preta', 'A miniatura aparece preta ou parada'],
  ['No dia a dia', 'arquivos', 'Onde ficam os arquivos enviados e os trabalhos?'],
  ['No dia a dia', 'aluno-admin', 'O painel avisa que o aluno é administrador'],
  ['Atividades da aula', 'chamada', 'Como fazer a chamada pelo painel?'],
  ['Atividades da aula', 'enquete', 'Como fazer uma enquete com a turma?'],
  ['Atividades da aula', 'conversas', 'Como conversar com um aluno sem atravessar a sala?'],
  ['Atividades da aula', 'exibir-aluno', 'Como mostrar a tela de um aluno para a turma?'],
  ['Atividades da aula', 'anotar', 'Como desenhar sobre o que estou compartilhando?'],
  ['Atividades da aula', 'modo-prova', 'Como funciona o modo prova?'],
  ['Atividades da aula', 'inventario', 'Como levantar o inventário dos notebooks?'],
  ['Atividades da aula', 'pendrive', 'Como funciona a trava de pen drive e celular?'],
  ['Atividades da aula', 'atividades-nao-chegam', 'A atividade não apareceu em um notebook'],
];

// What the page shows: the selected tab, the visible questions, and which of them are open.
const shown = (page) => page.evaluate(() => ({
  tab: document.querySelector('.tab[aria-selected="true"]')?.textContent ?? null,
  visible: [...document.querySelectorAll('details')].filter((d) => d.checkVisibility()).map((d) => d.id),
  open: [...document.querySelectorAll('details')].filter((d) => d.checkVisibility() && d.open).map((d) => d.id),
  nothing: document.getElementById('helpNothing').checkVisibility(),
}));

// Whether the question is opened and its title lies in the window, below the sticky tabs.
const inView = (page, id) => page.evaluate((qid) => {
  const question = document.getElementById(qid);
  const { top, bottom } = question.querySelector('summary').getBoundingClientRect();
  return question.open && top >= document.getElementById('toolbar').getBoundingClientRect().bottom && bottom <= innerHeight;
}, id);

const idsOf = (tab) => QUESTIONS.filter(([t]) => t === tab).map(([, id]) => id);

describe('help page', { timeout: 120000 }, () => {
  let room;
  let page;
  let help;
  const helpUrl = (hash = '') => `${room.url}ajuda${hash}`;

  before(async () => {
    room = await PanelRoom.open();
    page = room.page;
    await page.route('**/api/rede', (route) => route.fulfill({ contentType: 'application/json',
      body: JSON.stringify({ tipo: 'wifi', ip: '192.168.1.20' }) }));
    await room.openPanel();
    help = await room.browser.context.newPage();
    help.setDefaultTimeout(10000);
    help.on('pageerror', (err) => room.pageErrors.push(`ajuda: ${err.message}`));
  });

  after(async () => {
    await room?.close();
  });

  it('holds every question under its tab with its identifier, without reaching beyond the console', async () => {
    const response = await help.goto(helpUrl());
    assert.match(response.headers()['content-type'], /^text\/html; charset=utf-8/);
    const found = await help.evaluate(() => [...document.querySelectorAll('.help-group')].flatMap((group) => {
      const tab = document.querySelector(`.tab[data-group="${group.dataset.group}"]`).textContent;
      return [...group.querySelectorAll('details')].map((d) => [tab, d.id, d.querySelector('summary').textContent]);
    }));
    assert.deepEqual(found, QUESTIONS);
    assert.deepEqual(await shown(help), { tab: 'Rede', visible: idsOf('Rede'), open: [], nothing: false });
    assert.deepEqual(room.browser.foreign, [], 'the page works without internet');
    assert.deepEqual(room.browser.policyViolations, [], 'the page policy lets the page run');
  });

  it('finds the exam question in any case, with or without accents, and says when nothing matches', async () => {
    await help.goto(helpUrl());
    await help.click('summary >> text=Como a equipe de TI testa a rede?');
    for (const query of ['modo prova', 'MODO PROVA', 'Modo Próva', '  módo   PRÓVA ']) {
      await help.fill('#helpSearch', query);
      const now = await shown(help);
      assert.ok(now.visible.includes('modo-prova') && now.open.includes('modo-prova'), `${query}: ${JSON.stringify(now)}`);
      assert.deepEqual(now.open, now.visible, `${query}: every match is shown opened`);
      assert.equal(now.nothing, false);
      assert.equal(await help.locator('section[data-group="instalacao"]').isHidden(), true, `${query}: groups without a match hide`);
    }
    await help.fill('#helpSearch', 'zzqx prova');
    assert.deepEqual(await shown(help), { tab: 'Rede', visible: [], open: [], nothing: true });
    await help.getByText('Nada encontrado. Tente outra palavra.').waitFor();

    await help.fill('#helpSearch', '');
    assert.deepEqual(await shown(help), { tab: 'Rede', visible: idsOf('Rede'), open: ['testar-porta'], nothing: false },
      'an empty search shows the group again as the teacher left it');
  });

  it('opens the question a fragment names in view, also when the fragment changes', async () => {
    await help.goto(helpUrl('#diag-notebook'));
    await help.waitForLoadState('load');
    let now = await shown(help);
    assert.equal(now.tab, 'Testes');
    assert.deepEqual(now.visible, idsOf('Testes'));
    assert.ok(now.open.includes('diag-notebook'));
    assert.equal(await inView(help, 'diag-notebook'), true);

    await help.fill('#helpSearch', 'firewall');
    await help.evaluate(() => { location.hash = '#pendrive'; });
    await help.waitForFunction(() => document.getElementById('pendrive').open);
    now = await shown(help);
    assert.equal(now.tab, 'Atividades da aula');
    assert.deepEqual(now.visible, idsOf('Atividades da aula'));
    assert.equal(await help.inputValue('#helpSearch'), '', 'following a fragment ends the search');
    assert.equal(await inView(help, 'pendrive'), true);

    await help.click('.tab >> text=Instalação');
    assert.deepEqual((await shown(help)).visible, idsOf('Instalação'));
    assert.equal(await help.evaluate(() => scrollY), 0);
  });

  it('follows the panel theme', async () => {
    for (const [stored, applied] of [['dark', 'dark'], ['light', 'light'], ['auto', 'auto']]) {
      await help.evaluate((theme) => localStorage.setItem('theme', theme), stored);
      await help.goto(helpUrl());
      assert.equal(await help.evaluate(() => document.documentElement.dataset.theme), applied);
    }
    await help.emulateMedia({ colorScheme: 'dark' });
    assert.equal(await help.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(18, 22, 31)');
  });

  it('shows its answers in English on request, leaving commands and their output as they are', async () => {
    await help.goto(helpUrl('?lang=en#testar-porta'));
    const answer = help.locator('#testar-porta');
    await answer.locator('summary', { hasText: 'How do IT staff test the network?' }).waitFor();
    await answer.getByText('The network and the firewall let the laptop reach the teacher.').waitFor();
    assert.equal(await answer.locator('pre').textContent(), 'Test-NetConnection 192.168.0.10 -Port 8765');
    assert.deepEqual(await answer.locator('td code').allTextContents(), ['TcpTestSucceeded : True', 'TcpTestSucceeded : False']);
    assert.equal(await answer.getByText('A rede e o firewall deixam o notebook chegar ao professor.').count(), 0);

    // The search reads the page as it is shown, so English words find the question.
    await help.fill('#helpSearch', 'test the network');
    const found = await shown(help);
    assert.ok(found.visible.includes('testar-porta') && !found.nothing, JSON.stringify(found));
  });

  it('is reached from the panel: help menu, empty room, offline banner and the Wi-Fi advice', async () => {
    await page.locator('#empty #emptyWifi a').waitFor();
    const links = await page.evaluate(() => Object.fromEntries(['#emptyHelp', '#bannerHelp', '#emptyWifi', '#bannerWifi']
      .map((s) => [s, [...document.querySelectorAll(`${s} a`)].map((a) => a.getAttribute('href'))])));
    assert.deepEqual(links, {
      '#emptyHelp': ['/ajuda#nao-aparece', '/ajuda#diag-notebook'],
      '#bannerHelp': ['/ajuda#nao-aparece', '/ajuda#diag-notebook'],
      '#emptyWifi': ['/ajuda#wifi'],
      '#bannerWifi': ['/ajuda#wifi'],
    });

    const opened = async (click) => {
      const [tab] = await Promise.all([room.browser.context.waitForEvent('page'), click()]);
      await tab.waitForLoadState();
      return tab;
    };
    for (const [link, id] of [['Testes no notebook que não aparece', 'diag-notebook'], ['Por que o cabo?', 'wifi']]) {
      const tab = await opened(() => page.locator('#empty a', { hasText: link }).click());
      assert.equal(new URL(tab.url()).hash, `#${id}`);
      await tab.waitForFunction((qid) => document.getElementById(qid)?.open, id);
      assert.equal(await inView(tab, id), true, link);
      await tab.close();
    }

    await page.click('#t_ajuda');
    const tab = await opened(() => page.getByRole('menuitem', { name: 'Ajuda' }).click());
    assert.equal(new URL(tab.url()).pathname, '/ajuda');
    assert.equal(await page.locator('#menu').isHidden(), true, 'the menu closes once the help opens');
    await tab.close();
  });
});
