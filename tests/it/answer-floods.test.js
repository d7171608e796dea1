'use strict';
// A notebook that answers without being asked: inventories and roll-call names are taken once per
// request of the teacher and only for a few minutes after it, so a flood of them costs the console
// no parsing, no store writes and at most a log line a minute, and the panel keeps answering.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { postJson, useConsole, listAgents } = require('./lib/panel-api');
const { agentsLatency, cpuSeconds, writtenBytes } = require('./lib/probes');
const { sleep, waitUntil } = require('./lib/wait');

const DOC_BYTES = 500 * 1024;
const FLOOD_MS = 4000;

// A JSON document of about DOC_BYTES, different each time.
const bigDocument = (n) => JSON.stringify({ n, programas: 'x'.repeat(DOC_BYTES - 40) });

// Sends as fast as the console reads: what waits in this side's buffer stays under 1 MiB, so the
// request that follows a flood is not stuck behind it here.
async function sendPaced(nb, msg) {
  nb.send(msg);
  for (let i = 0; i < 200 && nb.ws.bufferedAmount > (1 << 20); i++) await sleep(5);
}

// Sends `make(i)` for FLOOD_MS while the panel is polled; the worst latency and the count sent.
async function flood(room, nb, make) {
  let sent = 0;
  let worstMs = 0;
  const end = Date.now() + FLOOD_MS;
  const poller = (async () => {
    while (Date.now() < end) {
      worstMs = Math.max(worstMs, await agentsLatency(room.professor));
      await sleep(200);
    }
  })();
  while (Date.now() < end) await sendPaced(nb, make(sent++));
  await poller;
  // A chat line behind the flood: once the card shows it, the console has read the whole flood,
  // and what the test asks for next is not taken by a flood message still on its way.
  // What the kernel still buffers can take a while under the sanitizers.
  nb.send({ t: 'chat', text: `fim ${sent}` });
  await waitUntil(async () => (await listAgents(room.professor)).find((a) => a.id === nb.id && a.chatNovo > 0),
    { timeoutMs: 30000, intervalMs: 100, what: 'the flood read to its end' });
  const drainedAt = Date.now();
  return { sent, worstMs, drainMs: drainedAt - end };
}

// CPU seconds and bytes written by the console while `body` runs.
async function measure(professor, body) {
  const cpu0 = cpuSeconds(professor);
  const w0 = writtenBytes(professor);
  const result = await body();
  return { ...result, cpu: cpuSeconds(professor) - cpu0, written: writtenBytes(professor) - w0 };
}

describe('answers nobody asked for', () => {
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

  it('takes one roll-call name per request; a flood of names changes nothing', async () => {
    const nb = await room.connect({ hello: { ver: '1.33' } });
    const names = () => room.professor.http('GET', '/api/chamada').then((r) => JSON.parse(r.body).itens.find((i) => i.id === nb.id));
    const flooded = await measure(room.professor, () => flood(room, nb, (n) => ({ t: 'ident', text: `Intruso ${n}`, k: '' })));
    assert.equal((await names()).nome, '');
    assert.equal(await room.professor.sandbox.read('chamada.json'), null);
    assert.ok(flooded.worstMs < 1000, `the panel took ${flooded.worstMs} ms`);
    await postJson(room.professor, '/api/chamada', { ids: [nb.id] });
    nb.send({ t: 'ident', text: 'Ana', k: '7A' });
    nb.send({ t: 'ident', text: 'Outra', k: '7A' });
    await waitUntil(async () => (await names()).nome === 'Ana', { timeoutMs: 5000, what: 'the requested name' });
    await sleep(300);
    assert.equal((await names()).nome, 'Ana');
    const lines = (await room.professor.log()).match(/chamada de [0-9a-f]{32} sem pedido descartado/g) ?? [];
    assert.equal(lines.length, 1, 'one refusal line for the notebook within the minute');
    console.log(`roll-call flood: ${flooded.sent} names; console wrote ${flooded.written} bytes, used ${flooded.cpu.toFixed(2)} CPU-s`);
  });
});
