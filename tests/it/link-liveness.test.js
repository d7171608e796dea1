'use strict';
// The console's read deadline: 30 s of silence ends a notebook's connection, heartbeats every
// 10 s keep it. Both notebooks run side by side so the file takes one deadline's time.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Professor } = require('./lib/professor');
const { FakeNotebook } = require('./lib/fake-notebook');
const { withTimeout, sleep } = require('./lib/wait');

const READ_DEADLINE_MS = 30000;
const HEARTBEAT_MS = 10000;

describe('agent read deadline', () => {
  let professor;

  before(async () => {
    professor = await Professor.launch();
  });

  after(async () => {
    await professor?.dispose();
  });

  it('drops a silent notebook after 30 s and keeps one that sends heartbeats', { timeout: 60000 }, async () => {
    const connect = (heartbeatMs) => FakeNotebook.connect({ port: professor.agentPort, token: professor.token, heartbeatMs });
    const [silent, beating] = await Promise.all([connect(undefined), connect(HEARTBEAT_MS)]);
    try {
      silent.hello();
      beating.hello();

      const closed = await withTimeout(silent.closed, READ_DEADLINE_MS + 6000, 'the silent notebook to be dropped');
      const silence = closed.at - silent.helloAt;
      assert.ok(silence >= READ_DEADLINE_MS - 1000, `dropped after ${silence} ms, before the 30 s deadline`);
      await professor.waitForLog(new RegExp(`agente saiu: ${silent.host} \\(127\\.0\\.0\\.1\\)`));

      // Past the silent one's end the heartbeat notebook has outlived a full deadline too.
      const outlived = Math.max(0, beating.helloAt + READ_DEADLINE_MS + 3000 - Date.now());
      await sleep(outlived);
      assert.ok(beating.isOpen, 'the notebook sending heartbeats must stay connected');
      assert.ok(!(await professor.log()).includes(`agente saiu: ${beating.host} `));
    } finally {
      silent.terminate();
      beating.terminate();
    }
  });
});
