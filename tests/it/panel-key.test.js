'use strict';
// The panel answers only its teacher: any program on the teacher's computer can reach the panel's
// port, so the API and the page want the key the console keeps in "painel.chave". The browser gets
// it from the address the console opens ("/?k=<key>", traded for a cookie); scripts send it in a
// header. Each attack below is a case with its safe outcome, and the console keeps answering.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Professor, runOnce } = require('./lib/professor');

const REFUSED_TEXT = 'chave do painel ausente ou errada';
const OTHER_KEY = 'f'.repeat(32);

// The cookie a Set-Cookie header sets: its name, value and attributes (names in lower case).
function parseSetCookie(header) {
  const [pair, ...attributes] = header.split(';').map((part) => part.trim());
  const eq = pair.indexOf('=');
  const attrs = {};
  for (const attribute of attributes) {
    const [name, value = true] = attribute.split('=');
    attrs[name.toLowerCase()] = value;
  }
  return { name: pair.slice(0, eq), value: pair.slice(eq + 1), attrs };
}

describe('panel key', () => {
  let professor;
  let key;

  before(async () => {
    professor = await Professor.launch({ umask: '000' });
    key = professor.panelKey;
  });

  after(async () => {
    await professor?.dispose();
  });

  // A request as an outside program would send it: only the headers a case gives.
  const bare = (method, path, headers = {}, body) => professor.http(method, path, { headers, body, withKey: false });
  const ownOrigin = () => ({ Origin: `http://${professor.panelAddr}`, 'Content-Type': 'application/json' });
  const stillAnswers = async () => assert.equal((await professor.http('GET', '/api/agents')).status, 200);

  it('keeps a random key in painel.chave for the console\'s user only', async () => {
    assert.match(key, /^[0-9a-f]{32}$/);
    assert.equal((await professor.sandbox.mode('painel.chave')).toString(8), '600');
  });

  const refusedApiCalls = [
    ['no key at all', () => bare('GET', '/api/agents')],
    ['an empty key header', () => bare('GET', '/api/agents', { 'X-Painel-Chave': '' })],
    ['a wrong key header', () => bare('GET', '/api/agents', { 'X-Painel-Chave': OTHER_KEY })],
    ['the key cut short', () => bare('GET', '/api/agents', { 'X-Painel-Chave': key.slice(0, -1) })],
    ['a wrong cookie', () => bare('GET', '/api/agents', { Cookie: `painel_chave=${OTHER_KEY}` })],
    ['the key under another cookie name', () => bare('GET', '/api/agents', { Cookie: `chave=${key}` })],
    ['the key in the address of an API call', () => bare('GET', `/api/agents?k=${key}`)],
    ['an API path that does not exist', () => bare('GET', '/api/nada')],
    ['a command from the own origin', () => bare('POST', '/api/cmd', ownOrigin(), '{"cmd":"lock","ids":[]}')],
  ];
  for (const [name, call] of refusedApiCalls) {
    it(`refuses an API request with ${name}: 403 with a short text`, async () => {
      const res = await call();
      assert.equal(res.status, 403);
      assert.equal(res.body, REFUSED_TEXT);
      await stillAnswers();
    });
  }

  it('changes nothing for a keyless POST from the panel\'s own origin', async () => {
    const res = await bare('POST', '/api/senha', ownOrigin(), JSON.stringify({ senha: 'senha-roubada' }));
    assert.equal(res.status, 403);
    assert.equal(await professor.sandbox.stat('senha.json'), null);
  });

  it('answers a script that sends the key in X-Painel-Chave', async () => {
    const res = await bare('GET', '/api/agents', { 'X-Painel-Chave': key });
    assert.equal(res.status, 200);
    assert.deepEqual(JSON.parse(res.body), []);
  });

  it('trades the key in the address for a strict, script-proof cookie and sends the browser to "/"', async () => {
    const res = await bare('GET', `/?k=${key}`);
    assert.equal(res.status, 303);
    assert.equal(res.headers.location, '/');
    assert.equal(res.headers['set-cookie'].length, 1);
    const cookie = parseSetCookie(res.headers['set-cookie'][0]);
    assert.deepEqual([cookie.name, cookie.value], ['painel_chave', key]);
    assert.equal(cookie.attrs.httponly, true, 'HttpOnly');
    assert.equal(cookie.attrs.samesite, 'Strict');
    assert.equal(cookie.attrs.path, '/');
  });

  it('opens the page and the API to the cookie', async () => {
    const cookie = parseSetCookie((await bare('GET', `/?k=${key}`)).headers['set-cookie'][0]);
    const asBrowser = { Cookie: `tema=escuro; ${cookie.name}=${cookie.value}` };
    const page = await bare('GET', '/', asBrowser);
    assert.equal(page.status, 200);
    assert.match(page.body, /<title>Tavelo<\/title>/);
    assert.match(page.body, /id="grid"/);
    assert.equal((await bare('GET', '/api/agents', asBrowser)).status, 200);
  });

  const keylessPages = [
    ['the bare address', '/'],
    ['a wrong key in the address', `/?k=${OTHER_KEY}`],
    ['an empty key in the address', '/?k='],
    ['the key of the address cut short', `/?k=${'0'.repeat(31)}`],
  ];
  for (const [name, path] of keylessPages) {
    it(`shows ${name} how to open the panel, with no script and no cookie`, async () => {
      const res = await bare('GET', path);
      assert.equal(res.headers['set-cookie'], undefined);
      assert.equal(res.headers['content-type'], 'text/html; charset=utf-8');
      assert.match(res.body, /atalho <b>Tavelo<\/b>/);
      assert.match(res.body, /Painel em/);
      assert.doesNotMatch(res.body, /<script/i);
      assert.doesNotMatch(res.body, /id="grid"/, 'not the panel itself');
      assert.doesNotMatch(res.body, new RegExp(key), 'the key itself');
    });
  }

  const answers = [
    ['a refused API request', () => bare('GET', '/api/agents')],
    ['an API reply', () => professor.http('GET', '/api/agents')],
    ['an API reply on the I/O thread', () => professor.http('GET', '/api/frame?id=nada')],
    ['the page', () => professor.http('GET', '/')],
    ['the how-to page', () => bare('GET', '/')],
  ];
  for (const [name, call] of answers) {
    it(`marks ${name} nosniff and same-origin only`, async () => {
      const res = await call();
      assert.equal(res.headers['x-content-type-options'], 'nosniff');
      assert.equal(res.headers['cross-origin-resource-policy'], 'same-origin');
    });
  }

  it('lets the page run only its own inline scripts and style, by their hashes', async () => {
    const policy = (await professor.http('GET', '/')).headers['content-security-policy'];
    assert.doesNotMatch(policy, /unsafe-inline|unsafe-eval/);
    assert.match(policy, /script-src 'self'( 'sha256-[A-Za-z0-9+/]{43}=')+;/);
    assert.match(policy, /style-src 'self' 'sha256-[A-Za-z0-9+/]{43}=';/);
  });

  it('prints the address with the key for whoever started it, and never logs the key', async () => {
    assert.ok(professor.stdout.includes(`Painel em http://${professor.panelAddr}/?k=${key}\n`), professor.stdout);
    assert.ok(!(await professor.log()).includes(key), 'key in professor.log');
    assert.ok(!professor.stderr.includes(key), 'key on standard error');
  });

  it('opens the running panel with a one-time address when started again with -abrir, as the shortcut does', async () => {
    const again = await runOnce({ sandbox: professor.sandbox, args: ['-abrir'], panelPort: professor.panelPort });
    assert.equal(again.code, 0, again.stderr);
    const opened = await professor.sandbox.opener.waitForCall();
    assert.match(opened, /\/\?c=[0-9a-f]{32}$/);
    assert.ok(!opened.includes(key), 'the key on the browser\'s command line');
    const { pathname, search } = new URL(opened);
    const traded = await bare('GET', pathname + search);
    assert.equal(traded.status, 303, 'the opened address hands over the key');
    assert.equal(parseSetCookie(traded.headers['set-cookie'][0]).value, key);
    assert.equal((await bare('GET', pathname + search)).status, 403, 'a second use of the address');
    assert.ok(!again.stderr.includes(key), 'key on standard error');
  });

  it('hands out one-time addresses only to a caller with the key', async () => {
    assert.equal((await bare('POST', '/api/abrir')).status, 403);
    const codes = [];
    for (let i = 0; i < 3; i++) codes.push((await professor.http('POST', '/api/abrir')).body);
    assert.equal(new Set(codes).size, 3);
    for (const code of codes) assert.match(code, /^http:\/\/127\.0\.0\.1:\d+\/\?c=[0-9a-f]{32}$/);
    for (const guess of ['/?c=', `/?c=${'0'.repeat(32)}`, `/?c=${new URL(codes[0]).search.slice(3, 34)}`])
      assert.equal((await bare('GET', guess)).status, 403, guess);
  });
});

