'use strict';
// The real agent's screen reaches the real console: thumbnails and live frames on /api/frame at
// the widths of each mode, and a full-size screenshot on request, stored in "capturas" and served
// on /api/shot.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs/promises');
const { Professor } = require('./lib/professor');
const { Agente, agentCfgText } = require('./lib/agente');
const { postJson, waitForAgent, getBytes } = require('./lib/panel-api');
const { jpegSize } = require('./lib/jpeg-size');
const { logLineStarting } = require('./lib/log-line');
const { waitUntil } = require('./lib/wait');

const COMPUTER = 'SALA2 PC/03';
const FILE_PREFIX = 'SALA2_PC_03_';
// The stand-in's screen when screen.json does not say otherwise.
const SCREEN = { width: 1920, height: 1080 };
// Helper start, the console's "conn" and a thumbnail pause, with room for a loaded machine.
const FRAME_WAIT_MS = 10000;

describe('screen capture from a real agent', () => {
  let professor;
  let agent;
  let id;

  before(async () => {
    professor = await Professor.launch();
    agent = await Agente.launch({
      cfg: agentCfgText(await professor.pairing()),
      computerName: COMPUTER,
    });
    id = await waitUntil(() => agent.agentId(), { timeoutMs: 8000, intervalMs: 100, what: 'the agent id' });
    await waitForAgent(professor, id, (a) => a.online);
  });

  after(async () => {
    await agent?.dispose();
    await professor?.dispose();
  });

  // The size of the first frame on /api/frame that is `width` pixels wide.
  async function frameOfWidth(width) {
    return waitUntil(async () => {
      const res = await getBytes(professor, `/api/frame?id=${id}`);
      const size = res.status === 200 ? jpegSize(res.body) : null;
      return size?.width === width ? size : null;
    }, { timeoutMs: FRAME_WAIT_MS, intervalMs: 200, what: `a ${width} px frame of ${id}` });
  }

  it('sends thumbnails 480 px wide', async () => {
    assert.deepEqual(await frameOfWidth(480), { width: 480, height: 270 });
  });

  it('shows the block screen in the next thumbnail', async () => {
    await frameOfWidth(480);
    const before = (await getBytes(professor, `/api/frame?id=${id}`)).body;
    const res = await postJson(professor, '/api/cmd', { t: 'cmd', c: 'block', ids: [id] });
    assert.deepEqual([res.status, res.body], [200, '1']);
    // A still screen is re-sent as the same bytes; only the block screen can change the picture.
    await waitUntil(async () => {
      const now = await getBytes(professor, `/api/frame?id=${id}`);
      return now.status === 200 && !now.body.equals(before);
    }, { timeoutMs: FRAME_WAIT_MS, intervalMs: 200, what: 'a thumbnail that differs once blocked' });
    await waitForAgent(professor, id, (a) => a.blocked, 'the notebook reported blocked');
    await postJson(professor, '/api/cmd', { t: 'cmd', c: 'unblock', ids: [id] });
  });

  it('sends live frames 1280 px wide once the panel asks for them', async () => {
    const live = await postJson(professor, '/api/cmd', { t: 'mode', m: 'live', ids: [id] });
    assert.equal(live.status, 200);
    assert.deepEqual(await frameOfWidth(1280), { width: 1280, height: 720 });
  });

  it('stores a full-size screenshot on "shot" and serves it', async () => {
    const res = await postJson(professor, '/api/cmd', { t: 'cmd', c: 'shot', ids: [id] });
    assert.deepEqual([res.status, res.body], [200, '1']);
    const [, name] = await professor.waitForLog(logLineStarting('print salvo: '), FRAME_WAIT_MS);
    assert.match(name, new RegExp(`^${FILE_PREFIX}\\d{8}_\\d{6}\\.jpg$`));

    const view = await waitForAgent(professor, id, (a) => a.shotName === name, 'the screenshot noted on the record');
    assert.ok(view.shotAt > 0);
    const stored = await fs.readFile(professor.sandbox.path('capturas', name));
    assert.deepEqual(jpegSize(stored), SCREEN);

    const served = await getBytes(professor, `/api/shot?name=${encodeURIComponent(name)}`);
    assert.equal(served.status, 200);
    assert.ok(served.body.equals(stored), 'serves the stored bytes');
  });
});
