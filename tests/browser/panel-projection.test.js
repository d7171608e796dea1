'use strict';
// "Exibir aluno" against the real console with fake notebooks and Chromium's fake capture device:
// the tool needs one chosen notebook, ends the teacher's window sharing first, shows the chosen
// screen to the others, and the banner above the grid names it and stops it.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { usePanelRoom } = require('./lib/panel-room');
const { waitUntil, sleep } = require('../it/lib/wait');
const { recordCommands } = require('./lib/notebook-commands');

const FAKE_CAPTURE = ['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream',
  '--auto-select-desktop-capture-source=Entire screen'];

describe('panel projection of a student screen', { timeout: 120000 }, () => {
  let room;
  let page;
  let shown;
  let audience;
  let commands;

  usePanelRoom({
    browserArgs: FAKE_CAPTURE, notebooks: [['PC-MOSTRA', { frames: true }], 'PC-TURMA'],
    beforeOpen: ([, turma]) => { commands = recordCommands(turma); },
  }, (started) => ({ room, page, notebooks: [shown, audience] } = started));

  const state = async () => JSON.parse((await room.professor.http('GET', '/api/projetar')).body);
  const viewerCommands = () => commands.filter((c) => c.c === 'shareon' || c.c === 'shareoff').map((c) => c.text ?? c.c);

  it('asks for one chosen notebook before showing anything', async () => {
    await page.click('#t_exibir');
    await page.locator('.toast', { hasText: 'Escolha um notebook' }).waitFor();
    assert.equal((await state()).id, '');
  });

  it('ends the window sharing, shows the chosen screen to the class and names it in the banner', async () => {
    await page.click('#t_share');
    await page.locator('.dialog', { hasText: 'Como os alunos veem a janela?' }).getByRole('button', { name: 'Em janela' }).click();
    await page.locator('#chipShare:not([hidden])').waitFor();

    await room.card(shown).locator('.pick input').check();
    // The end of the window sharing is held back a moment: the shown screen must still reach the
    // class after it, not be closed by it.
    await page.route('**/api/cmd', async (route) => {
      if (route.request().postData()?.includes('"shareoff"')) await sleep(300);
      await route.continue();
    });
    await page.click('#t_exibir');
    await page.locator('.dialog', { hasText: 'Mostrar a tela deste aluno para a turma?' }).getByRole('button', { name: 'Mostrar' }).click();
    await page.locator('.toast', { hasText: 'Mostrando para a turma a tela' }).waitFor();
    await page.locator('#chipShare').waitFor({ state: 'hidden' });
    await page.locator('#projectionBanner', { hasText: 'Mostrando para a turma a tela de PC-MOSTRA' }).waitFor();
    assert.equal((await state()).id, shown.id);
    await shown.waitForMsg((m) => m.t === 'mode' && m.m === 'live', 5000);
    await waitUntil(() => audience.received.some((e) => e.isBinary && e.kind === 5 && e.payload[0] === 0xff),
      { timeoutMs: 5000, what: 'the shown screen at the class' });
    await waitUntil(() => viewerCommands().includes('shareoff'), { timeoutMs: 5000, what: 'the window sharing ended at the class' }).catch((err) => { throw new Error(`${err.message}: ${JSON.stringify(viewerCommands())}`); });
    assert.deepEqual(viewerCommands(), ['win', 'shareoff', 'full'], 'the window sharing ran before, and ended first');
    await page.unroute('**/api/cmd');
  });

  it('stops from the banner', async () => {
    await page.locator('#projectionBanner').getByRole('button', { name: 'Parar' }).click();
    await page.locator('#projectionBanner').waitFor({ state: 'detached' });
    await waitUntil(() => viewerCommands().at(-1) === 'shareoff', { timeoutMs: 5000, what: 'the viewers closed' });
    assert.equal((await state()).id, '');
  });
});
