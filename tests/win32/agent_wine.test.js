'use strict';
// The real agente.exe under Wine (and a virtual display) against the real Linux console and
// against a console the test plays itself: the pin holds before the token leaves, the notebook
// registers, sends thumbnails, runs commands through cmd.exe, blocks its screen, shows a toast
// and lists its windows.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs/promises');
const { FakeConsole } = require('../it/lib/fake-console');
const { Professor } = require('../it/lib/professor');
const { agentCfgText } = require('../it/lib/agente');
const { postJson, waitForAgent, getBytes } = require('../it/lib/panel-api');
const { jpegSize } = require('../it/lib/jpeg-size');
const { logLine } = require('../it/lib/log-line');
const { waitUntil } = require('../it/lib/wait');
const { WineAgent, runTool, startProgram, agentExe, stopWine } = require('./lib/wine-agent');
const { peSubsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI } = require('./lib/pe-header');

// Wine's first start of a program, the helper's start and a thumbnail pause, on a loaded machine.
const START_MS = 30000;
const FRAME_MS = 15000;
const HEARTBEAT_MS = 12000;  // one every 10 s
const PIN_REFUSED = 'desconectado do professor: certificado do professor nao confere com o fixado em agente.cfg';
const BLOCK_CLASS = 'OrbelaBloqueio';
const TOAST_CLASS = 'OrbelaToast';
const NOTICE_CLASS = 'OrbelaAviso';

// Every byte that reached the fake console inside TLS, connection by connection.
function recordPlaintext(fake) {
  const received = [];
  fake.server.on('secureConnection', (socket) => socket.on('data', (chunk) => received.push(chunk)));
  return () => Buffer.concat(received).toString('latin1');
}

const windowShown = (windowClass) => waitUntil(async () => (await runTool('find_window.exe', [windowClass])) === 0,
  { timeoutMs: FRAME_MS, intervalMs: 500, what: `a ${windowClass} window` });
const windowGone = (windowClass) => waitUntil(async () => (await runTool('find_window.exe', [windowClass])) === 1,
  { timeoutMs: FRAME_MS, intervalMs: 500, what: `no ${windowClass} window` });

// Programs the agents started inside the prefix (the Explorer their upkeep starts when Wine's
// tasklist lists none) hold this process's output open: the file ends only once they are gone.
after(stopWine);

it('agente.exe is a GUI program, so no console window ever opens on a student\'s desktop', async () => {
  assert.equal(peSubsystem(await fs.readFile(agentExe())), IMAGE_SUBSYSTEM_WINDOWS_GUI);
});

describe('agente.exe against a console the test plays', () => {
  let fake;
  let agent;
  let plaintext;

  before(async () => {
    fake = await FakeConsole.start();
    plaintext = recordPlaintext(fake);
  });

  after(async () => {
    await agent?.dispose();
    await fake?.close();
  });

  it('refuses a console whose certificate is not the pinned one before sending any request', { timeout: START_MS + 5000 }, async () => {
    const wrongPin = fake.fingerprint.replace(/^./, (c) => (c === '0' ? '1' : '0'));
    agent = await WineAgent.launch(agentCfgText({ ...fake.pairing, fingerprint: wrongPin }));
    await agent.waitForLog(logLine(PIN_REFUSED), START_MS);
    assert.ok(fake.tcpConnections >= 1, 'the agent reached the listener');
    assert.equal(fake.upgradeRequests, 0);
    assert.equal(plaintext(), '', 'no byte of the upgrade request, and so no token, came through TLS');
    await agent.dispose();
    agent = null;
  });

  it('with the right pin, says hello and runs a command through cmd.exe', { timeout: START_MS + 15000 }, async () => {
    agent = await WineAgent.launch(agentCfgText(fake.pairing));
    const connection = await fake.waitForConnection(0, START_MS);
    assert.ok(plaintext().startsWith(`GET /agent?token=${fake.token}`), 'the listener records what comes through');
    const { msg: hello } = await connection.hello(START_MS);
    assert.equal(hello.id, await agent.agentId());
    await connection.send({ t: 'cmd', c: 'exec', k: 'j1', text: 'echo oi& exit /b 3' });
    const { msg } = await connection.waitForMsg((m) => m.t === 'execout' && m.k === 'j1', 15000);
    assert.deepEqual(msg, { t: 'execout', k: 'j1', text: 'oi\r\n', d: 3 });
  });

  it('comes back after the console drops it', { timeout: START_MS + 5000 }, async () => {
    (await fake.waitForConnection(0)).terminate();
    const again = await fake.waitForConnection(1, START_MS);
    await again.hello(START_MS);
  });

  it('keeps the link alive with heartbeats', { timeout: HEARTBEAT_MS + 5000 }, async () => {
    const connection = await fake.waitForConnection(1);
    await connection.waitForMsg((m) => m.t === 'hb', HEARTBEAT_MS);
  });
});

