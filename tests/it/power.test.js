'use strict';
// Power commands the agent service carries out itself: "shutdown" runs 3.5 s after the warning.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { agentOnFakeConsole } = require('./lib/agent-on-fake-console');

const WARNING_MS = 3500;

describe('power commands run "shutdown" 3.5 s after the warning', () => {
  let fake;
  let agent;
  let connection;

  before(async () => {
    ({ fake, agent, connection } = await agentOnFakeConsole());
  });

  after(async () => {
    await agent?.dispose();
    await fake?.close();
  });

  const cases = [
    { c: 'restart', args: ['/r', '/t', '0', '/f'] },
    { c: 'shutdown', args: ['/s', '/t', '0', '/f'] },
  ];

  for (const { c, args } of cases) {
    it(c, async () => {
      const isThisRun = (e) => e.kind === 'run' && e.program === 'shutdown' && JSON.stringify(e.args) === JSON.stringify(args);
      const sentAt = await connection.send({ t: 'cmd', c });
      const run = await agent.waitForJournal(isThisRun, WARNING_MS + 4000);
      const delay = run.t - sentAt;
      assert.ok(delay >= 3000 && delay <= 6000, `ran ${delay} ms after the command`);
      assert.equal((await agent.journal()).filter(isThisRun).length, 1, 'runs once');
    });
  }
});
