'use strict';
// The installer's one-shot mode: the release password arrives on standard input, only its hash
// is stored, and nothing is served.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { runOnce } = require('./lib/professor');
const { withSandbox } = require('./lib/sandbox');
const { assertSenhaRecord } = require('./lib/senha');
const { parseAgentCfg, cfgValue } = require('./lib/agent-cfg');

const TOO_SHORT = 'a senha precisa ter pelo menos 6 caracteres';

async function assertServedNothing(sandbox, result) {
  assert.ok(!result.stderr.includes('Painel em'), 'no panel');
  assert.ok(!result.stderr.includes('Agentes (TLS)'), 'no agent listener');
  assert.equal(await sandbox.stat('capturas'), null, 'start-up stopped before the panel');
}

describe('-senha-stdin', () => {
  const accepted = [
    { name: 'trims blanks and the line break', input: '  segredo-forte \n', password: 'segredo-forte' },
    { name: 'takes six two-byte characters', input: 'áéíóúç\n', password: 'áéíóúç' },
    { name: 'reads only the first 4096 bytes', input: `${'x'.repeat(4096)}yyyy`, password: 'x'.repeat(4096) },
  ];
  for (const c of accepted) {
    it(`stores only the hash and exits 0: ${c.name}`, async () => {
      await withSandbox({}, async (sandbox) => {
        const result = await runOnce({ sandbox, args: ['-senha-stdin'], stdin: c.input, umask: '000' });
        assert.equal(result.code, 0, result.stderr);

        const text = await sandbox.read('senha.json');
        const record = JSON.parse(text);
        assert.equal(text.trim(), JSON.stringify(record), 'one compact object');
        assertSenhaRecord(record, c.password);
        assert.equal((await sandbox.mode('senha.json')).toString(8), '600');

        assert.ok(await sandbox.stat('token.txt'), 'the token is made for the package');
        assert.ok(await sandbox.stat('cert.pem'), 'the certificate is made for the package');
        const cfg = await sandbox.read('agente.cfg');
        if (cfg !== null) {
          const entries = parseAgentCfg(cfg);
          assert.equal(cfgValue(entries, 'libsalt'), record.salt);
          assert.equal(cfgValue(entries, 'libhash'), record.hash);
          assert.equal(cfgValue(entries, 'libiter'), '200000');
        }

        const log = await sandbox.read('professor.log');
        assert.ok(log.includes('senha de liberacao desta escola definida (somente o hash foi gravado)'));
        for (const output of [log, result.stderr, result.stdout]) assert.ok(!output.includes(c.password.slice(0, 12)), 'password leaked');
        await assertServedNothing(sandbox, result);
      });
    });
  }

  const rejected = [
    ['five characters', 'abcde'],
    ['five characters once trimmed', '  abcde  \n'],
    ['five two-byte characters (ten bytes)', 'ááááá'],
  ];
  for (const [name, input] of rejected) {
    it(`exits 1 and stores nothing for ${name}`, async () => {
      await withSandbox({}, async (sandbox) => {
        const result = await runOnce({ sandbox, args: ['-senha-stdin'], stdin: input });
        assert.equal(result.code, 1, result.stderr);
        assert.ok(result.stderr.includes(`senha: ${TOO_SHORT}`), result.stderr);
        assert.equal(await sandbox.stat('senha.json'), null);
        await assertServedNothing(sandbox, result);
      });
    });
  }
});
