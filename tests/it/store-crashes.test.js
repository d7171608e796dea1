'use strict';
// Every store survives a crash: the console is killed (SIGKILL) in the middle of bursts of saves
// of each of its stores, and after the restart each store holds a complete content that was
// written (the old one or a newer one, never torn, never back to the defaults), the console serves
// it, and no temporary file of the interrupted writes is left behind.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs/promises');
const { Professor } = require('./lib/professor');
const { FakeNotebook } = require('./lib/fake-notebook');
const { postJson, connectNotebook } = require('./lib/panel-api');
const { Sandbox } = require('./lib/sandbox');
const { agentOnFakeConsole } = require('./lib/agent-on-fake-console');
const { sleep, withTimeout } = require('./lib/wait');

const ROUNDS = 4;
const PROTECTION_ITEMS = ['store', 'camera', 'config', 'wallpaper', 'lockscreen', 'exec', 'cmd', 'powershell', 'hotspot', 'bigdl', 'usb'];

const number = (text, prefix) => {
  const m = new RegExp(`^${prefix}(\\d+)$`).exec(text ?? '');
  if (!m) throw new Error(`unexpected value ${JSON.stringify(text)}`);
  return Number(m[1]);
};
const bits = (i) => PROTECTION_ITEMS.filter((_, b) => (i >> b) & 1);
const fromBits = (items) => items.reduce((n, item) => n | (1 << PROTECTION_ITEMS.indexOf(item)), 0);

// Each store: one change numbered i, and the number the file's content says was written last.
// `acknowledged`: the console writes before it answers, so an answered change is on disk.
const STORES = [
  { file: 'sites.json', acknowledged: true,
    change: (c, i) => postJson(c.professor, '/api/sites', { list: [`s${i}.example`] }),
    valueOf: (doc) => number(doc.list[0].replace(/\.example$/, ''), 's') },
  { file: 'protecao.json', acknowledged: true,
    change: (c, i) => postJson(c.professor, '/api/protecao', { items: bits(i) }),  // fewer than 2048 changes in all
    valueOf: (doc) => fromBits(doc.items) },
  { file: 'nomes.json', acknowledged: true,
    change: (c, i) => postJson(c.professor, '/api/rename', { id: c.nb.id, name: `Nome ${i}` }),
    valueOf: (doc, c) => number(doc[c.nb.id], 'Nome ') },
  { file: 'regiao.json', acknowledged: true,
    change: (c, i) => postJson(c.professor, '/api/regiao', { pais: 'BR', fuso: `Zona ${i}`, idioma: 'pt' }),
    valueOf: (doc) => number(doc.fuso, 'Zona ') },
  { file: 'agenda.json', acknowledged: true,
    change: (c, i) => postJson(c.professor, '/api/agenda', { list: [{ id: 'abc12345', name: `Aula ${i}`, kind: 'weekdays', time: '09:15', steps: [] }] }),
    valueOf: (doc) => number(doc[0].name, 'Aula ') },
  { file: 'volmax.json', cyclic: true,  // a limit is 1 to 100: only a complete, valid one is checked
    change: (c, i) => postJson(c.professor, '/api/volmax', { max: ((i - 1) % 100) + 1 }),
    valueOf: (doc) => doc.Max },
  { file: 'chamada.json', acknowledged: false,
    change: async (c, i) => {
      await postJson(c.professor, '/api/chamada', { ids: [c.nb.id] });
      c.nb.send({ t: 'ident', text: `Aluno ${i}`, k: '' });
    },
    valueOf: (doc, c) => number(doc[c.nb.id].nome, 'Aluno ') },
  { file: 'inventario.json', acknowledged: false,
    change: async (c, i) => {
      await postJson(c.professor, '/api/inventario', { ids: [c.nb.id] });
      c.nb.send({ t: 'inventario', text: JSON.stringify({ n: i }) });
    },
    valueOf: (doc, c) => doc[c.nb.id].dados.n },
  { file: 'maquinas.json', acknowledged: false,
    change: async (c, i) => {
      const nb = await FakeNotebook.connect({ port: c.professor.agentPort, token: c.professor.token, id: `${'e'.repeat(24)}${i.toString(16).padStart(8, '0')}` });
      nb.hello();
      await sleep(20);
      nb.terminate();
    },
    valueOf: (doc) => Math.max(-1, ...Object.keys(doc).filter((id) => id.startsWith('e'.repeat(24))).map((id) => parseInt(id.slice(24), 16))) },
  { file: 'uso.json', acknowledged: false,  // every keyed POST counts, answered or refused
    change: (c) => postJson(c.professor, '/api/enquete', '{}'),
    valueOf: (doc) => doc.enquete ?? 0 },
];

// A store's number from its file; throws on a torn or unreadable file.
async function stored(sandbox, store, c) {
  const text = await sandbox.read(store.file);
  if (text === null) return null;
  return store.valueOf(JSON.parse(text), c);
}

// Changes one store again and again until `until` (at most `cap` changes in all, so that the
// protections' numbers fit their eleven items); what was issued and answered.
async function burst(c, store, until, state, cap) {
  while (Date.now() < until && state.issued < cap) {
    const i = ++state.issued;
    try {
      const res = await store.change(c, i);
      if (!res || res.status === 200) state.answered = i;
      else if (!store.file.startsWith('uso')) throw new Error(`${store.file}: ${res.status} ${res.body}`);
    } catch (err) {
      if (/^\S+\.json: \d+/.test(err.message)) throw err;
      return;  // killed meanwhile
    }
  }
}

