'use strict';
// A notebook that answers without being asked: it floods the console for FLOOD_MS while the panel
// is polled, and what that cost the console is measured.
const { listAgents } = require('./panel-api');
const { agentsLatency, cpuSeconds, writtenBytes } = require('./probes');
const { sleep, waitUntil } = require('./wait');

const FLOOD_MS = 4000;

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

module.exports = { FLOOD_MS, flood, measure };
