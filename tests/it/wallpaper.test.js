'use strict';
// The room's wallpaper. On the console, with notebooks it plays: the picture kept, served, refused,
// replaced and removed, and sent to the room at once and to a notebook three seconds after it
// connects. On a notebook (the real agent on the stand-in, pushed to by a console this test plays):
// the picture kept as one file, the wallpaper policy pointed at it, the desktop asked to show it,
// refusals, repeats, and the way back to the system's picture while the wallpaper lock is on. And
// the whole road: the teacher's picture from the panel to a real agent's desktop and back.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs/promises');
const os = require('node:os');
const path = require('node:path');
const { useConsole, getBytes } = require('./lib/panel-api');
const { agentOnFakeConsoleForFile } = require('./lib/agent-on-fake-console');
const { HELPER_LOG } = require('./lib/agente');
const { consoleWithAgent } = require('./lib/console-with-agent');
const { waitUntil, sleep } = require('./lib/wait');

const MAX_BYTES = 6291456;
const JPEG = Buffer.concat([Buffer.from([0xff, 0xd8, 0xff, 0xe0]), Buffer.from('jpeg-body')]);
const PNG = Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), Buffer.from('png-body')]);
const bmpOf = (size) => Buffer.concat([Buffer.from('BM'), Buffer.alloc(size - 2, 0x78)]);
const isWallpaper = (m) => m.t === 'cmd' && m.c === 'wallpaper';

describe('the wallpaper on the console', () => {
  const room = useConsole();
  const upload = (bytes) => room.professor.http('POST', '/api/wallpaper', { body: bytes, headers: { 'Content-Type': 'application/octet-stream' }, timeoutMs: 20000 });
  const summary = async () => JSON.parse((await room.professor.http('GET', '/api/wallpaper')).body);
  const files = async () => (await fs.readdir(room.professor.sandbox.dataDir)).filter((f) => f.startsWith('papel-de-parede.')).sort();
  let notebooks;

  before(async () => {
    notebooks = [await room.connect(), await room.connect()];
  });

  it('keeps one picture, serves it and sends it to every notebook', async () => {
    assert.deepEqual(await summary(), { set: false, ext: '', size: 0 });
    const none = await room.professor.http('GET', '/api/wallpaper?img=1');
    assert.equal(none.status, 404);
    assert.equal(none.body, '404 page not found');
    for (const [bytes, kind] of [[JPEG, 'jpg'], [PNG, 'png']]) {
      const res = await upload(bytes);
      assert.equal(res.status, 200);
      assert.equal(res.body, 'ok');
      for (const nb of notebooks) {
        const pushed = await nb.waitForMsg((m) => isWallpaper(m) && m.k === kind, 4000);
        assert.deepEqual(Buffer.from(pushed.text, 'base64'), bytes);
      }
    }
    assert.deepEqual(await files(), ['papel-de-parede.png'], 'the PNG replaced the JPEG');
    assert.deepEqual(await summary(), { set: true, ext: 'png', size: PNG.length });
    const served = await getBytes(room.professor, '/api/wallpaper?img=1');
    assert.equal(served.headers.get('content-type'), 'image/png');
    assert.deepEqual(served.body, PNG);
  });

  it('takes exactly 6 MiB and refuses what is larger, empty or no picture', async () => {
    const cases = [
      [bmpOf(MAX_BYTES + 1), 413, 'imagem grande demais (limite 6 MB)'],
      [Buffer.alloc(0), 413, 'imagem grande demais (limite 6 MB)'],
      [Buffer.from('BM'), 415, 'formato nao aceito: use JPG, PNG ou BMP'],
      [Buffer.from('GIF89a-body'), 415, 'formato nao aceito: use JPG, PNG ou BMP'],
      [bmpOf(MAX_BYTES), 200, 'ok'],
    ];
    for (const [bytes, status, text] of cases) {
      const res = await upload(bytes);
      assert.equal(res.status, status, `${bytes.length} bytes`);
      assert.equal(res.body, text, `${bytes.length} bytes`);
    }
    assert.deepEqual(await summary(), { set: true, ext: 'bmp', size: MAX_BYTES });
    const put = await room.professor.http('PUT', '/api/wallpaper');
    assert.equal(put.status, 405);
    assert.equal(put.body, 'metodo');
  });

  it('sends a notebook that connects the picture about three seconds later', async () => {
    assert.equal((await upload(JPEG)).status, 200);
    const late = await room.connect();
    const pushed = await late.log.waitForMsg(isWallpaper, 8000);
    assert.equal(pushed.msg.k, 'jpg');
    const after = pushed.at - late.helloAt;
    assert.ok(after >= 2500 && after < 5500, `pushed ${after} ms after hello`);
  });

  it('goes back to the default: every notebook is told, and a later one gets nothing', async () => {
    const res = await room.professor.http('DELETE', '/api/wallpaper');
    assert.equal(res.body, 'ok');
    for (const nb of notebooks) {
      const pushed = await nb.waitForMsg((m) => isWallpaper(m) && m.k === undefined, 4000);
      assert.equal(pushed.text, undefined);
    }
    assert.deepEqual(await files(), []);
    const late = await room.connect();
    await sleep(4000);
    assert.equal(late.messages.filter(isWallpaper).length, 0);
  });
});