describe('panel key file', () => {
  const KEPT = 'Chave_Da-Escola_0123456789';

  it('brings a painel.chave readable by others back to 0600 at start, keeping the key', async () => {
    const professor = await Professor.launch({ seed: { 'painel.chave': { content: `${KEPT}\n`, mode: 0o644 } } });
    try {
      assert.equal((await professor.sandbox.mode('painel.chave')).toString(8), '600');
      assert.equal(professor.panelKey, KEPT);
      assert.match(await professor.log(), /painel\.chave .*0600/);
      assert.equal((await professor.http('GET', '/api/agents')).status, 200);
      assert.equal((await professor.http('GET', '/api/agents', { headers: { 'X-Painel-Chave': OTHER_KEY } })).status, 403);
    } finally {
      await professor.dispose();
    }
  });

  it('replaces a key that could not travel in an address with a new one', async () => {
    const professor = await Professor.launch({ seed: { 'painel.chave': { content: 'curta', mode: 0o600 } } });
    try {
      assert.match(professor.panelKey, /^[0-9a-f]{32}$/);
      assert.equal((await professor.http('GET', '/api/agents', { headers: { 'X-Painel-Chave': 'curta' } })).status, 403);
      assert.equal((await professor.http('GET', '/api/agents')).status, 200);
    } finally {
      await professor.dispose();
    }
  });
});
