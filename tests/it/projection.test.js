'use strict';
// Showing a student's screen to the class: a real agent (stand-in) is shown to a real agent's
// viewer and to fake notebooks that record every message. The shown notebook captures live, its
// frames reach the others as window frames at most every 300 ms, and ending (by the teacher, by a
// new start, or by the shown notebook leaving) closes the viewers and restores its capture mode.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Professor } = require('./lib/professor');
const { Agente, agentCfgText, HELPER_LOG } = require('./lib/agente');
const { postJson, connectNotebook, waitForAgent } = require('./lib/panel-api');
const { waitUntil, sleep } = require('./lib/wait');

const VIEWER = 'OrbelaShare';
const SHARE_ON = { t: 'cmd', c: 'shareon', text: 'full' };
const SHARE_OFF = { t: 'cmd', c: 'shareoff' };
const IDLE = { id: '', notebook: '', alvos: 0 };
const JPEG_START = Buffer.from([0xff, 0xd8]);

const viewerEvent = (acao) => (e) => e.kind === 'janela' && e.cls === VIEWER && e.acao === acao;
const windowFrames = (nb) => nb.received.filter((e) => e.isBinary && e.kind === 5);
// The console's commands to a fake notebook, heartbeats and pushes on connect left out.
const viewerCommands = (nb) => nb.received.filter((e) => e.msg?.c === 'shareon' || e.msg?.c === 'shareoff').map((e) => e.msg);

