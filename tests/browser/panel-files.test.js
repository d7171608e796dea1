'use strict';
// The "Arquivos" tab: sending a file asks first with its name, size and count and then reaches
// the notebook; a delivery is announced with a link to the deliveries list, whose links download.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { usePanelRoom } = require('./lib/panel-room');
const { waitUntil } = require('../it/lib/wait');

describe('panel files', { timeout: 120000 }, () => {
  let room;
  let page;
  let nb;
  const received = [];

  usePanelRoom({
    notebooks: ['PC-ARQUIVOS'], tab: 'Arquivos',
    beforeOpen: ([arquivos]) => arquivos.ws.on('message', (data, isBinary) => {
      received.push(isBinary ? { chunk: data.length - 1 } : JSON.parse(data.toString('utf8')));
    }),
  }, (started) => ({ room, page, notebooks: [nb] } = started));

  it('confirms the file with its size and count, then sends it to the target', async () => {
    const chooser = page.waitForEvent('filechooser');
    await page.click('#t_file');
    await (await chooser).setFiles({ name: 'roteiro.txt', mimeType: 'text/plain', buffer: Buffer.alloc(150000, 'r') });
    const confirm = page.locator('.dialog', { hasText: 'Enviar arquivo?' });
    await confirm.waitFor();
    const text = await confirm.innerText();
    assert.match(text, /roteiro\.txt \(0\.1 MB\) para 1 notebook\(s\)/);
    assert.match(text, /Fica na pasta Recebidos/);
    assert.equal(received.filter((m) => m.t === 'filebegin').length, 0, 'nothing before the answer');
    await confirm.getByRole('button', { name: 'Enviar' }).click();
    await page.locator('.toast', { hasText: 'Arquivo enviado' }).waitFor();
    await waitUntil(() => received.some((m) => m.t === 'fileend'), { timeoutMs: 5000, what: 'the whole file' });
    const transfer = received.filter((m) => m.t === 'filebegin' || m.chunk || m.t === 'fileend');
    assert.deepEqual(transfer, [{ t: 'filebegin', text: 'roteiro.txt', d: 150000 }, { chunk: 150000 }, { t: 'fileend', text: 'roteiro.txt' }]);
  });

  it('announces a delivery and lists it with a download link', async () => {
    nb.send({ t: 'upbegin', text: "mapa & 'mental'.png", d: 4 });
    nb.sendBinary(4, Buffer.from('png!'));
    nb.send({ t: 'upend' });
    const notice = page.locator('.toast', { hasText: 'entregou um arquivo' });
    await notice.waitFor({ timeout: 5000 });
    await notice.getByRole('button', { name: 'Ver entregas' }).click();
    const list = page.locator('.dialog', { hasText: 'Entregas dos alunos' });
    await list.waitFor();
    const link = list.getByRole('link', { name: "PC-ARQUIVOS/mapa & 'mental'.png" });
    const href = await link.getAttribute('href');
    assert.equal(href, `/api/entrega?f=${encodeURIComponent("PC-ARQUIVOS/mapa & 'mental'.png")}`);
    const res = await page.evaluate(async (url) => (await fetch(url)).text(), href);
    assert.equal(res, 'png!');
    await page.keyboard.press('Escape');
    await page.locator('#modal').waitFor({ state: 'hidden' });
  });

  it('opens the console\'s shared folder here and asks before clearing it everywhere', async () => {
    const opener = room.professor.sandbox.opener;
    await page.click('#t_shared');
    await page.locator('.toast', { hasText: 'Pasta compartilhada aberta neste PC' }).waitFor();
    const shared = `${room.professor.sandbox.root}/Desktop/pasta compartilhada`;
    await waitUntil(async () => (await opener.calls()).includes(shared), { timeoutMs: 5000, what: 'the folder opened' });

    const commands = () => received.filter((m) => m.t === 'cmd' && m.c === 'shareclear').length;
    await page.click('#t_sharedclear');
    const confirm = page.locator('.dialog', { hasText: 'Limpar a pasta compartilhada?' });
    await confirm.waitFor();
    assert.match(await confirm.innerText(), /Apaga TODOS os arquivos da pasta compartilhada neste PC e nos notebooks online\. Não dá para desfazer\./);
    assert.equal(commands(), 0, 'nothing before the answer');
    await confirm.getByRole('button', { name: 'Limpar' }).click();
    await waitUntil(() => commands() === 1, { timeoutMs: 5000, what: 'the notebook told' });
  });
});
