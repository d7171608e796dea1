'use strict';
// Console commands the agent service carries out itself: power commands after their warning,
// the volume limit and a new console address. The agent is never restarted here, so an
// announced address must not be dialled; and it is stopped before the fake console, so it never
// goes looking for the console on the announced networks.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { agentOnFakeConsole } = require('./lib/agent-on-fake-console');
const { logLine, logLinesStarting } = require('./lib/log-line');
const { waitUntil, sleep } = require('./lib/wait');

const WARNING_MS = 3500;
// Long enough for an agent that wrongly switched consoles to have dropped this one.
const REDIAL_GRACE_MS = 1500;

describe('service commands', () => {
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

  const cmd = (c, fields = {}) => connection.send({ t: 'cmd', c, ...fields });

  describe('power commands run "shutdown" 3.5 s after the warning', () => {
    const cases = [
      { c: 'restart', args: ['/r', '/t', '0', '/f'] },
      { c: 'shutdown', args: ['/s', '/t', '0', '/f'] },
    ];

    for (const { c, args } of cases) {
      it(c, async () => {
        const isThisRun = (e) => e.kind === 'run' && e.program === 'shutdown' && JSON.stringify(e.args) === JSON.stringify(args);
        const sentAt = await cmd(c);
        const run = await agent.waitForJournal(isThisRun, WARNING_MS + 4000);
        const delay = run.t - sentAt;
        assert.ok(delay >= 3000 && delay <= 6000, `ran ${delay} ms after the command`);
        assert.equal((await agent.journal()).filter(isThisRun).length, 1, 'runs once');
      });
    }
  });

  describe('volume limit', () => {
    for (const percent of [40, 0]) {
      it(`stores ${percent}% for the helper's limiter`, async () => {
        // A zero is the empty value and travels as a missing "d".
        await cmd('volmax', percent === 0 ? {} : { d: percent });
        await agent.waitForLog(logLine(`limite de volume: ${percent}%`));
        assert.equal(await agent.readData('volmax.txt'), String(percent));
      });
    }
  });

  describe('setserver', () => {
    // In order: each step's expected second line of server.last and host added to extra.txt.
    const steps = [
      { text: '10.9.8.7', server: '10.9.8.7:8765', extra: '10.9.8.7' },
      { text: '   ', server: null },
      { text: '  prof.escola.local:9000 ', server: 'prof.escola.local:9000', extra: 'prof.escola.local' },
      { text: 'fd00::5', server: '[fd00::5]:8765', extra: 'fd00::5' },
      { text: '10.9.8.7:9999', server: '10.9.8.7:9999' },
    ];
    const announced = steps.filter((s) => s.server).map((s) => s.server);

    const announcements = async () => logLinesStarting(await agent.log(), 'professor avisou o novo endereco: ');

    it('remembers each announced address for the next start and adds its host to the extra list', async () => {
      let seen = 0;
      for (const step of steps) {
        await cmd('setserver', { text: step.text });
        if (!step.server) continue;
        seen += 1;
        await waitUntil(async () => (await announcements()).length >= seen, { timeoutMs: 5000, what: `the announcement of ${step.text}` });
        assert.equal((await announcements())[seen - 1], step.server);
        assert.equal(await agent.readData('server.last'), `${fake.address}\n${step.server}\n`);
      }
      // A blank address announced nothing, and a host already listed is not added again.
      assert.deepEqual(await announcements(), announced);
      const extras = steps.filter((s) => s.extra).map((s) => `${s.extra}\n`).join('');
      assert.equal(await agent.readData('extra.txt'), extras);
    });

    it('keeps the running connection to the configured console', async () => {
      await sleep(REDIAL_GRACE_MS);
      assert.ok(connection.isOpen, 'the connection is still up');
      assert.equal(fake.connections.length, 1);
      assert.deepEqual(logLinesStarting(await agent.log(), 'conectado a '), [fake.address]);
    });
  });
});
