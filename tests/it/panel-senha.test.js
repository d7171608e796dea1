'use strict';
// The panel's release-password endpoint and the panel's not-found answer.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Professor } = require('./lib/professor');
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

describe('panel routes', () => {
  let professor;

  before(async () => {
    professor = await Professor.launch();
  });

  after(async () => {
    await professor?.dispose();
  });

  for (const path of ['/api/senha/', '/api/agents/', '/nada', '/api']) {
    it(`answers 404 "404 page not found" on ${path}`, async () => {
      const res = await professor.http('GET', path);
      assert.equal(res.status, 404);
      assert.equal(res.body.trimEnd(), '404 page not found');
    });
  }

});
