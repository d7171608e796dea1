'use strict';
// Attacks on the agent's local channel (127.0.0.1:<channel port>), which any local program can
// reach: floods of clients that never authenticate, huge length headers, a wrong secret, a
// first frame that trickles in, and a helper impostor that knows the secret (the student can read
// it). After each, the real session helper is (again) connected and the agent still answers the
// console. Also: no secret in any log or journal line, and agente.cfg set back to 0600.
const { describe, it, before } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs/promises');
const net = require('node:net');
const path = require('node:path');
const { agentOnFakeConsoleForFile } = require('./lib/agent-on-fake-console');
const { HELPER_LOG } = require('./lib/agente');
const { logLine } = require('./lib/log-line');
const { residentKiBOf, cpuSecondsOf } = require('./lib/probes');
const { frame, frameHeader, helperProcess, channelPort, speakAsHelper } = require('./lib/helper-impostor');
const { waitUntil, sleep } = require('./lib/wait');

const FIRST_FRAME_LIMIT_MS = 2000;
const MAX_UNPROVEN = 8;
const AT_ONCE_MS = 1000;
const MiB = 1 << 20;
const HELPER_CONNECTED = /^\S+ \S+ auxiliar conectado$/gm;

// A raw client of the channel, connected; `closed` resolves with the time the service closed it.
function connectRaw(port) {
  return new Promise((resolve, reject) => {
    const socket = net.connect({ host: '127.0.0.1', port });
    const client = { socket, openedAt: Date.now(), received: Buffer.alloc(0) };
    client.closed = new Promise((done) => socket.once('close', () => done(Date.now())));
    socket.on('data', (data) => { client.received = Buffer.concat([client.received, data]); });
    socket.once('connect', () => { socket.on('error', () => {}); resolve(client); });
    socket.once('error', reject);
  });
}

async function closedWithin(client, ms) {
  const at = await Promise.race([client.closed, sleep(ms).then(() => null)]);
  return at !== null;
}

function threadCount(pid) {
  const status = require('node:fs').readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/^Threads:\s+(\d+)$/m.exec(status)[1]);
}

