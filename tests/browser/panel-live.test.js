'use strict';
// The live view in Chromium: capture mode, frame rate, remote mouse and keyboard, recording.
const fs = require('node:fs');
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { usePanelRoom } = require('./lib/panel-room');
const { waitUntil, sleep } = require('../it/lib/wait');

describe('panel live view', { timeout: 120000 }, () => {
  let room;
  let page;
  let nb;
  let other;

  usePanelRoom({
    notebooks: [['LIVE-1', { frames: true, hue: 30 }], ['LIVE-2', { frames: true, hue: 90 }]],
  }, (started) => ({ room, page, notebooks: [nb, other] } = started));

  const sent = (pred) => nb.messages.filter(pred);
  const lastOf = (t) => sent((m) => m.t === t).slice(-1)[0];
  async function waitForSent(pred, what) {
    return waitUntil(() => sent(pred).slice(-1)[0], { what });
  }
  const imageBox = async () => page.locator('#liveImg').boundingBox();

  it('asks for live capture on opening and reloads the image every 200 ms', async () => {
    await room.card(nb).locator('.thumb').click({ position: { x: 60, y: 60 } });
    await page.locator('#live').waitFor();
    assert.equal(await page.textContent('#liveName'), 'LIVE-1');
    await waitForSent((m) => m.t === 'mode' && m.m === 'live', 'mode live');
    assert.deepEqual(lastOf('mode'), { t: 'mode', m: 'live' });
    assert.equal(other.messages.filter((m) => m.t === 'mode' && m.m === 'live').length, 0);
    await page.waitForFunction(() => document.querySelector('#liveImg').naturalWidth > 0);

    const frames = () => room.browser.requests.filter((u) => u.includes(`/api/frame?id=${nb.id}`)).length;
    const start = frames();
    await sleep(1000);
    const perSecond = frames() - start;
    assert.ok(perSecond >= 3 && perSecond <= 7, `${perSecond} frames in one second`);
  });

  it('sends nothing from the mouse until control is taken', async () => {
    const box = await imageBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.click(box.x + 10, box.y + 10);
    await sleep(300);
    assert.equal(sent((m) => m.t === 'mouse').length, 0);
  });

  it('sends moves, clicks, right clicks and wheel turns as fractions of the image', async () => {
    await page.click('#liveRemote');
    assert.equal(await page.getAttribute('#liveRemote', 'aria-pressed'), 'true');
    const box = await imageBox();
    const at = (fx, fy) => [box.x + box.width * fx, box.y + box.height * fy];

    await page.mouse.move(...at(0.5, 0.5), { steps: 4 });
    const move = await waitForSent((m) => m.t === 'mouse' && m.a === 'move' && m.y > 0.4, 'the move to end at the middle');
    await page.mouse.click(...at(0.25, 0.75));
    const click = await waitForSent((m) => m.t === 'mouse' && m.a === 'click', 'a click');
    await page.mouse.click(...at(0.9, 0.1), { button: 'right' });
    const rclick = await waitForSent((m) => m.t === 'mouse' && m.a === 'rclick', 'a right click');
    await page.mouse.wheel(0, 120);
    const down = await waitForSent((m) => m.t === 'mouse' && m.a === 'wheel', 'a wheel turn');
    await page.mouse.wheel(0, -120);
    const up = await waitForSent((m) => m.t === 'mouse' && m.a === 'wheel' && m.d > 0, 'a wheel turn up');

    for (const m of sent((x) => x.t === 'mouse')) {
      assert.ok(m.x >= 0 && m.x <= 1 && m.y >= 0 && m.y <= 1, `fraction out of range: ${JSON.stringify(m)}`);
      assert.equal(m.id, undefined);
      assert.equal(m.ids, undefined);
    }
    const near = (m, fx, fy) => Math.abs(m.x - fx) < 0.03 && Math.abs(m.y - fy) < 0.03;
    assert.ok(near(move, 0.5, 0.5), JSON.stringify(move));
    assert.ok(near(click, 0.25, 0.75), JSON.stringify(click));
    assert.ok(near(rclick, 0.9, 0.1), JSON.stringify(rclick));
    assert.deepEqual([down.d, up.d], [-120, 120]);
    assert.equal(other.messages.filter((m) => m.t === 'mouse').length, 0);
  });

  it('limits mouse moves to one every 60 ms', async () => {
    const box = await imageBox();
    const before = sent((m) => m.a === 'move').length;
    const started = Date.now();
    for (let i = 0; i < 40; i++) await page.mouse.move(box.x + 5 + i * 5, box.y + 20);
    const elapsed = Date.now() - started;
    await sleep(200);
    const moves = sent((m) => m.a === 'move').length - before;
    assert.ok(moves >= 1 && moves <= Math.ceil(elapsed / 60) + 2, `${moves} moves in ${elapsed} ms`);
  });

  it('types characters as text and other keys by name, Escape included', async () => {
    await page.keyboard.type('aB');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Control+c');
    await page.keyboard.press('Escape');
    const keys = () => sent((m) => m.t === 'key' && m.k !== 'Shift' && m.k !== 'Control');
    await waitUntil(() => keys().length >= 5, { what: 'five key messages' });
    assert.deepEqual(keys(), [
      { t: 'key', text: 'a' }, { t: 'key', text: 'B' }, { t: 'key', k: 'Enter' }, { t: 'key', k: 'c' }, { t: 'key', k: 'Escape' },
    ]);
    assert.ok(await page.isVisible('#live'), 'with control on, Escape belongs to the notebook');
  });

  it('records the live image to a WebM file named after the notebook', async () => {
    await page.click('#liveRecord');
    await page.locator('#liveRecord', { hasText: /^Parar \(00:0\d\)$/ }).waitFor();
    await sleep(1500);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#liveRecord')]);
    assert.match(download.suggestedFilename(), /^LIVE-1_\d{8}_\d{6}\.webm$/);
    const file = await download.path();
    const { size } = fs.statSync(file);
    assert.ok(size > 0, 'the recording has content');
    await page.locator('.toast', { hasText: 'Gravação salva' }).waitFor();
    assert.equal(await page.textContent('#liveRecord'), 'Gravar');
  });

  it('leaves with Escape once control is off and asks for thumbnails again', async () => {
    const isThumb = (m) => m.t === 'mode' && m.m === 'thumb';
    const thumbsBefore = sent(isThumb).length;
    await page.click('#liveRemote');
    await page.keyboard.press('Escape');
    await page.locator('#live').waitFor({ state: 'hidden' });
    await waitUntil(() => sent(isThumb).length > thumbsBefore, { what: 'a new mode thumb' });
    const modes = sent((m) => m.t === 'mode').map((m) => m.m);
    assert.deepEqual(modes.slice(-2), ['live', 'thumb']);
    assert.equal(sent((m) => m.t === 'key' && m.k === 'Escape').length, 1, 'the second Escape was not sent');
  });
});
