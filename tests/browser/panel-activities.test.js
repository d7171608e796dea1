'use strict';
// The "Turma" tab against the real console with fake notebooks: the roll call lists what the
// students typed as inert text, exports it as a spreadsheet that cannot run formulas, and warns
// when no notebook is online in the target.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs/promises');
const { usePanelRoom } = require('./lib/panel-room');
const { waitUntil } = require('../it/lib/wait');
const { XSS, recordCommands, noScriptRan } = require('./lib/notebook-commands');

describe('panel classroom activities', { timeout: 120000 }, () => {
  let room;
  let page;
  let nb;
  let commands;

  usePanelRoom({
    notebooks: ['PC-TURMA'], tab: 'Turma', beforeOpen: ([turma]) => { commands = recordCommands(turma); },
  }, (started) => ({ room, page, notebooks: [nb] } = started));

  const dialog = (id) => page.locator(`.dialog[data-activity="${id}"]`);
  const closeDialog = () => page.keyboard.press('Escape');

  it('roll call: asks the target and shows typed names as text', async () => {
    await page.click('#t_chamada');
    await dialog('chamada').getByRole('button', { name: 'Pedir identificação' }).click();
    await waitUntil(() => commands.some((c) => c.c === 'ident'), { timeoutMs: 5000, what: 'the roll call asked' });
    await page.locator('.toast', { hasText: 'Pedido enviado' }).waitFor();
    nb.send({ t: 'ident', text: `=SOMA(A1) ${XSS}`, k: '7A' });
    await dialog('chamada').locator('td strong', { hasText: XSS }).waitFor();
    await room.card(nb).locator('.name', { hasText: XSS }).waitFor();
    assert.ok(await noScriptRan(page));
    assert.equal(await page.locator('#modal img, #grid .name img').count(), 0);
  });

  it('roll call: the spreadsheet keeps formulas inert', async () => {
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      dialog('chamada').getByRole('button', { name: 'Exportar planilha' }).click(),
    ]);
    assert.match(download.suggestedFilename(), /^chamada-\d{4}-\d{2}-\d{2}\.csv$/);
    const text = await fs.readFile(await download.path(), 'utf8');
    assert.ok(text.startsWith('\ufeff"Notebook";"Nome";"Turma ou número";"Hora";"Ligado"\r\n'), text);
    assert.ok(text.includes(`"PC-TURMA";"'=SOMA(A1) ${XSS.replaceAll('"', '""')}";"7A";`), text);
    await closeDialog();
  });

  it('roll call: ending asks first and clears the names', async () => {
    await page.click('#t_chamada');
    await dialog('chamada').getByRole('button', { name: 'Encerrar chamada' }).click();
    await page.locator('.dialog', { hasText: 'Encerrar a chamada?' }).getByRole('button', { name: 'Encerrar' }).click();
    await page.locator('.toast', { hasText: 'Chamada encerrada' }).waitFor();
    await room.waitForOrder(['PC-TURMA']);
  });

  it('chat: a student line alerts the teacher once, opens as text, and the reply reaches the notebook', async () => {
    nb.send({ t: 'chat', text: `dúvida ${XSS}` });
    const alert = page.locator('.toast', { hasText: 'Mensagem de PC-TURMA' });
    await alert.waitFor();
    await room.card(nb).locator('.badge.chat', { hasText: '1' }).waitFor();
    await alert.getByRole('button', { name: 'Abrir' }).click();
    await dialog('conversa').locator('.chat-line.theirs', { hasText: XSS }).waitFor();
    nb.send({ t: 'chat', text: 'mais uma' });  // the open conversation shows it: no alert
    await dialog('conversa').locator('.chat-line', { hasText: 'mais uma' }).waitFor();
    const input = dialog('conversa').getByRole('textbox', { name: 'Mensagem' });
    await input.fill('  Já vou aí  ');
    await input.press('Enter');
    await waitUntil(() => commands.some((c) => c.c === 'chat' && c.text === 'Já vou aí'), { timeoutMs: 5000, what: 'the reply sent' });
    await dialog('conversa').locator('.chat-line.mine', { hasText: 'Já vou aí' }).waitFor();
    assert.equal(await input.inputValue(), '');
    assert.equal(await page.locator('.toast', { hasText: 'Mensagem de' }).count(), 1);
    assert.ok(await noScriptRan(page));
    await room.card(nb).locator('.badge.chat').waitFor({ state: 'detached' });
    await closeDialog();
  });

  it('chat: the list shows each conversation and opens it', async () => {
    await page.click('#t_conversas');
    const row = dialog('conversas').locator('.chat-row', { hasText: 'PC-TURMA' });
    await row.waitFor();
    assert.match(await row.textContent(), /Já vou aí/);
    await row.click();
    await dialog('conversa').getByRole('button', { name: 'Apagar conversa' }).click();
    await waitUntil(() => commands.some((c) => c.c === 'chat_fim'), { timeoutMs: 5000, what: 'the chat ended' });
    await closeDialog();
  });

  it('poll: sends the question, shows live results as text, and reopens on the results while open', async () => {
    await page.click('#t_enquete');
    await dialog('enquete-nova').getByRole('textbox', { name: 'Pergunta' }).fill(`Qual ${XSS}?`);
    await dialog('enquete-nova').getByRole('button', { name: 'A, B, C, D' }).click();
    await dialog('enquete-nova').getByRole('button', { name: 'Enviar enquete' }).click();
    const sent = await waitUntil(() => commands.find((c) => c.c === 'enquete'), { timeoutMs: 5000, what: 'the poll sent' });
    const poll = JSON.parse(sent.text);
    assert.deepEqual(poll.opcoes, ['A', 'B', 'C', 'D']);
    await dialog('enquete').locator('h3', { hasText: XSS }).waitFor();
    await dialog('enquete').getByText('Faltam: PC-TURMA').waitFor();
    nb.send({ t: 'voto', k: poll.id, d: 2 });
    await dialog('enquete').getByText('Respostas: 1 de 1').waitFor();
    await dialog('enquete').getByRole('cell', { name: 'C', exact: true }).waitFor();
    assert.ok(await noScriptRan(page));
    await closeDialog();
    await page.click('#t_enquete');
    await dialog('enquete').getByRole('button', { name: 'Encerrar' }).click();
    await dialog('enquete').locator('.badge', { hasText: 'encerrada' }).waitFor();
    await waitUntil(() => commands.some((c) => c.c === 'enquete_fim'), { timeoutMs: 5000, what: 'the poll ended' });
    assert.equal(await dialog('enquete').getByRole('button', { name: 'Encerrar' }).isHidden(), true);
    await closeDialog();
  });

  it('poll: a question without two options is refused with the console\'s text', async () => {
    await page.click('#t_enquete');
    await dialog('enquete-nova').getByRole('textbox', { name: 'Pergunta' }).fill('Só uma?');
    await dialog('enquete-nova').getByRole('textbox', { name: 'Opções' }).fill('Sim');
    await dialog('enquete-nova').getByRole('button', { name: 'Enviar enquete' }).click();
    await page.locator('.toast', { hasText: 'escreva a pergunta e de 2 a 6 opcoes' }).waitFor();
    await closeDialog();
  });

  it('poll: each template fills the options under its own label', async () => {
    const templates = [['Entendi?', 'Entendi\nMais ou menos\nNão entendi'], ['A, B, C, D', 'A\nB\nC\nD'], ['Sim, Não, Dúvida', 'Sim\nNão\nDúvida']];
    await page.click('#t_enquete');
    const filled = [];
    for (const [label] of templates) {
      await dialog('enquete-nova').getByRole('button', { name: label, exact: true }).click();
      filled.push([label, await dialog('enquete-nova').getByRole('textbox', { name: 'Opções' }).inputValue()]);
    }
    assert.deepEqual(filled, templates);
    await closeDialog();
  });

  it('warns and sends nothing when no notebook of the target is online', async () => {
    nb.terminate();
    await page.waitForFunction(() => document.querySelector('#grid .card')?.textContent.includes('Offline'), null, { timeout: 5000 });
    const before = commands.length;
    await page.click('#t_chamada');
    await dialog('chamada').getByRole('button', { name: 'Pedir identificação' }).click();
    await page.locator('.toast', { hasText: 'Nenhum notebook online no alvo.' }).waitFor();
    assert.equal(commands.length, before);
    await closeDialog();
  });
});
