'use strict';
// Inventory end to end: the console asks a real agent (stand-in), whose PowerShell run answers from
// the stand-in's run-output.json (a warning line before the JSON, as the real script may print);
// the console keeps the document byte for byte in memory and in "inventario.json", and lists it.
// A notebook that answers without being asked has its inventory taken once per request of the
// teacher and only for a few minutes after it, so a flood of them costs the console no parsing,
// no store writes and at most a log line a minute, and the panel keeps answering.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { Professor } = require('./lib/professor');
const { postJson, useConsole } = require('./lib/panel-api');
const { sleep, waitUntil } = require('./lib/wait');
const { FLOOD_MS, flood, measure } = require('./lib/answer-flood');
const { consoleWithAgent } = require('./lib/console-with-agent');

const DOCUMENT = '{"fabricante":"ACME","modelo":"Aula 14","serie":"SN<1>","processador":"CPU \\u00e9","ramGB":7.9,'
  + '"discoGB":238,"livreGB":120,"bateria":null,"windows":"Windows 11 Education (10.0.22631)","ligadoDesde":"2026-12-15T07:10:00",'
  + '"programas":[{"n":"Editor","v":"2.0"}]}';

const DOC_BYTES = 500 * 1024;

// A JSON document of about DOC_BYTES, different each time.
const bigDocument = (n) => JSON.stringify({ n, programas: 'x'.repeat(DOC_BYTES - 40) });

describe('inventory with a real console and a real agent', () => {
  const room = consoleWithAgent();

  it('collects through PowerShell and stores the document exactly as received', async () => {
    const { professor, agent, id } = room;
    await agent.writeStandin('run-output.json', JSON.stringify({ 'powershell.exe': `AVISO: algo\r\n${DOCUMENT}\r\n` }));
    const asked = await postJson(professor, '/api/inventario', { ids: [id] });
    assert.deepEqual(JSON.parse(asked.body), { enviados: 1, antigos: 0 });
    const [row] = await waitUntil(async () => {
      const items = JSON.parse((await professor.http('GET', '/api/inventario')).body).itens;
      return items.length ? items : null;
    }, { timeoutMs: 8000, what: 'the inventory listed' });
    assert.deepEqual([row.id, row.online, row.dados.modelo, row.dados.programas], [id, true, 'Aula 14', [{ n: 'Editor', v: '2.0' }]]);
    const stored = await waitUntil(() => professor.sandbox.read('inventario.json'), { timeoutMs: 5000, what: 'inventario.json' });
    assert.ok(stored.includes(`"dados":${DOCUMENT}}`), stored);
    // The collection is the encoded-script run; the protections' steps run PowerShell too.
    const run = (await agent.journal()).find((e) => e.kind === 'run' && /powershell\.exe$/i.test(e.program) && e.args.includes('-EncodedCommand'));
    assert.deepEqual(run.args.slice(0, 5), ['-NoProfile', '-NonInteractive', '-ExecutionPolicy', 'Bypass', '-EncodedCommand']);
    await agent.waitForLog(/inventario enviado \(\d+ bytes\)/);
  });

  it('keeps the previous document when a collection fails', async () => {
    const { professor, agent, id } = room;
    await agent.writeStandin('run-output.json', JSON.stringify({ 'powershell.exe': 'erro sem json' }));
    await postJson(professor, '/api/inventario', { ids: [id] });
    await agent.waitForLog(/inventario: falhou: <nil>/);
    const [row] = JSON.parse((await professor.http('GET', '/api/inventario')).body).itens;
    assert.equal(row.dados.modelo, 'Aula 14');
  });

  it('serves the same bytes after a console restart', async () => {
    await room.professor.stop();
    room.professor = await Professor.start({ sandbox: room.professor.sandbox, agentPort: room.professor.agentPort });
    const listing = (await room.professor.http('GET', '/api/inventario')).body;
    assert.ok(listing.includes(`"dados":${DOCUMENT}}`), listing);
  });
});

describe('inventories nobody asked for', () => {
  const room = useConsole();

  it('takes one inventory per request and drops the flood without parsing, storing or logging each', async () => {
    const nb = await room.connect({ hello: { ver: '1.33' } });
    const idle = await measure(room.professor, async () => { await sleep(FLOOD_MS); return {}; });
    const flooded = await measure(room.professor, () => flood(room, nb, (n) => ({ t: 'inventario', text: bigDocument(n) })));
    console.log(`inventory flood: ${flooded.sent} documents of ${DOC_BYTES} bytes in ${FLOOD_MS} ms; `
      + `console wrote ${flooded.written} bytes (idle ${idle.written}), used ${flooded.cpu.toFixed(2)} CPU-s `
      + `(idle ${idle.cpu.toFixed(2)}), worst panel answer ${flooded.worstMs} ms, read to its end ${flooded.drainMs} ms after`);
    assert.ok(flooded.sent >= 20, `only ${flooded.sent} documents sent`);
    assert.equal(await room.professor.sandbox.read('inventario.json'), null, 'an unrequested document was stored');
    assert.ok(flooded.written < idle.written + DOC_BYTES, `the flood made the console write ${flooded.written} bytes`);
    assert.ok(flooded.worstMs < 1000, `the panel took ${flooded.worstMs} ms`);
    const lines = (await room.professor.log()).match(/inventario de [0-9a-f]{32} sem pedido descartado/g) ?? [];
    assert.equal(lines.length, 1, 'one refusal line for the notebook within the minute');

    // Asked once: the next document is taken, the one after is not.
    assert.deepEqual(JSON.parse((await postJson(room.professor, '/api/inventario', { ids: [nb.id] })).body), { enviados: 1, antigos: 0 });
    nb.send({ t: 'inventario', text: JSON.stringify({ pedido: 1 }) });
    nb.send({ t: 'inventario', text: JSON.stringify({ pedido: 2 }) });
    const row = await waitUntil(async () => JSON.parse((await room.professor.http('GET', '/api/inventario')).body).itens[0],
      { timeoutMs: 5000, what: 'the requested inventory listed' });
    await sleep(300);
    assert.deepEqual(JSON.parse((await room.professor.http('GET', '/api/inventario')).body).itens[0].dados, { pedido: 1 });
    assert.equal(row.id, nb.id);
  });
});
