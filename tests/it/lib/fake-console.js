'use strict';
// A fake console for the real agent: a TLS WebSocket listener on a loopback port with its own
// self-signed certificate, serving /agent to the right token only. It records every agent
// connection and what came over it, and can speak to the agent or drop it.
const crypto = require('node:crypto');
const fs = require('node:fs/promises');
const https = require('node:https');
const os = require('node:os');
const path = require('node:path');
const { WebSocketServer } = require('ws');
const { makeSelfSigned } = require('./self-signed');
const { MessageLog, textEntry } = require('./message-log');
const { waitUntil, withTimeout } = require('./wait');

const CLOSE_TIMEOUT_MS = 3000;

function refuse(socket, status, reason, body) {
  socket.end(`HTTP/1.1 ${status} ${reason}\r\nContent-Type: text/plain; charset=utf-8\r\n`
    + `Content-Length: ${Buffer.byteLength(body)}\r\nConnection: close\r\n\r\n${body}`);
}

// Binary frames are kept as their kind byte and size.
function decode(data, isBinary) {
  return isBinary ? { at: Date.now(), isBinary, kind: data[0], size: data.length } : textEntry(data);
}

// One upgraded agent connection.
class AgentConnection {
  constructor(ws, request) {
    this.ws = ws;
    this.url = request.url;
    this.log = new MessageLog('the agent');
    ws.on('message', (data, isBinary) => this.log.record(decode(data, isBinary)));
    ws.on('error', () => {}); // the outcome shows in `closed`
    this.closed = new Promise((resolve) => {
      ws.once('close', (code) => {
        this.closeInfo = { code, at: Date.now() };
        this.log.fail(new Error(`agent connection closed (code ${code}) before the expected message`));
        resolve(this.closeInfo);
      });
    });
  }

  get isOpen() {
    return this.closeInfo === undefined;
  }

  get messages() {
    return this.log.messages;
  }

  waitForMsg(predicate, timeoutMs) {
    return this.log.waitForMsg(predicate, timeoutMs);
  }

  // Resolves {at, msg} of the opening hello.
  hello(timeoutMs = 8000) {
    return this.waitForMsg((m) => m.t === 'hello', timeoutMs);
  }

  // Sends one message; resolves once it is handed to the socket.
  send(msg) {
    return new Promise((resolve, reject) => {
      this.ws.send(JSON.stringify(msg), { binary: false }, (err) => (err ? reject(err) : resolve(Date.now())));
    });
  }

  // Drops the connection without a closing handshake, as a vanished console would.
  terminate() {
    this.ws.terminate();
  }
}

class FakeConsole {
  constructor(dir, identity, token, host) {
    this.dir = dir;
    this.host = host;
    this.fingerprint = identity.fingerprint;
    this.token = token;
    this.connections = [];
    this.tcpConnections = 0;
    this.upgradeRequests = 0;
    this.wss = new WebSocketServer({ noServer: true });
    this.server = https.createServer({ key: identity.key, cert: identity.cert, minVersion: 'TLSv1.2' });
    this.server.on('connection', () => { this.tcpConnections += 1; });
    this.server.on('tlsClientError', () => {}); // a refused pin ends the handshake from the agent's side
    this.server.on('request', (req, res) => res.writeHead(404).end());
    this.server.on('upgrade', (req, socket, head) => this.upgrade(req, socket, head));
  }

  // Listens on `host` (a loopback address unless a test made a network of its own) and `port`
  // (0: any free one).
  static async start({ token = crypto.randomBytes(6).toString('hex'), host = '127.0.0.1', port = 0 } = {}) {
    const dir = await fs.mkdtemp(path.join(os.tmpdir(), 'tavelo-fake-console-'));
    try {
      const fake = new FakeConsole(dir, await makeSelfSigned(dir), token, host);
      await new Promise((resolve, reject) => {
        fake.server.once('error', reject);
        fake.server.listen(port, host, resolve);
      });
      return fake;
    } catch (err) {
      await fs.rm(dir, { recursive: true, force: true });
      throw err;
    }
  }

  get port() {
    return this.server.address().port;
  }

  // host:port as an agent is configured with it.
  get address() {
    return `${this.host}:${this.port}`;
  }

  // What an agent needs to reach and trust this console, as agentCfgText takes it.
  get pairing() {
    return { server: this.address, token: this.token, fingerprint: this.fingerprint };
  }

  upgrade(req, socket, head) {
    this.upgradeRequests += 1;
    socket.on('error', () => {});
    const url = new URL(req.url, 'https://console.invalid');
    if (url.pathname !== '/agent') return refuse(socket, 404, 'Not Found', '404 page not found\n');
    if (url.searchParams.get('token') !== this.token) return refuse(socket, 403, 'Forbidden', 'token invalido');
    this.wss.handleUpgrade(req, socket, head, (ws) => this.connections.push(new AgentConnection(ws, req)));
    return undefined;
  }

  // The connection with this index (0 for the first the agent made), once it exists.
  waitForConnection(index = 0, timeoutMs = 10000) {
    return waitUntil(() => this.connections[index], { timeoutMs, intervalMs: 50, what: `agent connection #${index + 1}` });
  }

  async close() {
    for (const connection of this.connections) connection.terminate();
    this.server.closeAllConnections();
    await withTimeout(new Promise((resolve) => this.server.close(resolve)), CLOSE_TIMEOUT_MS, 'the fake console to close')
      .catch(() => {});
    await fs.rm(this.dir, { recursive: true, force: true });
  }
}

module.exports = { FakeConsole };
