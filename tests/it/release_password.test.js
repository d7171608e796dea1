'use strict';
// The release password: the panel's endpoint that reports and sets it, and the installer's
// one-shot mode where it arrives on standard input. Only its hash is ever stored.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Professor, runOnce } = require('./lib/professor');
const { withSandbox } = require('./lib/sandbox');
const { assertSenhaRecord } = require('./lib/senha');
const { parseAgentCfg, cfgKeys, cfgValue } = require('./lib/agent-cfg');

const JSON_TYPE = 'application/json; charset=utf-8';
const TOO_SHORT = 'a senha precisa ter pelo menos 6 caracteres';
const PASSWORD = 'çãõéíú'; // six characters, twelve bytes

function assertJson(res, status, expected) {
  assert.equal(res.status, status, res.body);
  assert.equal(res.headers['content-type'], JSON_TYPE);
  assert.deepEqual(JSON.parse(res.body), expected);
}

describe('/api/senha', () => {
  let professor;

  before(async () => {
    professor = await Professor.launch();
  });

  after(async () => {
    await professor?.dispose();
  });

  const post = (body) => professor.http('POST', '/api/senha', { body, headers: { 'Content-Type': 'application/json' } });

  it('reports no password before one is set', async () => {
    assertJson(await professor.http('GET', '/api/senha'), 200, { definida: false });
  });

  const refusals = [
    ['a body that is not JSON', '{"senha":', 'json invalido'],
    ['five one-byte characters', JSON.stringify({ senha: 'abcde' }), TOO_SHORT],
    ['five two-byte characters', JSON.stringify({ senha: 'ááááá' }), TOO_SHORT],
    ['no password at all', JSON.stringify({}), TOO_SHORT],
  ];
  for (const [name, body, error] of refusals) {
    it(`refuses ${name} with 400 and stores nothing`, async () => {
      const res = await post(body);
      assert.equal(res.status, 400, res.body);
      assert.deepEqual(JSON.parse(res.body), { error });
      assert.equal(await professor.sandbox.stat('senha.json'), null);
    });
  }

  it('refuses a body over 4096 bytes', async () => {
    const res = await post(JSON.stringify({ senha: 'x'.repeat(5000) }));
    assert.ok([400, 413].includes(res.status), `status ${res.status}`);
    assert.equal(await professor.sandbox.stat('senha.json'), null);
  });

  it('stores a password of six two-byte characters and reports it', async () => {
    assertJson(await post(JSON.stringify({ senha: PASSWORD })), 200, { definida: true });
    assertJson(await professor.http('GET', '/api/senha'), 200, { definida: true });

    const record = await professor.sandbox.readJson('senha.json');
    assertSenhaRecord(record, PASSWORD);
    assert.equal((await professor.sandbox.mode('senha.json')).toString(8), '600');
    await professor.waitForLog(/senha de liberacao desta escola definida \(somente o hash foi gravado\)\n/);
    assert.ok(!(await professor.log()).includes(PASSWORD), 'the password must not be logged');

    const cfg = await professor.sandbox.read('agente.cfg');
    if (cfg === null) return; // no usable local address on this machine: nothing is written
    const entries = parseAgentCfg(cfg);
    const keys = cfgKeys(entries);
    assert.deepEqual(keys.slice(keys.indexOf('fingerprint') + 1, keys.indexOf('tz')), ['libsalt', 'libhash', 'libiter']);
    assert.equal(cfgValue(entries, 'libsalt'), record.salt);
    assert.equal(cfgValue(entries, 'libhash'), record.hash);
    assert.equal(cfgValue(entries, 'libiter'), '200000');
  });

  it('replaces the password on a second success', async () => {
    const previous = await professor.sandbox.readJson('senha.json');
    assertJson(await post(JSON.stringify({ senha: 'outra senha' })), 200, { definida: true });
    const record = await professor.sandbox.readJson('senha.json');
    assert.notEqual(record.salt, previous.salt, 'a fresh salt for every password');
    assertSenhaRecord(record, 'outra senha');
  });
});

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
