'use strict';
// The class's shared folder against a real console and two real agents on the stand-in: the
// teacher's files (added or changed) reach both notebooks, a student's new or changed file reaches
// the console and the other notebook, and clearing empties every copy.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs/promises');
const path = require('node:path');
const { Professor } = require('./lib/professor');
const { Agente, agentCfgText, HELPER_LOG } = require('./lib/agente');
const { postJson, waitForAgent } = require('./lib/panel-api');
const { logLine } = require('./lib/log-line');
const { waitUntil } = require('./lib/wait');

const MIRROR_WAIT_MS = 30000;
const FOLDER = 'pasta compartilhada';
const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// Written as if a while ago, so the watchers need not wait for the file to settle.
async function writeSettled(file, bytes) {
  await fs.writeFile(file, bytes);
  const past = new Date(Date.now() - 10000);
  await fs.utimes(file, past, past);
}

async function waitForBytes(file, bytes, what) {
  const want = sha256(bytes);
  await waitUntil(async () => sha256(await fs.readFile(file).catch(() => Buffer.alloc(0))) === want,
    { timeoutMs: MIRROR_WAIT_MS, intervalMs: 200, what });
}

async function names(folder) {
  return (await fs.readdir(folder).catch(() => [])).sort();
}

describe('the shared folder with real notebooks', () => {
  let professor;
  let hub;
  const notebooks = [];
  const copy = (agent) => path.join(agent.standinDir, 'pastas', 'desktop', FOLDER);

  before(async () => {
    professor = await Professor.launch();
    hub = path.join(professor.sandbox.root, 'Desktop', FOLDER);
    for (const computerName of ['SALA-M1', 'SALA-M2']) {
      const agent = await Agente.launch({ cfg: agentCfgText(await professor.pairing()), computerName });
      notebooks.push(agent);
      const id = await waitUntil(() => agent.agentId(), { timeoutMs: 8000, intervalMs: 100, what: 'the agent id' });
      await waitForAgent(professor, id, (a) => a.online);
      await agent.waitForLog(logLine('auxiliar conectado ao servico (usuario ana)'), 8000, HELPER_LOG);
    }
  });

  after(async () => {
    for (const agent of notebooks) await agent.dispose();
    await professor?.dispose();
  });

  it('sends the teacher\'s new and changed files to every notebook', async () => {
    const first = crypto.randomBytes(300000);
    await writeSettled(path.join(hub, 'roteiro.pdf'), first);
    for (const agent of notebooks) await waitForBytes(path.join(copy(agent), 'roteiro.pdf'), first, `the file on ${agent.computerName}`);
    const changed = crypto.randomBytes(123457);
    await writeSettled(path.join(hub, 'roteiro.pdf'), changed);
    for (const agent of notebooks) await waitForBytes(path.join(copy(agent), 'roteiro.pdf'), changed, `the change on ${agent.computerName}`);
    for (const agent of notebooks) assert.deepEqual(await names(copy(agent)), ['roteiro.pdf'], 'replaced, not numbered');
  });

  it('takes a student\'s new file to the console and the other notebook', async () => {
    const bytes = crypto.randomBytes(200000);
    await writeSettled(path.join(copy(notebooks[0]), 'mapa.png'), bytes);
    await waitForBytes(path.join(hub, 'mapa.png'), bytes, 'the student\'s file on the console');
    await waitForBytes(path.join(copy(notebooks[1]), 'mapa.png'), bytes, 'the student\'s file on the other notebook');
    assert.deepEqual(await names(copy(notebooks[0])), ['mapa.png', 'roteiro.pdf']);

    const changed = crypto.randomBytes(150001);
    await writeSettled(path.join(copy(notebooks[0]), 'mapa.png'), changed);
    await waitForBytes(path.join(hub, 'mapa.png'), changed, 'the student\'s change on the console');
    await waitForBytes(path.join(copy(notebooks[1]), 'mapa.png'), changed, 'the student\'s change on the other notebook');
    assert.deepEqual(await names(hub), ['mapa.png', 'roteiro.pdf'], 'the console\'s copy replaced, not numbered');
  });

  it('empties the console\'s copy and every notebook\'s on "shareclear"', async () => {
    await writeSettled(path.join(hub, 'desktop.ini'), 'x');
    const res = await postJson(professor, '/api/cmd', { t: 'cmd', c: 'shareclear', ids: [] });
    assert.deepEqual([res.status, res.body], [200, '2']);
    assert.deepEqual(await names(hub), ['desktop.ini']);
    for (const agent of notebooks) {
      await waitUntil(async () => (await names(copy(agent))).length === 0, { timeoutMs: 8000, intervalMs: 100, what: 'the notebook\'s copy emptied' });
    }
  });
});

