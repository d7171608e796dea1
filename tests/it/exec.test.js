'use strict';
// Remote commands ("exec") run by the agent service and answered with "execout". The slow job
// goes first and the quick ones follow one by one while it runs: each runs on its own, so the
// quick ones must not wait for the one that runs into the 30 s limit, and the file takes that
// limit's time only once. At most four run at once; the heartbeat goes on meanwhile.
const { describe, it, before } = require('node:test');
const assert = require('node:assert/strict');
const { agentOnFakeConsoleForFile } = require('./lib/agent-on-fake-console');

const OUTPUT_LIMIT = 61440;
const CUT_MARK = '\n[saida cortada]';
const TIME_LIMIT_MARK = '\n[tempo esgotado: 30 s]';
const PROMPT_MS = 5000;
const ANSWER_TIMEOUT_MS = 40000;

// What `seq 1 30000` prints, cut to `bytes`: output whose every byte position is recognisable.
function sequenceText(bytes) {
  return Array.from({ length: 30000 }, (_, i) => `${i + 1}\n`).join('').slice(0, bytes);
}

function printSequence(bytes) {
  return `seq 1 30000 | head -c ${bytes}`;
}

// `answer` is the expected execout without t and k; `d` absent means exit code 0.
const JOBS = [
  { k: 'job1', name: 'answers the output of a command that succeeds, with no exit code', text: 'echo oi', answer: { text: 'oi\n' } },
  { k: 'job2', name: 'answers the exit code of a failing command that prints nothing', text: 'exit 3', answer: { d: 3 } },
  { k: 'job3', name: 'merges standard error into the output', text: 'echo erro >&2; exit 2', answer: { text: 'erro\n', d: 2 } },
  { k: 'job4', name: 'keeps output of exactly 61440 bytes whole', text: printSequence(OUTPUT_LIMIT), answer: { text: sequenceText(OUTPUT_LIMIT) } },
  { k: 'job5', name: 'cuts longer output to its first 61440 bytes', text: printSequence(100000), answer: { text: sequenceText(OUTPUT_LIMIT) + CUT_MARK } },
  { k: 'job6', name: 'answers without waiting for a program left running in the background', text: 'sleep 100 & echo pronto', answer: { text: 'pronto\n' } },
];

const SLOW_JOB = { k: 'job7', text: 'echo antes; sleep 40' };

describe('remote commands', () => {
  const started = agentOnFakeConsoleForFile();
  const answers = new Map();

  before(async () => {
    const { connection } = started;
    for (const job of [SLOW_JOB, ...JOBS]) {
      answers.set(job.k, run(connection, job));
      if (job !== SLOW_JOB) await answers.get(job.k);  // one quick job at a time: never over the limit
    }
  });

  // Settled here so that a failure surfaces in its own test, not as an unhandled rejection.
  async function run(connection, job) {
    const sentAt = await connection.send({ t: 'cmd', c: 'exec', k: job.k, text: job.text });
    return connection.waitForMsg((m) => m.t === 'execout' && m.k === job.k, ANSWER_TIMEOUT_MS)
      .then((entry) => ({ ...entry, after: entry.at - sentAt }), (error) => ({ error }));
  }

  async function answerTo(k) {
    const answer = await answers.get(k);
    if (answer.error) throw answer.error;
    return answer;
  }

  for (const job of JOBS) {
    it(job.name, async () => {
      const { msg, after: tookMs } = await answerTo(job.k);
      assert.deepEqual(msg, { t: 'execout', k: job.k, ...job.answer });
      assert.ok(tookMs < PROMPT_MS, `answered after ${tookMs} ms`);
    });
  }

  it('refuses a fifth command while four run, answering its job at once, and keeps the heartbeat going', async () => {
    const { connection } = started;
    // The slow job holds one slot; three more fill the rest.
    const busy = ['job8', 'job9', 'job10'].map((k) => run(connection, { k, text: 'sleep 12' }));
    await new Promise((resolve) => setTimeout(resolve, 300));
    const refused = await run(connection, { k: 'job11', text: 'echo nao devia rodar' });
    if (refused.error) throw refused.error;
    assert.equal(refused.msg.k, 'job11');
    assert.match(refused.msg.text, /^\[recusado: ja ha 4 comandos rodando/);
    assert.ok(refused.msg.d !== undefined && refused.msg.d !== 0, 'a refused command must not read as success');
    assert.ok(refused.after < PROMPT_MS, `refused after ${refused.after} ms`);
    const since = Date.now();
    await connection.log.waitFor((e) => e.msg?.t === 'hb' && e.at >= since, 12000);
    for (const answer of await Promise.all(busy)) assert.equal(answer.msg?.text, undefined, JSON.stringify(answer));
  });

  it('stops a command at 30 s and says so after what it printed', { timeout: ANSWER_TIMEOUT_MS + 5000 }, async () => {
    const { msg, after: tookMs } = await answerTo(SLOW_JOB.k);
    assert.ok(tookMs >= 29000 && tookMs <= 36000, `answered after ${tookMs} ms`);
    assert.equal(msg.text, `antes\n${TIME_LIMIT_MARK}`);
    assert.ok(Number.isInteger(msg.d) && msg.d !== 0, `exit code ${msg.d} must not read as success`);
  });
});
