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
