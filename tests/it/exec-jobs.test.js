'use strict';
// Remote commands through the console: a job goes to two real agents (stand-in) and a fake
// notebook; each answer is collected once, only from a notebook the job went to, and the command
// text reaches the log with its control characters escaped.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Professor } = require('./lib/professor');
const { Agente, agentCfgText } = require('./lib/agente');
const { postJson, waitForAgent, connectNotebook } = require('./lib/panel-api');
const { waitUntil } = require('./lib/wait');
const { logLine } = require('./lib/log-line');

const ANSWER_WAIT_MS = 15000;

describe('remote commands through the console', () => {
  let professor;
  const agents = [];
  const ids = [];
  let fake;

  before(async () => {
    professor = await Professor.launch();
    const pairing = agentCfgText(await professor.pairing());
    for (const computerName of ['SALA1-PC01', 'SALA1-PC02']) {
      const agent = await Agente.launch({ cfg: pairing, computerName });
      agents.push(agent);
      const id = await waitUntil(() => agent.agentId(), { timeoutMs: 8000, intervalMs: 100, what: 'the agent id' });
      ids.push(id);
      await waitForAgent(professor, id, (a) => a.online);
    }
    fake = await connectNotebook(professor);
  });

  after(async () => {
    fake?.terminate();
    for (const agent of agents) await agent.dispose();
    await professor?.dispose();
  });

  const poll = async (job) => JSON.parse((await professor.http('GET', `/api/exec?job=${job}`)).body);

  it('collects each notebook\'s output and exit code once, ignoring answers it did not ask for', async () => {
    const other = await connectNotebook(professor);  // online but not addressed
    const res = await postJson(professor, '/api/exec', { ids: [...ids, fake.id, ids[0]], text: 'echo oi-$((6*7)); exit 3' });
    assert.equal(res.status, 200);
    const { expect, job } = JSON.parse(res.body);
    assert.equal(expect, 3);
    assert.match(job, /^[0-9a-f]{12}$/);

    const sent = await fake.waitForMsg((m) => m.t === 'cmd' && m.c === 'exec', 5000);
    assert.deepEqual(sent, { t: 'cmd', c: 'exec', k: job, text: 'echo oi-$((6*7)); exit 3' });
    fake.send({ t: 'execout', k: job, text: 'primeira', d: 1 });
    fake.send({ t: 'execout', k: job, text: 'repetida', d: 0 });
    other.send({ t: 'execout', k: job, text: 'intrusa', d: 0 });
    // Messages of one connection are handled in order: once the state shows, the answers were seen.
    fake.send({ t: 'state', user: 'barreira' });
    other.send({ t: 'state', user: 'barreira' });
    await waitForAgent(professor, fake.id, (a) => a.user === 'barreira');
    await waitForAgent(professor, other.id, (a) => a.user === 'barreira');

    const done = await waitUntil(async () => {
      const p = await poll(job);
      return p.results.length >= 3 && p;
    }, { timeoutMs: ANSWER_WAIT_MS, intervalMs: 200, what: 'three answers' });
    await new Promise((resolve) => setTimeout(resolve, 300));
    const final = await poll(job);
    assert.equal(final.expect, 3);
    const byId = Object.fromEntries(final.results.map((r) => [r.id, r]));
    assert.equal(final.results.length, 3, JSON.stringify(final.results));
    assert.deepEqual(byId[fake.id], { id: fake.id, name: fake.host, out: 'primeira', code: 1 });
    assert.deepEqual(byId[ids[0]], { id: ids[0], name: 'SALA1-PC01', out: 'oi-42\n', code: 3 });
    assert.deepEqual(byId[ids[1]], { id: ids[1], name: 'SALA1-PC02', out: 'oi-42\n', code: 3 });
    assert.equal(done.expect, 3);
    other.terminate();
  });

  it('logs the command with control characters escaped, and hides a sensitive one', async () => {
    const res = await postJson(professor, '/api/exec', { ids: [fake.id], text: 'echo a\n2026/01/01 00:00:00 forjada' });
    const { job } = JSON.parse(res.body);
    await professor.waitForLog(logLine(`exec ${job} em 1 maquina(s): echo a\\n2026/01/01 00:00:00 forjada`));
    assert.doesNotMatch(await professor.log(), /^\d{4}\/\d{2}\/\d{2} \d{2}:\d{2}:\d{2} 2026\/01\/01 00:00:00 forjada$/m);

    const secret = await postJson(professor, '/api/exec', { ids: [fake.id], text: 'net user prof Segredo1 #sensivel' });
    const sensitiveJob = JSON.parse(secret.body).job;
    const sent = await fake.waitForMsg((m) => m.c === 'exec' && m.k === sensitiveJob, 5000);
    assert.equal(sent.text, 'net user prof Segredo1 #sensivel');
    await professor.waitForLog(logLine(`exec ${sensitiveJob} em 1 maquina(s): (comando sensivel, texto oculto)`));
    assert.ok(!(await professor.log()).includes('Segredo1'));
  });

  it('refuses a blank command and answers an unknown job with null', async () => {
    const res = await postJson(professor, '/api/exec', { ids: [], text: ' \t ' });
    assert.deepEqual([res.status, res.body], [400, 'pedido invalido']);
    assert.deepEqual(await poll('0123456789ab'), { expect: 0, results: null });
  });
});
