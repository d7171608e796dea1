'use strict';
// "Modo prova" against the real console with a fake notebook: starting with nothing selected
// applies to every notebook, the banner and the card show the exam, the addresses are kept for
// the next time, and ending it from the banner removes both.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { PanelRoom } = require('./lib/panel-room');
const { waitUntil } = require('../it/lib/wait');
const { recordCommands } = require('./lib/notebook-commands');

describe('panel exam mode', { timeout: 120000 }, () => {
  let room;
  let page;
  let nb;
  let commands;

  before(async () => {
    room = await PanelRoom.open();
    page = room.page;
    nb = await room.notebook('PC-PROVA');
    commands = recordCommands(nb);
    await room.openPanel();
    await room.waitForOrder(['PC-PROVA']);
    await page.getByRole('tab', { name: 'Bloquear sites' }).click();
  });

  after(async () => {
    await room?.close();
  });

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
});
