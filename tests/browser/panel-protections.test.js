'use strict';
// The "Proteção" tab: the editor shows the notebooks' default until the teacher chooses and saves
// the checked items for every notebook; the release asks the minutes and names the duration; the
// pen-drive release is refused while USB is not locked; the card's tag follows the report.
const { describe, it, before } = require('node:test');
const assert = require('node:assert/strict');
const { usePanelRoom } = require('./lib/panel-room');
const { onCommands } = require('./lib/notebook-commands');
const { waitUntil } = require('../it/lib/wait');

describe('panel protections', { timeout: 120000 }, () => {
  let room;
  let page;
  let nb;
  const commands = [];

  usePanelRoom({
    notebooks: ['PC-TRAVAS'],
    beforeOpen: ([travas]) => onCommands(travas, (msg) => commands.push(msg), ['policy', 'polrelease', 'usbrelease']),
  }, (started) => ({ room, page, notebooks: [nb] } = started));

  before(async () => {
    await room.card(nb).locator('.pick input').check();
    await page.getByRole('tab', { name: 'Proteção' }).click();
  });

  const stored = async () => JSON.parse((await room.professor.http('GET', '/api/protecao')).body);
  const editor = () => page.locator('.dialog', { hasText: 'O que fica travado' });
  const box = (name) => editor().getByRole('checkbox', { name });
  const toastSaying = (text) => page.locator('.toast', { hasText: text }).last().waitFor();

  it('shows the default with a note, then saves the checked items for every notebook', async () => {
    await page.click('#t_prot');
    await editor().waitFor();
    assert.equal(await editor().getByText('os notebooks já usam o padrão').count(), 1);
    assert.equal(await box('Pen drive e celular').isChecked(), true);
    assert.equal(await box('PowerShell').isChecked(), false);
    await box('Pen drive e celular').uncheck();
    await box('PowerShell').check();
    await editor().getByRole('button', { name: 'Aplicar a todos' }).click();
    await toastSaying('Proteção aplicada');
    const expected = ['bigdl', 'camera', 'cmd', 'config', 'exec', 'hotspot', 'lockscreen', 'powershell', 'store', 'wallpaper'];
    assert.deepEqual(await stored(), { items: expected, set: true });
    await waitUntil(() => commands.at(-1)?.c === 'policy', { timeoutMs: 5000, what: 'the notebook told' });
    assert.equal(commands.at(-1).text, expected.join(','));

    await page.click('#t_prot');
    await editor().waitFor();
    assert.equal(await editor().getByText('os notebooks já usam o padrão').count(), 0);
    assert.equal(await box('Pen drive e celular').isChecked(), false);
    await page.keyboard.press('Escape');
  });

  it('refuses to release the pen drive while it is not locked', async () => {
    const before = commands.length;
    await page.click('#t_usbrel');
    await toastSaying('O pen drive não está travado');
    assert.equal(commands.length, before);
  });

  it('names the release\'s duration and refuses a time out of range', async () => {
    const release = async (answer) => {
      await page.click('#t_polrel');
      const dialog = page.locator('.dialog', { hasText: 'Por quantos minutos?' });
      await dialog.locator('input').fill(answer);
      await dialog.getByRole('button', { name: 'Liberar' }).click();
    };
    for (const [answer, text] of [['90', 'Travas liberadas por 1h30'], ['120', 'Travas liberadas por 2 h'], ['45', 'Travas liberadas por 45 min']]) {
      await release(answer);
      await toastSaying(text);
      await waitUntil(() => commands.at(-1)?.c === 'polrelease' && commands.at(-1).d === Number(answer), { timeoutMs: 5000, what: `polrelease ${answer}` });
    }
    for (const answer of ['0', '121']) {
      const before = commands.length;
      await release(answer);
      await toastSaying('Tempo inválido');
      assert.equal(commands.length, before);
    }
  });

  it('shows the locks on the card and the time a release ends', async () => {
    nb.send({ t: 'policy', text: 'usb,camera', d: 0, b: true, k: '' });
    await room.card(nb).locator('.tag[data-tip="Travas ligadas|Pen drive e celular, Câmera"]').waitFor({ timeout: 5000 });
    const until = Math.floor(Date.now() / 1000) + 3600;
    nb.send({ t: 'policy', text: 'exec', d: until, b: true, k: '' });
    const released = room.card(nb).locator('.tag[data-tip^="Travas liberadas"]');
    await released.waitFor({ timeout: 5000 });
    assert.match(await released.innerText(), /^até \d\d:\d\d$/);
  });
});
