'use strict';
// The "Executar comando" tool: it asks the command line, confirms it, sends it to the target and
// shows each notebook's answer (outside text as text) once all have answered.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { usePanelRoom } = require('./lib/panel-room');
const { answerExec } = require('./lib/notebook-commands');

describe('panel remote command', { timeout: 120000 }, () => {
  let room;
  let page;
  const commands = [];

  const answering = (nb, answer) => answerExec(nb, answer, { onAsked: (msg) => commands.push({ id: nb.id, text: msg.text }) });

  usePanelRoom({
    notebooks: ['PC-EXEC-1', 'PC-EXEC-2'], tab: 'Sistema',
    beforeOpen: ([one, two]) => {
      answering(one, { text: 'Endereço IPv4: 10.0.0.11\n<b>negrito</b>' });
      answering(two, { d: 2 });
    },
  }, (started) => ({ room, page } = started));

  it('sends nothing when the teacher cancels the confirmation', async () => {
    await page.click('#t_exec');
    await page.locator('.dialog input').fill('shutdown /s');
    await page.getByRole('button', { name: 'Continuar' }).click();
    await page.locator('.dialog', { hasText: 'Executar comando?' }).getByRole('button', { name: 'Cancelar' }).click();
    await page.locator('#modal').waitFor({ state: 'hidden' });
    assert.deepEqual(commands, []);
  });

  it('runs the command on the target and shows every answer with its exit code', async () => {
    await page.click('#t_exec');
    await page.locator('.dialog input').fill('ipconfig');
    await page.locator('.dialog input').press('Enter');
    const confirm = page.locator('.dialog', { hasText: 'Executar comando?' });
    await confirm.getByRole('button', { name: 'Executar' }).click();
    await page.locator('.toast', { hasText: 'Comando enviado…' }).waitFor();
    const results = page.locator('.dialog', { hasText: 'Resultado do comando' });
    await results.waitFor({ timeout: 10000 });
    assert.deepEqual(commands.map((c) => c.text), ['ipconfig', 'ipconfig']);
    const headings = await results.locator('h3').allTextContents();
    assert.deepEqual(headings.sort(), ['PC-EXEC-1 · código 0', 'PC-EXEC-2 · código 2']);
    const outputs = await results.locator('pre').allTextContents();
    assert.ok(outputs.includes('Endereço IPv4: 10.0.0.11\n<b>negrito</b>'), JSON.stringify(outputs));
    assert.ok(outputs.includes('(sem saída)'));
    assert.equal(await results.locator('b').count(), 0, 'a notebook\'s output never becomes markup');
    await results.getByText('2 de 2 notebook(s) responderam.').waitFor();
  });
});
