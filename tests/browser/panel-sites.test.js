'use strict';
// The "Bloquear sites" tab: the site editor saves a typed address as the bare host, refuses what
// is not a site, "Liberar todos" asks first, and the release tools mark the card.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { usePanelRoom } = require('./lib/panel-room');
const { onCommands } = require('./lib/notebook-commands');
const { waitUntil } = require('../it/lib/wait');

describe('panel site blocking', { timeout: 120000 }, () => {
  let room;
  let page;
  let nb;
  const texts = [];

  usePanelRoom({
    notebooks: ['PC-SITES'], tab: 'Bloquear sites',
    beforeOpen: ([sites]) => onCommands(sites, (msg) => texts.push(msg.text ?? ''), ['sites']),
  }, (started) => ({ room, page, notebooks: [nb] } = started));

  const storedList = async () => JSON.parse((await room.professor.http('GET', '/api/sites')).body).list;
  const editor = () => page.locator('.dialog', { hasText: 'Sites bloqueados' });

  it('saves a typed address with scheme, port and path as the bare host', async () => {
    await page.click('#t_sites');
    const field = editor().locator('input');
    await field.first().waitFor();
    assert.equal(await field.count(), 1, 'an empty list shows one empty field');
    await field.fill('HTTPS://Www.Jogos.Example:8080/aula?x=1');
    await field.press('Enter');
    await waitUntil(async () => JSON.stringify(await storedList()) === '["www.jogos.example"]', { timeoutMs: 5000, what: 'the saved list' });
    await waitUntil(() => texts.at(-1) === 'www.jogos.example', { timeoutMs: 5000, what: 'the notebook told' });
    await waitUntil(async () => (await editor().locator('input').first().inputValue()) === 'www.jogos.example',
      { timeoutMs: 5000, what: 'the editor reopened with the saved host' });
  });

  it('refuses a text that is not a site', async () => {
    await editor().getByRole('button', { name: '+ Adicionar site' }).click();
    const field = editor().locator('input').last();
    await field.fill('semponto');
    await field.press('Enter');
    await page.locator('.toast', { hasText: 'Digite um site válido' }).waitFor();
    assert.deepEqual(await storedList(), ['www.jogos.example']);
  });

  it('asks before "Liberar todos" and then empties the list', async () => {
    await editor().getByRole('button', { name: 'Liberar todos' }).click();
    const confirm = page.locator('.dialog', { hasText: 'Todos os sites voltam a abrir' });
    await confirm.waitFor();
    assert.deepEqual(await storedList(), ['www.jogos.example'], 'nothing changes before the answer');
    await confirm.getByRole('button', { name: 'Liberar todos' }).click();
    await waitUntil(async () => (await storedList()).length === 0, { timeoutMs: 5000, what: 'the emptied list' });
    await page.locator('.toast', { hasText: 'Todos os sites liberados' }).waitFor();
    await editor().locator('input').first().waitFor();
    await page.keyboard.press('Escape');
    await page.locator('#modal').waitFor({ state: 'hidden' });
  });

  it('releases the target from the list and blocks it again', async () => {
    await room.card(nb).locator('.pick input').check();
    const globe = room.card(nb).locator('.tag[data-tip^="Sites liberados"]');
    await page.click('#t_sitesfree');
    await globe.waitFor({ timeout: 5000 });
    assert.deepEqual(JSON.parse((await room.professor.http('GET', '/api/sites')).body).exempt, [nb.id]);
    await page.click('#t_siteson');
    await globe.waitFor({ state: 'detached', timeout: 5000 });
  });
});
