'use strict';
// The "País e fuso horário" dialog: the stored country chosen, a save posting the country's
// two-letter code, and the apply job that sets the zone and time servers on the notebooks that
// are on, counting those that answered "ok".
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { usePanelRoom } = require('./lib/panel-room');
const { answerExec } = require('./lib/notebook-commands');

// The script inside "powershell ... -EncodedCommand <Base64 of UTF-16LE>".
function decodedScript(commandLine) {
  const encoded = commandLine.match(/-EncodedCommand (\S+)$/);
  assert.ok(encoded, commandLine);
  return Buffer.from(encoded[1], 'base64').toString('utf16le');
}

// The values the script carries as Base64 literals, decoded.
const literals = (script) => [...script.matchAll(/FromBase64String\('([A-Za-z0-9+/=]*)'\)/g)]
  .map((m) => Buffer.from(m[1], 'base64').toString('utf8'));

describe('panel region', { timeout: 120000 }, () => {
  let room;
  let page;
  const scripts = [];

  const answering = (nb, answer) => answerExec(nb, answer, { delayMs: 200, onAsked: (msg) => scripts.push(decodedScript(msg.text)) });

  usePanelRoom({
    notebooks: ['PC-FUSO-1', 'PC-FUSO-2'], tab: 'Sistema',
    beforeOpen: ([one, two]) => {
      answering(one, { text: 'ok\r\n' });
      answering(two, { text: 'Set-TimeZone: acesso negado', d: 1 });
    },
  }, (started) => ({ room, page } = started));

  const dialog = () => page.locator('.dialog', { hasText: 'País e fuso horário' });
  const stored = async () => JSON.parse((await room.professor.http('GET', '/api/regiao')).body);
  const openDialog = async () => {
    await page.click('#t_pais');
    await dialog().locator('select').waitFor();
  };
  const chosenLabel = () => dialog().locator('select').evaluate((s) => s.selectedOptions[0].textContent);

  it('lists the sixteen countries with the stored one chosen and saves Manaus as BR', async () => {
    await openDialog();
    assert.equal(await dialog().locator('option').count(), 16);
    assert.equal(await chosenLabel(), 'Brasil (Brasília)');
    await dialog().getByText('Hora deste computador agora:').waitFor();
    await dialog().locator('select').selectOption({ label: 'Brasil (Manaus, Amazonas)' });
    await dialog().getByRole('button', { name: 'Salvar', exact: true }).click();
    await page.locator('.toast', { hasText: 'País e fuso salvos (valem para os próximos notebooks)' }).waitFor();
    const region = await stored();
    assert.deepEqual([region.pais, region.fuso, region.idioma], ['BR', 'SA Western Standard Time', 'pt']);
    assert.deepEqual(scripts, [], 'a plain save runs nothing on the notebooks');

    await openDialog();
    assert.equal(await chosenLabel(), 'Brasil (Manaus, Amazonas)', 'same zone and code beat the first with the zone');
    await dialog().getByRole('button', { name: 'Cancelar' }).click();
  });

  it('applies the zone and time servers to the notebooks that are on and counts the "ok" answers', async () => {
    await openDialog();
    await dialog().locator('select').selectOption({ label: 'México (Cidade do México)' });
    await dialog().getByRole('button', { name: 'Salvar e aplicar nos notebooks ligados' }).click();
    await page.locator('.toast', { hasText: '1 de 2 notebook(s) responderam "ok".' }).waitFor({ timeout: 15000 });
    assert.equal((await stored()).pais, 'MX');
    assert.equal(scripts.length, 2);
    for (const script of scripts) {
      assert.deepEqual(literals(script), ['Central Standard Time (Mexico)', 'time.windows.com pool.ntp.org']);
      assert.ok(!script.includes('Central Standard Time'), 'the zone travels as data, never as script text');
      assert.match(script, /Set-TimeZone -Id \$zone/);
      assert.match(script, /w32tm \/resync/);
    }
  });
});

// What the console says of its own connection is its system's; the browser stands in for it here.
describe('panel connection advice', { timeout: 60000 }, () => {
  let room;
  let page;
  let rede = { tipo: 'wifi', ip: '192.168.1.20' };

  usePanelRoom({
    beforeOpen: (notebooks, opened) => opened.page.route('**/api/rede',
      (route) => route.fulfill({ contentType: 'application/json', body: JSON.stringify(rede) })),
  }, (started) => ({ room, page } = started));

  it('shows the address in the empty room and warns only while the console is on Wi-Fi', async () => {
    await page.locator('#empty #emptyAddress', { hasText: 'Endereço deste computador: 192.168.1.20' }).waitFor();
    await page.locator('#empty #emptyWifi', { hasText: 'ligue-o no cabo de rede' }).waitFor();
    assert.match(await page.locator('#offlineBanner #bannerWifi').textContent(), /ligue-o no cabo de rede/,
      'the banner carries the advice for when it shows');

    rede = { tipo: 'cabo', ip: '192.168.0.10' };
    await page.reload();
    await page.locator('#empty #emptyAddress', { hasText: '192.168.0.10' }).waitFor();
    assert.equal(await page.locator('#empty #emptyWifi').isHidden(), true);
  });
});
