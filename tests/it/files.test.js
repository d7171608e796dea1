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

describe('deliveries from a real notebook', () => {
  let professor;
  let nb;

  before(async () => {
    professor = await Professor.launch();
    nb = await launchAgent(professor, 'SALA1-PC07');
  });

  after(async () => {
    await nb?.agent.dispose();
    await professor?.dispose();
  });

  it('takes a file from the outbox to "entregas", moves it to the sent folder, lists it and serves it', async () => {
    const outbox = path.join(nb.agent.standinDir, 'pastas', 'downloads', 'Enviar ao professor');
    await fs.mkdir(outbox, { recursive: true });
    const bytes = crypto.randomBytes(2 * 1024 * 1024 + 77);
    await fs.writeFile(path.join(outbox, 'redação final.docx'), bytes);
    const stored = professor.sandbox.path('entregas', 'SALA1-PC07', 'redação final.docx');
    await waitUntil(() => fs.readFile(stored).catch(() => null), { timeoutMs: RECEIVE_WAIT_MS, intervalMs: 200, what: 'the delivery on the console' });
    assert.equal(sha256(await fs.readFile(stored)), sha256(bytes));
    await waitUntil(() => fs.stat(path.join(outbox, 'Enviados', 'redação final.docx')).catch(() => null),
      { timeoutMs: 8000, intervalMs: 100, what: 'the file in Enviados' });
    await nb.agent.waitForJournal((e) => e.kind === 'janela' && e.textos?.includes('Entregue ao professor'));
    await waitForAgent(professor, nb.id, (a) => a.delName === 'redação final.docx' && a.delAt > 0);

    const listing = JSON.parse((await professor.http('GET', '/api/entregas')).body);
    assert.equal(listing.dir, professor.sandbox.path('entregas'));
    assert.deepEqual(listing.items.map((i) => [i.path, i.size]), [['SALA1-PC07/redação final.docx', bytes.length]]);
    const res = await fetch(`http://${professor.panelAddr}/api/entrega?f=${encodeURIComponent(listing.items[0].path)}`, { headers: professor.keyed() });
    assert.equal(res.status, 200);
    assert.equal(sha256(Buffer.from(await res.arrayBuffer())), sha256(bytes));
    assert.equal(res.headers.get('content-disposition'),
      `attachment; filename="reda__o final.docx"; filename*=UTF-8''reda%C3%A7%C3%A3o%20final.docx`);
  });
});

describe('deliveries from hostile notebooks', () => {
  const { useConsole } = require('./lib/panel-api');
  const room = useConsole();
  const listed = async () => JSON.parse((await room.professor.http('GET', '/api/entregas')).body).items.map((i) => i.path);
  const upload = (nb, name, announced, chunks) => {
    nb.send({ t: 'upbegin', text: name, d: announced });
    for (const chunk of chunks) nb.sendBinary(4, chunk);
  };

  it('keeps every notebook folder inside "entregas" whatever its host name', async () => {
    for (const name of ['..', 'a/../../x']) {
      const nb = await room.connect({ name });
      upload(nb, '..\\..\\nota.txt', 3, [Buffer.from('abc')]);
      nb.send({ t: 'upend' });
    }
    const paths = await waitUntil(async () => { const p = await listed(); return p.length === 2 && p; }, { what: 'two deliveries' });
    const nbFolder = room.notebooks[0].id.slice(0, 8);
    assert.deepEqual(paths.sort(), [`a_.._.._x/nota.txt`, `nb-${nbFolder}/nota.txt`]);
    const outside = await room.professor.http('GET', `/api/entrega?f=${encodeURIComponent('../../token.txt')}`);
    assert.equal(outside.status, 404);
  });

  it('keeps nothing of a short, long, replaced or abandoned upload', async () => {
    const before = await listed();
    const nb = await room.connect({ name: 'LAB-HOSTIL' });
    upload(nb, 'curto.txt', 10, [Buffer.from('abc')]);
    nb.send({ t: 'upend' });
    upload(nb, 'longo.txt', 2, [Buffer.from('abc')]);
    nb.send({ t: 'upend' });
    upload(nb, 'trocado.txt', 3, [Buffer.from('ab')]);
    upload(nb, 'certo.txt', 2, [Buffer.from('ok')]);
    nb.send({ t: 'upend' });
    upload(nb, 'abandonado.txt', 5, [Buffer.from('abc')]);
    await waitUntil(async () => (await listed()).includes('LAB-HOSTIL/certo.txt'), { what: 'the whole upload' });
    nb.terminate();
    await waitUntil(async () => {
      const names = await fs.readdir(room.professor.sandbox.path('entregas', 'LAB-HOSTIL'));
      return names.length === 1 && names;
    }, { what: 'the abandoned upload removed' });
    assert.deepEqual((await listed()).filter((p) => !before.includes(p)), ['LAB-HOSTIL/certo.txt']);
  });

  it('refuses an announced size over 100 MiB and shared-folder names that never take part', async () => {
    const nb = await room.connect({ name: 'LAB-LIMITE' });
    upload(nb, 'enorme.iso', 104857601, [Buffer.from('abc')]);
    nb.send({ t: 'upend' });
    upload(nb, 'share/desktop.ini', 3, [Buffer.from('abc')]);
    nb.send({ t: 'upend' });
    upload(nb, 'share/..\\..\\fora.txt', 3, [Buffer.from('abc')]);
    nb.send({ t: 'upend' });
    upload(nb, 'depois.txt', 1, [Buffer.from('!')]);
    nb.send({ t: 'upend' });
    await waitUntil(async () => (await listed()).includes('LAB-LIMITE/depois.txt'), { what: 'the later delivery' });
    assert.deepEqual(await fs.readdir(room.professor.sandbox.path('entregas', 'LAB-LIMITE')), ['depois.txt']);
    const shared = path.join(room.professor.sandbox.root, 'Desktop', 'pasta compartilhada');
    assert.deepEqual(await fs.readdir(shared), ['fora.txt'], 'a path is reduced to its name inside the folder');
  });
});
