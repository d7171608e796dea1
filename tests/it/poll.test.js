'use strict';
// A poll end to end with three notebooks: a real agent (stand-in) whose student answers in the
// poll window (Tab to an option, Space, through the teacher's remote keyboard), and two fake
// notebooks, one answering and one sending stray votes. The results count what was asked only,
// and ending the poll closes the window and refuses late votes.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { postJson, connectNotebook, waitForAgent } = require('./lib/panel-api');
const { waitUntil } = require('./lib/wait');
const { consoleWithAgent, waitForActivityWindow } = require('./lib/console-with-agent');

describe('poll with a real agent and fake notebooks', () => {
  const room = consoleWithAgent();
  const fakes = [];
  let pollText = null;

  before(async () => {
    for (const name of ['PC-B', 'PC-C']) fakes.push(await connectNotebook(room.professor, { name }));
    fakes[0].ws.on('message', (data, isBinary) => {
      const msg = isBinary ? null : JSON.parse(data.toString('utf8'));
      if (msg?.t === 'cmd' && msg.c === 'enquete') pollText = msg.text;
    });
  });
  after(() => fakes.forEach((nb) => nb.terminate()));

  const results = async () => JSON.parse((await room.professor.http('GET', '/api/enquete')).body);

  it('counts the answers of the asked notebooks and lists who is missing', async () => {
    const { professor, agent, id } = room;
    const [b, c] = fakes;
    const started = await postJson(professor, '/api/enquete', { pergunta: 'Entendeu a aula?', opcoes: ['Sim', '', 'Não', 'Mais ou menos'], ids: [id, b.id] });
    assert.deepEqual(JSON.parse(started.body), { enviados: 2, antigos: 0 });
    const shown = await waitForActivityWindow(agent, 'mostrada', { text: 'Enquete da turma' });
    assert.ok(shown.textos.includes('Entendeu a aula?') && shown.textos.includes('Mais ou menos'), JSON.stringify(shown));
    const poll = JSON.parse(await waitUntil(() => pollText, { timeoutMs: 5000, what: 'the poll on the fake notebook' }));
    assert.deepEqual(poll.opcoes, ['Sim', 'Não', 'Mais ou menos']);
    c.send({ t: 'voto', k: poll.id, d: 0 });     // not asked
    b.send({ t: 'voto', k: 'outra', d: 0 });     // another poll
    b.send({ t: 'voto', k: poll.id, d: 3 });     // no such option
    for (const key of [{ k: 'Tab' }, { k: 'Tab' }, { text: ' ' }])
      assert.equal((await postJson(professor, '/api/cmd', { ...key, t: 'key', ids: [id] })).body, '1');
    await waitForActivityWindow(agent, 'fechada');
    const r = await waitUntil(async () => { const x = await results(); return x.respostas.length === 1 && x; }, { timeoutMs: 5000, what: 'the answer' });
    assert.deepEqual([r.total, r.votos, r.respostas[0].opcao, r.faltam], [2, [0, 1, 0], 1, ['PC-B']]);
    b.send({ t: 'voto', k: poll.id, d: 2 });
    await waitUntil(async () => (await results()).votos[2] === 1, { timeoutMs: 5000, what: 'the second answer' });
  });

  it('ending refuses late votes and keeps the results', async () => {
    const { professor, agent } = room;
    await postJson(professor, '/api/enquete', { pergunta: 'Outra?', opcoes: ['A', 'B'], ids: [] });
    const since = (await agent.journal()).length;
    await waitForActivityWindow(agent, 'mostrada', { text: 'Outra?' });
    const poll = JSON.parse(pollText);
    assert.deepEqual((await results()).votos, [0, 0], 'a new poll starts with no answers');
    assert.deepEqual(JSON.parse((await postJson(professor, '/api/enquete', { fim: true })).body), { ok: true });
    await waitForActivityWindow(agent, 'fechada', { since });
    fakes[0].send({ t: 'voto', k: poll.id, d: 0 });
    fakes[0].send({ t: 'chat', text: 'depois do voto' });  // handled in order: once it shows, the vote was handled
    await waitForAgent(professor, fakes[0].id, (a) => a.chatNovo === 1, 'the line after the vote');
    const r = await results();
    assert.deepEqual([r.aberta, r.votos, r.faltam.length], [false, [0, 0], 3]);
  });
});
