'use strict';
// "Modo prova" against the real console with a fake notebook: starting with nothing selected
// applies to every notebook, the banner and the card show the exam, the addresses are kept for
// the next time, and ending it from the banner removes both; chosen notebooks are the exam's only
// when at least one of them is online.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { usePanelRoom } = require('./lib/panel-room');
const { waitUntil } = require('../it/lib/wait');
const { recordCommands } = require('./lib/notebook-commands');

const OFFLINE_ID = 'c'.repeat(32);
const seed = { 'maquinas.json': JSON.stringify({ [OFFLINE_ID]: { host: 'PC-DESLIGADO', user: 'aluno', seen: 1700000000 } }) };

describe('panel exam mode', { timeout: 120000 }, () => {
  let room;
  let page;
  let nb;
  let commands;

  usePanelRoom({
    seed, notebooks: ['PC-PROVA'], order: ['PC-PROVA', 'PC-DESLIGADO'], tab: 'Bloquear sites',
    beforeOpen: ([prova]) => { commands = recordCommands(prova); },
  }, (started) => ({ room, page, notebooks: [nb] } = started));

  const examDialog = () => page.locator('.dialog[data-activity="prova"]');

  it('starts an exam for every notebook and shows it in the banner and on the card', async () => {
    await page.click('#t_prova');
    await examDialog().getByRole('textbox', { name: 'Endereços liberados' }).fill('https://Prova.Example/q\n<b>nada</b>');
    await examDialog().getByRole('checkbox', { name: 'Fechar os navegadores agora' }).uncheck();
    await examDialog().getByRole('button', { name: 'Começar a prova' }).click();
    await page.locator('.toast', { hasText: 'Modo prova ligado' }).filter({ hasText: 'prova.example' }).waitFor();
    await page.locator('#examBanner', { hasText: 'prova.example' }).waitFor();
    await room.card(nb).getByText('Prova', { exact: true }).waitFor();
    await waitUntil(() => commands.some((c) => c.c === 'sites' && c.text?.startsWith('#prova ') && c.text.includes('\nprova.example')), { timeoutMs: 5000, what: 'the exam text' });
    const state = JSON.parse((await room.professor.http('GET', '/api/prova')).body);
    assert.deepEqual(state.ids, [], 'nothing selected: the exam applies to all');
  });

  it('opens the running exam from the banner with its addresses and ends it', async () => {
    await page.locator('#examBanner').getByRole('button', { name: 'Ver ou encerrar' }).click();
    assert.equal(await examDialog().getByRole('textbox', { name: 'Endereços liberados' }).inputValue(), 'prova.example');
    await examDialog().getByRole('button', { name: 'Encerrar a prova' }).click();
    await page.locator('.toast', { hasText: 'Modo prova encerrado' }).waitFor();
    await page.locator('#examBanner').waitFor({ state: 'detached' });
    await room.card(nb).getByText('Prova', { exact: true }).waitFor({ state: 'detached' });
    assert.equal(await page.evaluate(() => localStorage.getItem('prova_end')), 'https://Prova.Example/q\n<b>nada</b>');
  });

  const offlineCard = () => page.locator(`#grid .card[data-id="${OFFLINE_ID}"]`);
  const examState = async () => JSON.parse((await room.professor.http('GET', '/api/prova')).body);
  // [what, how the dialog is opened, the exam's notebooks, or null when it must be refused]
  const targetCases = [
    ['only offline notebooks selected', async () => {
      await offlineCard().locator('.pick input').check();
      await page.click('#t_prova');
    }, null],
    ['an online and an offline notebook selected', async () => {
      await offlineCard().locator('.pick input').check();
      await room.card(nb).locator('.pick input').check();
      await page.click('#t_prova');
    }, () => [nb.id]],
    ['one card\'s right-click menu', async () => {
      await room.card(nb).click({ button: 'right', position: { x: 20, y: 20 } });
      await page.locator('#menu').getByRole('menuitem', { name: 'Modo prova' }).click();
    }, () => [nb.id]],
  ];
  for (const [what, open, expectedIds] of targetCases) {
    it(`${expectedIds ? 'applies the exam to the online ones' : 'refuses the exam'} with ${what}`, async () => {
      await open();
      await examDialog().getByRole('textbox', { name: 'Endereços liberados' }).fill('prova.example');
      await examDialog().getByRole('button', { name: 'Começar a prova' }).click();
      if (!expectedIds) {
        await page.locator('.toast', { hasText: 'Nenhum notebook online no alvo.' }).waitFor();
        assert.equal((await examState()).ativa, false, 'nothing started');
        await examDialog().getByRole('button', { name: 'Fechar' }).click();
      } else {
        await page.locator('.toast', { hasText: 'Modo prova ligado' }).first().waitFor();
        assert.deepEqual((await examState()).ids, expectedIds());
        await room.professor.http('POST', '/api/prova', { body: '{"fim":true}', headers: { 'Content-Type': 'application/json' } });
      }
      await page.click('#selNone');
      await page.evaluate(() => document.querySelectorAll('.toast').forEach((t) => t.remove()));
    });
  }
});
