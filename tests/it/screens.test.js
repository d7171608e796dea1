'use strict';
// The notebooks' screens: a real agent's thumbnails, live frames and screenshots reaching the real
// console (served on /api/frame and /api/shot, stored in "capturas"), and the panel's screen API
// against fake notebooks.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs/promises');
const { Professor } = require('./lib/professor');
const { Agente, agentCfgText } = require('./lib/agente');
const { postJson, waitForAgent, getBytes, useConsole } = require('./lib/panel-api');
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
    assert.match(name, new RegExp(`^${FILE_PREFIX}${id.slice(0, 8)}_\\d{8}_\\d{6}\\.jpg$`));

    const view = await waitForAgent(professor, id, (a) => a.shotName === name, 'the screenshot noted on the record');
    assert.ok(view.shotAt > 0);
    const stored = await fs.readFile(professor.sandbox.path('capturas', name));
    assert.deepEqual(jpegSize(stored), SCREEN);

    const served = await getBytes(professor, `/api/shot?name=${encodeURIComponent(name)}`);
    assert.equal(served.status, 200);
    assert.ok(served.body.equals(stored), 'serves the stored bytes');
  });
});

const SHOT = Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0xff, 0xd9]);

const seed = {
  'capturas/LAB_20240101_101010.jpg': SHOT,
  'fora.jpg': 'not a screenshot',
};

describe('panel screens API', () => {
  const room = useConsole({ seed });

  describe('/api/frame', () => {
    it('answers 404 for an unknown notebook and before the first frame, then serves the latest frame', async () => {
      const nb = await room.connect({ name: 'LAB-FRAME' });
      for (const id of ['nao-existe', nb.id, '']) {
        const res = await room.professor.http('GET', `/api/frame?id=${id}`);
        assert.deepEqual([res.status, res.body], [404, '404 page not found'], `id ${id}`);
      }
      const first = Buffer.from([0xff, 0xd8, 1, 2, 3, 0x00, 0x80, 0xff]);
      const second = Buffer.concat([first, Buffer.from('segundo')]);
      nb.sendBinary(1, first);
      nb.sendBinary(1, second);
      const res = await waitUntil(async () => {
        const r = await getBytes(room.professor, `/api/frame?id=${nb.id}&t=1`);
        return r.status === 200 && r.body.equals(second) && r;
      }, { what: 'the second frame to be served' });
      assert.equal(res.headers.get('content-type'), 'image/jpeg');
      assert.equal(res.headers.get('cache-control'), 'no-store');
      const view = await waitForAgent(room.professor, nb.id);
      assert.ok(view.ageMs >= 0 && view.ageMs < 5000, `ageMs ${view.ageMs}`);
    });
  });


  describe('/api/shot', () => {
    const cases = [
      ['the file by its name', 'LAB_20240101_101010.jpg', 200],
      ['the last element of a path', 'x/y/LAB_20240101_101010.jpg', 200],
      ['a name with upper-case .JPG', 'LAB_20240101_101010.JPG', 404],
      ['a name ending in .png after .jpg', 'LAB_20240101_101010.jpg.png', 404],
      ['a file outside the screenshots folder', '../fora.jpg', 404],
      ['a missing file', 'nada.jpg', 404],
    ];
    for (const [what, name, status] of cases) {
      it(`answers ${status} for ${what}`, async () => {
        const res = await getBytes(room.professor, `/api/shot?name=${encodeURIComponent(name)}`);
        assert.equal(res.status, status);
        if (status === 200) {
          assert.ok(res.body.equals(SHOT));
          assert.equal(res.headers.get('content-type'), 'image/jpeg');
          assert.equal(res.headers.get('content-disposition'), null);
        }
      });
    }

    it('offers a download with dl=1 and serves byte ranges', async () => {
      const res = await getBytes(room.professor, '/api/shot?dl=1&name=LAB_20240101_101010.jpg');
      assert.equal(res.headers.get('content-disposition'), 'attachment; filename="LAB_20240101_101010.jpg"');
      const part = await getBytes(room.professor, '/api/shot?name=LAB_20240101_101010.jpg', { Range: 'bytes=2-5' });
      assert.equal(part.status, 206);
      assert.ok(part.body.equals(SHOT.subarray(2, 6)));
      assert.equal(part.headers.get('content-range'), `bytes 2-5/${SHOT.length}`);
    });
  });
});

describe('frames of notebooks gone offline', () => {
  const room = useConsole();
  const FRAME_BYTES = 2 * 1024 * 1024 - 1; // the largest frame a notebook may send
  const KEPT = 32; // as many as fit in the console's 64 MiB for offline frames
  const GONE = 8;

  async function frameStatus(id) {
    return (await room.professor.http('GET', `/api/frame?id=${id}`)).status;
  }

  it('keeps the newest within a budget, so made-up notebooks cannot fill the memory', async () => {
    const ids = [];
    for (let i = 0; i < KEPT + GONE; i += 1) {
      const nb = await room.connect({ name: `RASTRO-${i}` });
      nb.sendBinary(1, Buffer.alloc(FRAME_BYTES, i));
      await waitUntil(async () => (await frameStatus(nb.id)) === 200, { what: `frame ${i} stored` });
      await nb.close();
      await waitForAgent(room.professor, nb.id, (a) => !a.online, `notebook ${i} offline`);
      ids.push(nb.id);
    }
    await waitUntil(async () => (await frameStatus(ids[GONE - 1])) === 404, { what: 'the oldest frames dropped' });
    const statuses = await Promise.all(ids.map(frameStatus));
    assert.deepEqual(statuses, [...Array(GONE).fill(404), ...Array(KEPT).fill(200)]);
    const oldest = await waitForAgent(room.professor, ids[0]);
    assert.equal(oldest.ageMs, null, 'a dropped frame reads as no frame on the card');
  });
});