describe('agente.exe against the real console', () => {
  let professor;
  let agent;
  let id;

  before(async () => {
    professor = await Professor.launch();
    agent = await WineAgent.launch(agentCfgText(await professor.pairing()));
    id = await waitUntil(() => agent.agentId(), { timeoutMs: START_MS, intervalMs: 200, what: 'the agent id' });
  });

  after(async () => {
    await agent?.dispose();
    await professor?.dispose();
  });

  async function frame() {
    const res = await getBytes(professor, `/api/frame?id=${id}`);
    return res.status === 200 ? res.body : null;
  }

  const command = (c, fields = {}) => postJson(professor, '/api/cmd', { t: 'cmd', c, ...fields, ids: [id] });

  // The first thumbnail that differs from `previous`.
  const nextFrame = (previous) => waitUntil(async () => {
    const body = await frame();
    return body && !body.equals(previous) && body;
  }, { timeoutMs: FRAME_MS, intervalMs: 250, what: 'a changed thumbnail' });

  it('registers with its host, user and version', { timeout: START_MS + 5000 }, async () => {
    const listed = await waitForAgent(professor, id, (a) => a.online && a.user, 'the Windows notebook online with its user');
    assert.ok(listed.host.length > 0 && listed.ver.length > 0, JSON.stringify(listed));
  });

  it('sends thumbnails of the screen that are whole JPEG pictures', { timeout: FRAME_MS + 5000 }, async () => {
    const body = await waitUntil(frame, { timeoutMs: FRAME_MS, intervalMs: 250, what: 'a thumbnail' });
    assert.deepEqual(jpegSize(body), { width: 480, height: 300 });  // the 1280x800 virtual screen
    assert.deepEqual([...body.subarray(-2)], [0xff, 0xd9], 'ends with its end-of-image marker');
  });

  it('shows the block screen, which the next thumbnail shows, and a toast when released', { timeout: 3 * FRAME_MS }, async () => {
    const before = await waitUntil(frame, { timeoutMs: FRAME_MS, what: 'a thumbnail' });
    assert.equal((await command('block')).status, 200);
    await windowShown(BLOCK_CLASS);
    await nextFrame(before);
    assert.equal((await command('unblock')).status, 200);
    await windowShown(TOAST_CLASS);
  });

  it('runs a routine at its local hour by its own clock: the end-of-lesson countdown', { timeout: FRAME_MS + 15000 }, async () => {
    // A daily routine whose step falls due now by the notebook's local time (Wine's is the host's).
    const inAMinute = new Date(Date.now() + 60000);
    const time = `${String(inAMinute.getHours()).padStart(2, '0')}:${String(inAMinute.getMinutes()).padStart(2, '0')}`;
    const list = [{ id: 'wine1', name: 'Fim de aula', kind: 'daily', time, steps: [{ off: -1, act: 'closewin', text: '' }] }];
    assert.equal((await postJson(professor, '/api/agenda', { list })).body, 'ok');
    await agent.waitForLog(/agenda: "Fim de aula" -> closewin/, 15000);
    await windowShown(NOTICE_CLASS);
  });

  it('shows the teacher\'s notice', { timeout: FRAME_MS + 5000 }, async () => {
    assert.equal((await command('msg', { text: 'Olhem para a frente' })).status, 200);
    await windowShown(NOTICE_CLASS);
  });

  it('passes a help request from the desktop shortcut to the console, with its toast', { timeout: 3 * FRAME_MS }, async () => {
    await windowGone(TOAST_CLASS);  // the release's toast has had its time
    const asked = agent.runRole(['-ajuda']);
    await waitForAgent(professor, id, (a) => a.help, 'the help request listed');
    await windowShown(TOAST_CLASS);
    assert.equal(await asked, 0, 'the request reports success');
  });

  it('answers the window list with the student\'s programs', { timeout: 2 * FRAME_MS + 5000 }, async () => {
    startProgram('notepad');
    const list = await waitUntil(async () => {
      assert.equal((await command('windows')).status, 200);
      const res = await professor.http('GET', `/api/windows?id=${id}`);
      const answer = JSON.parse(res.body).list;
      return answer?.some((w) => /notepad/i.test(w.p)) && answer;
    }, { timeoutMs: 2 * FRAME_MS, intervalMs: 1000, what: 'notepad in the window list' });
    assert.ok(!list.some((w) => /agente/i.test(w.p)), 'the agent\'s own windows are not listed');
  });
});

describe('agente.exe as a service of Wine\'s service manager', () => {
  let fake;
  let agent;

  before(async () => {
    fake = await FakeConsole.start();
  });

  after(async () => {
    await agent?.dispose();
    await fake?.close();
  });

  async function stopsCleanly() {
    await agent.stopService();
    await waitUntil(async () => (await agent.serviceState()) === 'STOPPED', { timeoutMs: START_MS, intervalMs: 500, what: 'the service stopped' });
    const log = await agent.log();
    assert.doesNotMatch(log, /a parada passou/, 'stopped within its deadline');
    assert.doesNotMatch(log, /^\S+ \S+ servico:/m, 'registered with the service manager');
    await agent.dispose();
    agent = null;
  }

  it('runs, starts the helper in the session, connects and stops cleanly on request', { timeout: 2 * START_MS }, async () => {
    agent = await WineAgent.launchService(agentCfgText(fake.pairing));
    const connection = await fake.waitForConnection(0, START_MS);
    await connection.hello(START_MS);
    assert.equal(await agent.serviceState(), 'RUNNING');
    await agent.waitForLog(/^\S+ \S+ auxiliar iniciado na sessao \d+$/m, START_MS);
    await agent.waitForLog(logLine('auxiliar conectado'), START_MS);
    assert.doesNotMatch(await agent.log(), /pasta de dados:/, 'the data folders took their access rules');
    await stopsCleanly();
    await connection.closed;
  });

  it('idles, still stoppable, when its configuration is incomplete', { timeout: 2 * START_MS }, async () => {
    agent = await WineAgent.launchService(agentCfgText({ ...fake.pairing, fingerprint: undefined }));
    await agent.waitForLog(logLine('agente.cfg incompleto: o servico nao vai conectar'), START_MS);
    assert.equal(await agent.serviceState(), 'RUNNING');
    await stopsCleanly();
    assert.equal(fake.connections.length, 1, 'no connection from the idle service');
  });
});
