'use strict';
// Audio: the volume limit the service stores for the helper's limiter, the limiter holding the
// stand-in's volume at it, and the teacher's volume carried out by the session helper, clamped and
// reported. Then the limit on the console: stored, refused, pushed at once and after a connect.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs/promises');
const { agentOnFakeConsoleForFile } = require('./lib/agent-on-fake-console');
const { logLine } = require('./lib/log-line');
const { HELPER_LOG } = require('./lib/agente');
const { postJson, useConsole } = require('./lib/panel-api');
const { sleep, waitUntil } = require('./lib/wait');

const LIMIT_PASS_MS = 1500;

describe('audio', () => {
  const started = agentOnFakeConsoleForFile({ sessionHelper: true });
  const cmd = (c, fields = {}) => started.connection.send({ t: 'cmd', c, ...fields });

  describe('volume limit', () => {
    for (const percent of [40, 0, 100]) {
      it(`stores ${percent}% for the helper's limiter`, async () => {
        // A zero is the empty value and travels as a missing "d".
        const { agent } = started;
        await cmd('volmax', percent === 0 ? {} : { d: percent });
        await agent.waitForLog(logLine(`limite de volume: ${percent}%`));
        assert.equal(await agent.readData('volmax.txt'), String(percent));
      });
    }
  });

  it('clamps the volume to 100% and reports it', async () => {
    const { agent, connection } = started;
    await sleep(LIMIT_PASS_MS + 200);  // a limiter pass that read an earlier limit is over
    const before = (await agent.journal()).length;
    await cmd('volume', { d: 250 });
    const change = await agent.waitForJournal((e, i) => i >= before && e.kind === 'audio' && e.level !== undefined);
    assert.equal(change.level, 1);
    const toast = await agent.waitForJournal((e) => e.kind === 'janela' && e.cls === 'OrbelaToast' && e.textos?.includes('Volume ajustado'));
    assert.ok(toast.textos.includes('100% definido pelo professor.'), JSON.stringify(toast));
    const report = await connection.waitForMsg((m) => m.t === 'audio' && m.d === 100, 8000);
    assert.ok(report);
  });

  describe('the limiter', () => {
    const level = async () => JSON.parse((await started.agent.readData('standin/audio.json')) ?? '{}').level;
    const setLevel = (l) => started.agent.writeStandin('audio.json', JSON.stringify({ muted: false, level: l }));
    const limitedToasts = async () => (await started.agent.journal())
      .filter((e) => e.kind === 'janela' && e.cls === 'OrbelaToast' && e.textos?.includes('Volume limitado'));
    const limitedLines = async () => (await started.agent.log(HELPER_LOG)).split('\n').filter((l) => l.includes('volume limitado: 80% -> 40%'));

    it('brings a louder volume down to the limit within a pass and tells the student once', async () => {
      await setLevel(0.8);
      const sent = Date.now();
      await cmd('volmax', { d: 40 });
      await waitUntil(async () => (await level()) === 0.4, { timeoutMs: 8000, what: 'the volume at the limit' });
      // A pass every 1.5 s, after the service stored the limit: well within two passes.
      assert.ok(Date.now() - sent < 2 * LIMIT_PASS_MS + 500, `took ${Date.now() - sent} ms`);
      await waitUntil(async () => (await limitedLines()).length === 1, { timeoutMs: 4000, what: 'the log line' });
      const [toast] = await waitUntil(limitedToasts, { timeoutMs: 4000, what: 'the toast' });
      assert.ok(toast.textos.includes('O professor limitou o volume a 40%.'), JSON.stringify(toast));
    });

    it('brings it down again ten seconds later without another toast', async () => {
      await sleep(10000);
      await setLevel(0.8);
      await waitUntil(async () => (await level()) === 0.4, { timeoutMs: 2 * LIMIT_PASS_MS + 500, what: 'the volume at the limit again' });
      await waitUntil(async () => (await limitedLines()).length === 2, { timeoutMs: 4000, what: 'the second log line' });
      assert.equal((await limitedToasts()).length, 1);
    });

    for (const [name, limit] of [['a limit of 100', () => cmd('volmax', { d: 100 })],
      ['a limit file holding "abc"', () => fs.writeFile(`${started.agent.dataDir}/volmax.txt`, 'abc')]]) {
      it(`never touches the volume with ${name}`, async () => {
        await limit();
        await sleep(LIMIT_PASS_MS);  // the limit is read on the next pass
        await setLevel(0.9);
        await sleep(2 * LIMIT_PASS_MS + 200);
        assert.equal(await level(), 0.9);
      });
    }
  });
});

describe('the volume limit on the console', () => {
  const room = useConsole({ seed: { 'volmax.json': '{"Max":150}' } });
  const limitOf = async () => JSON.parse((await room.professor.http('GET', '/api/volmax')).body).max;

  it('ignores a stored limit out of range and refuses values outside 0 to 100', async () => {
    assert.equal(await limitOf(), 100, 'a file holding 150 counts as no limit');
    const notebook = await room.connect();
    for (const body of [{ max: 101 }, { max: -1 }, { max: '50' }, {}, `{"max":40,"pad":"${'x'.repeat(1100)}"}`]) {
      const res = await postJson(room.professor, '/api/volmax', body);
      assert.equal(res.status, 400, JSON.stringify(body).slice(0, 40));
      assert.equal(res.body, 'valor invalido');
    }
    assert.equal(await limitOf(), 100);
    const res = await postJson(room.professor, '/api/volmax', { Max: 0 });
    assert.equal(res.status, 200);
    assert.equal(res.headers['content-type'], 'application/json; charset=utf-8');
    assert.deepEqual(JSON.parse(res.body), { max: 0 });
    const pushed = await notebook.waitForMsg((m) => m.t === 'cmd' && m.c === 'volmax', 4000);
    assert.equal(pushed.d, undefined, 'a limit of 0 travels without d');
    assert.equal(await room.professor.sandbox.read('volmax.json'), '{"Max":0}');
  });

  it('gives a notebook that connects the limit about two seconds later', async () => {
    assert.equal((await postJson(room.professor, '/api/volmax', { max: 40 })).status, 200);
    const notebook = await room.connect();
    const pushed = await notebook.log.waitForMsg((m) => m.t === 'cmd' && m.c === 'volmax', 6000);
    assert.equal(pushed.msg.d, 40);
    const after = pushed.at - notebook.helloAt;
    assert.ok(after >= 1500 && after < 4000, `pushed ${after} ms after hello`);
  });
});