describe('local channel under attack', () => {
  const started = agentOnFakeConsoleForFile({ sessionHelper: true, cfgMode: 0o644 });
  let port;
  let job = 0;

  before(async () => {
    port = await channelPort(started.agent);
  });

  async function helperConnections() {
    return ((await started.agent.log()).match(HELPER_CONNECTED) ?? []).length;
  }

  // A helper connected after `count` earlier ones, answering a command that only it carries out,
  // and the service answering one of its own.
  async function agentServesAfter(count) {
    await waitUntil(async () => (await helperConnections()) > count, { timeoutMs: 12000, intervalMs: 100, what: 'the helper to reconnect' });
    await helperAndServiceAnswer();
  }

  async function helperAndServiceAnswer() {
    const { connection } = started;
    const since = Date.now();
    await connection.send({ t: 'cmd', c: 'windows' });
    await connection.log.waitFor((e) => e.msg?.t === 'windows' && e.at >= since, 8000);
    const k = `vivo${++job}`;
    await connection.send({ t: 'cmd', c: 'exec', k, text: 'echo vivo' });
    const answer = await connection.waitForMsg((m) => m.t === 'execout' && m.k === k, 8000);
    assert.equal(answer.msg.text, 'vivo\n');
  }

  it('closes clients beyond eight unauthenticated ones at once, the rest at the first-frame deadline, and the helper comes back', async () => {
    const { agent } = started;
    const before = await helperConnections();
    process.kill((await helperProcess(agent)).pid, 'SIGKILL');  // its replacement must get through the storm
    const flood = [];
    for (let i = 0; i < 40; i++) flood.push(await connectRaw(port));
    const atOnce = await Promise.all(flood.map((c) => closedWithin(c, AT_ONCE_MS)));
    assert.ok(atOnce.filter(Boolean).length >= flood.length - MAX_UNPROVEN, `${atOnce.filter(Boolean).length} closed at once`);
    const closedAt = await Promise.all(flood.map((c) => c.closed));
    for (const [i, at] of closedAt.entries()) assert.ok(at - flood[i].openedAt < FIRST_FRAME_LIMIT_MS + 1500, `client ${i} held ${at - flood[i].openedAt} ms`);
    const floodLines = (await agent.log()).match(/conexoes demais sem autenticar/g) ?? [];
    assert.ok(floodLines.length >= 1 && floodLines.length <= 3, `${floodLines.length} log lines for one storm`);
    await agentServesAfter(before);
  });

  it('lets a client with the secret in through a standing flood of idle sockets, closing the oldest idle ones', async () => {
    const { agent } = started;
    const before = await helperConnections();
    const { secret } = await helperProcess(agent);
    const idle = [];
    for (let i = 0; i < MAX_UNPROVEN; i++) idle.push(await connectRaw(port));
    await sleep(200);
    const impostor = await connectRaw(port);
    impostor.socket.write(frame('A', secret));
    await waitUntil(async () => (await helperConnections()) > before, { timeoutMs: 3000, what: 'the client with the secret to be taken' });
    assert.ok(await closedWithin(idle[0], AT_ONCE_MS), 'the oldest idle client was kept');
    impostor.socket.destroy();
    await agentServesAfter(before + 1);  // the real helper, displaced, is back

    // A flood that never stops while the real helper is killed and started again.
    const threadsBefore = threadCount(agent.child.pid);
    let open = idle.slice(1);
    let mostOpen = 0;
    let mostThreads = 0;
    const killed = await helperConnections();
    process.kill((await helperProcess(agent)).pid, 'SIGKILL');
    const end = Date.now() + 6000;
    while (Date.now() < end && (await helperConnections()) <= killed + 1) {
      open.push(await connectRaw(port));
      await sleep(10);
      open = (await Promise.all(open.map(async (c) => ((await closedWithin(c, 0)) ? null : c)))).filter(Boolean);
      mostOpen = Math.max(mostOpen, open.length);
      mostThreads = Math.max(mostThreads, threadCount(agent.child.pid));
    }
    for (const c of open) c.socket.destroy();
    console.log(`standing flood: at most ${mostOpen} idle clients open, service threads ${threadsBefore} -> at most ${mostThreads}`);
    assert.ok(mostOpen <= MAX_UNPROVEN + 1, `${mostOpen} idle clients kept open`);
    assert.ok(mostThreads <= threadsBefore + MAX_UNPROVEN + 4, `${mostThreads} threads`);
    await agentServesAfter(killed);
  });

  it('closes a client whose first header declares a huge or unexpected frame at once, allocating nothing', async () => {
    const { agent } = started;
    const rssBefore = residentKiBOf(agent.child.pid);
    for (const [kind, length] of [['A', 0xffffffff], ['J', 64 * MiB], ['B', 0x7fffffff], ['A', 31], ['H', 1]]) {
      const client = await connectRaw(port);
      client.socket.write(frameHeader(kind, length));
      assert.ok(await closedWithin(client, AT_ONCE_MS), `${kind} ${length} still open`);
    }
    assert.ok(residentKiBOf(agent.child.pid) - rssBefore < 8 * 1024, 'the service grew by 8 MiB or more');
    await helperAndServiceAnswer();
  });

  it('closes a client with a wrong secret and keeps the real helper', async () => {
    const before = await helperConnections();
    const client = await connectRaw(port);
    client.socket.write(Buffer.concat([frame('A', 'f'.repeat(32)), frame('J', '{"t":"hello","User":"intruso"}')]));
    assert.ok(await closedWithin(client, AT_ONCE_MS));
    assert.equal(client.received.length, 0, 'the service told an impostor something');
    await helperAndServiceAnswer();
    assert.equal(await helperConnections(), before);
  });

  it('drops a first frame that trickles in at its deadline', async () => {
    const client = await connectRaw(port);
    const bytes = frame('A', '0'.repeat(32));
    for (let i = 0; i < bytes.length && !(await closedWithin(client, 200)); i++) client.socket.write(bytes.subarray(i, i + 1));
    const heldMs = (await client.closed) - client.openedAt;
    assert.ok(heldMs >= FIRST_FRAME_LIMIT_MS - 200 && heldMs < FIRST_FRAME_LIMIT_MS + 1500, `held ${heldMs} ms`);
    await helperAndServiceAnswer();
  });

  it('relays from a helper that knows the secret only what the console takes, within its cap', async () => {
    const { agent, connection } = started;
    const before = await helperConnections();
    const { secret } = await helperProcess(agent);
    const impostor = await connectRaw(port);
    impostor.socket.write(frame('A', secret));
    await waitUntil(async () => (await helperConnections()) > before, { timeoutMs: 5000, what: 'the impostor to be taken' });
    const since = Date.now();
    const binary = (kind, size) => Buffer.concat([Buffer.from([kind]), Buffer.alloc(size - 1, 0x61)]);
    impostor.socket.write(Buffer.concat([
      frame('B', binary(3, 10)), frame('B', binary(5, 10)), frame('B', binary(9, 10)),
      frame('B', binary(1, 2 * MiB + 1)), frame('B', binary(4, 262144 + 2)),
      frame('J', JSON.stringify({ t: 'grande', pad: 'x'.repeat(MiB) })),
      frame('B', binary(1, 3)), frame('J', '{"t":"marcador"}'),
    ]));
    await connection.log.waitFor((e) => e.msg?.t === 'marcador' && e.at >= since, 8000);
    const relayed = connection.log.entries.filter((e) => e.at >= since);
    assert.deepEqual(relayed.filter((e) => e.isBinary).map((e) => [e.kind, e.size]), [[1, 3]]);
    assert.deepEqual(relayed.filter((e) => !e.isBinary).map((e) => e.msg?.t), ['marcador']);

    const rssBefore = residentKiBOf(agent.child.pid);
    // Over the largest binary message the console takes, under the channel's own 64 MiB bound.
    impostor.socket.write(frameHeader('B', 60 * MiB));
    assert.ok(await closedWithin(impostor, AT_ONCE_MS), 'a 60 MiB header did not end the impostor');
    assert.ok(residentKiBOf(agent.child.pid) - rssBefore < 8 * 1024, 'the service grew by 8 MiB or more');
    await agentServesAfter(before + 1);  // the real helper, replaced, is started again
  });

  it('ends a helper that stops taking frames within the write limit, and starts a new one', async () => {
    const { agent, connection } = started;
    const before = await helperConnections();
    const { pid } = await helperProcess(agent);
    process.kill(pid, 'SIGSTOP');  // alive, but reading nothing
    try {
      const chunk = Buffer.concat([Buffer.from([3]), Buffer.alloc(262144, 0x62)]);
      for (let i = 0; i < 64; i++) connection.ws.send(chunk, { binary: true });
      await agent.waitForLog(logLine('auxiliar parou de ler o canal: reiniciando'), 12000);
    } finally {
      try { process.kill(pid, 'SIGCONT'); } catch { /* already ended */ }
    }
    await agentServesAfter(before);
  });

  it('takes one hello per helper connection, the user and rights from the session, and re-applies nothing for the same user', async () => {
    const { agent, connection } = started;
    const before = await helperConnections();
    const { secret } = await helperProcess(agent);
    const count = async () => {
      const journal = await agent.journal();
      const log = await agent.log();
      return {
        lookups: journal.filter((e) => e.kind === 'sessionUser').length,
        groupRuns: journal.filter((e) => e.kind === 'run' && /^net(\.exe)?$/i.test(path.basename(e.program ?? ''))).length,
        applies: (log.match(/protecao aplicada \(novo login\)/g) ?? []).length,
        cpu: cpuSecondsOf(agent.child.pid),
      };
    };
    await agent.waitForLog(/protecao aplicada \(novo login\)/, 8000);  // the real helper's logon
    const base = await count();
    const since = Date.now();
    const lie = { t: 'hello', user: 'diretor', adm: true, sid: 'S-1-5-18', sw: 1, sh: 1 };
    const CONNECTIONS = 150;
    const HELLOS = 20;
    for (let i = 0; i < CONNECTIONS; i++) {
      await speakAsHelper(port, secret, [...Array(HELLOS).fill(lie), { t: 'state', b: false, user: 'diretor', adm: true }], { holdMs: 10 });
    }
    await agentServesAfter(before + CONNECTIONS);
    const after = await count();
    console.log(`${CONNECTIONS * HELLOS} hellos on ${CONNECTIONS} connections: ${after.lookups - base.lookups} account lookups, `
      + `${after.groupRuns - base.groupRuns} group listings, ${after.applies - base.applies} re-applications, `
      + `${(after.cpu - base.cpu).toFixed(2)} CPU-s of the service`);
    assert.ok(after.lookups - base.lookups <= 1, `${after.lookups - base.lookups} account lookups`);
    assert.equal(after.groupRuns, base.groupRuns, 'a process was started to check rights');
    assert.equal(after.applies, base.applies, 'the same user\'s locks were applied again');
    const told = connection.log.entries.filter((e) => e.at >= since && (e.msg?.t === 'state' || e.msg?.t === 'hello'));
    assert.ok(told.length > 0, 'the console heard nothing');
    for (const e of told) assert.deepEqual([e.msg.user, e.msg.adm ?? false], ['ana', false], JSON.stringify(e.msg));
    const repeated = ((await agent.log()).match(/auxiliar: hello repetido descartado/g) ?? []).length;
    assert.ok(repeated <= CONNECTIONS, `${repeated} lines for repeated hellos`);
  });

  it('keeps the pairing token and the session secret out of every log and journal line', async () => {
    const { agent, fake } = started;
    const { secret } = await helperProcess(agent);
    assert.match(secret, /^[0-9a-f]{32}$/);
    assert.match(fake.pairing.token, /^[0-9a-f]+$/);
    const texts = {
      service: await agent.log(),
      helper: await agent.log(HELPER_LOG),
      journal: (await agent.readData('standin/journal.jsonl')) ?? '',
    };
    for (const [name, text] of Object.entries(texts)) {
      assert.ok(text.length > 0, `${name} is empty`);
      assert.ok(!text.includes(fake.pairing.token), `the pairing token is in the ${name} log`);
      assert.ok(!text.includes(secret), `the session secret is in the ${name} log`);
    }
    const starts = (await agent.journal()).filter((e) => e.kind === 'startSelf');
    assert.ok(starts.length >= 2);
    for (const entry of starts) assert.deepEqual(entry.args, ['-sessao', '-secret', '***']);
  });

  it('sets agente.cfg, left readable by others, back to 0600 at start and says so once', async () => {
    const { agent } = started;
    const stat = await fs.stat(path.join(agent.root, 'agente.cfg'));
    assert.equal((stat.mode & 0o777).toString(8), '600');
    const lines = (await agent.log()).match(new RegExp(logLine('agente.cfg estava acessivel a outros usuarios; voltou a 0600').source, 'gm'));
    assert.equal(lines?.length, 1);
  });
});
