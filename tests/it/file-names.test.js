'use strict';
// File names from the other side, cleaned by the one cleaner both programs share: Unicode
// direction and format controls are removed (so "x\u202Etxt.exe" cannot pose as "xexe.txt" in the
// deliveries list or in "Recebidos"), and device names Windows would open instead of a file
// (superscript COM and LPT, CONIN$, CONOUT$) are kept as ordinary files with a leading "_".
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs/promises');
const path = require('node:path');
const { useConsole } = require('./lib/panel-api');
const { consoleWithAgent } = require('./lib/console-with-agent');
const { agentsLatency } = require('./lib/probes');
const { waitUntil } = require('./lib/wait');

// [name as sent, name as stored]
const NAMES = [
  ['x\u202Etxt.exe', 'xtxt.exe'],
  ['a\u200Eb\u200F\u202Ac\u202Bd\u202Ce\u202Df\u2066g\u2067h\u2068i\u2069\u200B\uFEFF.pdf', 'abcdefghi.pdf'],
  ['COM\u00b9.txt', '_COM\u00b9.txt'],
  ['lpt\u00b3.doc', '_lpt\u00b3.doc'],
  ['CONIN$', '_CONIN$'],
  ['conout$.log', '_conout$.log'],
];

describe('file names from a hostile notebook', () => {
  const room = useConsole();

  it('stores deliveries under cleaned names and lists them so', async () => {
    const nb = await room.connect({ name: 'LAB-NOMES' });
    for (const [name] of NAMES) {
      nb.send({ t: 'upbegin', text: name, d: 2 });
      nb.sendBinary(4, Buffer.from('ok'));
      nb.send({ t: 'upend' });
    }
    const wanted = NAMES.map(([, stored]) => `LAB-NOMES/${stored}`).sort();
    const listed = await waitUntil(async () => {
      const items = JSON.parse((await room.professor.http('GET', '/api/entregas')).body).items.map((i) => i.path).sort();
      return items.length === wanted.length && items;
    }, { timeoutMs: 8000, what: 'every delivery listed' });
    assert.deepEqual(listed, wanted);
    assert.deepEqual((await fs.readdir(room.professor.sandbox.path('entregas', 'LAB-NOMES'))).sort(), NAMES.map(([, s]) => s).sort());
    assert.ok(await agentsLatency(room.professor) < 1000);
  });
});

describe('file names the console sends to a real notebook', () => {
  const room = consoleWithAgent();

  it('lands in "Recebidos" under the cleaned name', async () => {
    const { professor, agent, id } = room;
    const [sent, stored] = NAMES[0];
    const res = await professor.http('POST', `/api/send?name=${encodeURIComponent(sent)}&ids=${id}`,
      { body: Buffer.from('conteudo'), headers: { 'Content-Type': 'application/octet-stream' }, timeoutMs: 30000 });
    assert.equal(res.status, 200, res.body);
    const folder = path.join(agent.standinDir, 'pastas', 'downloads', 'Recebidos');
    const names = await waitUntil(async () => {
      const list = await fs.readdir(folder).catch(() => []);
      return list.length && !list.some((n) => n.startsWith('.')) && list;  // ".recebendo-…" while it arrives
    }, { timeoutMs: 15000, what: 'the file received' });
    assert.deepEqual(names, [stored]);
  });
});
