'use strict';
// Inventory end to end: the console asks a real agent (stand-in), whose PowerShell run answers from
// the stand-in's run-output.json (a warning line before the JSON, as the real script may print);
// the console keeps the document byte for byte in memory and in "inventario.json", and lists it.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { Professor } = require('./lib/professor');
const { postJson } = require('./lib/panel-api');
const { waitUntil } = require('./lib/wait');
const { consoleWithAgent } = require('./lib/console-with-agent');

const DOCUMENT = '{"fabricante":"ACME","modelo":"Aula 14","serie":"SN<1>","processador":"CPU \\u00e9","ramGB":7.9,'
  + '"discoGB":238,"livreGB":120,"bateria":null,"windows":"Windows 11 Education (10.0.22631)","ligadoDesde":"2026-12-15T07:10:00",'
  + '"programas":[{"n":"Editor","v":"2.0"}]}';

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
    // The inventory's own run: the agent's start-up clean-up of old locks runs PowerShell too.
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
