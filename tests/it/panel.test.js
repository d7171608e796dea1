'use strict';
// The panel's front: it answers only its own origin (a foreign Host, as in DNS rebinding, is
// refused outright; a foreign Origin may read but not change anything) and 404 off its routes.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Professor } = require('./lib/professor');

describe('panel origin rules', () => {
  let professor;
  let own;

  before(async () => {
    professor = await Professor.launch();
    own = professor.panelAddr;
  });

  after(async () => {
    await professor?.dispose();
  });

  const setPassword = (headers) => professor.http('POST', '/api/senha', {
    body: JSON.stringify({ senha: 'senha-boa' }), headers: { 'Content-Type': 'application/json', ...headers },
  });

  const foreignHosts = [
    ['another name on the panel port', () => `evil.example:${professor.panelPort}`],
    ['the default panel address of another console', () => 'evil.example:8766'],
    ['the loopback address on another port', () => `127.0.0.1:${professor.panelPort + 1}`],
  ];
  for (const [name, host] of foreignHosts) {
    it(`refuses a request whose Host is ${name}`, async () => {
      for (const path of ['/', '/api/senha']) {
        assert.equal((await professor.http('GET', path, { headers: { Host: host() } })).status, 403, path);
      }
      assert.equal((await setPassword({ Host: host() })).status, 403);
    });
  }

  const foreignOrigins = [
    ['another site', 'http://evil.example'],
    ['an opaque origin', 'null'],
    ['the loopback address on another port', () => `http://127.0.0.1:${professor.panelPort + 1}`],
    ['https on the panel address', () => `https://${own}`],
  ];
  for (const [name, origin] of foreignOrigins) {
    it(`refuses a POST from ${name} and changes nothing`, async () => {
      const res = await setPassword({ Origin: typeof origin === 'function' ? origin() : origin });
      assert.equal(res.status, 403);
      assert.equal(await professor.sandbox.stat('senha.json'), null);
    });
  }

  it('still answers a GET from a foreign origin', async () => {
    const res = await professor.http('GET', '/api/senha', { headers: { Origin: 'http://evil.example' } });
    assert.equal(res.status, 200);
    assert.deepEqual(JSON.parse(res.body), { definida: false });
  });

  it('accepts a POST from its own origin', async () => {
    const res = await setPassword({ Origin: `http://${own}` });
    assert.equal(res.status, 200, res.body);
    assert.deepEqual(JSON.parse(res.body), { definida: true });
    assert.ok(await professor.sandbox.stat('senha.json'));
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

describe('panel page', () => {
  let professor;

  before(async () => {
    professor = await Professor.launch();
  });

  after(async () => {
    await professor?.dispose();
  });

  it('serves the panel at "/" and 404 for any other path', async () => {
    const page = await professor.http('GET', '/');
    assert.equal(page.status, 200);
    assert.equal(page.headers['content-type'], 'text/html; charset=utf-8');
    assert.match(page.body, /<title>Tavelo<\/title>/);
    assert.doesNotMatch(page.body, /<!--#inline/);
    assert.doesNotMatch(page.body, /@PROFESSOR_FEATURE_SCRIPTS@/, 'every capability script in its place');
    for (const path of ['/api/agents/', '/index.html', '/nada']) {
      const res = await professor.http('GET', path);
      assert.deepEqual([res.status, res.body], [404, '404 page not found'], path);
    }
  });
});
