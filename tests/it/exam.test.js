'use strict';
// Exam mode end to end on a console whose minutes last one second (TAVELO_EXAM_MINUTE_SECONDS)
// and a real agent (stand-in): the notebook switches to the allow-list, its browsers close and the
// first site opens in Edge, the card says "prova"; the exam then ends by itself on the console and
// the notebook, which goes back to the room's block list. Then, on a console with real minutes,
// the follow-up commands against the clock.
const { describe, it, before } = require('node:test');
const assert = require('node:assert/strict');
const { postJson, waitForAgent, useConsole } = require('./lib/panel-api');
const { waitUntil, sleep } = require('./lib/wait');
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
    // Ten one-second minutes: the first site, due 5 s in, is not skipped as an exam already over
    // when a loaded machine runs the follow-up late (six left one second of margin).
    const res = await postJson(professor, '/api/prova', {
      permitidos: ['https://Prova.Example/questao?id=1', 'semponto'], minutos: 10, ids: [id], fechar: true, abrir: true,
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

// The follow-ups on the real clock: each case posts its requests at the given offsets and lists
// the follow-up commands the notebook must receive, with their time after the first answer.
describe('exam follow-ups on the real clock', () => {
  const room = useConsole();
  const FOLLOW_UPS = ['closebrowsers', 'url'];
  const START = { permitidos: ['prova.example', 'outra.example'], minutos: 30 };
  const cases = [
    ['closes the browsers after 2 s and opens the first site 3 s later',
      [[0, { ...START, fechar: true, abrir: true }]], [['closebrowsers', 2000], ['url', 5000]]],
    ['opens the first site after 5 s when the browsers stay open',
      [[0, { ...START, abrir: true }]], [['url', 5000]]],
    ['sends no follow-up of an exam that ended before it was due',
      [[0, { ...START, fechar: true, abrir: true }], [3000, { fim: true }]], [['closebrowsers', 2000]]],
    ['closes the browsers 2 s after the end, not for the exam that ended',
      [[0, { ...START, fechar: true, abrir: true }], [1000, { fim: true, fechar: true }]], [['closebrowsers', 3000]]],
    ['leaves out the follow-ups of an exam replaced before they were due',
      [[0, { ...START, fechar: true, abrir: true }], [1000, { ...START, minutos: 20 }]], []],
  ];
  const SLACK_MS = 1000;
  const LISTEN_MS = 7000;

  for (const [what, requests, expected] of cases) {
    it(what, async () => {
      const nb = room.notebooks[0] ?? await room.connect({ name: 'PC-PROVA' });
      const from = nb.received.length;
      let first = null;
      for (const [offsetMs, body] of requests) {
        if (first !== null) await sleep(Math.max(0, first + offsetMs - Date.now()));
        const res = await postJson(room.professor, '/api/prova', body);
        assert.equal(res.status, 200, res.body);
        first ??= Date.now();
      }
      await sleep(Math.max(0, first + LISTEN_MS - Date.now()));
      const got = nb.received.slice(from).filter((e) => e.msg?.t === 'cmd' && FOLLOW_UPS.includes(e.msg.c))
        .map((e) => [e.msg.c, e.at - first, e.msg]);
      assert.deepEqual(got.map(([c]) => c), expected.map(([c]) => c), JSON.stringify(got));
      got.forEach(([c, atMs, msg], i) => {
        const due = expected[i][1];
        assert.ok(atMs >= due - 300 && atMs <= due + SLACK_MS, `${c} arrived ${atMs} ms after the answer, due at ${due}`);
        if (c === 'url') assert.deepEqual([msg.k, msg.text], ['msedge', 'https://prova.example']);
      });
    });
  }
});
