'use strict';
// Speaking on the agent's local channel as the session helper does: its frames, the channel's
// port, and the secret the service gave its helper (any local program can read it from the
// helper's command line, so a student's program may pose as the helper).
const fs = require('node:fs/promises');
const net = require('node:net');
const path = require('node:path');
const { sleep } = require('./wait');

function frameHeader(kind, length) {
  const header = Buffer.alloc(5);
  header.write(kind, 0, 'latin1');
  header.writeUInt32BE(length, 1);
  return header;
}

function frame(kind, payload) {
  const bytes = Buffer.from(payload);
  return Buffer.concat([frameHeader(kind, bytes.length), bytes]);
}

// The session helper's process: its pid and the secret on its command line; null when none runs.
async function helperProcess(agent) {
  for (const entry of await fs.readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let args;
    try {
      args = (await fs.readFile(`/proc/${entry}/cmdline`, 'latin1')).split('\0');
    } catch {
      continue;  // gone meanwhile
    }
    if (args[0] === agent.bin && args.includes('-sessao')) return { pid: Number(entry), secret: args[args.indexOf('-secret') + 1] };
  }
  return null;
}

async function channelPort(agent) {
  const host = JSON.parse(await fs.readFile(path.join(agent.standinDir, 'host.json'), 'utf8'));
  return Number(host.localChannel.split(':')[1]);
}

// The JSON frames in what the service sent, decoded; a cut last frame is left out.
function jsonFrames(bytes) {
  const out = [];
  for (let at = 0; at + 5 <= bytes.length;) {
    const length = bytes.readUInt32BE(at + 1);
    if (at + 5 + length > bytes.length) break;
    if (bytes[at] === 'J'.charCodeAt(0)) out.push(JSON.parse(bytes.subarray(at + 5, at + 5 + length).toString('utf8')));
    at += 5 + length;
  }
  return out;
}

// Connects, presents `secret`, sends `messages` as JSON frames, waits `holdMs` and hangs up;
// resolves with the JSON messages the service sent it meanwhile (as to its helper).
async function speakAsHelper(port, secret, messages, { holdMs = 300 } = {}) {
  const socket = net.connect({ host: '127.0.0.1', port });
  const chunks = [];
  socket.on('error', () => {});
  socket.on('data', (data) => chunks.push(data));
  await new Promise((resolve, reject) => socket.once('connect', resolve).once('error', reject));
  socket.write(Buffer.concat([frame('A', secret), ...messages.map((m) => frame('J', JSON.stringify(m)))]));
  await sleep(holdMs);
  socket.destroy();
  return jsonFrames(Buffer.concat(chunks));
}

module.exports = { frame, frameHeader, helperProcess, channelPort, speakAsHelper };
