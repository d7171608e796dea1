'use strict';
// Sharing a window from the panel with Chromium's fake capture device (a green 1280 × 720 screen):
// the target's viewers open full screen, a real agent's screen (stand-in) shows the frames on its
// thumbnail, the teacher's annotation is drawn onto the posted frames, and the chip stops it all.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { PanelRoom } = require('./lib/panel-room');
const { Agente, agentCfgText, HELPER_LOG } = require('../it/lib/agente');
const { waitUntil } = require('../it/lib/wait');

const FAKE_CAPTURE = ['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream',
  '--auto-select-desktop-capture-source=Entire screen'];
const FAKE_GREEN = [0, 135, 0];

const near = (pixel, colour, tolerance = 40) => colour.every((c, i) => Math.abs(pixel[i] - c) <= tolerance);

describe('panel window sharing', { timeout: 120000 }, () => {
  let room;
  let page;
  let nb;
  let agent;
  let agentId;

  before(async () => {
    room = await PanelRoom.open({ browserArgs: FAKE_CAPTURE });
    page = room.page;
    nb = await room.notebook('PC-SHARE');
    agent = await Agente.launch({ cfg: agentCfgText(await room.professor.pairing()), computerName: 'SALA3-PC01' });
    agentId = await waitUntil(() => agent.agentId(), { timeoutMs: 8000, intervalMs: 100, what: 'the agent id' });
    await agent.waitForLog(/auxiliar conectado ao servico/, 20000, HELPER_LOG);  // the viewer lives there
    await room.openPanel();
    await page.locator(`#grid .card[data-id="${agentId}"].online`).waitFor();
  });

  after(async () => {
    await agent?.dispose();
    await room?.close();
  });

  // The colour at (fx, fy) of a JPEG, as the browser decodes it.
  const pixelOf = (jpeg, fx, fy) => page.evaluate(async ({ b64, fx, fy }) => {
    const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(b64), (c) => c.charCodeAt(0))], { type: 'image/jpeg' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = canvas.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    return Array.from(g.getImageData(Math.floor(fx * bitmap.width), Math.floor(fy * bitmap.height), 1, 1).data).slice(0, 3);
  }, { b64: Buffer.from(jpeg).toString('base64'), fx, fy });

  const thumbnailPixel = async () => {
    const res = await fetch(`http://${room.professor.panelAddr}/api/frame?id=${agentId}`, { headers: room.professor.keyed() });
    return res.ok ? pixelOf(Buffer.from(await res.arrayBuffer()), 0.1, 0.1) : null;
  };
  const framesAt = () => nb.received.filter((e) => e.isBinary && e.kind === 5);
  // The sharing tool's entry in a card's right-click menu.
  const shareEntryInMenu = async () => {
    await room.card(nb).click({ button: 'right', position: { x: 20, y: 20 } });
    const labels = await page.locator('#menu [role="menuitem"]').allTextContents();
    await page.keyboard.press('Escape');
    return labels.filter((label) => ['Compartilhar janela', 'Parar compartilhamento'].includes(label));
  };

  it('shares the captured screen full screen with the target and the agent\'s thumbnail shows it', async () => {
    const before = await waitUntil(thumbnailPixel, { timeoutMs: 8000, intervalMs: 200, what: 'a first thumbnail' });
    assert.ok(!near(before, FAKE_GREEN), `the stand-in desktop is not the shared green already: ${before}`);

    await page.click('#t_share');
    await page.locator('.dialog', { hasText: 'Como os alunos veem a janela?' }).getByRole('button', { name: 'Em tela cheia' }).click();
    const on = await nb.waitForMsg((m) => m.t === 'cmd' && m.c === 'shareon', 10000);
    assert.equal(on.text, 'full');
    await page.locator('#chipShare:not([hidden])').waitFor();
    assert.equal(await page.locator('#t_share span').textContent(), 'Parar');
    assert.deepEqual(await shareEntryInMenu(), ['Parar compartilhamento']);
    await page.locator('.toast', { hasText: 'Você escolheu a tela inteira ou uma aba' }).waitFor();

    await waitUntil(() => framesAt().length >= 2, { timeoutMs: 10000, what: 'frames at the notebook' });
    assert.ok(near(await pixelOf(framesAt().at(-1).payload, 0.1, 0.1), FAKE_GREEN), 'the posted frame is the captured screen');
    await agent.waitForJournal((e) => e.kind === 'janela' && e.cls === 'OrbelaShare' && e.acao === 'mostrada');
    await waitUntil(async () => near(await thumbnailPixel() ?? [255, 255, 255], FAKE_GREEN),
      { timeoutMs: 15000, intervalMs: 300, what: 'the shared screen on the agent\'s thumbnail' });
  });

  it('draws the teacher\'s annotation onto the frames it posts', async () => {
    await page.click('#t_anotar');
    const canvas = page.locator('.annotate-canvas');
    await canvas.waitFor();
    const box = await canvas.boundingBox();
    // The canvas keeps the 16:9 picture inside its box: find where the picture is drawn.
    const scale = Math.min(box.width / 1280, box.height / 720);
    const left = box.x + (box.width - 1280 * scale) / 2;
    const top = box.y + (box.height - 720 * scale) / 2;
    const at = (fx, fy) => [left + fx * 1280 * scale, top + fy * 720 * scale];
    await page.mouse.move(...at(0.2, 0.5));
    await page.mouse.down();
    for (let i = 1; i <= 10; i++) await page.mouse.move(...at(0.2 + i * 0.06, 0.5));
    await page.mouse.up();
    const since = framesAt().length;
    await waitUntil(async () => {
      const frames = framesAt();
      return frames.length > since && near(await pixelOf(frames.at(-1).payload, 0.5, 0.5), [239, 68, 68], 60);
    }, { timeoutMs: 8000, intervalMs: 200, what: 'a posted frame with the red stroke' });
    assert.ok(near(await pixelOf(framesAt().at(-1).payload, 0.5, 0.2), FAKE_GREEN), 'away from the stroke the picture is unchanged');
    await page.locator('.dialog').getByRole('button', { name: 'Fechar' }).click();
  });

  it('stops from the chip: the viewers close and the tool is ready again', async () => {
    await page.click('#chipShare');
    await nb.waitForMsg((m) => m.t === 'cmd' && m.c === 'shareoff', 5000);
    await agent.waitForJournal((e) => e.kind === 'janela' && e.cls === 'OrbelaShare' && e.acao === 'fechada');
    await page.locator('#chipShare').waitFor({ state: 'hidden' });
    assert.equal(await page.locator('#t_share span').textContent(), 'Compartilhar');
    assert.deepEqual(await shareEntryInMenu(), ['Compartilhar janela']);
    const count = framesAt().length;
    await new Promise((resolve) => setTimeout(resolve, 1500));
    assert.equal(framesAt().length, count, 'no frame after the stop');
    await page.click('#t_anotar');
    await page.locator('.toast', { hasText: 'Compartilhe uma janela primeiro' }).waitFor();
  });
});
