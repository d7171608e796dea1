'use strict';
// The panel's grid in Chromium: ordering, cached card updates, search and the target, and
// block/unblock reaching the notebooks.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { PanelRoom } = require('./lib/panel-room');
const { waitUntil, sleep } = require('../it/lib/wait');

const OFFLINE_ID = 'a'.repeat(32);
const seed = { 'maquinas.json': JSON.stringify({ [OFFLINE_ID]: { host: 'Aaa', user: 'velho', seen: 1600000000 } }) };

// A notebook that reports its block state the way a real one does after "block"/"unblock".
function reportsBlockState(nb) {
  nb.ws.on('message', (data, isBinary) => {
    if (isBinary) return;
    const msg = JSON.parse(data.toString('utf8'));
    if (msg.t === 'cmd' && (msg.c === 'block' || msg.c === 'unblock')) nb.send({ t: 'state', b: msg.c === 'block', user: 'aluno' });
  });
}

const commands = (nb, c) => nb.messages.filter((m) => m.t === 'cmd' && m.c === c).length;

describe('panel grid', { timeout: 120000 }, () => {
  let room;
  let page;
  const nb = {};

  before(async () => {
    room = await PanelRoom.open({ seed });
    page = room.page;
    for (const [name, hue] of [['PC-10', 20], ['PC-2', 120], ['pc-3', 260], ['Zeta', 320]]) {
      nb[name] = await room.notebook(name, { frames: true, hue });
      reportsBlockState(nb[name]);
    }
    nb.Zeta.send({ t: 'help' });
    await room.openPanel();
  });

  after(async () => {
    if (page) await room.browser.screenshot(page, 'panel.png').catch(() => {});
    await room?.close(); // fails on any request to a host but the console
  });

  it('puts help first, then online notebooks, then names with numbers compared as numbers', async () => {
    await room.waitForOrder(['Zeta', 'PC-2', 'pc-3', 'PC-10', 'Aaa']);
    assert.equal(await page.title(), '(1) Tavelo');
    assert.equal(await page.textContent('#chipOnline'), '4/5 online');
    assert.equal(await room.card(nb['PC-2']).locator('.name').getAttribute('data-tip'),
      'PC-2|Usuário: aluno. Nome no Windows: PC-2. IP: 127.0.0.1.');
  });

  it('leaves the cards untouched when a refresh brings nothing new, while frames keep reloading', async () => {
    await room.waitForOrder(['Zeta', 'PC-2', 'pc-3', 'PC-10', 'Aaa']);
    await sleep(1200); // let the frames of every card load once
    await page.evaluate(() => {
      window.cardWrites = [];
      window.frameReloads = 0;
      new MutationObserver((records) => {
        for (const r of records) {
          if (r.type === 'attributes' && r.attributeName === 'src' && r.target.classList.contains('frame')) window.frameReloads++;
          else window.cardWrites.push(`${r.type} ${r.attributeName ?? ''} on ${r.target.className || r.target.nodeName}`);
        }
      }).observe(document.querySelector('#grid'), { subtree: true, childList: true, attributes: true, characterData: true });
    });
    const listsBefore = room.browser.requests.filter((u) => u.includes('/api/agents')).length;
    await sleep(3500);
    const refreshes = room.browser.requests.filter((u) => u.includes('/api/agents')).length - listsBefore;
    assert.ok(refreshes >= 3, `only ${refreshes} refreshes in 3.5 s`);
    const { writes, reloads } = await page.evaluate(() => ({ writes: window.cardWrites, reloads: window.frameReloads }));
    assert.deepEqual(writes, []);
    assert.ok(reloads >= 3 * 4, `online frames reloaded ${reloads} times`);
  });

  it('narrows the grid and the target with the search, even for selected notebooks', async () => {
    await page.click('#t_busca');
    await page.fill('#search', 'pc-');
    await room.waitForOrder(['PC-2', 'pc-3', 'PC-10']);
    assert.equal(await page.textContent('#alvo'), 'Alvo: todos online (3)');

    await room.card(nb['PC-2']).locator('.pick input').check();
    assert.equal(await page.textContent('#alvo'), 'Alvo: 1 selecionado(s)');
    await page.fill('#search', 'pc-1');
    await room.waitForOrder(['PC-10']);
    assert.equal(await page.textContent('#alvo'), 'Alvo: 0 selecionado(s)');

    await page.click('#t_busca'); // closing the search clears it
    await room.waitForOrder(['Zeta', 'PC-2', 'pc-3', 'PC-10', 'Aaa']);
    assert.equal(await page.textContent('#alvo'), 'Alvo: 1 selecionado(s)');
    await page.click('#selNone');
    assert.equal(await page.textContent('#alvo'), 'Alvo: todos online (4)');
  });

  it('blocks the searched notebooks from the toolbar and unblocks one from its card', async () => {
    await page.click('#t_busca');
    await page.fill('#search', 'pc-');
    await room.waitForOrder(['PC-2', 'pc-3', 'PC-10']);
    await page.click('#t_block');
    await waitUntil(() => ['PC-2', 'pc-3', 'PC-10'].every((n) => commands(nb[n], 'block') === 1), { what: 'block to reach the three' });
    assert.equal(commands(nb.Zeta, 'block'), 0, 'a notebook hidden by the search is not in the target');
    await page.locator('.toast', { hasText: 'Bloqueio enviado' }).waitFor();

    const card = room.card(nb['pc-3']);
    await card.locator('.badge.blocked').waitFor();
    await card.locator('.block-btn', { hasText: 'Desbloquear' }).click();
    await waitUntil(() => commands(nb['pc-3'], 'unblock') === 1, { what: 'unblock to reach pc-3' });
    await card.locator('.badge.blocked').waitFor({ state: 'detached' });
    assert.deepEqual(['PC-2', 'PC-10', 'Zeta'].map((n) => commands(nb[n], 'unblock')), [0, 0, 0]);
    await page.click('#t_busca');
  });

  it('keeps a notebook asking for help on top until "Atender" is pressed', async () => {
    await room.waitForOrder(['Zeta', 'PC-2', 'pc-3', 'PC-10', 'Aaa']);
    await room.card(nb.Zeta).locator('.help-bar button', { hasText: 'Atender' }).click();
    await room.waitForOrder(['PC-2', 'pc-3', 'PC-10', 'Zeta', 'Aaa']);
    await page.waitForFunction(() => document.title === 'Tavelo');
    assert.ok(await page.isHidden('#chipHelp'));
  });

  it('renames a notebook from its card and forgets an offline one from its menu', async () => {
    await room.card(nb['PC-10']).locator('.rename').click();
    const rename = page.locator('.dialog', { hasText: 'Renomear notebook' });
    await rename.locator('input').fill('Mesa 1');
    await rename.getByRole('button', { name: 'Salvar' }).click();
    await room.waitForOrder(['Mesa 1', 'PC-2', 'pc-3', 'Zeta', 'Aaa']);

    await page.locator(`#grid .card[data-id="${OFFLINE_ID}"]`).click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Excluir do painel' }).click();
    await page.locator('.dialog', { hasText: 'Excluir do painel?' }).getByRole('button', { name: 'Excluir' }).click();
    await room.waitForOrder(['Mesa 1', 'PC-2', 'pc-3', 'Zeta']);
  });
});