describe('stores across a crash of the console', () => {
  it(`keep a written content through ${ROUNDS} kills in the middle of save bursts`, { timeout: 120000 }, async () => {
    const sandbox = await Sandbox.create();
    const states = new Map(STORES.map((s) => [s.file, { issued: 0, answered: 0, verified: null }]));
    const nbId = 'c'.repeat(32);
    try {
      let professor = await Professor.start({ sandbox });
      for (let round = 1; round <= ROUNDS; round++) {
        const nb = await connectNotebook(professor, { id: nbId, hello: { ver: '1.33' } });
        const c = { professor, nb };
        const until = Date.now() + 400 + Math.floor(Math.random() * 800);
        const bursts = STORES.map((store) => burst(c, store, until + 5000, states.get(store.file), round * 500));
        await sleep(until - Date.now());
        professor.run.child.kill('SIGKILL');
        await withTimeout(professor.run.exited, 5000, 'the killed console');
        nb.terminate();
        await Promise.all(bursts);

        professor = await Professor.start({ sandbox });
        const names = await fs.readdir(sandbox.root);
        assert.deepEqual(names.filter((n) => /\.tmp-\d+$/.test(n)), [], 'temporaries left behind');
        for (const store of STORES) {
          const state = states.get(store.file);
          const value = await stored(sandbox, store, { nb });
          const what = `${store.file}, round ${round}: ${value} (answered ${state.answered}, issued ${state.issued})`;
          if (store.cyclic) {
            assert.ok(value === null ? state.verified === null : Number.isInteger(value) && value >= 1 && value <= 100, what);
            state.verified = value ?? state.verified;
            continue;
          }
          if (state.verified !== null) assert.ok(value !== null && value >= state.verified, `${what}: went back to ${value}`);
          if (value !== null) assert.ok(value <= state.issued && value >= 0, what);
          if (store.acknowledged && state.answered > 0) assert.ok(value !== null && value >= state.answered, `${what}: an answered change was lost`);
          state.verified = value ?? state.verified;
        }
        const served = JSON.parse((await professor.http('GET', '/api/sites')).body).list;
        assert.deepEqual(served, JSON.parse(await sandbox.read('sites.json')).list, 'the console serves what it stored');
      }
      console.log(`stores after ${ROUNDS} kills: ${STORES.map((s) => `${s.file} ${states.get(s.file).issued} changes`).join(', ')}`);
      await professor.stop();
    } finally {
      await sandbox.cleanup();
    }
  });
});

// The agent's stores, each checked after a kill: what it holds must be one complete content sent.
const AGENT_STORES = [
  { file: 'policy.json', send: (i) => ({ t: 'cmd', c: 'policy', text: bits(i).join(',') }),
    valueOf: (text) => fromBits(JSON.parse(text).items) },
  { file: 'sites.raw', send: (i) => ({ t: 'cmd', c: 'sites', text: `s${i}.example` }),
    valueOf: (text) => number(text.trim().replace(/\.example$/, ''), 's') },
  { file: 'volmax.txt', send: (i) => ({ t: 'cmd', c: 'volmax', d: i }), valueOf: (text) => number(text.trim(), '') },
  { file: 'agenda.json', send: (i) => ({ t: 'cmd', c: 'agenda', text: JSON.stringify({ now: i, list: [] }) }),
    valueOf: (text) => JSON.parse(text).now },
];

describe('stores across a crash of the agent', () => {
  it(`keep a complete content through ${ROUNDS} kills in the middle of pushes`, { timeout: 120000 }, async () => {
    const { fake, agent, connection: first } = await agentOnFakeConsole();
    try {
      const id = await agent.agentId();
      const issued = new Map(AGENT_STORES.map((s) => [s.file, 0]));
      let connection = first;
      for (let round = 1; round <= ROUNDS; round++) {
        const until = Date.now() + 300 + Math.floor(Math.random() * 600);
        for (let n = 0; Date.now() < until; n++) {
          const store = AGENT_STORES[n % AGENT_STORES.length];
          const i = Math.min(issued.get(store.file) + 1, store.file === 'volmax.txt' ? 100 : 2047);
          issued.set(store.file, i);
          connection.send(store.send(i)).catch(() => {});
          await sleep(3);
        }
        await agent.kill();
        for (const store of AGENT_STORES) {
          const text = await agent.readData(store.file);
          if (text === null) continue;  // nothing of it was written yet
          const value = store.valueOf(text);
          assert.ok(value >= 1 && value <= issued.get(store.file), `${store.file}, round ${round}: ${JSON.stringify(text)}`);
        }
        const last = await agent.readData('sites.last');
        if (last !== null) assert.match(last, /^regras4\n/);
        const server = await agent.readData('server.last');
        if (server !== null) assert.match(server, /^\S+\n\S+\n$/);
        assert.equal(await agent.agentId(), id, 'the notebook became another one');
        const left = (await fs.readdir(agent.dataDir)).filter((n) => /\.tmp-\d+$/.test(n));
        agent.start([]);
        connection = await fake.waitForConnection(round);
        const hello = (await connection.hello()).msg;
        assert.equal(hello.id, id);
        await agent.waitForLog(/modo teste/);
        assert.deepEqual((await fs.readdir(agent.dataDir)).filter((n) => left.includes(n)), [], 'temporaries kept after the restart');
      }
      for (const store of AGENT_STORES) assert.notEqual(await agent.readData(store.file), null, `${store.file} was never written`);
    } finally {
      await agent.dispose();
      await fake.close();
    }
  });
});
