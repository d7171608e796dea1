'use strict';
// Remote commands ("exec") run by the agent service and answered with "execout". All jobs are
// sent at once: each runs on its own, so the quick ones must not wait for the one that runs
// into the 30 s limit, and the file takes that limit's time only once.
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
      const sentAt = await connection.send({ t: 'cmd', c: 'exec', k: job.k, text: job.text });
      // Settled here so that a failure surfaces in its own test, not as an unhandled rejection.
      const answer = connection.waitForMsg((m) => m.t === 'execout' && m.k === job.k, ANSWER_TIMEOUT_MS)
        .then((entry) => ({ ...entry, after: entry.at - sentAt }), (error) => ({ error }));
      answers.set(job.k, answer);
    }
  });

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

  it('stops a command at 30 s and says so after what it printed', { timeout: ANSWER_TIMEOUT_MS + 5000 }, async () => {
    const { msg, after: tookMs } = await answerTo(SLOW_JOB.k);
    assert.ok(tookMs >= 29000 && tookMs <= 36000, `answered after ${tookMs} ms`);
    assert.equal(msg.text, `antes\n${TIME_LIMIT_MARK}`);
    assert.ok(Number.isInteger(msg.d) && msg.d !== 0, `exit code ${msg.d} must not read as success`);
  });
});
