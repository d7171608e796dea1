'use strict';
// Audio: the volume limit the service stores for the helper's limiter, and the teacher's volume
// carried out by the session helper on the stand-in, clamped and reported.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { agentOnFakeConsoleForFile } = require('./lib/agent-on-fake-console');
const { logLine } = require('./lib/log-line');

describe('audio', () => {
  const started = agentOnFakeConsoleForFile({ sessionHelper: true });
  const cmd = (c, fields = {}) => started.connection.send({ t: 'cmd', c, ...fields });

  describe('volume limit', () => {
    for (const percent of [40, 0]) {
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
    await cmd('volume', { d: 250 });
    const change = await agent.waitForJournal((e) => e.kind === 'audio' && e.level !== undefined);
    assert.equal(change.level, 1);
    const toast = await agent.waitForJournal((e) => e.kind === 'janela' && e.cls === 'OrbelaToast' && e.textos?.includes('Volume ajustado'));
    assert.ok(toast.textos.includes('100% definido pelo professor.'), JSON.stringify(toast));
    const report = await connection.waitForMsg((m) => m.t === 'audio' && m.d === 100, 8000);
    assert.ok(report);
  });
});
