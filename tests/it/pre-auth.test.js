'use strict';
// Peers that never authenticate: each attack on the notebook listener or the panel gets its safe
// outcome (a refusal or a close after a few KiB, never a wait for a deadline), while the panel keeps
// answering and real notebooks still get in once the attack ends.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const net = require('node:net');
const tls = require('node:tls');
const { useConsole, connectNotebook } = require('./lib/panel-api');
const { agentsLatency, rssKiB } = require('./lib/probes');
const { withTimeout, sleep } = require('./lib/wait');

const PROBE_LIMIT_MS = 500;
const QUICK_CLOSE_MS = 2000;       // well under every deadline of either listener
const HANDSHAKE_LIMIT_MS = 10000;  // the notebook listener's limit for an unauthenticated peer
const LINE_PER_ADDRESS = 512;      // connections of one address waiting for or in the handshake

// A raw connection that records what it receives and when it is closed; `readyEvent` says it is up.
function rawPeer(socket, readyEvent) {
  const peer = { socket, received: '', closedAt: null };
  socket.setEncoding('utf8');
  socket.on('data', (chunk) => { peer.received += chunk; });
  socket.on('error', () => {});
  peer.closed = new Promise((resolve) => socket.once('close', () => { peer.closedAt = Date.now(); resolve(); }));
  peer.ready = new Promise((resolve) => socket.once(readyEvent, resolve));
  return peer;
}

const tcpPeer = (port) => rawPeer(net.connect({ host: '127.0.0.1', port }), 'connect');
const tlsPeer = (port) => rawPeer(tls.connect({ host: '127.0.0.1', port, rejectUnauthorized: false }), 'secureConnect');

// Sends `start`, then filler in 4 KiB steps until the console hangs up (at most `maxKiB`).
async function streamUntilClosed(peer, start, maxKiB = 256) {
  await withTimeout(peer.ready, 3000, 'the connection');
  peer.socket.write(start);
  for (let sent = 0; sent < maxKiB && peer.closedAt === null; sent += 4) {
    peer.socket.write('a'.repeat(4096));
    await sleep(5);
  }
  await withTimeout(peer.closed, QUICK_CLOSE_MS, 'the console to hang up');
}

async function assertResponsive(professor, what) {
  const ms = await agentsLatency(professor);
  assert.ok(ms < PROBE_LIMIT_MS, `/api/agents took ${ms} ms during ${what}`);
  return ms;
}

const UPGRADE_HEAD = 'GET /agent?token=x HTTP/1.1\r\nHost: h\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n'
  + 'Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n';

describe('pre-authentication limits', () => {
  const room = useConsole();

  const toListener = (professor) => tlsPeer(professor.agentPort);
  const toPanel = (professor) => tcpPeer(professor.panelPort);
  const attacks = [
    { name: 'notebook listener: an endless upgrade header', peer: toListener, start: `${UPGRADE_HEAD}X-Pad: `, reply: '' },
    { name: 'notebook listener: a chunked body on the upgrade', peer: toListener, start: `${UPGRADE_HEAD}Transfer-Encoding: chunked\r\n\r\n`, reply: 'HTTP/1.1 400 ' },
    { name: 'notebook listener: a declared body on the upgrade', peer: toListener, start: `${UPGRADE_HEAD}Content-Length: 100000\r\n\r\n`, reply: 'HTTP/1.1 400 ' },
    { name: 'panel: an endless header', peer: toPanel, start: 'GET /api/agents HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: ', reply: 'HTTP/1.1 431 ' },
    { name: 'panel: an endless chunk line', peer: toPanel, start: 'POST /api/cmd HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n', reply: 'HTTP/1.1 411 ' },
    { name: 'panel: an endless trailer', peer: toPanel, start: 'POST /api/cmd HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nX-T: ', reply: 'HTTP/1.1 411 ' },
  ];
  for (const { name, peer: open, start, reply } of attacks) {
    it(`${name} is cut off after a few KiB`, async () => {
      const { professor } = room;
      const peer = open(professor);
      const t0 = Date.now();
      const attack = streamUntilClosed(peer, start);
      await assertResponsive(professor, name);
      await attack;
      assert.ok(peer.closedAt - t0 < QUICK_CLOSE_MS, `closed after ${peer.closedAt - t0} ms`);
      assert.ok(peer.received.startsWith(reply), `reply: ${peer.received.slice(0, 80)}`);
      assert.ok(!peer.received.includes(' 101 '), 'no upgrade');
    });
  }

  it('panel: a flood of idle connections cannot keep the page out', async () => {
    const { professor } = room;
    const flood = Array.from({ length: 400 }, () => tcpPeer(professor.panelPort));
    try {
      await Promise.all(flood.map((p) => withTimeout(p.ready, 5000, 'a flood connection')));
      for (let i = 0; i < 5; i++) await assertResponsive(professor, 'an idle flood of the panel');
      const closed = flood.filter((p) => p.closedAt !== null).length;
      assert.ok(closed >= 400 - 256, `only ${closed} of the flood were closed to make room`);
    } finally {
      for (const p of flood) p.socket.destroy();
    }
  });

  it('notebook listener: an idle flood from one address is bounded, cut by the handshake limit, and real notebooks get in once it ends', { timeout: 60000 }, async (t) => {
    const { professor } = room;
    const rssBefore = rssKiB(professor);
    const flood = Array.from({ length: LINE_PER_ADDRESS + 100 }, () => tcpPeer(professor.agentPort));
    const t0 = Date.now();
    try {
      await Promise.all(flood.map((p) => withTimeout(p.ready, 5000, 'a flood connection')));
      // Past the address's line the console hangs up at once.
      await sleep(500);
      const refused = flood.filter((p) => p.closedAt !== null).length;
      assert.ok(refused >= 90, `only ${refused} connections past the line were closed at once`);
      let slowest = 0;
      for (let i = 0; i < 5; i++) slowest = Math.max(slowest, await assertResponsive(professor, 'an idle flood of the notebook listener'));
      const growth = rssKiB(professor) - rssBefore;
      t.diagnostic(`${flood.length} idle connections: ${refused} closed at once, slowest /api/agents ${slowest} ms, memory growth ${growth} KiB`);
      // A connection waiting in line holds a bare socket, not yet any TLS state.
      assert.ok(growth < flood.length * 8, `the flood cost ${growth} KiB: a waiting connection must hold only a few KiB`);

      // The rest are closed by the handshake limit, counted from their accept.
      await withTimeout(Promise.all(flood.map((p) => p.closed)), HANDSHAKE_LIMIT_MS + 5000, 'the flood to be cut off');
      const last = Math.max(...flood.map((p) => p.closedAt)) - t0;
      assert.ok(last < HANDSHAKE_LIMIT_MS + 3000, `the last flood connection lived ${last} ms`);
    } finally {
      for (const p of flood) p.socket.destroy();
    }
    const notebook = await connectNotebook(professor);
    notebook.terminate();
  });

  it('notebook listener: a flood that ends gives its places back at once', async () => {
    const { professor } = room;
    const flood = Array.from({ length: 100 }, () => tcpPeer(professor.agentPort));
    await Promise.all(flood.map((p) => withTimeout(p.ready, 5000, 'a flood connection')));
    await sleep(200);
    for (const p of flood) p.socket.destroy();
    const t0 = Date.now();
    const notebook = await connectNotebook(professor);
    notebook.terminate();
    assert.ok(Date.now() - t0 < 3000, `the notebook took ${Date.now() - t0} ms to get in`);
  });
});
