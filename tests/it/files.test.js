'use strict';
// Files both ways against a real console and real agents on the stand-in: the teacher's file
// reaches every chosen notebook byte for byte, a cut connection leaves nothing behind there while
// the others complete, and what the console refuses sends nothing.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs/promises');
const net = require('node:net');
const path = require('node:path');
const { Professor } = require('./lib/professor');
const { Agente, agentCfgText, HELPER_LOG } = require('./lib/agente');
const { waitForAgent } = require('./lib/panel-api');
const { logLine } = require('./lib/log-line');
const { waitUntil } = require('./lib/wait');

const RECEIVE_WAIT_MS = 30000;
const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
const received = (agent) => path.join(agent.standinDir, 'pastas', 'downloads', 'Recebidos');

async function listReceived(agent) {
  try {
    return (await fs.readdir(received(agent))).sort();
  } catch (err) {
    if (err.code === 'ENOENT') return [];
    throw err;
  }
}

// A loopback relay between one agent and the console that can cut the agent off once `cutAfter`
// bytes went towards it.
async function startRelay(consolePort) {
  const relay = { sockets: new Set(), towardsAgent: 0, cutAfter: Infinity };
  relay.server = net.createServer((agentSide) => {
    const consoleSide = net.connect(consolePort, '127.0.0.1');
    relay.sockets.add(agentSide).add(consoleSide);
    agentSide.pipe(consoleSide);
    consoleSide.on('data', (chunk) => {
      relay.towardsAgent += chunk.length;
      if (relay.towardsAgent > relay.cutAfter) {
        relay.cutAfter = Infinity;
        for (const s of relay.sockets) s.destroy();
        return;
      }
      agentSide.write(chunk);
    });
    for (const s of [agentSide, consoleSide]) s.on('error', () => {}).on('close', () => { agentSide.destroy(); consoleSide.destroy(); });
  });
  await new Promise((resolve) => relay.server.listen(0, '127.0.0.1', resolve));
  relay.port = relay.server.address().port;
  return relay;
}

async function launchAgent(professor, computerName, server) {
  const pairing = await professor.pairing();
  const agent = await Agente.launch({ cfg: agentCfgText({ ...pairing, server: server ?? pairing.server }), computerName });
  const id = await waitUntil(() => agent.agentId(), { timeoutMs: 8000, intervalMs: 100, what: 'the agent id' });
  await waitForAgent(professor, id, (a) => a.online && a.user);
  await agent.waitForLog(logLine('auxiliar conectado ao servico (usuario ana)'), 8000, HELPER_LOG);
  return { agent, id };
}

function send(professor, name, bytes, ids) {
  const query = `name=${encodeURIComponent(name)}&ids=${encodeURIComponent(ids.join(','))}`;
  return professor.http('POST', `/api/send?${query}`, { body: bytes, headers: { 'Content-Type': 'application/octet-stream' }, timeoutMs: 30000 });
}

describe('sending a file to real notebooks', () => {
  let professor;
  let relay;
  const room = [];

  before(async () => {
    professor = await Professor.launch();
    relay = await startRelay(professor.agentPort);
    for (const name of ['SALA-A', 'SALA-B', 'SALA-C']) room.push(await launchAgent(professor, name));
    room.push(await launchAgent(professor, 'SALA-CORTADA', `127.0.0.1:${relay.port}`));
  });

  after(async () => {
    for (const { agent } of room) await agent.dispose();
    for (const s of relay?.sockets ?? []) s.destroy();
    relay?.server.close();
    await professor?.dispose();
  });

  const three = () => room.slice(0, 3);

  it('delivers the same bytes to every chosen notebook, with the student\'s toasts', async () => {
    const bytes = crypto.randomBytes(3 * 1024 * 1024 + 12345);
    const res = await send(professor, 'C:\\Users\\prof\\Desktop\\aula 3.bin', bytes, three().map((n) => n.id));
    assert.deepEqual([res.status, res.body], [200, '3']);
    for (const { agent } of three()) {
      const file = path.join(received(agent), 'aula 3.bin');
      const stored = await waitUntil(async () => (await listReceived(agent)).includes('aula 3.bin') && fs.readFile(file),
        { timeoutMs: RECEIVE_WAIT_MS, intervalMs: 100, what: `the file on ${agent.computerName}` });
      assert.equal(sha256(stored), sha256(bytes));
      await agent.waitForJournal((e) => e.kind === 'janela' && e.textos?.includes('Arquivo recebido'));
    }
    assert.deepEqual(await listReceived(room[3].agent), [], 'a notebook not chosen gets nothing');
  });

  it('sends an empty file, and a second copy under a numbered name', async () => {
    const ids = [room[0].id];
    for (let i = 0; i < 2; i++) assert.equal((await send(professor, 'vazio.txt', Buffer.alloc(0), ids)).body, '1');
    const names = await waitUntil(async () => {
      const list = await listReceived(room[0].agent);
      return list.includes('vazio (2).txt') && list;
    }, { timeoutMs: RECEIVE_WAIT_MS, intervalMs: 100, what: 'both empty files' });
    assert.ok(names.includes('vazio.txt'));
    assert.equal((await fs.stat(path.join(received(room[0].agent), 'vazio (2).txt'))).size, 0);
  });

  it('refuses a bad name, a file over 200 MB and other methods, and sends nothing', async () => {
    const ids = three().map((n) => n.id).join(',');
    const before = await Promise.all(three().map(({ agent }) => listReceived(agent)));
    const bad = await professor.http('POST', `/api/send?name=${encodeURIComponent('C:\\pasta\\')}&ids=${ids}`, { body: 'x' });
    assert.deepEqual([bad.status, bad.body], [400, 'nome invalido']);
    const big = await professor.http('POST', `/api/send?name=grande.iso&ids=${ids}`, { body: 'x', headers: { 'Content-Length': String(209715201) } })
      .catch((err) => ({ status: 0, body: err.message }));
    assert.deepEqual([big.status, big.body], [413, 'arquivo grande demais (limite 200 MB) ou envio interrompido']);
    const get = await professor.http('GET', '/api/send?name=a.txt');
    assert.deepEqual([get.status, get.body], [405, 'POST']);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.deepEqual(await Promise.all(three().map(({ agent }) => listReceived(agent))), before);
  });

  it('leaves no file on a notebook cut off mid-transfer while the others complete', async () => {
    const bytes = crypto.randomBytes(24 * 1024 * 1024);
    const cut = room[3];
    relay.towardsAgent = 0;
    relay.cutAfter = 4 * 1024 * 1024;
    const res = await send(professor, 'video.mp4', bytes, [room[1].id, cut.id, room[2].id]);
    assert.equal(res.body, '3');
    for (const { agent } of [room[1], room[2]]) {
      const file = path.join(received(agent), 'video.mp4');
      const stored = await waitUntil(async () => (await listReceived(agent)).includes('video.mp4') && fs.readFile(file),
        { timeoutMs: RECEIVE_WAIT_MS, intervalMs: 200, what: `the file on ${agent.computerName}` });
      assert.equal(sha256(stored), sha256(bytes));
    }
    await cut.agent.waitForJournal((e) => e.kind === 'janela' && e.textos?.includes('Recebimento interrompido'), RECEIVE_WAIT_MS);
    assert.deepEqual(await listReceived(cut.agent), []);
  });
});
