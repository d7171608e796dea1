'use strict';
// Announcements in Chromium: a help request beeps and shows in the title until it is answered;
// a new screenshot the teacher asked for is downloaded once; one the page found already there,
// or one nobody asked for, is not.
const fs = require('node:fs');
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { PanelRoom, makeJpeg } = require('./lib/panel-room');
const { sleep } = require('../it/lib/wait');

const OLD_SHOT = 'SHOT-1_20240101_080000.jpg';
const NEW_SHOT = 'SHOT-1_20240101_090000.jpg';

// Notes every tone the page starts, so the beep can be heard by the test.
function listenForBeeps() {
  window.beeps = [];
  const create = AudioContext.prototype.createOscillator;
  AudioContext.prototype.createOscillator = function createOscillator() {
    const tone = create.call(this);
    const start = tone.start.bind(tone);
    tone.start = (...args) => {
      window.beeps.push(tone.frequency.value);
      return start(...args);
    };
    return tone;
  };
}

describe('panel announcements', { timeout: 120000 }, () => {
  let room;
  let page;
  let asking;
  let waiting;
  let shooter;
  let jpegs;
  const shotState = { name: OLD_SHOT, at: Date.now() - 60000 };

  before(async () => {
    room = await PanelRoom.open();
    page = room.page;
    jpegs = await Promise.all([makeJpeg(room.browser.context, { label: 'velho' }), makeJpeg(room.browser.context, { label: 'novo', hue: 10 })]);
    await room.professor.sandbox.seed({ [`capturas/${OLD_SHOT}`]: jpegs[0], [`capturas/${NEW_SHOT}`]: jpegs[1] });
    waiting = await room.notebook('AJUDA-ANTES', { frames: true });
    asking = await room.notebook('AJUDA-1', { frames: true, hue: 60 });
    shooter = await room.notebook('SHOT-1', { frames: true, hue: 150 });
    waiting.send({ t: 'help' });
    // The console cannot receive screenshots yet: the list is amended on its way to the page as if
    // SHOT-1 had sent them; the files themselves are served by the console from "capturas".
    await page.route('**/api/agents', async (route) => {
      try {
        const response = await route.fetch();
        const list = await response.json();
        for (const v of list) if (v.id === shooter.id) Object.assign(v, { shotName: shotState.name, shotAt: shotState.at });
        await route.fulfill({ response, json: list });
      } catch {
        // A poll still in flight while the page closes at the end: nothing left to amend.
      }
    });
    await page.addInitScript(listenForBeeps);
    await room.openPanel();
    await room.waitForOrder(['AJUDA-ANTES', 'AJUDA-1', 'SHOT-1']);
  });

  after(async () => {
    await room?.close();
  });

  it('does not announce a help request that was there before the page opened', async () => {
    assert.equal(await page.title(), '(1) Tavelo');
    await sleep(1500);
    assert.deepEqual(await page.evaluate(() => window.beeps), []);
    assert.equal(await page.locator('.toast', { hasText: 'pediu ajuda' }).count(), 0);
  });

  it('beeps at 880 Hz, counts the request in the title and keeps a warning until it is answered', async () => {
    asking.send({ t: 'help' });
    await page.waitForFunction(() => document.title === '(2) Tavelo');
    await page.waitForFunction(() => window.beeps.length === 1);
    assert.deepEqual(await page.evaluate(() => window.beeps), [880]);
    const warning = page.locator('.toast', { hasText: 'AJUDA-1 pediu ajuda!' });
    await warning.waitFor();
    assert.equal(await page.textContent('#chipHelp'), '2 pedidos de ajuda');
    await sleep(8000); // longer than an ordinary notice lives
    assert.equal(await warning.count(), 1);

    const commands = () => asking.messages.filter((m) => m.t === 'cmd').length;
    const sentBefore = commands();  // what the console pushes to every notebook as it connects
    await room.card(asking).locator('.help-bar button').click();
    await page.waitForFunction(() => document.title === '(1) Tavelo');
    await warning.waitFor({ state: 'detached' });
    assert.equal(commands(), sentBefore, 'answering help sends nothing to the notebook');
    assert.deepEqual(await page.evaluate(() => window.beeps), [880]);
  });

  it('downloads a new screenshot once, only when asked for, and leaves the one that was already there', async () => {
    const downloads = [];
    page.on('download', (d) => downloads.push(d));
    await sleep(1500);
    assert.equal(downloads.length, 0, 'the screenshot found at opening is not downloaded');

    Object.assign(shotState, { name: NEW_SHOT, at: Date.now() });
    await sleep(1500);
    assert.equal(downloads.length, 0, 'a screenshot the teacher did not ask for is not downloaded');

    await page.click('#t_shot');
    Object.assign(shotState, { at: Date.now() + 1 });
    const newShot = await page.waitForEvent('download');
    assert.equal(newShot.suggestedFilename(), NEW_SHOT);
    assert.ok(fs.readFileSync(await newShot.path()).equals(jpegs[1]));
    await page.locator('.toast', { hasText: 'Print de SHOT-1 baixado' }).waitFor();
    await sleep(3000);
    assert.equal(downloads.length, 1, 'later refreshes do not download it again');
  });
});
