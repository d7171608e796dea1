'use strict';
// The notebooks in the panel: the list with every card field, what notebooks report, renaming and
// forgetting, against the real console and fake notebooks.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { postJson, listAgents, waitForAgent, useConsole } = require('./lib/panel-api');

const FILE_ONLY_ID = 'f'.repeat(32);
const VIEW_KEYS = [
  'id', 'host', 'name', 'alias', 'user', 'ip', 'macs', 'online', 'mode', 'ageMs', 'blocked', 'shotName', 'shotAt',
  'help', 'helpAt', 'muted', 'vol', 'delName', 'delAt', 'lastSeen', 'ed', 'stuAdmin', 'polItems', 'polUntil',
  'usbUntil', 'polOn', 'via', 'ver', 'outdated', 'wifi', 'sitesFree', 'ident', 'turma', 'chatNovo', 'prova',
];

const seed = {
  'maquinas.json': JSON.stringify({
    [FILE_ONLY_ID]: { host: 'aula-velha', via: 'Wi-Fi 2', user: 'rui', ip: '10.1.1.9', macs: ['02:00:00:00:00:09'], seen: 1700000000 },
  }),
};

describe('panel notebook API', () => {
  const room = useConsole({ seed });

  describe('/api/agents', () => {
    it('lists a notebook known only from the file and a connected one, every field in place, sorted ignoring case', async () => {
      const before = Date.now();
      const online = await room.connect({
        name: 'LAB-02',
        hello: { user: 'bia', macs: ['02:00:00:00:00:02'], ver: '1.33', via: 'Ethernet', ed: 'Windows 11 Education', adm: true },
      });
      const res = await room.professor.http('GET', '/api/agents');
      assert.equal(res.headers['content-type'], 'application/json; charset=utf-8');
      assert.ok(res.body.endsWith(']\n'), 'the array ends with a line feed');
      const list = JSON.parse(res.body);
      for (const view of list) assert.deepEqual(Object.keys(view).sort(), [...VIEW_KEYS].sort());
      const names = list.map((v) => v.name);
      assert.ok(names.indexOf('aula-velha') < names.indexOf('LAB-02'), `sorted in lower case: ${names}`);

      assert.deepEqual(list.find((v) => v.id === FILE_ONLY_ID), {
        id: FILE_ONLY_ID, host: 'aula-velha', name: 'aula-velha', alias: '', user: 'rui', ip: '10.1.1.9',
        macs: ['02:00:00:00:00:09'], online: false, mode: 'thumb', ageMs: null, blocked: false, shotName: '',
        shotAt: null, help: false, helpAt: null, muted: false, vol: -1, delName: '', delAt: null,
        lastSeen: 1700000000000, ed: '', stuAdmin: false, polItems: [], polUntil: 0, usbUntil: 0, polOn: false,
        via: 'Wi-Fi 2', ver: '', outdated: false, wifi: true, sitesFree: false, ident: '', turma: '', chatNovo: 0, prova: false,
      });
      const view = list.find((v) => v.id === online.id);
      assert.ok(view.lastSeen >= before - 1000 && view.lastSeen <= Date.now() + 1000, `lastSeen ${view.lastSeen}`);
      assert.deepEqual({ ...view, lastSeen: 0 }, {
        id: online.id, host: 'LAB-02', name: 'LAB-02', alias: '', user: 'bia', ip: '127.0.0.1', macs: ['02:00:00:00:00:02'],
        online: true, mode: 'thumb', ageMs: null, blocked: false, shotName: '', shotAt: null, help: false,
        helpAt: null, muted: false, vol: -1, delName: '', delAt: null, lastSeen: 0, ed: 'Windows 11 Education',
        stuAdmin: true, polItems: [], polUntil: 0, usbUntil: 0, polOn: false, via: 'Ethernet', ver: '1.33', outdated: false,
        wifi: false, sitesFree: false, ident: '', turma: '', chatNovo: 0, prova: false,
      });
    });

    it('shows what a notebook reports', async () => {
      const nb = await room.connect({ name: 'LAB-03' });
      nb.send({ t: 'state', b: true, user: 'caio', adm: false, ed: 'Core' });
      nb.send({ t: 'audio', b: true, d: 35 });
      nb.send({ t: 'policy', text: 'usb,camera', d: 1700000600, b: true, k: '1700000900' });
      nb.send({ t: 'help' });
      const view = await waitForAgent(room.professor, nb.id, (a) => a.help);
      assert.equal(view.blocked, true);
      assert.equal(view.user, 'caio');
      assert.equal(view.ed, 'Core');
      assert.deepEqual([view.muted, view.vol], [true, 35]);
      assert.deepEqual([view.polItems, view.polUntil, view.usbUntil, view.polOn], [['usb', 'camera'], 1700000600, 1700000900, true]);
      assert.ok(Math.abs(view.helpAt - Date.now()) < 5000, `helpAt ${view.helpAt}`);
    });

    it('marks only online notebooks that are not on version 1.33 as outdated', async () => {
      const cases = [['1.32', true], ['1.34', true], ['1.33', false], ['1.33.0', true]];
      const connected = await Promise.all(cases.map(([ver]) => room.connect({ name: `VER-${ver}`, hello: { ver } })));
      const list = await listAgents(room.professor);
      cases.forEach(([ver, outdated], i) => {
        assert.equal(list.find((v) => v.id === connected[i].id).outdated, outdated, `version ${ver}`);
      });
      await connected[0].close();
      const offline = await waitForAgent(room.professor, connected[0].id, (a) => !a.online);
      assert.deepEqual([offline.ver, offline.outdated], ['1.32', false]);
    });
  });


  describe('/api/rename', () => {
    const rename = (body) => postJson(room.professor, '/api/rename', body);
    const aliasOnDisk = async (id) => ((await room.professor.sandbox.readJson('nomes.json')) ?? {})[id];

    it('keeps at most 60 bytes, never half a character, and a blank name removes it', async () => {
      const nb = await room.connect({ name: 'LAB-NOME' });
      const cases = [
        ['x'.repeat(70), 'x'.repeat(60)],
        [`a${'é'.repeat(30)}`, `a${'é'.repeat(29)}`],
        ['  Mesa 4  ', 'Mesa 4'],
      ];
      for (const [given, stored] of cases) {
        const res = await rename({ id: nb.id, name: given });
        assert.deepEqual([res.status, res.body], [200, 'ok']);
        const view = await waitForAgent(room.professor, nb.id);
        assert.deepEqual([view.name, view.alias], [stored, stored]);
        assert.equal(await aliasOnDisk(nb.id), stored);
      }
      assert.equal((await rename({ ID: nb.id, NAME: '   ' })).body, 'ok');
      const view = await waitForAgent(room.professor, nb.id);
      assert.deepEqual([view.name, view.alias], ['LAB-NOME', '']);
      assert.equal(await aliasOnDisk(nb.id), undefined);
    });

    const refusals = [
      ['a GET', () => room.professor.http('GET', '/api/rename')],
      ['a body that is not JSON', () => rename('{"id":')],
      ['an empty id', () => rename({ id: '', name: 'x' })],
      ['a body over 4096 bytes', () => rename({ id: FILE_ONLY_ID, name: 'x'.repeat(5000) })],
    ];
    for (const [what, send] of refusals) {
      it(`refuses ${what} and changes nothing`, async () => {
        const res = await send();
        assert.ok([400, 413].includes(res.status), `status ${res.status}`);
        if (res.status === 400) assert.equal(res.body, 'pedido invalido');
        assert.equal(await aliasOnDisk(FILE_ONLY_ID), undefined);
      });
    }
  });


  describe('/api/forget', () => {
    const forget = (id) => postJson(room.professor, '/api/forget', { id });

    it('refuses a notebook that is online and an unknown one', async () => {
      const nb = await room.connect({ name: 'LAB-FICA' });
      const live = await forget(nb.id);
      assert.deepEqual([live.status, live.body], [409, 'o notebook esta online']);
      const unknown = await forget('0'.repeat(32));
      assert.deepEqual([unknown.status, unknown.body], [404, 'notebook nao encontrado']);
      assert.equal((await room.professor.http('GET', '/api/forget')).status, 400);
      assert.ok((await listAgents(room.professor)).some((v) => v.id === nb.id));
    });

    it('removes an offline notebook with its name, and registers it anew when it returns', async () => {
      const nb = await room.connect({ name: 'LAB-SAI' });
      await postJson(room.professor, '/api/rename', { id: nb.id, name: 'Mesa do fundo' });
      await nb.close();
      await waitForAgent(room.professor, nb.id, (a) => !a.online);
      const res = await forget(nb.id);
      assert.deepEqual([res.status, res.body], [200, 'ok']);
      assert.ok(!(await listAgents(room.professor)).some((v) => v.id === nb.id));
      assert.equal(((await room.professor.sandbox.readJson('nomes.json')) ?? {})[nb.id], undefined);
      assert.equal((await room.professor.sandbox.readJson('maquinas.json'))[nb.id], undefined);

      const again = await room.connect({ id: nb.id, name: 'LAB-SAI' });
      const view = await waitForAgent(room.professor, again.id);
      assert.deepEqual([view.name, view.alias, view.mode], ['LAB-SAI', '', 'thumb']);
    });
  });
});
