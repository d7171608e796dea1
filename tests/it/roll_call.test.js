'use strict';
// Roll call end to end: the console asks a real agent (stand-in), the student types name and
// class into the roll-call window (here through the teacher's remote keyboard, which reaches the
// stand-in's windows), the card and the list show the answer, a restart the same day keeps it,
// an answer of another day is not restored, and ending the roll call clears everything.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Professor } = require('./lib/professor');
const { Agente, agentCfgText, HELPER_LOG } = require('./lib/agente');
const { postJson, waitForAgent } = require('./lib/panel-api');
const { waitUntil } = require('./lib/wait');

const WINDOW = 'TaveloJanela';

describe('roll call with a real console and a real agent', () => {
  let professor;
  let agent;
  let id;

  const list = async () => JSON.parse((await professor.http('GET', '/api/chamada')).body).itens;
  const windowShown = (text, since) => agent.waitForJournal((e, i) => i >= since && e.kind === 'janela' && e.cls === WINDOW
    && e.acao === 'mostrada' && e.textos?.includes(text));
  const typeRemotely = async (keys) => {
    for (const key of keys) assert.equal((await postJson(professor, '/api/cmd', { ...key, t: 'key', ids: [id] })).body, '1');
  };

  before(async () => {
    professor = await Professor.launch();
    agent = await Agente.launch({ cfg: agentCfgText(await professor.pairing()) });
    id = await waitUntil(() => agent.agentId(), { timeoutMs: 8000, intervalMs: 100, what: 'the agent id' });
    await waitForAgent(professor, id, (a) => a.online);
    await agent.waitForLog(/auxiliar conectado ao servico/, 10000, HELPER_LOG);
  });

  after(async () => {
    await agent?.dispose();
    await professor?.dispose();
  });

  it('asks the notebook, takes the typed answer and shows it on the card', async () => {
    const since = (await agent.journal()).length;
    const asked = await postJson(professor, '/api/chamada', { ids: [id] });
    assert.deepEqual(JSON.parse(asked.body), { enviados: 1, antigos: 0 });
    await windowShown('Identifique-se', since);
    await typeRemotely([{ text: 'A' }, { k: 'Enter' }, { text: 'na <b>Souza</b>' }, { k: 'Tab' }, { text: '7º A' }, { k: 'Enter' }]);
    await waitForAgent(professor, id, (a) => a.ident === 'Ana <b>Souza</b>' && a.turma === '7º A', 'the name on the card');
    await agent.waitForJournal((e, i) => i >= since && e.kind === 'janela' && e.cls === WINDOW && e.acao === 'fechada');
    const [row] = await list();
    assert.equal(row.nome, 'Ana <b>Souza</b>');
    assert.ok(Math.abs(row.em - Date.now() / 1000) < 60);
    assert.equal(row.online, true);
    assert.match(await professor.log(), /chamada: [0-9a-f]{32} respondeu "Ana <b>Souza<\/b>" \(7º A\)/);
  });

  it('keeps today\'s answers across a restart and drops those of another day', async () => {
    const stored = await waitUntil(async () => (await professor.sandbox.readJson('chamada.json'))?.[id], { timeoutMs: 5000, what: 'chamada.json' });
    const yesterday = stored.em - 86400 - 3600;
    const other = 'ffffffffffffffffffffffffffffffff';
    await professor.stop();
    await professor.sandbox.seed({ 'chamada.json': JSON.stringify({ [id]: stored, [other]: { nome: 'Velho', turma: '', em: yesterday } }) });
    professor = await Professor.start({ sandbox: professor.sandbox, agentPort: professor.agentPort });
    const rows = await list();
    assert.deepEqual(rows.map((r) => [r.id, r.nome]), [[id, 'Ana <b>Souza</b>']]);
  });

  it('ends the roll call: names cleared, file removed, window closed on the notebook', async () => {
    await waitForAgent(professor, id, (a) => a.online);
    const since = (await agent.journal()).length;
    await postJson(professor, '/api/chamada', { ids: [] });
    await windowShown('Identifique-se', since);
    assert.deepEqual(JSON.parse((await postJson(professor, '/api/chamada', { fim: true })).body), { ok: true });
    await agent.waitForJournal((e, i) => i >= since && e.kind === 'janela' && e.cls === WINDOW && e.acao === 'fechada');
    await waitForAgent(professor, id, (a) => a.ident === '' && a.turma === '');
    assert.equal((await list())[0].nome, '');
    await waitUntil(async () => (await professor.sandbox.read('chamada.json')) === null, { timeoutMs: 5000, what: 'chamada.json removed' });
  });
});
