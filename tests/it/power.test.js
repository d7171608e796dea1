'use strict';
// Power commands the agent service carries out itself: "shutdown" runs 3.5 s after the warning.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { agentOnFakeConsoleForFile } = require('./lib/agent-on-fake-console');

const WARNING_MS = 3500;

describe('power commands run "shutdown" 3.5 s after the warning', () => {
  const started = agentOnFakeConsoleForFile();

  const cases = [
    { c: 'restart', args: ['/r', '/t', '0', '/f'] },
    { c: 'shutdown', args: ['/s', '/t', '0', '/f'] },
  ];

  for (const { c, args } of cases) {
    it(c, async () => {
      const isThisRun = (e) => e.kind === 'run' && e.program === 'shutdown' && JSON.stringify(e.args) === JSON.stringify(args);
      const { agent, connection } = started;
      const sentAt = await connection.send({ t: 'cmd', c });
      const run = await agent.waitForJournal(isThisRun, WARNING_MS + 4000);
      const delay = run.t - sentAt;
      assert.ok(delay >= 3000 && delay <= 6000, `ran ${delay} ms after the command`);
      assert.equal((await agent.journal()).filter(isThisRun).length, 1, 'runs once');
    });
  }
});
