'use strict';
// "Relatar problema" from the help menu of the tab row: the preview of the technical report, the
// ten-letter rule checked before anything leaves, the ticket of the support service, and its
// refusal shown as the console words it. The service is a local HTTPS one whose certificate comes
// from a test authority the console trusts through SSL_CERT_FILE.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs/promises');
const os = require('node:os');
const path = require('node:path');
const { PanelRoom } = require('./lib/panel-room');
const { makeTestCa, issueServerCert } = require('../it/lib/test-ca');
const { supportService } = require('../it/lib/support-service');

describe('panel support report', { timeout: 120000 }, () => {
  let dir;
  let service;
  let room;
  let page;
  const received = () => service.requests.map((r) => JSON.parse(r.body));

  before(async () => {
    dir = await fs.mkdtemp(path.join(os.tmpdir(), 'tavelo-support-ui-'));
    const ca = await makeTestCa(dir);
    service = await supportService(await issueServerCert(ca, 'suporte', 'IP:127.0.0.1'));
    service.answer = { status: 200, body: { protocolo: 'T-77' } };
    room = await PanelRoom.open({
      env: { SSL_CERT_FILE: ca.certFile },
      seed: { 'suporte.json': JSON.stringify({ url: `https://127.0.0.1:${service.port}/suporte` }) },
    });
    page = room.page;
    await room.openPanel();
  });

  after(async () => {
    await room?.close();
    await service?.close();
    if (dir) await fs.rm(dir, { recursive: true, force: true });
  });

  const dialog = () => page.locator('.dialog', { hasText: 'Relatar problema' });
  const openReport = async () => {
    await page.click('#t_ajuda');
    await page.getByRole('menuitem', { name: 'Relatar problema' }).click();
    await dialog().waitFor();
  };

  it('previews the report, refuses nine letters and sends ten with the ticket shown', async () => {
    await openReport();
    const withReport = dialog().getByRole('checkbox', { name: 'Enviar junto o relatório técnico (sem senhas nem dados de alunos)' });
    assert.equal(await withReport.isChecked(), true);
    await dialog().getByRole('button', { name: 'Ver o que será enviado' }).click();
    const preview = dialog().locator('pre');
    await preview.filter({ hasText: 'Ultimos registros do painel:' }).waitFor();
    assert.match(await preview.textContent(), /^Gerado em \d\d\/\d\d\/\d{4} \d\d:\d\d:\d\d\nPainel 1\.33\n/);

    await dialog().getByLabel('O que aconteceu?').fill('  abcdefghi  ');
    await dialog().getByRole('button', { name: 'Enviar' }).click();
    await page.locator('.toast', { hasText: 'Descreva o que aconteceu (pelo menos 10 letras).' }).waitFor();
    assert.deepEqual(received(), []);
    assert.equal(await dialog().isVisible(), true, 'the dialog stays for the teacher to go on writing');

    await dialog().getByLabel('O que aconteceu?').fill('abcdefghij');
    await dialog().getByLabel('E-mail para a resposta').fill(' prof@escola.br ');
    await withReport.uncheck();
    await dialog().getByRole('button', { name: 'Enviar' }).click();
    await page.locator('.toast', { hasText: 'Mensagem enviada ao suporte' }).filter({ hasText: 'Protocolo T-77' }).waitFor();
    await dialog().waitFor({ state: 'hidden' });
    const [sent] = received();
    assert.equal(received().length, 1);
    assert.deepEqual([sent.texto, sent.contato, 'relatorio' in sent], ['abcdefghij', 'prof@escola.br', false]);
  });

  it("shows the console's words when the service refuses the contact", async () => {
    service.answer = { status: 400, body: { erro: 'email_invalido' } };
    await openReport();
    await dialog().getByLabel('O que aconteceu?').fill('o notebook 3 não aparece');
    await dialog().getByLabel('E-mail para a resposta').fill('prof@');
    await dialog().getByRole('button', { name: 'Enviar' }).click();
    await page.locator('.toast', { hasText: 'Mensagem não enviada' }).filter({ hasText: 'confira o e-mail de contato' }).waitFor();
    assert.equal(received().length, 2);
    assert.match(received()[1].relatorio, /^Gerado em /, 'the report goes along while the box stays checked');
    assert.deepEqual(room.pageErrors, []);
  });
});
