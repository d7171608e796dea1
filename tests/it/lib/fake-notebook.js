'use strict';
// A fake notebook agent built on an independent WebSocket implementation (`ws`): it speaks the
// console's agent protocol from the outside and records everything the console sends.
const crypto = require('node:crypto');
const WebSocket = require('ws');
const { MessageLog, textEntry } = require('./message-log');
const { withTimeout } = require('./wait');

const HANDSHAKE_TIMEOUT_MS = 5000;

function randomAgentId() {
  return crypto.randomBytes(16).toString('hex');
}

function agentUrl({ port, token, host = '127.0.0.1', path = '/agent' }) {
  const query = token === undefined ? '' : `?token=${encodeURIComponent(token)}`;
  return `wss://${host}:${port}${path}${query}`;
}

// `from` picks the loopback address the connection comes from (any of 127.0.0.0/8), so that one
// machine can play notebooks behind different addresses.
function openSocket(target) {
  const options = { rejectUnauthorized: false, handshakeTimeout: HANDSHAKE_TIMEOUT_MS };
  if (target.from) options.localAddress = target.from;
  return new WebSocket(agentUrl(target), options);
}

function readBody(res) {
  return new Promise((resolve) => {
    const chunks = [];
    res.on('data', (chunk) => chunks.push(chunk));
    res.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
    res.on('error', () => resolve(Buffer.concat(chunks).toString('utf8')));
  });
}

// Tries an upgrade and reports how it went: {upgraded: true} or the refusal's {status, body}.
function attemptUpgrade(target) {
  const ws = openSocket(target);
  const outcome = new Promise((resolve, reject) => {
    ws.once('open', () => {
      ws.terminate();
      resolve({ upgraded: true });
    });
    ws.once('unexpected-response', async (req, res) => {
      const body = await readBody(res);
      req.destroy();
      resolve({ upgraded: false, status: res.statusCode, body });
    });
    ws.on('error', reject);
  });
  return withTimeout(outcome, HANDSHAKE_TIMEOUT_MS + 1000, 'the upgrade attempt');
}

// Binary frames are kept as their kind byte and payload.
function decode(data, isBinary) {
  return isBinary ? { at: Date.now(), isBinary, kind: data[0], payload: data.subarray(1) } : textEntry(data);
}

class FakeNotebook {
  constructor(ws, { id, host, heartbeatMs }) {
    this.ws = ws;
    this.id = id;
    this.host = host;
    this.heartbeatMs = heartbeatMs;
    this.log = new MessageLog('the console');
    this.heartbeat = null;
    this.helloAt = null;
    ws.on('message', (data, isBinary) => this.log.record(decode(data, isBinary)));
    ws.on('error', () => {}); // the outcome shows in `closed`
    this.closed = new Promise((resolve) => {
      ws.once('close', (code, reason) => {
        this.stopHeartbeat();
        this.closeInfo = { code, reason: reason.toString('utf8'), at: Date.now() };
        this.log.fail(new Error(`connection closed (code ${code}) before the expected message`));
        resolve(this.closeInfo);
      });
    });
  }

  // Opens an upgraded connection; `heartbeatMs` sends {"t":"hb"} at that period once hello is sent.
  static connect({ port, token, host = '127.0.0.1', path = '/agent', from, id = randomAgentId(), name, heartbeatMs } = {}) {
    const ws = openSocket({ port, token, host, path, from });
    const notebook = new FakeNotebook(ws, { id, host: name ?? `NB-${id.slice(0, 6)}`, heartbeatMs });
    const opened = new Promise((resolve, reject) => {
      ws.once('open', () => resolve(notebook));
      ws.once('unexpected-response', (req, res) => {
        req.destroy();
        reject(new Error(`upgrade refused with HTTP ${res.statusCode}`));
      });
      ws.once('error', reject);
    });
    return withTimeout(opened, HANDSHAKE_TIMEOUT_MS + 1000, 'the agent connection to open');
  }

  get isOpen() {
    return this.ws.readyState === WebSocket.OPEN;
  }

  // Every received entry (see `decode`), in order.
  get received() {
    return this.log.entries;
  }

  get messages() {
    return this.log.messages;
  }

  // Sends hello with plausible defaults; a field given as undefined is left out.
  hello(fields = {}) {
    const msg = {
      t: 'hello', id: this.id, host: this.host, user: 'aluno', macs: ['02:00:5e:10:00:01'],
      ver: '1.33', via: 'Ethernet', ed: 'Windows 11 Education', sw: 1920, sh: 1080, ...fields,
    };
    for (const key of Object.keys(msg)) if (msg[key] === undefined) delete msg[key];
    this.send(msg);
    this.helloAt = Date.now();
    if (this.heartbeatMs) this.startHeartbeat(this.heartbeatMs);
  }

  send(obj) {
    this.sendRaw(JSON.stringify(obj));
  }

  sendRaw(text) {
    this.ws.send(text, { binary: false });
  }

  sendBinary(kind, payload = Buffer.alloc(0)) {
    this.sendBytes(Buffer.concat([Buffer.from([kind]), Buffer.from(payload)]));
  }

  sendBytes(bytes) {
    this.ws.send(bytes, { binary: true });
  }

  startHeartbeat(periodMs) {
    this.stopHeartbeat();
    this.heartbeat = setInterval(() => {
      if (this.isOpen) this.send({ t: 'hb' });
    }, periodMs);
  }

  stopHeartbeat() {
    clearInterval(this.heartbeat);
    this.heartbeat = null;
  }

  // Resolves with the first received entry that satisfies `predicate`, earlier ones included;
  // rejects on time-out or when the connection closes first.
  waitFor(predicate, timeoutMs) {
    return this.log.waitFor(predicate, timeoutMs);
  }

  // Resolves with the first text message whose JSON satisfies `predicate`.
  async waitForMsg(predicate, timeoutMs) {
    return (await this.log.waitForMsg(predicate, timeoutMs)).msg;
  }

  // Plays a notebook that stops reading: its socket is paused, so the console's writes pile up in
  // the socket buffers until they stall. It still sends (heartbeats go on).
  stopReading() {
    this.ws._socket.pause();
  }

  close() {
    this.stopHeartbeat();
    this.ws.close();
    return withTimeout(this.closed, 5000, 'the connection to close').catch(() => {
      this.ws.terminate();
      return this.closed;
    });
  }

  terminate() {
    this.stopHeartbeat();
    this.ws.terminate();
  }
}

module.exports = { FakeNotebook, attemptUpgrade, randomAgentId };