describe('the wallpaper on a notebook', () => {
  const sid = `S-1-5-21-1000-1000-1000-${1000 + process.geteuid()}`;
  const systemRoot = path.join(os.tmpdir(), `tavelo-systemroot-${process.pid}`);
  const systemPicture = path.join(systemRoot, 'Web', 'Wallpaper', 'Windows', 'img0.jpg');
  const started = agentOnFakeConsoleForFile({
    sessionHelper: true,
    standin: { 'registry.json': JSON.stringify({ HKU: { keys: { [sid]: { values: {}, keys: {} } } } }) },
  });
  const push = (bytes) => started.connection.send({ t: 'cmd', c: 'wallpaper', ...(bytes ? { k: 'x', text: bytes.toString('base64') } : {}) });
  const dataFile = (kind) => path.join(started.agent.dataDir, `papel-de-parede.${kind}`);
  const logCount = async (text) => (await started.agent.log()).split('\n').filter((l) => l.includes(text)).length;
  const policyWallpaper = async () => {
    const registry = JSON.parse((await started.agent.readData('standin/registry.json')) ?? '{}');
    let node = registry.HKU?.keys?.[sid];
    for (const part of 'SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System'.split('\\')) {
      const keys = node?.keys ?? {};
      node = keys[Object.keys(keys).find((k) => k.toLowerCase() === part.toLowerCase())];
    }
    return node?.values?.Wallpaper?.value;
  };
  const shown = async () => (await started.agent.journal()).filter((e) => e.kind === 'wallpaper').map((e) => e.path);

  before(async () => {
    await fs.mkdir(path.dirname(systemPicture), { recursive: true });
    await fs.writeFile(systemPicture, JPEG);
  });
  after(async () => {
    await fs.rm(systemRoot, { recursive: true, force: true });
  });
  // The service reads the system folder from its environment, which it takes from this process.
  process.env.SystemRoot = systemRoot;

  it('keeps the picture, points the policy at it and shows it on the desktop', async () => {
    push(JPEG);
    await started.agent.waitForLog(/papel de parede: nova imagem \(jpg, 13 bytes\)/);
    assert.deepEqual(await fs.readFile(dataFile('jpg')), JPEG);
    await waitUntil(async () => (await shown()).at(-1) === dataFile('jpg'), { timeoutMs: 5000, what: 'the desktop to show it' });
    assert.equal(await policyWallpaper(), dataFile('jpg'));
    await started.agent.waitForLog(/papel de parede aplicado/, 4000, HELPER_LOG);
  });

  it('changes nothing for the same picture again and refuses a GIF or a 9 MB picture', async () => {
    const shownBefore = (await shown()).length;
    push(JPEG);
    push(Buffer.from('GIF89a-body'));
    push(bmpOf(9 * 1000 * 1000));
    await waitUntil(async () => (await logCount('papel de parede recusado (formato ou tamanho invalido)')) === 2,
      { timeoutMs: 10000, what: 'both refusals' });
    assert.equal(await logCount('papel de parede: nova imagem'), 1);
    assert.deepEqual(await fs.readFile(dataFile('jpg')), JPEG);
    await assert.rejects(fs.access(dataFile('bmp')));
    await sleep(500);
    assert.equal((await shown()).length, shownBefore, 'the desktop was not asked again');
  });

  it('replaces the JPEG by a later PNG', async () => {
    push(PNG);
    await waitUntil(async () => (await shown()).at(-1) === dataFile('png'), { timeoutMs: 5000, what: 'the PNG on the desktop' });
    await assert.rejects(fs.access(dataFile('jpg')));
    assert.equal(await policyWallpaper(), dataFile('png'));
  });

  it('goes back to the system picture, imposed while the wallpaper lock is on', async () => {
    push(null);
    await started.agent.waitForLog(/papel de parede: voltou ao padrao do Windows/);
    await waitUntil(async () => (await shown()).at(-1) === systemPicture, { timeoutMs: 5000, what: 'the system picture on the desktop' });
    await assert.rejects(fs.access(dataFile('png')));
    assert.equal(await policyWallpaper(), systemPicture);
  });
});

describe('the wallpaper from the panel to a real agent', () => {
  const room = consoleWithAgent();
  const shown = async () => (await room.agent.journal()).filter((e) => e.kind === 'wallpaper').map((e) => e.path);

  it('reaches the notebook, which keeps it and shows it, and goes away again', async () => {
    const res = await room.professor.http('POST', '/api/wallpaper', { body: PNG, headers: { 'Content-Type': 'image/png' } });
    assert.equal(res.body, 'ok');
    const kept = path.join(room.agent.dataDir, 'papel-de-parede.png');
    await waitUntil(async () => (await shown()).at(-1) === kept, { timeoutMs: 8000, what: 'the picture on the desktop' });
    assert.deepEqual(await fs.readFile(kept), PNG);
    assert.equal((await room.professor.http('DELETE', '/api/wallpaper')).body, 'ok');
    await room.agent.waitForLog(/papel de parede: voltou ao padrao do Windows/);
    await assert.rejects(fs.access(kept));
  });
});
