'use strict';
// A notebook that stops reading while the teacher keeps sending: the panel keeps answering at once,
// the other notebooks get every command, the console's memory stays bounded, and the stalled
// notebook is cut off by the write limit and may come back.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { useConsole, postJson, connectNotebook, waitForAgent } = require('./lib/panel-api');
const { agentsLatency, rssKiB } = require('./lib/probes');
const { withTimeout } = require('./lib/wait');

const COMMANDS = 300;
const TEXT_BYTES = 60 * 1024;       // each command close to the panel's body cap
const ANSWER_LIMIT_MS = 500;
const WRITE_LIMIT_MS = 8000;        // a message that cannot be written in this time cuts the link
const MEMORY_GROWTH_KIB = 64 * 1024;

describe('slow notebooks', () => {
  const room = useConsole();

  it('a notebook that stops reading costs a bounded queue, never the panel or the others', { timeout: 90000 }, async (t) => {
    const { professor } = room;
    const stalled = await room.connect({ heartbeatMs: 2000 });
    const healthy = await room.connect({ heartbeatMs: 2000 });
    stalled.stopReading();
    const rssBefore = rssKiB(professor);
    const filler = 'x'.repeat(TEXT_BYTES);

    const answers = [];
    let slowest = 0;
    let slowestProbe = 0;
    for (let i = 0; i < COMMANDS; i++) {
      const t0 = Date.now();
      const res = await postJson(professor, '/api/cmd', { t: 'cmd', c: 'eco', text: `${i}:${filler}` });
      slowest = Math.max(slowest, Date.now() - t0);
      assert.equal(res.status, 200);
      answers.push(Number(res.body));
      if (i % 50 === 0) {
        const ms = await agentsLatency(professor);
        slowestProbe = Math.max(slowestProbe, ms);
        assert.ok(ms < ANSWER_LIMIT_MS, `/api/agents took ${ms} ms while the notebook was stalled`);
      }
    }
    assert.ok(slowest < ANSWER_LIMIT_MS, `the slowest /api/cmd took ${slowest} ms`);
    assert.equal(answers[0], 2, 'both notebooks are reached at first');
    assert.ok(answers.at(-1) === 1, 'once its queue is full the stalled notebook counts as not reached');
    const growth = rssKiB(professor) - rssBefore;
    t.diagnostic(`slowest /api/cmd ${slowest} ms, slowest /api/agents ${slowestProbe} ms, memory growth ${growth} KiB`);
    assert.ok(growth < MEMORY_GROWTH_KIB, 'the stalled queue must stay bounded');

    await healthy.waitFor((e) => !e.isBinary && e.msg?.text?.startsWith(`${COMMANDS - 1}:`), 10000);
    const got = healthy.messages.filter((m) => m.c === 'eco').map((m) => Number(m.text.split(':')[0]));
    assert.deepEqual(got, Array.from({ length: COMMANDS }, (_, i) => i), 'the healthy notebook gets every command, in order');

    const closed = await withTimeout(stalled.closed, WRITE_LIMIT_MS + 10000, 'the stalled notebook to be cut off');
    assert.ok(closed.at > 0);
    const fullLines = (await professor.logLines()).filter((l) => l.includes('fila de envio cheia'));
    assert.equal(fullLines.length, 1, 'a full queue is logged once');
    await waitForAgent(professor, stalled.id, (a) => !a.online, 'the stalled notebook to be listed offline');

    const back = await connectNotebook(professor, { id: stalled.id, name: stalled.host });
    room.notebooks.push(back);
    assert.equal((await postJson(professor, '/api/cmd', { t: 'cmd', c: 'eco', text: 'de volta', id: stalled.id })).body, '1');
    await back.waitForMsg((m) => m.c === 'eco' && m.text === 'de volta', 5000);
  });
});