// Students are hostile input: they keep their own versions, never the teacher's file, and cost
// the console a bounded amount whatever they send or fail to read.
describe('the shared folder against hostile notebooks', () => {
  const { useConsole } = require('./lib/panel-api');
  const { agentsLatency, rssKiB } = require('./lib/probes');
  const room = useConsole();
  const hub = () => path.join(room.professor.sandbox.root, 'Desktop', FOLDER);
  const answerOf = (nb, name) => nb.waitForMsg((m) => (m.t === 'upok' || m.t === 'uperr') && m.text === name, 8000);
  const forget = (nb) => { nb.log.entries.length = 0; };
  const upload = async (nb, name, bytes, base = '') => {
    forget(nb);
    nb.send({ t: 'upbegin', text: `share/${name}`, d: bytes.length, m: base });
    for (let at = 0; at < bytes.length; at += 262144) nb.sendBinary(4, bytes.subarray(at, at + 262144));
    nb.send({ t: 'upend' });
    return answerOf(nb, `share/${name}`);
  };

  it('never replaces the teacher\'s file: the student\'s version lands beside it, named after the notebook', async () => {
    const teachers = crypto.randomBytes(5000);
    await writeSettled(path.join(hub(), 'roteiro.pdf'), teachers);
    const nb = await room.connect({ name: 'PC-ANA' });
    const list = await nb.waitForMsg((m) => m.c === 'sharelist' && m.text.includes('roteiro.pdf'), 40000);
    const teachersVersion = JSON.parse(list.m)['roteiro.pdf'];
    for (const base of ['', teachersVersion]) {  // a new file, and one claiming the teacher's version
      const answer = await upload(nb, 'roteiro.pdf', crypto.randomBytes(4000), base);
      assert.deepEqual([answer.t, answer.a], ['upok', 'roteiro (PC-ANA).pdf'], `base "${base}"`);
    }
    assert.equal(sha256(await fs.readFile(path.join(hub(), 'roteiro.pdf'))), sha256(teachers));
    assert.deepEqual(await names(hub()), ['roteiro (PC-ANA).pdf', 'roteiro.pdf'], 'the same student\'s later version replaces its own');
    const latency = await agentsLatency(room.professor);
    assert.ok(latency < 500, `/api/agents took ${latency} ms`);
    await room.professor.waitForLog(/pasta compartilhada: recebido de aluno: roteiro \(PC-ANA\)\.pdf \(de PC-ANA\)/);
  });

  it('replaces a student\'s file only from its current version, also after a restart of the console', async () => {
    const [a, b, c] = [await room.connect({ name: 'PC-A' }), await room.connect({ name: 'PC-B' }), await room.connect({ name: 'PC-C' })];
    const first = await upload(a, 'mapa.png', crypto.randomBytes(3000));
    assert.deepEqual([first.t, first.a], ['upok', 'mapa.png']);
    const newer = crypto.randomBytes(3100);
    const second = await upload(b, 'mapa.png', newer, first.m);
    assert.deepEqual([second.t, second.a], ['upok', 'mapa.png'], 'made from the current version: replaces');
    const stale = await upload(c, 'mapa.png', crypto.randomBytes(2900), first.m);
    assert.deepEqual([stale.t, stale.a], ['upok', 'mapa (PC-C).png'], 'made from an older version: kept beside');
    assert.equal(sha256(await fs.readFile(path.join(hub(), 'mapa.png'))), sha256(newer));

    for (const nb of room.notebooks.splice(0)) nb.terminate();
    await room.professor.stop();
    room.professor = await Professor.start({ sandbox: room.professor.sandbox, agentPort: room.professor.agentPort });
    const d = await room.connect({ name: 'PC-D' });
    const latest = crypto.randomBytes(3200);
    const third = await upload(d, 'mapa.png', latest, second.m);
    assert.deepEqual([third.t, third.a], ['upok', 'mapa.png'], 'still a student\'s file after the restart');
    const teachers = await upload(d, 'roteiro.pdf', crypto.randomBytes(10), (await fs.stat(path.join(hub(), 'roteiro.pdf'))).size + '|0');
    assert.equal(teachers.a, 'roteiro (PC-D).pdf', 'still the teacher\'s file after the restart');
  });

  it('gives each notebook a byte budget per minute for shared files', async (t) => {
    const nb = await room.connect({ name: 'PC-VOLUME' });
    const rssBefore = rssKiB(room.professor);
    const answers = [];
    for (const [name, size] of [['a.bin', 104857600], ['b.bin', 104857600], ['c.bin', 1]]) {
      forget(nb);
      nb.send({ t: 'upbegin', text: `share/${name}`, d: size });
      if (name === 'c.bin') answers.push(await answerOf(nb, `share/${name}`));
    }
    assert.deepEqual([answers[0].t, answers[0].c], ['uperr', 'ritmo']);
    assert.deepEqual(await names(hub()).then((n) => n.filter((x) => /^[abc]\.bin$/.test(x))), []);
    const growth = rssKiB(room.professor) - rssBefore;
    t.diagnostic(`console memory growth ${growth} KiB after 200 MiB announced`);
    assert.ok(growth < 8 * 1024, 'announced bytes are never reserved in memory');
  });

  it('sends a 100 MiB file from disk: stalled notebooks cost a chunk each, not the file', { timeout: 90000 }, async (t) => {
    const { professor } = room;
    const stalled = [];
    for (let i = 0; i < 4; i++) stalled.push(await room.connect({ name: `PC-LENTO-${i}`, heartbeatMs: 2000 }));
    const healthy = await room.connect({ name: 'PC-RAPIDO', heartbeatMs: 2000 });
    for (const nb of stalled) nb.stopReading();
    const baseline = rssKiB(professor);
    const big = crypto.randomBytes(100 * 1024 * 1024);
    await writeSettled(path.join(hub(), 'grande.bin'), big);
    for (const nb of stalled) nb.send({ t: 'sharewant', text: '["grande.bin"]' });
    const sent = await professor.http('POST', `/api/send?name=video.bin&ids=all`,
      { body: big, headers: { 'Content-Type': 'application/octet-stream' }, timeoutMs: 60000 });
    assert.equal(sent.status, 200);
    let peak = 0;
    let slowest = 0;
    // The healthy notebook's files, put together from its chunks between "filebegin" and "fileend".
    const files = () => {
      const out = {};
      let current = null;
      for (const e of healthy.received) {
        if (!e.isBinary && e.msg?.t === 'filebegin') [current, out[e.msg.text]] = [e.msg.text, []];
        else if (!e.isBinary && e.msg?.t === 'fileend') current = null;
        else if (e.isBinary && e.kind === 3 && current) out[current].push(e.payload);
      }
      return out;
    };
    const transferred = () => {
      const got = files();
      return ['share/grande.bin', 'video.bin'].every((n) => got[n]?.reduce((sum, p) => sum + p.length, 0) === big.length) &&
        healthy.received.filter((e) => e.msg?.t === 'fileend').length >= 2;
    };
    await waitUntil(async () => {
      peak = Math.max(peak, rssKiB(professor));
      slowest = Math.max(slowest, await agentsLatency(professor));
      return transferred();
    }, { timeoutMs: 60000, intervalMs: 250, what: 'both files on the healthy notebook' });
    const growth = peak - baseline;
    t.diagnostic(`console memory: baseline ${baseline} KiB, peak after the send was answered ${peak} KiB (+${growth} KiB); slowest /api/agents ${slowest} ms`);
    assert.ok(growth < 48 * 1024, `the console grew by ${growth} KiB with 4 stalled notebooks and two 100 MiB files`);
    assert.ok(slowest < 500, `/api/agents took ${slowest} ms`);
    for (const [name, parts] of Object.entries(files())) assert.equal(sha256(Buffer.concat(parts)), sha256(big), name);
  });
});

