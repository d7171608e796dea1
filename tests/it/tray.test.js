'use strict';
// The tray icon on a real agent (stand-in) paired with a real console: the teacher's remote
// clicks reach the icon and its menu as the student's would. Help shows on the card, a picked file
// lands in "entregas", and the release password typed in the dialog releases (or is refused).
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs/promises');
const path = require('node:path');
const crypto = require('node:crypto');
const { Professor } = require('./lib/professor');
const { Agente, agentCfgText, HELPER_LOG } = require('./lib/agente');
const { postJson, waitForAgent } = require('./lib/panel-api');
const { waitUntil } = require('./lib/wait');

const PASSWORD = 'senha-da-escola';
const SCREEN = { w: 1920, h: 1080 };  // the stand-in's screen without screen.json
const WINDOW_WAIT_MS = 15000;  // a hop through the console, the service and the helper on a loaded machine

describe('the tray icon with a real console', () => {
  let professor;
  let agent;
  let id;

  before(async () => {
    professor = await Professor.launch();
    assert.equal((await postJson(professor, '/api/senha', { senha: PASSWORD })).status, 200);
    const senha = JSON.parse(await professor.sandbox.read('senha.json'));
    const extraLines = [`libsalt=${senha.salt}`, `libhash=${senha.hash}`, `libiter=${senha.iter}`];
    agent = await Agente.launch({ cfg: agentCfgText({ ...(await professor.pairing()), extraLines }) });
    id = await waitUntil(() => agent.agentId(), { timeoutMs: 8000, intervalMs: 100, what: 'the agent id' });
    await waitForAgent(professor, id, (a) => a.online);
    await agent.waitForLog(/auxiliar conectado ao servico/, 10000, HELPER_LOG);
  });

  after(async () => {
    await agent?.dispose();
    await professor?.dispose();
  });

  const send = (body) => postJson(professor, '/api/cmd', { ...body, ids: [id] });
  const click = (x, y) => send({ t: 'mouse', a: 'click', x: x / SCREEN.w, y: y / SCREEN.h });
  const since = async () => (await agent.journal()).length;
  const after_ = (from, predicate) => agent.waitForJournal((e, i) => i >= from && predicate(e), WINDOW_WAIT_MS);
  const toast = (from, title) => after_(from, (e) => e.kind === 'janela' && e.cls === 'OrbelaToast' && e.textos?.includes(title));

  // A click on a loaded machine has been seen to open no menu (once in many full runs, cause not
  // found); the icon is clicked again, a bounded number of times, before the test gives up.
  async function clickUntilMenu(icon, from) {
    const isMenu = (e) => e.kind === 'bandeja' && e.acao === 'menu';
    for (let attempt = 1; ; ++attempt) {
      await click(icon.x, icon.y);
      const menu = await agent.waitForJournal((e, i) => i >= from && isMenu(e), WINDOW_WAIT_MS / 3).catch((err) => {
        if (attempt >= 3) throw err;
        return null;
      });
      if (menu) return menu;
    }
  }

  // Clicks the icon, waits for the menu and clicks its row `itemId`; the menu's status line is
  // returned for a look.
  async function choose(itemId) {
    const icon = await agent.waitForJournal((e) => e.kind === 'bandeja' && e.acao === 'icone', WINDOW_WAIT_MS);
    const from = await since();
    const menu = await clickUntilMenu(icon, from);
    const row = menu.itens.find((r) => r.id === itemId);
    assert.ok(row, JSON.stringify(menu));
    await click(row.x, row.y);
    await after_(from, (e) => e.kind === 'bandeja' && e.acao === 'escolha' && e.id === itemId);
    return menu.itens[0];
  }

  it('asks for help from the menu: the card shows the request and the chat invites the question', async () => {
    const from = await since();
    const status = await choose(1);
    assert.deepEqual([status.texto, status.cinza], ['Tavelo · conectado ao professor', true]);
    await waitForAgent(professor, id, (a) => a.help === true, 'the help request on the card');
    await toast(from, 'Pedido de ajuda enviado');
    await after_(from, (e) => e.kind === 'janela' && e.cls === 'TaveloJanela' && e.acao === 'mostrada'
      && e.textos?.includes('O professor já foi avisado. Se quiser, escreva sua dúvida.'));
  });

  it('sends a picked file, which lands in "entregas"', async () => {
    const bytes = crypto.randomBytes(300 * 1024 + 5);
    const picked = path.join(agent.standinDir, 'escolhido', 'relatório.pdf');
    await fs.mkdir(path.dirname(picked), { recursive: true });
    await fs.writeFile(picked, bytes);
    await agent.writeStandin('abrir.json', JSON.stringify({ arquivo: picked }));
    const from = await since();
    await choose(2);
    const stored = professor.sandbox.path('entregas', 'SALA1-PC01', 'relatório.pdf');
    const got = await waitUntil(() => fs.readFile(stored).catch(() => null), { timeoutMs: WINDOW_WAIT_MS, intervalMs: 200, what: 'the delivery' });
    assert.ok(got.equals(bytes));
    await toast(from, 'Entregue ao professor');
  });

  it('releases with the right password typed in the dialog and refuses a wrong one', async () => {
    for (const [typed, title] of [[PASSWORD, 'Configurações liberadas'], ['errada!', 'Senha incorreta']]) {
      const from = await since();
      await choose(5);
      await after_(from, (e) => e.kind === 'janela' && e.cls === 'OrbelaSenha' && e.acao === 'mostrada');
      assert.equal((await send({ t: 'key', text: typed })).body, '1');
      assert.equal((await send({ t: 'key', k: 'Enter' })).body, '1');
      await toast(from, title);
    }
    await agent.waitForLog(/protecao aplicada \(liberado com a senha, no notebook\)/);
    for (const text of [JSON.stringify(await agent.journal()), await agent.log(), await agent.log(HELPER_LOG)])
      assert.ok(!text.includes(PASSWORD) && !text.includes('errada!'), 'a typed password reached a log or the journal');
  });
});
