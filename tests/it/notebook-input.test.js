'use strict';
// Every notebook is hostile input: each case is an attack a student could make from a notebook,
// with the safe outcome the console must show, its panel answering meanwhile and nothing
// unbounded kept, saved or served.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { FakeNotebook, randomAgentId } = require('./lib/fake-notebook');
const { Professor } = require('./lib/professor');
const { waitForAgent, connectNotebook } = require('./lib/panel-api');
const { promptAgents, rssKiB } = require('./lib/probes');
const { countLinesWith } = require('./lib/log-line');
const { waitUntil, withTimeout, sleep } = require('./lib/wait');

const KiB = 1024;
const MiB = 1024 * KiB;
const FIELD_CAP = 256;
const NEW_IDS_FIRST_ALLOWANCE = 1000;

// A text message of exactly `size` bytes of the given type, padded inside its text field.
function textOfSize(type, size) {
  const head = `{"t":"${type}","text":"`;
  return `${head}${'a'.repeat(size - head.length - 2)}"}`;
}

// A binary message of exactly `size` bytes, kind byte included.
function binaryOfSize(kind, size) {
  const bytes = Buffer.alloc(size, 0x5a);
  bytes[0] = kind;
  return bytes;
}

function bytesOf(text) {
  return Buffer.byteLength(text, 'utf8');
}

async function closesWithin(notebook, ms = 5000) {
  await withTimeout(notebook.closed, ms, 'the console to close the connection');
}