// A new session helper (every logon) still knows what it last synced, so a stale copy is never
// sent over the teacher's newer file.
describe('the shared-folder mirror across helper restarts', () => {
  let professor;
  let agent;
  let hub;
  const copy = () => path.join(agent.standinDir, 'pastas', 'desktop', FOLDER);
  const restartAgent = async (whileStopped) => {
    await agent.kill();
    await whileStopped();
    agent.start([]);
    await agent.waitForLog(/auxiliar conectado ao servico \(usuario ana\)[^]*auxiliar conectado ao servico \(usuario ana\)/, 15000, HELPER_LOG);
  };

  before(async () => {
    professor = await Professor.launch();
    hub = path.join(professor.sandbox.root, 'Desktop', FOLDER);
    agent = await Agente.launch({ cfg: agentCfgText(await professor.pairing()), computerName: 'SALA-ESTADO' });
    const id = await waitUntil(() => agent.agentId(), { timeoutMs: 8000, intervalMs: 100, what: 'the agent id' });
    await waitForAgent(professor, id, (a) => a.online);
    await agent.waitForLog(logLine('auxiliar conectado ao servico (usuario ana)'), 8000, HELPER_LOG);
  });

  after(async () => {
    await agent?.dispose();
    await professor?.dispose();
  });

  it('fetches the teacher\'s newer file over a stale copy, and keeps both when both changed', { timeout: 90000 }, async () => {
    const v1 = crypto.randomBytes(1000);
    await writeSettled(path.join(hub, 'aula.txt'), v1);
    await waitForBytes(path.join(copy(), 'aula.txt'), v1, 'the first version on the notebook');
    const state = path.join(agent.standinDir, 'pastas', 'roamingAppData', 'Orbela', 'pasta-compartilhada.json');
    await waitUntil(async () => JSON.parse(await fs.readFile(state, 'utf8').catch(() => '{}'))['aula.txt']?.versao,
      { timeoutMs: MIRROR_WAIT_MS, intervalMs: 200, what: 'the sync kept in the state file' });

    const v2 = crypto.randomBytes(2000);
    await restartAgent(() => writeSettled(path.join(hub, 'aula.txt'), v2));
    await waitForBytes(path.join(copy(), 'aula.txt'), v2, 'the teacher\'s newer version on the notebook');
    await new Promise((resolve) => setTimeout(resolve, 9000));  // two more scans of the notebook's watcher
    assert.equal(sha256(await fs.readFile(path.join(hub, 'aula.txt'))), sha256(v2), 'the stale copy never went back');
    assert.ok(!(await professor.log()).includes('recebido de aluno'), 'nothing uploaded');

    const v3 = crypto.randomBytes(3000);
    const students = crypto.randomBytes(1500);
    await restartAgent(async () => {
      await writeSettled(path.join(hub, 'aula.txt'), v3);
      await writeSettled(path.join(copy(), 'aula.txt'), students);
    });
    const beside = 'aula (SALA-ESTADO).txt';
    await waitForBytes(path.join(hub, beside), students, 'the student\'s version beside the teacher\'s');
    await waitForBytes(path.join(copy(), 'aula.txt'), v3, 'the teacher\'s version on the notebook');
    await waitForBytes(path.join(copy(), beside), students, 'the student\'s version kept on the notebook');
    assert.equal(sha256(await fs.readFile(path.join(hub, 'aula.txt'))), sha256(v3));
    assert.deepEqual(await names(copy()), [beside, 'aula.txt']);
  });
});
