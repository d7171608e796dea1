'use strict';
// The console announcing a new address ("setserver"). The agent is never restarted here, so an
// announced address must not be dialled; and it is stopped before the fake console, so it never
// goes looking for the console on the announced networks.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { agentOnFakeConsoleForFile } = require('./lib/agent-on-fake-console');
const { logLinesStarting } = require('./lib/log-line');
const { waitUntil, sleep } = require('./lib/wait');

// Long enough for an agent that wrongly switched consoles to have dropped this one.
const REDIAL_GRACE_MS = 1500;

describe('setserver', () => {
  const started = agentOnFakeConsoleForFile();
  const cmd = (c, fields = {}) => started.connection.send({ t: 'cmd', c, ...fields });

  // In order: each step's expected second line of server.last and host added to extra.txt.
  const steps = [
    { text: '10.9.8.7', server: '10.9.8.7:8765', extra: '10.9.8.7' },
    { text: '   ', server: null },
    { text: '  prof.escola.local:9000 ', server: 'prof.escola.local:9000', extra: 'prof.escola.local' },
    { text: 'fd00::5', server: '[fd00::5]:8765', extra: 'fd00::5' },
    { text: '10.9.8.7:9999', server: '10.9.8.7:9999' },
  ];
  const announced = steps.filter((s) => s.server).map((s) => s.server);

  const announcements = async () => logLinesStarting(await started.agent.log(), 'professor avisou o novo endereco: ');

  it('remembers each announced address for the next start and adds its host to the extra list', async () => {
    const { fake, agent } = started;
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
    const { fake, agent, connection } = started;
    await sleep(REDIAL_GRACE_MS);
    assert.ok(connection.isOpen, 'the connection is still up');
    assert.equal(fake.connections.length, 1);
    assert.deepEqual(logLinesStarting(await agent.log(), 'conectado a '), [fake.address]);
  });
});
