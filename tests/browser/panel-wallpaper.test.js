'use strict';
// The room-wide settings of the "Som" and "Sistema" tabs: the volume limit's dialog and the chip
// that shows it, and the wallpaper dialog with its preview, upload, size refusal and way back to
// the default.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { usePanelRoom } = require('./lib/panel-room');
const { onCommands } = require('./lib/notebook-commands');
const { waitUntil } = require('../it/lib/wait');

// A 2x2 uncompressed 24-bit picture, which the browser can show.
function tinyBmp() {
  const header = Buffer.alloc(54);
  header.write('BM', 0, 'latin1');
  header.writeUInt32LE(54 + 16, 2);
  header.writeUInt32LE(54, 10);
  header.writeUInt32LE(40, 14);
  header.writeInt32LE(2, 18);
  header.writeInt32LE(2, 22);
  header.writeUInt16LE(1, 26);
  header.writeUInt16LE(24, 28);
  header.writeUInt32LE(16, 34);
  const row = Buffer.from([0, 0, 255, 255, 0, 0, 0, 0]);
  return Buffer.concat([header, row, row]);
}

describe('panel volume limit and wallpaper', { timeout: 120000 }, () => {
  let room;
  let page;
  const pushes = [];

  usePanelRoom({
    notebooks: ['PC-SOM'], beforeOpen: ([som]) => onCommands(som, (msg) => pushes.push(msg), ['volmax', 'wallpaper']),
  }, (started) => ({ room, page } = started));

  const toastSaying = (text) => page.locator('.toast', { hasText: text }).last().waitFor();
  const stored = async (urlPath) => JSON.parse((await room.professor.http('GET', urlPath)).body);

  it('sets the limit from a preset, shows it on the chip and refuses a value out of range', async () => {
    assert.equal(await page.locator('#chipVolMax').isVisible(), false, 'no chip without a limit');
    await page.getByRole('tab', { name: 'Som' }).click();
    const dialog = page.locator('.dialog', { hasText: 'Limite de volume' });
    await page.click('#t_volmax');
    await dialog.getByRole('button', { name: '50%' }).click();
    await dialog.getByRole('button', { name: 'Aplicar' }).click();
    await page.locator('#chipVolMax', { hasText: 'Volume até 50%' }).waitFor();
    assert.deepEqual(await stored('/api/volmax'), { max: 50 });
    await waitUntil(() => pushes.some((m) => m.c === 'volmax' && m.d === 50), { timeoutMs: 5000, what: 'the notebook told' });

    await page.click('#t_volmax');
    await dialog.locator('input').fill('150');
    await dialog.getByRole('button', { name: 'Aplicar' }).click();
    await toastSaying('Valor inválido');
    assert.deepEqual(await stored('/api/volmax'), { max: 50 });

    await page.click('#t_volmax');
    assert.equal(await dialog.locator('input').inputValue(), '50', 'the dialog opens on the limit in force');
    await dialog.getByRole('button', { name: 'Sem limite' }).click();
    await dialog.getByRole('button', { name: 'Aplicar' }).click();
    await page.locator('#chipVolMax').waitFor({ state: 'hidden' });
    assert.deepEqual(await stored('/api/volmax'), { max: 100 });
  });

  it('sends a picture, previews it, refuses one over 6 MB and goes back to the default', async () => {
    await page.getByRole('tab', { name: 'Sistema' }).click();
    const dialog = page.locator('.dialog', { hasText: 'Papel de parede' });
    await page.click('#t_papel');
    await dialog.getByText('Nenhuma imagem escolhida').waitFor();
    assert.equal(await dialog.getByRole('button', { name: 'Voltar ao padrão do Windows' }).isDisabled(), true);

    const chooser = dialog.locator('input[type=file]');
    await chooser.setInputFiles({ name: 'grande.bmp', mimeType: 'image/bmp', buffer: Buffer.alloc(6291457, 0x42) });
    await dialog.getByRole('button', { name: 'Enviar a todos' }).click();
    await toastSaying('Imagem grande demais (limite 6 MB)');
    assert.deepEqual(await stored('/api/wallpaper'), { set: false, ext: '', size: 0 });

    const bmp = tinyBmp();
    await chooser.setInputFiles({ name: 'escola.bmp', mimeType: 'image/bmp', buffer: bmp });
    await dialog.getByRole('button', { name: 'Enviar a todos' }).click();
    await toastSaying('Papel de parede enviado');
    assert.deepEqual(await stored('/api/wallpaper'), { set: true, ext: 'bmp', size: bmp.length });
    await waitUntil(() => pushes.some((m) => m.c === 'wallpaper' && m.k === 'bmp' && m.text === bmp.toString('base64')),
      { timeoutMs: 5000, what: 'the picture sent to the notebook' });

    await page.click('#t_papel');
    const preview = dialog.locator('img.wallPreview');
    await preview.waitFor();
    await page.waitForFunction(() => document.querySelector('img.wallPreview')?.naturalWidth === 2);
    assert.match(await preview.getAttribute('src'), /^\/api\/wallpaper\?img=1/);
    await dialog.getByRole('button', { name: 'Voltar ao padrão do Windows' }).click();
    await toastSaying('Papel de parede padrão');
    assert.deepEqual(await stored('/api/wallpaper'), { set: false, ext: '', size: 0 });
    await waitUntil(() => pushes.some((m) => m.c === 'wallpaper' && m.k === undefined), { timeoutMs: 5000, what: 'the default sent' });
  });
});
