'use strict';
// What one end of a WebSocket received, in order, with waiting for a message still to come.
const { withTimeout } = require('./wait');

class MessageLog {
  constructor() {
    this.entries = [];
    this.waiters = new Set();
    this.failure = null;
  }

  // Text messages keep their parsed JSON (null when it is not JSON); binary ones their kind byte.
  record(data, isBinary) {
    const at = Date.now();
    const entry = isBinary ? { at, isBinary, kind: data[0], size: data.length } : { at, isBinary, text: data.toString('utf8') };
    if (!isBinary) entry.msg = parseJson(entry.text);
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
    return withTimeout(pending, timeoutMs, 'a message').finally(() => this.waiters.delete(waiter));
  }

  // Resolves with the first JSON text entry whose message satisfies `predicate` ({at, msg, ...}).
  waitForMsg(predicate, timeoutMs) {
    return this.waitFor((e) => !e.isBinary && e.msg !== null && predicate(e.msg), timeoutMs);
  }

  get messages() {
    return this.entries.filter((e) => !e.isBinary && e.msg !== null).map((e) => e.msg);
  }
}

function parseJson(text) {
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

module.exports = { MessageLog };
