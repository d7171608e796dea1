'use strict';
// Sharing the teacher's window: the console relays each posted frame as one kind 5 message to the
// chosen notebooks that are free at that moment; real agents (stand-in) open the viewer with its
// waiting screen, show the frames and close it again. A notebook that stops reading misses frames
// without holding back the others, and the body limit is exact.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Professor } = require('./lib/professor');
const { Agente, agentCfgText, HELPER_LOG } = require('./lib/agente');
const { postJson, waitForAgent, connectNotebook } = require('./lib/panel-api');
const { waitUntil } = require('./lib/wait');
const { RED_64X48 } = require('./lib/window-frames');

const VIEWER = 'OrbelaShare';
const WAITING = ['Aguardando o professor', 'A janela do professor vai aparecer aqui em instantes.'];
const LIMIT = 8388608;

const viewerEvent = (acao) => (e) => e.kind === 'janela' && e.cls === VIEWER && e.acao === acao;

describe('window sharing with a real console and real agents', () => {
  let professor;
  const agents = [];
  const ids = [];

  before(async () => {
    professor = await Professor.launch();
    const cfg = agentCfgText(await professor.pairing());
    for (const computerName of ['SALA2-PC01', 'SALA2-PC02']) {
      const agent = await Agente.launch({ cfg, computerName });
      agents.push(agent);
      ids.push(await waitUntil(() => agent.agentId(), { timeoutMs: 8000, intervalMs: 100, what: 'the agent id' }));
      await waitForAgent(professor, ids.at(-1), (a) => a.online);
      // The viewer lives in the session helper: commands sent before it is up would find nobody.
      await agent.waitForLog(/auxiliar conectado ao servico/, 20000, HELPER_LOG);
    }
  });

  after(async () => {
    for (const agent of agents) await agent.dispose();
    await professor?.dispose();
  });

  const frame = (body, query = `ids=${ids.join(',')}`) =>
    professor.http('POST', `/api/share?${query}`, { body, headers: { 'Content-Type': 'image/jpeg' }, timeoutMs: 15000 });

  it('opens the viewer on the waiting screen, relays frames to both and closes it on "shareoff"', async () => {
    const on = await postJson(professor, '/api/cmd', { t: 'cmd', c: 'shareon', text: 'full', ids });
    assert.deepEqual([on.status, on.body], [200, '2']);
    for (const agent of agents) {
      const shown = await agent.waitForJournal(viewerEvent('mostrada'));
      assert.deepEqual(shown.textos, WAITING);
    }
    await waitUntil(async () => (await frame(RED_64X48)).body === '2', { timeoutMs: 5000, intervalMs: 200, what: 'a frame written to both' });
    const off = await postJson(professor, '/api/cmd', { t: 'cmd', c: 'shareoff', ids });
    assert.equal(off.body, '2');
    for (const agent of agents) await agent.waitForJournal(viewerEvent('fechada'));
  });

  it('refuses a body over 8 MiB and an empty one, and relays one of exactly 8 MiB', async () => {
    const over = await frame(Buffer.alloc(LIMIT + 1, 1));
    assert.deepEqual([over.status, over.body], [400, 'quadro invalido']);
    const empty = await frame(Buffer.alloc(0));
    assert.deepEqual([empty.status, empty.body], [400, 'quadro invalido']);
    const exact = await frame(Buffer.alloc(LIMIT, 1));
    assert.deepEqual([exact.status, exact.body], [200, '2']);
    const get = await professor.http('GET', '/api/share');
    assert.deepEqual([get.status, get.body], [405, 'POST']);
  });

  it('gives no frame to a notebook that stops reading, and the others get each one at once', async () => {
    const stalled = await connectNotebook(professor);
    const reading = await connectNotebook(professor);
    stalled.stopReading();
    const big = Buffer.alloc(1 << 20, 7);
    let missed = 0;
    for (let i = 0; i < 60 && missed < 3; i++) {
      const startedAt = Date.now();
      const res = await frame(big, `ids=${stalled.id},${reading.id}`);
      assert.equal(res.status, 200);
      assert.ok(Date.now() - startedAt < 1000, `frame ${i} took ${Date.now() - startedAt} ms`);
      if (res.body === '1') missed++;
      else assert.equal(res.body, '2');
      await waitUntil(() => reading.received.filter((e) => e.isBinary).length === i + 1,
        { timeoutMs: 3000, intervalMs: 10, what: `frame ${i} at the reading notebook` });
    }
    assert.equal(missed, 3, 'the stalled notebook stopped getting frames');
    const last = reading.received.filter((e) => e.isBinary).at(-1);
    assert.equal(last.kind, 5);
    stalled.terminate();
    reading.terminate();
  });
});
