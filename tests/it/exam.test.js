'use strict';
// Exam mode end to end on a console whose minutes last one second (TAVELO_EXAM_MINUTE_SECONDS)
// and a real agent (stand-in): the notebook switches to the allow-list, its browsers close and the
// first site opens in Edge, the card says "prova"; the exam then ends by itself on the console and
// the notebook, which goes back to the room's block list.
const { describe, it, before } = require('node:test');
const assert = require('node:assert/strict');
const { postJson, waitForAgent } = require('./lib/panel-api');
const { waitUntil } = require('./lib/wait');
const { consoleWithAgent } = require('./lib/console-with-agent');

describe('exam mode with a real console and a real agent', () => {
  const room = consoleWithAgent({ professorOptions: { env: { TAVELO_EXAM_MINUTE_SECONDS: '1' } } });

  before(async () => {
    await postJson(room.professor, '/api/sites', { list: ['jogos.example'] });
    await room.agent.waitForLog(/sites: 1 dominio\(s\) bloqueado\(s\)/, 10000);
  });

  it('starts on the notebook with its follow-ups and ends by itself', async () => {
    const { professor, agent, id } = room;
    const started = Date.now();
    const res = await postJson(professor, '/api/prova', {
      permitidos: ['https://Prova.Example/questao?id=1', 'semponto'], minutos: 6, ids: [id], fechar: true, abrir: true,
    });
    assert.deepEqual(JSON.parse(res.body), { enviados: 1, antigos: 0, permitidos: ['prova.example'] });
    await agent.waitForLog(/sites: modo prova, 1 endereco\(s\) liberado\(s\)/, 5000);
    await waitForAgent(professor, id, (a) => a.prova === true, 'the card in the exam');
    const state = JSON.parse((await professor.http('GET', '/api/prova')).body);
    assert.deepEqual([state.ativa, state.permitidos, state.ids], [true, ['prova.example'], [id]]);
    const taskkill = await agent.waitForJournal((e) => e.kind === 'run' && /taskkill/.test(e.program), 5000);
    assert.ok(taskkill);
    const opened = await agent.waitForJournal((e) => e.kind === 'open' && JSON.stringify(e).includes('https://prova.example'), 8000);
    assert.ok(Date.now() - started >= 4500, 'the site opens after the browsers closed');
    assert.ok(opened);

    await professor.waitForLog(/modo prova terminou/, 15000);
    assert.deepEqual(JSON.parse((await professor.http('GET', '/api/prova')).body), { ativa: false });
    await waitForAgent(professor, id, (a) => a.prova === false, 'the card out of the exam');
    assert.equal((await professor.sandbox.readJson('sites.json')).prova, undefined);
    await waitUntil(async () => (await agent.log()).split('\n').filter((l) => l.includes('sites: 1 dominio(s) bloqueado(s)')).length >= 2,
      { timeoutMs: 10000, what: 'the notebook back on the block list' });
  });
});
