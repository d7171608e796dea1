'use strict';
// Command fan-out through "/api/cmd" and the feature usage counters in "uso.json".
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Professor } = require('./lib/professor');
const { FakeNotebook } = require('./lib/fake-notebook');
const { postJson, waitForAgent, connectNotebook } = require('./lib/panel-api');
const { commandsOf, pushesOnConnect, expectReached } = require('./lib/command-reach');
const { waitUntil, sleep } = require('./lib/wait');

const OFFLINE_ID = 'e'.repeat(32);
const seed = { 'maquinas.json': JSON.stringify({ [OFFLINE_ID]: { host: 'LAB-DESLIGADO', seen: 1700000000 } }) };

describe('/api/cmd', () => {
  let professor;
  let a;
  let b;
  const extra = [];

  before(async () => {
    professor = await Professor.launch({ seed });
    [a, b] = await Promise.all([connectNotebook(professor, { name: 'LAB-A' }), connectNotebook(professor, { name: 'LAB-B' })]);
    await pushesOnConnect([a, b]);
  });

  after(async () => {
    for (const nb of [a, b, ...extra]) nb?.terminate();
    await professor?.dispose();
  });

  const cmd = (body) => postJson(professor, '/api/cmd', body);

  // Sends `body`; `expected` counts the commands that reach a and b.
  const reached = (body, count, expected) => expectReached(professor, [a, b], body, count, expected);

  it('addresses each listed notebook, duplicates included, and passes the message on without targets', async () => {
    await reached({ t: 'cmd', c: 'msg', text: 'Olá, turma', ids: [a.id, a.id, OFFLINE_ID, 'nao-existe'], id: b.id }, 2, [2, 0]);
    assert.deepEqual(commandsOf(a).slice(-1)[0], { t: 'cmd', c: 'msg', text: 'Olá, turma' });
  });

  const everyone = [['id "all"', { id: 'all' }], ['no id at all', {}], ['an empty id and list', { id: '', ids: [] }]];
  for (const [what, target] of everyone) {
    it(`addresses every connected notebook for ${what}`, async () => {
      await reached({ t: 'cmd', c: 'block', ...target }, 2, [1, 1]);
    });
  }

  it('addresses the single id alone when no list is given', async () => {
    await reached({ t: 'key', k: 'Enter', id: b.id }, 1, [0, 1]);
    assert.deepEqual(commandsOf(b).slice(-1)[0], { t: 'key', k: 'Enter' });
  });

  it('stores the capture mode of an offline notebook and sends it when the notebook connects', async () => {
    const res = await cmd({ t: 'mode', m: 'live', ids: [OFFLINE_ID] });
    assert.deepEqual([res.status, res.body], [200, '0']);
    assert.equal((await waitForAgent(professor, OFFLINE_ID)).mode, 'live');
    const returning = await FakeNotebook.connect({ port: professor.agentPort, token: professor.token, id: OFFLINE_ID, name: 'LAB-DESLIGADO' });
    extra.push(returning);
    returning.hello();
    const first = await returning.waitFor((m) => !m.isBinary);
    assert.deepEqual(first.msg, { t: 'mode', m: 'live' });
  });

  it('takes a body of 65536 bytes and refuses one of 65537', async () => {
    const padded = (size) => {
      const base = JSON.stringify({ t: 'cmd', c: 'msg', id: a.id, text: '' });
      return base.replace('"text":""', `"text":"${'x'.repeat(size - base.length)}"`);
    };
    assert.equal(Buffer.byteLength(padded(65536)), 65536);
    const fits = await cmd(padded(65536));
    assert.deepEqual([fits.status, fits.body], [200, '1']);
    const over = await cmd(padded(65537));
    assert.deepEqual([over.status, over.body], [400, 'json invalido']);
  });

  const refusals = [
    ['a GET', () => professor.http('GET', '/api/cmd'), 405, 'POST'],
    ['a PUT', () => professor.http('PUT', '/api/cmd', { body: '{}' }), 405, 'POST'],
    ['a body that is not JSON', () => cmd('{"t":"cmd",'), 400, 'json invalido'],
    ['ids that are not a list', () => cmd({ t: 'cmd', c: 'block', ids: a.id }), 400, 'json invalido'],
  ];
  for (const [what, send, status, text] of refusals) {
    it(`answers ${status} "${text}" to ${what} and sends nothing`, async () => {
      const before = commandsOf(a).length + commandsOf(b).length;
      const res = await send();
      assert.deepEqual([res.status, res.body], [status, text]);
      await sleep(100);
      assert.equal(commandsOf(a).length + commandsOf(b).length, before);
    });
  }
});

describe('uso.json', () => {
  let professor;

  before(async () => {
    professor = await Professor.launch({ seed: { 'uso.json': '{"chat": 1, "print": 4}' } });
  });

  after(async () => {
    await professor?.dispose();
  });

  it('counts mapped commands and POSTs to mapped routes, nothing else', async () => {
    const post = (path, body = {}) => postJson(professor, path, body);
    for (const c of ['mute', 'unmute', 'volume', 'block', 'unblock', 'helpclear', 'windows']) await post('/api/cmd', { t: 'cmd', c });
    await post('/api/cmd', { t: 'mute' });
    await post('/api/chat');
    await post('/api/chat');
    await professor.http('GET', '/api/chat');
    await post('/api/sites/exempt');
    await post('/api/cmd', '{quebrado');
    const expected = { bloquear: 1, chat: 3, print: 4, volume: 3 };
    await waitUntil(async () => {
      try {
        assert.deepEqual(await professor.sandbox.readJson('uso.json'), expected);
        return true;
      } catch {
        return false;
      }
    }, { what: `uso.json to hold ${JSON.stringify(expected)}` }).catch(async (err) => {
      throw new Error(`${err.message}; it holds ${await professor.sandbox.read('uso.json')}`);
    });
    assert.equal((await professor.sandbox.mode('uso.json')).toString(8), '644');
  });
});
