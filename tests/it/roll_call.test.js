'use strict';
// Roll call end to end: the console asks a real agent (stand-in), the student types name and
// class into the roll-call window (here through the teacher's remote keyboard, which reaches the
// stand-in's windows), the card and the list show the answer, a restart the same day keeps it,
// an answer of another day is not restored, and ending the roll call clears everything. A notebook
// that answers without being asked has its name taken once per request of the teacher, so a flood
// of names changes nothing and costs the console no store writes.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { Professor } = require('./lib/professor');
const { postJson, waitForAgent, useConsole } = require('./lib/panel-api');
const { sleep, waitUntil } = require('./lib/wait');
const { flood, measure } = require('./lib/answer-flood');
const { consoleWithAgent, waitForActivityWindow } = require('./lib/console-with-agent');

describe('roll call with a real console and a real agent', () => {
  const room = consoleWithAgent();

  const list = async () => JSON.parse((await room.professor.http('GET', '/api/chamada')).body).itens;
  const typeRemotely = async (keys) => {
    for (const key of keys) assert.equal((await postJson(room.professor, '/api/cmd', { ...key, t: 'key', ids: [room.id] })).body, '1');
  };

  it('asks the notebook, takes the typed answer and shows it on the card', async () => {
    const { professor, agent, id } = room;
    const since = (await agent.journal()).length;
    const asked = await postJson(professor, '/api/chamada', { ids: [id] });
    assert.deepEqual(JSON.parse(asked.body), { enviados: 1, antigos: 0 });
    await waitForActivityWindow(agent, 'mostrada', { since, text: 'Identifique-se' });
    await typeRemotely([{ text: 'A' }, { k: 'Enter' }, { text: 'na <b>Souza</b>' }, { k: 'Tab' }, { text: '7º A' }, { k: 'Enter' }]);
    await waitForAgent(professor, id, (a) => a.ident === 'Ana <b>Souza</b>' && a.turma === '7º A', 'the name on the card');
    await waitForActivityWindow(agent, 'fechada', { since });
    const [row] = await list();
    assert.equal(row.nome, 'Ana <b>Souza</b>');
    assert.ok(Math.abs(row.em - Date.now() / 1000) < 60);
    assert.equal(row.online, true);
    assert.match(await professor.log(), /chamada: [0-9a-f]{32} respondeu "Ana <b>Souza<\/b>" \(7º A\)/);
  });

  it('keeps today\'s answers across a restart and drops those of another day', async () => {
    const { id } = room;
    const stored = await waitUntil(async () => (await room.professor.sandbox.readJson('chamada.json'))?.[id], { timeoutMs: 5000, what: 'chamada.json' });
    const yesterday = stored.em - 86400 - 3600;
    const other = 'ffffffffffffffffffffffffffffffff';
    await room.professor.stop();
    await room.professor.sandbox.seed({ 'chamada.json': JSON.stringify({ [id]: stored, [other]: { nome: 'Velho', turma: '', em: yesterday } }) });
    room.professor = await Professor.start({ sandbox: room.professor.sandbox, agentPort: room.professor.agentPort });
    const rows = await list();
    assert.deepEqual(rows.map((r) => [r.id, r.nome]), [[id, 'Ana <b>Souza</b>']]);
  });

  it('ends the roll call: names cleared, file removed, window closed on the notebook', async () => {
    const { professor, agent, id } = room;
    await waitForAgent(professor, id, (a) => a.online);
    const since = (await agent.journal()).length;
    await postJson(professor, '/api/chamada', { ids: [] });
    await waitForActivityWindow(agent, 'mostrada', { since, text: 'Identifique-se' });
    assert.deepEqual(JSON.parse((await postJson(professor, '/api/chamada', { fim: true })).body), { ok: true });
    await waitForActivityWindow(agent, 'fechada', { since });
    await waitForAgent(professor, id, (a) => a.ident === '' && a.turma === '');
    assert.equal((await list())[0].nome, '');
    await waitUntil(async () => (await professor.sandbox.read('chamada.json')) === null, { timeoutMs: 5000, what: 'chamada.json removed' });
  });
});

describe('roll-call names nobody asked for', () => {
  const room = useConsole();

  it('takes one roll-call name per request; a flood of names changes nothing', async () => {
    const nb = await room.connect({ hello: { ver: '1.33' } });
    const names = () => room.professor.http('GET', '/api/chamada').then((r) => JSON.parse(r.body).itens.find((i) => i.id === nb.id));
    const flooded = await measure(room.professor, () => flood(room, nb, (n) => ({ t: 'ident', text: `Intruso ${n}`, k: '' })));
    assert.equal((await names()).nome, '');
    assert.equal(await room.professor.sandbox.read('chamada.json'), null);
    assert.ok(flooded.worstMs < 1000, `the panel took ${flooded.worstMs} ms`);
    await postJson(room.professor, '/api/chamada', { ids: [nb.id] });
    nb.send({ t: 'ident', text: 'Ana', k: '7A' });
    nb.send({ t: 'ident', text: 'Outra', k: '7A' });
    await waitUntil(async () => (await names()).nome === 'Ana', { timeoutMs: 5000, what: 'the requested name' });
    await sleep(300);
    assert.equal((await names()).nome, 'Ana');
    const lines = (await room.professor.log()).match(/chamada de [0-9a-f]{32} sem pedido descartado/g) ?? [];
    assert.equal(lines.length, 1, 'one refusal line for the notebook within the minute');
    console.log(`roll-call flood: ${flooded.sent} names; console wrote ${flooded.written} bytes, used ${flooded.cpu.toFixed(2)} CPU-s`);
  });
});
