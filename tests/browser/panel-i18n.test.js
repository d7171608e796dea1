'use strict';
// The panel in the school's language: the region's language without a parameter, "?lang=" above
// it, Portuguese left alone; what the panel draws later translated too, and what notebooks and the
// teacher wrote never.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { PanelRoom } = require('./lib/panel-room');

describe('panel translation', { timeout: 120000 }, () => {
  let room;
  let page;
  let nb;

  const setRegionLanguage = async (idioma) => {
    const res = await room.professor.http('POST', '/api/regiao', {
      body: { pais: idioma === 'es' ? 'AR' : 'BR', fuso: 'UTC', idioma }, headers: { 'Content-Type': 'application/json' },
    });
    assert.equal(res.status, 200, res.body);
  };
  // The panel opened with the key, then at `query`; resolves once the translation had its turn.
  const open = async (query = '') => {
    await room.openPanel();
    if (query) await page.goto(`${room.url}${query}`);
    await room.waitForOrder(['Chamada']);
    await page.evaluate(() => window.tavelo.i18n.ready());
  };
  const texts = (selector) => page.$$eval(selector, (nodes) => nodes.map((n) => n.textContent));

  before(async () => {
    room = await PanelRoom.open();
    page = room.page;
    nb = await room.notebook('Chamada');  // a notebook named like a panel text
  });

  after(async () => {
    await room?.close();
  });

  it('follows the region: Spanish without a parameter', async () => {
    await setRegionLanguage('es');
    await open();
    assert.equal(await page.getAttribute('html', 'lang'), 'es');
    assert.equal(await page.textContent('#selAll'), 'Seleccionar todos');
    assert.equal(await page.getAttribute('#search', 'placeholder'), 'Buscar por nombre, usuario, IP…');
    assert.ok((await texts('#tabsRow .tab')).includes('Clase'));
    assert.equal(await page.textContent('#alvo'), 'Destino: todos en línea (1)');
  });

  it('takes ?lang=en over the region, keeps a button\'s surrounding spaces, and leaves notebook names alone', async () => {
    await open('?lang=en');
    assert.equal(await page.getAttribute('html', 'lang'), 'en');
    assert.equal(await page.textContent('#selAll'), 'Select all');
    assert.match(await page.textContent('#themeBtn'), /^ Theme: (automatic|light|dark)$/);
    assert.deepEqual(await room.cardNames(), ['Chamada']);
    assert.match(await page.getAttribute('#grid .card .name', 'data-tip'), /^Chamada\|User: .*\. Windows name: .*\. IP: .*\.$/);
  });

  it('translates a tooltip half by half when the whole has no entry', async () => {
    await page.getByRole('tab', { name: 'Class' }).click();  // the tools are drawn anew
    const tip = 'Roll call|Asks the students for their names and shows who answered today.';
    await page.waitForFunction((t) => document.querySelector('#t_chamada')?.getAttribute('data-tip') === t, tip, { timeout: 1000 });
    await page.hover('#t_chamada');
    await page.locator('#tip', { hasText: 'Asks the students for their names' }).waitFor();
    assert.equal(await page.textContent('#tip b'), 'Roll call');
  });

  it('translates a dialog opened after load, but not what the teacher types', async () => {
    await page.getByRole('tab', { name: 'System' }).click();
    await page.click('#t_pais');
    const dialog = page.locator('.dialog', { hasText: 'Country and time zone' });
    await dialog.getByRole('button', { name: 'Save', exact: true }).waitFor();
    await dialog.getByRole('button', { name: 'Cancel' }).click();

    await page.evaluate(() => {
      const area = document.createElement('textarea');
      area.id = 'typed';
      area.textContent = 'Fechar';
      document.body.append(area);
    });
    await page.fill('#typed', 'Chamada\nFechar');
    await page.waitForTimeout(150);  // several batches
    assert.equal(await page.$eval('#typed', (t) => `${t.textContent}/${t.value}`), 'Fechar/Chamada\nFechar');
  });

  it('leaves chat lines as the student wrote them', async () => {
    nb.send({ t: 'chat', text: 'Sim' });
    const alert = page.locator('.toast', { hasText: 'Message from Chamada' });
    await alert.getByRole('button', { name: 'Open' }).click();
    const line = page.locator('.chat-line.theirs');
    await line.waitFor();
    await page.waitForTimeout(100);
    assert.match(await line.textContent(), /^Sim /);
    await page.keyboard.press('Escape');
  });

  it('loads on the help page and translates its frame', async () => {
    await page.goto(`${room.url}ajuda?lang=es`);
    await page.evaluate(() => window.tavelo.i18n.ready());
    assert.equal(await page.getAttribute('#helpSearch', 'placeholder'), 'Buscar en la ayuda');
    assert.ok((await texts('.tabs-row .tab')).includes('Red'));
  });

  it('changes nothing in Portuguese, from the region or from ?lang=pt', async () => {
    for (const [language, query] of [['pt', ''], ['es', '?lang=pt']]) {
      await setRegionLanguage(language);
      await open(query);
      await page.waitForTimeout(100);
      assert.equal(await page.getAttribute('html', 'lang'), 'pt-BR');
      assert.equal(await page.evaluate(() => window.tavelo.i18n.language()), null);
      assert.equal(await page.textContent('#selAll'), 'Selecionar todos');
      assert.equal(await page.getAttribute('#t_busca', 'data-tip'), 'Buscar notebook|Mostra só os notebooks com o nome, usuário ou IP digitado.');
    }
  });
});
