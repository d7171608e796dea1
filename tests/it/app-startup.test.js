'use strict';
// Start-up as the teacher meets it: command-line errors, a console already running, opening the
// browser and the size limit of the log.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { runOnce, withProfessor } = require('./lib/professor');
const { withSandbox } = require('./lib/sandbox');
const { acceptsTcp } = require('./lib/ports');
const { sleep } = require('./lib/wait');

const LOG_LIMIT = 2097152;
const HELP_TEXTS = [
  'endereco onde os agentes se conectam',
  'endereco do painel (mantenha local)',
  'abre o painel no navegador',
  'cria os atalhos (iniciar com o Windows e area de trabalho)',
  'le a senha de liberacao da entrada padrao, grava so o hash e sai (usado pelo instalador)',
];

describe('command line', () => {
  const badLines = [
    ['an unknown option', ['-nada']],
    ['a malformed boolean', ['-abrir=talvez']],
    ['a text option without its value', ['-painel']],
  ];
  for (const [name, args] of badLines) {
    it(`exits 2 with the usage on standard error for ${name}`, async () => {
      await withSandbox({}, async (sandbox) => {
        const result = await runOnce({ sandbox, args, listen: false });
        assert.equal(result.code, 2, result.stderr);
        for (const text of HELP_TEXTS) assert.ok(result.stderr.includes(text), `usage lacks "${text}"`);
        for (const option of ['-agentes', '-painel', '-abrir', '-instalar', '-senha-stdin']) {
          assert.ok(result.stderr.includes(option), `usage lacks ${option}`);
        }
        assert.equal(await sandbox.stat('token.txt'), null, 'nothing else runs');
      });
    });
  }
});

describe('a console already running on the panel address', () => {
  for (const abrir of [false, true]) {
    it(`exits 0 and logs it${abrir ? ', opening the running panel' : ' without opening a browser'}`, async () => {
      await withProfessor({}, async (running) => {
        await withSandbox({}, async (sandbox) => {
          const args = abrir ? ['-abrir'] : [];
          const result = await runOnce({ sandbox, args, panelPort: running.panelPort });
          assert.equal(result.code, 0, result.stderr);
          assert.ok(result.stderr.includes(`painel ja esta em execucao em ${running.panelAddr}`), result.stderr);
          assert.ok(!(await acceptsTcp(result.agentPort)), 'the second console serves no notebooks');
          if (abrir) {
            // Another data folder holds another key: the running console hands it no one-time
            // address, and the browser gets the bare one.
            assert.equal(await sandbox.opener.waitForCall(), `http://${running.panelAddr}/`);
          } else {
            assert.deepEqual(await sandbox.opener.calls(), []);
          }
        });
      });
    });
  }
});

describe('opening the browser', () => {
  it('opens a one-time panel address with -abrir, never the key', async () => {
    await withProfessor({ args: ['-abrir'] }, async (professor) => {
      const opened = await professor.sandbox.opener.waitForCall();
      assert.match(opened, professor.openUrlPattern);
      assert.ok(!opened.includes(professor.panelKey));
      assert.equal((await professor.sandbox.opener.calls()).length, 1);
    });
  });

  it('does not open it without -abrir', async () => {
    await withProfessor({}, async (professor) => {
      await professor.waitForLog(/Painel em http:\/\//);
      await sleep(1500);
      assert.deepEqual(await professor.sandbox.opener.calls(), []);
    });
  });
});

describe('log size at start', () => {
  const filler = (size) => Buffer.alloc(size, 'semente antiga\n');
  const cases = [
    { name: 'a log just over 2 MiB is emptied', size: LOG_LIMIT + 1, kept: false },
    { name: 'a log of exactly 2 MiB is appended to', size: LOG_LIMIT, kept: true },
  ];
  for (const c of cases) {
    it(c.name, async () => {
      const seedLog = filler(c.size);
      await withProfessor({ seed: { 'professor.log': seedLog } }, async (professor) => {
        const log = await professor.sandbox.read('professor.log', null);
        if (c.kept) {
          assert.ok(log.subarray(0, c.size).equals(seedLog), 'the old lines stay first');
        } else {
          assert.ok(log.length < 64 * 1024, `log of ${log.length} bytes after start`);
          assert.ok(!log.includes('semente antiga'), 'the old lines are gone');
        }
        assert.match(log.toString('utf8'), /\d{4}\/\d{2}\/\d{2} \d{2}:\d{2}:\d{2} Painel em http:\/\/127\.0\.0\.1:\d+\n/);
      });
    });
  }
});
