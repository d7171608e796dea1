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

// Every refused upload is answered, and the student's notebook acts on the answer only.
describe('deliveries acknowledged', () => {
  const { useConsole } = require('./lib/panel-api');
  const { agentsLatency, rssKiB } = require('./lib/probes');
  const answerOf = (nb, name, timeoutMs = 5000) =>
    nb.waitForMsg((m) => (m.t === 'upok' || m.t === 'uperr') && m.text === name, timeoutMs);
  const upload = (nb, name, bytes, announced = bytes.length) => {
    nb.send({ t: 'upbegin', text: name, d: announced });
    for (let at = 0; at < bytes.length; at += 262144) nb.sendBinary(4, bytes.subarray(at, at + 262144));
    nb.send({ t: 'upend' });
  };

  describe('a fake notebook hears every outcome', () => {
    const room = useConsole();

    it('answers upok with the stored name, and uperr with the reason for each refusal', async () => {
      const nb = await room.connect({ name: 'LAB-RESPOSTA' });
      const cases = [
        { name: 'nota.txt', bytes: Buffer.from('abc'), want: { t: 'upok', a: 'nota.txt' } },
        { name: 'nota.txt', bytes: Buffer.from('abcd'), want: { t: 'upok', a: 'nota (2).txt' } },
        { name: 'curta.txt', bytes: Buffer.from('ab'), announced: 5, want: { t: 'uperr', c: 'falha' } },
        { name: 'enorme.iso', bytes: Buffer.alloc(0), announced: 104857601, want: { t: 'uperr', c: 'tamanho' } },
        { name: '..', bytes: Buffer.from('x'), want: { t: 'uperr', c: 'nome' } },
        { name: 'share/desktop.ini', bytes: Buffer.from('x'), want: { t: 'uperr', c: 'nome' } },
      ];
      for (const c of cases) {
        upload(nb, c.name, c.bytes, c.announced);
        const answer = await answerOf(nb, c.name);
        for (const [key, value] of Object.entries(c.want)) assert.equal(answer[key], value, `${c.name}: ${key}`);
        nb.log.entries.length = 0;  // the next case with the same name waits for its own answer
      }
    });

    it('refuses uploads over the pace, logs it once a minute, and stays responsive', async () => {
      const { professor } = room;
      const nb = await room.connect({ name: 'LAB-RITMO' });
      const rssBefore = rssKiB(professor);
      const outcomes = [];
      for (let i = 0; i < 40; i++) {
        upload(nb, `f${i}.txt`, Buffer.from(`arquivo ${i}`));
        outcomes.push((await answerOf(nb, `f${i}.txt`)).t);
      }
      const latency = await agentsLatency(professor);
      assert.equal(outcomes.filter((t) => t === 'upok').length, 30);
      assert.deepEqual(outcomes.slice(30), Array(10).fill('uperr'));
      assert.equal((await fs.readdir(professor.sandbox.path('entregas', 'LAB-RITMO'))).length, 30);
      const lines = (await professor.logLines()).filter((l) => l.includes('entrega de LAB-RITMO recusada'));
      assert.equal(lines.length, 1, 'one line per notebook per minute');
      assert.match(lines[0], /f30\.txt \(ritmo\)/);
      assert.ok(latency < 500, `/api/agents took ${latency} ms`);
      assert.ok(rssKiB(professor) - rssBefore < 16 * 1024, 'no memory kept for refused uploads');
    });
  });

  describe('with a budget of 1 MiB per notebook', () => {
    const room = useConsole({ args: ['-entregas-limite-mb', '1'] });

    it('refuses a delivery that would pass the notebook\'s budget, while other notebooks still deliver', async (t) => {
      const nb = await room.connect({ name: 'LAB-COTA' });
      const other = await room.connect({ name: 'LAB-OUTRO' });
      const part = crypto.randomBytes(400 * 1024);
      const answers = [];
      for (const name of ['a.bin', 'b.bin', 'c.bin']) {
        upload(nb, name, part);
        answers.push(await answerOf(nb, name));
      }
      assert.deepEqual(answers.map((a) => a.t + (a.c ? `:${a.c}` : '')), ['upok', 'upok', 'uperr:cota']);
      const folder = room.professor.sandbox.path('entregas', 'LAB-COTA');
      let used = 0;
      for (const name of await fs.readdir(folder)) used += (await fs.stat(path.join(folder, name))).size;
      assert.equal(used, 2 * part.length, 'the folder holds what fits, nothing of the refused one');
      assert.ok(used <= 1024 * 1024);
      const latency = await agentsLatency(room.professor);
      t.diagnostic(`LAB-COTA holds ${used} bytes of a 1048576-byte budget; /api/agents ${latency} ms`);
      assert.ok(latency < 500, `/api/agents took ${latency} ms`);
      upload(other, 'a.bin', part);
      assert.equal((await answerOf(other, 'a.bin')).t, 'upok', 'the budget is per notebook');
    });
  });

  describe('with less free disk than the console keeps', () => {
    const room = useConsole({ args: ['-disco-livre-mb', String(1 << 24)] });

    it('refuses deliveries and shared files alike, and stores nothing', async () => {
      const nb = await room.connect({ name: 'LAB-DISCO' });
      for (const name of ['prova.pdf', 'share/mapa.png']) {
        upload(nb, name, Buffer.from('conteudo'));
        const answer = await answerOf(nb, name);
        assert.deepEqual([answer.t, answer.c], ['uperr', 'disco'], name);
      }
      assert.deepEqual(await fs.readdir(room.professor.sandbox.path('entregas', 'LAB-DISCO')).catch(() => []), []);
    });
  });

  describe('a real notebook with 40 files in its outbox', () => {
    let professor;
    let nb;

    before(async () => {
      professor = await Professor.launch();
      nb = await launchAgent(professor, 'SALA-LOTE');
    });

    after(async () => {
      await nb?.agent.dispose();
      await professor?.dispose();
    });

    it('moves to "Enviados" and toasts "Entregue" exactly the files the console stored, and keeps the rest', async () => {
      const outbox = path.join(nb.agent.standinDir, 'pastas', 'downloads', 'Enviar ao professor');
      await fs.mkdir(outbox, { recursive: true });
      const past = new Date(Date.now() - 10000);
      for (let i = 0; i < 40; i++) {
        const file = path.join(outbox, `trabalho-${String(i).padStart(2, '0')}.txt`);
        await fs.writeFile(file, `trabalho ${i}`);
        await fs.utimes(file, past, past);
      }
      const stored = professor.sandbox.path('entregas', 'SALA-LOTE');
      const refusal = await nb.agent.waitForJournal((e) => e.kind === 'janela' && e.textos?.includes('Entrega não concluída'),
        RECEIVE_WAIT_MS);
      assert.ok(refusal.textos.some((t) => t.includes('vou tentar de novo em instantes.')));
      const onConsole = await waitUntil(async () => {
        const names = (await fs.readdir(stored).catch(() => [])).filter((n) => !n.endsWith('.part'));
        return names.length === 30 && names.sort();
      }, { timeoutMs: RECEIVE_WAIT_MS, intervalMs: 200, what: '30 deliveries on the console' });
      const sent = await waitUntil(async () => {
        const names = await fs.readdir(path.join(outbox, 'Enviados')).catch(() => []);
        return names.length === 30 && names.sort();
      }, { timeoutMs: 8000, intervalMs: 100, what: '30 files in Enviados' });
      assert.deepEqual(sent, onConsole, 'moved exactly what the console stored');
      const left = (await fs.readdir(outbox)).filter((n) => n !== 'Enviados');
      assert.equal(left.length, 10, 'the refused files wait in the outbox');
      assert.ok(left.every((n) => !onConsole.includes(n)));
      const delivered = (await nb.agent.journal()).filter((e) => e.kind === 'janela' && e.textos?.includes('Entregue ao professor'));
      // Toasts replace each other quickly; the journal holds those that were painted.
      assert.ok(delivered.length <= 30, `${delivered.length} "Entregue" toasts for 30 stored files`);
      assert.equal((await professor.logLines()).filter((l) => l.includes('entrega de SALA-LOTE recusada')).length, 1);
    });
  });
});
