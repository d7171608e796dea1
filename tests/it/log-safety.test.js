'use strict';
// The console's log under hostile notebooks: a stalled standard error never stalls the console,
// and text a notebook chooses reaches the log escaped.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const { Professor, withProfessor } = require('./lib/professor');
const { Sandbox } = require('./lib/sandbox');
const { FakeNotebook, randomAgentId } = require('./lib/fake-notebook');
const { freePort, acceptsTcp } = require('./lib/ports');
const { logLineStarting } = require('./lib/log-line');
const { waitUntil } = require('./lib/wait');

const TOKEN = 'abcdef123456';
const SEED = { 'token.txt': { content: `${TOKEN}\n`, mode: 0o600 } };
// Far more than a pipe and the reader's buffer hold (64 KiB + 16 KiB on Linux with Node 20).
const FLOOD_BYTES = 256 * 1024;
const FLOOD_LANES = 8;
const MAX_CONNECTIONS = 3000;
const PANEL_ANSWER_MS = 1000;

// Starts the console with its standard error on a pipe that nobody reads: once the pipe is full,
// every write to it waits forever. Readiness shows in the log file instead.
async function launchWithStalledStderr() {
  const sandbox = await Sandbox.create({ seed: SEED });
  const ports = { agentPort: await freePort(), panelPort: await freePort() };
  const args = ['-agentes', `127.0.0.1:${ports.agentPort}`, '-painel', `127.0.0.1:${ports.panelPort}`];
  const child = spawn(sandbox.bin, args, {
    cwd: sandbox.root, env: { ...process.env, PATH: sandbox.opener.pathEnv() }, stdio: ['ignore', 'ignore', 'pipe'],
  });
  child.stderr.pause();
  const run = { child, stdout: '', stderr: '(not read)', exit: null };
  run.exited = new Promise((resolve) => {
    child.once('close', (code, signal) => { run.exit = { code, signal }; resolve(run.exit); });
  });
  const professor = new Professor(sandbox, run, ports);
  professor.token = TOKEN;
  try {
    await professor.waitForLog(/Painel em http:\/\//, 15000);
    professor.panelKey = (await sandbox.read('painel.chave')).trim();
    await waitUntil(() => acceptsTcp(ports.agentPort), { what: 'the notebook listener' });
  } catch (err) {
    await professor.dispose();
    throw err;
  }
  return professor;
}

// A notebook that says hello and leaves: two log lines, each with its host name.
async function helloAndLeave(professor, id, name) {
  const notebook = await FakeNotebook.connect({ port: professor.agentPort, token: professor.token, id, name });
  notebook.hello();
  await notebook.close();
}

describe('log safety', () => {
  describe('with a standard error nobody reads', () => {
    let professor;

    before(async () => {
      professor = await launchWithStalledStderr();
    });

    after(async () => {
      professor?.run.child.stderr.destroy();
      await professor?.dispose();
    });

    it('keeps answering the panel and writing the log file while notebooks make it log far more than the pipe holds', async () => {
      const logBytes = async () => (await professor.sandbox.stat('professor.log')).size;
      const start = await logBytes();
      let connections = 0;
      let floodError = null;
      const lane = async (id) => {
        while (!floodError && connections < MAX_CONNECTIONS && (await logBytes()) - start < FLOOD_BYTES) {
          connections++;
          await helloAndLeave(professor, id, `FLOOD-${'x'.repeat(2000)}`).catch((err) => { floodError = err; });
        }
      };
      await Promise.all(Array.from({ length: FLOOD_LANES }, () => lane(randomAgentId())));

      const res = await professor.http('GET', '/api/agents', { timeoutMs: PANEL_ANSWER_MS });
      assert.equal(res.status, 200);
      assert.ok(Array.isArray(JSON.parse(res.body)));
      assert.equal(floodError, null, `every notebook got through (${connections} connections)`);
      assert.ok((await logBytes()) - start >= FLOOD_BYTES, `log grew by ${FLOOD_BYTES} bytes in ${connections} connections`);

      // A line is in the file moments after its event, the echo still stalled.
      await helloAndLeave(professor, randomAgentId(), 'DEPOIS-DA-ENXURRADA');
      await professor.waitForLog(logLineStarting('agente saiu: DEPOIS-DA-ENXURRADA '), 1000);
    });
  });

  it('writes a host name escaped, so it can neither break nor forge a line', async () => {
    const host = 'PC\n01\u2028x\u2029\u0085\u009b31m\u001b[2J\r\\';
    const escaped = 'PC\\n01\\u2028x\\u2029\\u0085\\u009b31m\\x1b[2J\\r\\\\';
    await withProfessor({ seed: SEED }, async (professor) => {
      await helloAndLeave(professor, randomAgentId(), host);
      await professor.waitForLog(logLineStarting(`agente conectado: ${escaped} (127.0.0.1) `));
      await professor.waitForLog(logLineStarting(`agente saiu: ${escaped} (127.0.0.1)`));
      const log = await professor.log();
      for (const raw of ['\u2028', '\u2029', '\u0085', '\u009b', '\u001b', '\r', 'PC\n01']) {
        assert.ok(!log.includes(raw), `no raw ${JSON.stringify(raw)} in the log`);
      }
    });
  });
});
