'use strict';
// What one end of a WebSocket received, in order, with waiting for a message still to come. Each
// owner turns a frame into an entry ({at, isBinary, ...}); text frames all become `textEntry`.
const { withTimeout } = require('./wait');

// A text frame keeps its text and its parsed JSON (null when it is not JSON).
function textEntry(data) {
  const text = data.toString('utf8');
  return { at: Date.now(), isBinary: false, text, msg: parseJson(text) };
}

function parseJson(text) {
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

const isJson = (e) => !e.isBinary && e.msg !== null;

class MessageLog {
  // `sender` names the other end in time-out messages.
  constructor(sender) {
    this.sender = sender;
    this.entries = [];
    this.waiters = new Set();
    this.failure = null;
  }

  record(entry) {
    this.entries.push(entry);
    for (const waiter of this.waiters) {
      if (waiter.predicate(entry)) {
        this.waiters.delete(waiter);
        waiter.resolve(entry);
      }
    }
  }

  // No more messages will come: pending and later waits fail with `err`.
  fail(err) {
    this.failure = err;
    for (const waiter of this.waiters) waiter.reject(err);
    this.waiters.clear();
  }

  // Resolves with the first entry, earlier ones included, that satisfies `predicate`.
  waitFor(predicate, timeoutMs = 5000) {
    const found = this.entries.find(predicate);
    if (found) return Promise.resolve(found);
    if (this.failure) return Promise.reject(this.failure);
    const waiter = { predicate };
    const pending = new Promise((resolve, reject) => Object.assign(waiter, { resolve, reject }));
    this.waiters.add(waiter);
    return withTimeout(pending, timeoutMs, `a message from ${this.sender}`).finally(() => this.waiters.delete(waiter));
  }

  // Resolves with the first JSON text entry whose message satisfies `predicate` ({at, msg, ...}).
  waitForMsg(predicate, timeoutMs) {
    return this.waitFor((e) => isJson(e) && predicate(e.msg), timeoutMs);
  }

  // Parsed JSON of every text message received so far.
  get messages() {
    return this.entries.filter(isJson).map((e) => e.msg);
  }
}

module.exports = { MessageLog, textEntry };