describe('hostile notebooks', () => {
  let professor;
  const notebooks = [];

  before(async () => {
    professor = await Professor.launch();
  });

  after(async () => {
    for (const nb of notebooks) nb.terminate();
    await professor?.dispose();
  });

  async function notebook(options = {}) {
    const nb = await connectNotebook(professor, options);
    notebooks.push(nb);
    return nb;
  }

  async function rawNotebook(options = {}) {
    const nb = await FakeNotebook.connect({ port: professor.agentPort, token: professor.token, ...options });
    notebooks.push(nb);
    return nb;
  }

  describe('messages over their type\'s cap close the connection before they are read', () => {
    const cases = [
      ['a text message of 64 KiB + 1', (nb) => nb.sendRaw(textOfSize('help', 64 * KiB + 1)), false],
      ['a text message of an unknown type of 64 KiB + 1', (nb) => nb.sendRaw(textOfSize('nada', 64 * KiB + 1)), false],
      ['a window list of 256 KiB + 1', (nb) => nb.sendRaw(textOfSize('windows', 256 * KiB + 1)), false],
      ['a frame of 2 MiB + 1', (nb) => nb.sendBytes(binaryOfSize(1, 2 * MiB + 1)), false],
      ['a screenshot of 16 MiB + 1', (nb) => nb.sendBytes(binaryOfSize(2, 16 * MiB + 1)), false],
      ['a binary message past every cap (20 MiB)', (nb) => nb.sendBytes(binaryOfSize(2, 20 * MiB)), false],
      ['a text message past every cap (20 MiB)', (nb) => nb.sendRaw(textOfSize('help', 20 * MiB)), false],
      ['a delivery chunk of 256 KiB + 2', (nb) => nb.sendBytes(binaryOfSize(4, 256 * KiB + 2)), false],
      ['a binary message of an unknown kind of 64 KiB + 1', (nb) => nb.sendBytes(binaryOfSize(9, 64 * KiB + 1)), false],
      ['a text message of exactly 64 KiB', (nb) => nb.sendRaw(textOfSize('help', 64 * KiB)), true],
      ['a window list of exactly 256 KiB', (nb) => nb.sendRaw(textOfSize('windows', 256 * KiB)), true],
      ['a frame of exactly 2 MiB', (nb) => nb.sendBytes(binaryOfSize(1, 2 * MiB)), true],
    ];
    for (const [name, attack, staysOpen] of cases) {
      it(`${name}: ${staysOpen ? 'accepted' : 'connection closed and logged'}`, async () => {
        const nb = await notebook({ name: `GRANDE-${randomAgentId().slice(0, 6)}` });
        attack(nb);
        await promptAgents(professor);
        if (staysOpen) {
          nb.send({ t: 'hb' });
          await sleep(300);
          assert.ok(nb.isOpen, 'a message at its cap keeps the connection');
        } else {
          await closesWithin(nb);
          await professor.waitForLog(new RegExp(`mensagem grande demais de ${nb.host} \\(127\\.0\\.0\\.1\\)`));
        }
        await promptAgents(professor);
      });
    }
  });

  it('cuts long hello and state fields in /api/agents and maquinas.json', async () => {
    const cut = 'a'.repeat(FIELD_CAP - 1);
    const long = `${cut}é${'b'.repeat(2000)}`; // "é" would end past the cap: cut before it
    const nb = await rawNotebook({ name: long });
    nb.hello({ user: long, ver: long, via: long, ed: long, macs: ['m'.repeat(300), ...Array.from({ length: 1000 }, () => 'm'.repeat(20))], text: 'x'.repeat(20000) });
    const view = await waitForAgent(professor, nb.id, (a) => a.online);
    for (const key of ['host', 'user', 'ver', 'via', 'ed']) assert.equal(view[key], cut, key);
    assert.deepEqual([view.macs.length, view.macs[0]], [16, 'm'.repeat(128)], 'the MAC list is bounded');
    const stateUser = `${'u'.repeat(FIELD_CAP - 1)}é${'u'.repeat(20000)}`;
    nb.send({ t: 'state', user: stateUser, ed: stateUser, text: 'x'.repeat(20000) });
    const afterState = await waitForAgent(professor, nb.id, (a) => a.user.startsWith('u'), 'the state applied');
    assert.equal(afterState.user, 'u'.repeat(FIELD_CAP - 1));
    assert.equal(afterState.ed, 'u'.repeat(FIELD_CAP - 1));
    assert.ok(bytesOf(JSON.stringify(afterState)) < 8 * KiB, 'the card stays small');
    await promptAgents(professor);

    await nb.close(); // a departure saves the known notebooks
    const saved = await waitUntil(async () => {
      const entry = (await professor.sandbox.readJson('maquinas.json'))?.[nb.id];
      return entry?.user.startsWith('u') && entry;
    }, { what: 'the notebook saved with its new user' });
    assert.deepEqual([saved.host, saved.via, saved.user], [cut, cut, 'u'.repeat(FIELD_CAP - 1)]);
    assert.deepEqual([saved.macs.length, saved.macs[0]], [16, 'm'.repeat(128)]);
    assert.ok(bytesOf(await professor.sandbox.read('maquinas.json')) < 64 * KiB, 'maquinas.json stays small');
  });

  it('keeps 500 windows of a 10000-window list, titles cut at a character', async () => {
    const nb = await notebook();
    const list = Array.from({ length: 10000 }, (_, i) => ({ p: 'a.exe', w: `${i}` }));
    list[0] = { p: 'b.exe', w: 'é'.repeat(200), f: true };
    nb.send({ t: 'windows', list });
    const res = await waitUntil(async () => {
      const reply = await professor.http('GET', `/api/windows?id=${nb.id}`);
      return JSON.parse(reply.body).list && reply;
    }, { what: 'the window list' });
    await promptAgents(professor);
    const { list: kept } = JSON.parse(res.body);
    assert.equal(kept.length, 500);
    assert.deepEqual(kept[0], { p: 'b.exe', w: 'é'.repeat(128), f: true });
    assert.equal(kept[499].w, '499');
  });

  describe('identifiers', () => {
    const badIds = [
      ['upper-case hexadecimal', 'ABCDEF0123456789ABCDEF0123456789'],
      ['31 characters', 'a'.repeat(31)],
      ['33 characters', 'a'.repeat(33)],
      ['a character outside hexadecimal', `${'a'.repeat(31)}g`],
      ['a path', '../../../../../../../../../../etc'],
      ['a number', 12345],
    ];
    for (const [name, id] of badIds) {
      it(`refuses a hello whose identifier is ${name} and registers nothing`, async () => {
        const nb = await rawNotebook({ name: `RUIM-${randomAgentId().slice(0, 6)}` });
        nb.hello({ id });
        await closesWithin(nb);
        const list = await promptAgents(professor);
        assert.ok(!list.some((a) => a.host === nb.host), 'not listed');
        assert.ok(!(await professor.log()).includes(`agente conectado: ${nb.host}`));
        assert.ok(!Object.keys((await professor.sandbox.readJson('maquinas.json')) ?? {}).includes(String(id)), 'not saved');
      });
    }

    it('lets a whole lab of new identifiers in from one address, then limits them, and lets known ones and other addresses in', async () => {
      const from = '127.0.0.3';
      const flood = [];
      const started = Date.now();
      for (let batch = 0; batch < 11; batch++) {
        const nbs = await Promise.all(Array.from({ length: 100 }, () => rawNotebook({ from, name: 'INUNDA' })));
        nbs.forEach((nb) => nb.hello());
        flood.push(...nbs);
        await promptAgents(professor);
      }
      await waitUntil(() => flood.some((nb) => !nb.isOpen), { what: 'a refused hello' });
      // The allowance refills by one identifier a second while the flood runs.
      const refillAtMost = Math.ceil((Date.now() - started) / 1000) + 1;
      const listed = (await promptAgents(professor)).filter((a) => a.host === 'INUNDA');
      assert.ok(listed.length >= NEW_IDS_FIRST_ALLOWANCE && listed.length <= NEW_IDS_FIRST_ALLOWANCE + refillAtMost,
        `${listed.length} listed`);
      await waitUntil(() => flood.filter((nb) => !nb.isOpen).length === flood.length - listed.length, { what: 'every other hello refused' });
      assert.equal(countLinesWith(await professor.log(), `hello recusado de ${from}: identificadores novos demais`), 1);

      const known = flood.find((nb) => nb.isOpen);
      known.terminate();
      const returning = await rawNotebook({ from, id: known.id, name: 'INUNDA' });
      returning.hello();
      await waitForAgent(professor, known.id, (a) => a.online);
      await connectNotebook(professor, { from: '127.0.0.4' }).then((nb) => notebooks.push(nb));
    });

    it('logs a hello that takes over an identifier online from another address, with both addresses', async () => {
      const first = await notebook({ from: '127.0.0.5' });
      const intruder = await rawNotebook({ from: '127.0.0.6', id: first.id, name: first.host });
      intruder.hello();
      await closesWithin(first);
      await professor.waitForLog(new RegExp(`identificador ${first.id.slice(0, 8)} em uso por 127\\.0\\.0\\.5 tomado por 127\\.0\\.0\\.6`));
      assert.equal((await waitForAgent(professor, first.id, (a) => a.online)).ip, '127.0.0.6');
    });
  });

  it('keeps its memory bounded through repeated oversized and maximal messages', async () => {
    const before = rssKiB(professor);
    const windows = JSON.stringify({ t: 'windows', list: Array.from({ length: 10000 }, () => ({ p: 'p', w: 'titulo' })) });
    // The same three notebooks come back every round: what one record keeps is replaced, not added.
    const ids = [randomAgentId(), randomAgentId(), randomAgentId()];
    // Once the allocator holds its buffers (its arenas fill over about a dozen rounds), more rounds
    // may cost at most one more buffer, where a leak of what each round sends would cost six
    // times 18 MiB.
    let warmedUp = 0;
    for (let round = 0; round < 18; round++) {
      if (round === 12) warmedUp = rssKiB(professor);
      const nbs = await Promise.all(ids.map((id) => notebook({ id, name: 'MEMORIA' })));
      nbs[0].sendBytes(binaryOfSize(2, 16 * MiB + 1));
      nbs[1].sendRaw(windows);
      nbs[2].sendBytes(binaryOfSize(1, 2 * MiB));
      await closesWithin(nbs[0], 10000);
      await promptAgents(professor);
      await Promise.all(nbs.map((nb) => nb.close()));
    }
    const end = rssKiB(professor);
    assert.ok(end - before < 128 * 1024, `VmRSS grew by ${end - before} KiB`);
    assert.ok(end - warmedUp < 24 * 1024, `VmRSS grew by ${end - warmedUp} KiB over the last six rounds`);
  });
});