describe('projecting a student screen with a real console and real agents', () => {
  let professor;
  const agents = {};
  const fakes = [];

  before(async () => {
    professor = await Professor.launch();
    const cfg = agentCfgText(await professor.pairing());
    for (const [role, computerName] of [['shown', 'SALA3-PC01'], ['viewer', 'SALA3-PC02']]) {
      const agent = await Agente.launch({ cfg, computerName });
      agent.id = await waitUntil(() => agent.agentId(), { timeoutMs: 8000, intervalMs: 100, what: 'the agent id' });
      await waitForAgent(professor, agent.id, (a) => a.online);
      await agent.waitForLog(/auxiliar conectado ao servico/, 20000, HELPER_LOG);  // the viewer lives in the helper
      agents[role] = agent;
    }
  });

  after(async () => {
    for (const nb of fakes) nb.terminate();
    for (const agent of Object.values(agents)) await agent.dispose();
    await professor?.dispose();
  });

  const fake = async () => {
    const nb = await connectNotebook(professor);
    fakes.push(nb);
    return nb;
  };
  const project = (body) => postJson(professor, '/api/projetar', body);
  const state = async () => JSON.parse((await professor.http('GET', '/api/projetar')).body);

  it('relays the shown screen live to the viewers, never another notebook\'s, and restores it at the end', async () => {
    const watcher = await fake();
    const other = await fake();
    const audience = [agents.viewer.id, watcher.id, other.id];
    const started = await project({ id: agents.shown.id, ids: audience });
    assert.deepEqual([started.status, JSON.parse(started.body)], [200, { enviados: 3 }]);
    assert.deepEqual(await state(), { id: agents.shown.id, notebook: 'SALA3-PC01', alvos: 3 });
    await watcher.waitForMsg((m) => m.c === 'shareon', 3000);
    assert.deepEqual(viewerCommands(watcher), [SHARE_ON]);
    await agents.viewer.waitForJournal(viewerEvent('mostrada'));

    const marker = Buffer.from('NOT-THE-SHOWN-SCREEN');
    const sending = setInterval(() => other.sendBinary(1, marker), 50);
    try {
      // A still stand-in screen gives a thumbnail every 10 s at most: a stream of frames means live.
      await waitUntil(() => windowFrames(watcher).length >= 4, { timeoutMs: 4000, what: 'live frames at the watcher' });
    } finally {
      clearInterval(sending);
    }
    const frames = windowFrames(watcher);
    for (const f of frames) assert.ok(f.payload.subarray(0, 2).equals(JPEG_START), 'the shown notebook\'s JPEG');
    for (let i = 1; i < frames.length; i++) assert.ok(frames[i].at - frames[i - 1].at >= 250, `relays ${frames[i].at - frames[i - 1].at} ms apart`);
    assert.ok(!windowFrames(other).some((f) => f.payload.equals(marker)));

    const ended = await project({ fim: true });
    assert.deepEqual([ended.status, JSON.parse(ended.body)], [200, { ok: true }]);
    assert.deepEqual(await state(), IDLE);
    await watcher.waitForMsg((m) => m.c === 'shareoff', 3000);
    assert.deepEqual(viewerCommands(watcher), [SHARE_ON, SHARE_OFF]);
    await agents.viewer.waitForJournal(viewerEvent('fechada'));
    // Back to thumbnails, whose still screen sends nothing new for a while.
    await sleep(600);
    const count = windowFrames(watcher).length;
    await sleep(1200);
    assert.equal(windowFrames(watcher).length, count, 'no frame is relayed after the end');
  });

  it('sends the shown notebook live and then its stored mode, and paces its frames keeping the newest', async () => {
    const shown = await fake();
    const watcher = await fake();
    const started = await project({ id: shown.id, ids: [watcher.id] });
    assert.equal(started.status, 200);
    await shown.waitForMsg((m) => m.t === 'mode' && m.m === 'live', 3000);
    await watcher.waitForMsg((m) => m.c === 'shareon', 3000);

    for (let i = 0; i < 10; i++) {
      shown.sendBinary(1, Buffer.from(`F${i}`));
      await sleep(50);
    }
    await waitUntil(() => windowFrames(watcher).at(-1)?.payload.toString() === 'F9', { timeoutMs: 3000, what: 'the newest frame' });
    await sleep(400);
    const got = windowFrames(watcher);
    assert.ok(got.length >= 2 && got.length <= 3, `${got.length} frames relayed from 10 sent in 500 ms`);
    for (let i = 1; i < got.length; i++) assert.ok(got[i].at - got[i - 1].at >= 250, `relays ${got[i].at - got[i - 1].at} ms apart`);

    await project({ fim: true });
    const modes = await waitUntil(() => {
      const seen = shown.received.filter((e) => e.msg?.t === 'mode').map((e) => e.msg.m);
      return seen.length >= 3 && seen;
    }, { timeoutMs: 3000, what: 'the stored mode back' });
    assert.deepEqual(modes, ['thumb', 'live', 'thumb']);  // on connect, at the start, at the end
  });

  it('ends the first projection when started twice at once, and a refused start leaves nothing shown', async () => {
    const watcher = await fake();
    const body = { id: agents.shown.id, ids: [watcher.id] };
    const answers = await Promise.all([project(body), project(body)]);
    assert.deepEqual(answers.map((a) => a.status), [200, 200]);
    await waitUntil(() => viewerCommands(watcher).length >= 3, { timeoutMs: 3000, what: 'both starts at the watcher' });
    assert.deepEqual(viewerCommands(watcher), [SHARE_ON, SHARE_OFF, SHARE_ON]);
    assert.equal((await state()).id, agents.shown.id);

    const refused = await project({ id: agents.shown.id, ids: [agents.shown.id] });
    assert.deepEqual([refused.status, refused.body], [409, 'nao ha outros notebooks ligados para mostrar']);
    assert.deepEqual(await state(), IDLE);
    await waitUntil(() => viewerCommands(watcher).length >= 4, { timeoutMs: 3000, what: 'the end at the watcher' });
    assert.deepEqual(viewerCommands(watcher).at(-1), SHARE_OFF);
    const offline = await project({ id: '0123456789abcdef0123456789abcdef' });
    assert.deepEqual([offline.status, offline.body], [409, 'o notebook escolhido esta desligado']);
  });

  it('closes every viewer when the shown notebook disconnects', async () => {
    const shown = await fake();
    const watcher = await fake();
    const count = async (acao) => (await agents.viewer.journal()).filter(viewerEvent(acao)).length;
    const [openedBefore, closedBefore] = [await count('mostrada'), await count('fechada')];
    const started = await project({ id: shown.id, ids: [watcher.id, agents.viewer.id] });
    assert.equal(started.status, 200);
    await waitUntil(async () => (await count('mostrada')) > openedBefore, { timeoutMs: 5000, what: 'the viewer open' });
    shown.terminate();
    await watcher.waitForMsg((m) => m.c === 'shareoff', 5000);
    await waitUntil(async () => (await count('fechada')) > closedBefore, { timeoutMs: 5000, what: 'the viewer closed' });
    assert.deepEqual(await state(), IDLE);
  });
});
