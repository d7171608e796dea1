'use strict';
// Bounded waiting: every wait here has a deadline and a bounded number of steps, so a console
// that never answers fails the test instead of hanging it.
const { setTimeout: sleep } = require('node:timers/promises');

async function waitUntil(check, { timeoutMs = 5000, intervalMs = 50, what = 'condition' } = {}) {
  const deadline = Date.now() + timeoutMs;
  const maxSteps = Math.ceil(timeoutMs / intervalMs) + 1;
  for (let step = 0; step < maxSteps; step++) {
    const value = await check();
    if (value) return value;
    if (Date.now() >= deadline) break;
    await sleep(intervalMs);
  }
  throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
}

function withTimeout(promise, timeoutMs, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${timeoutMs} ms waiting for ${what}`)), timeoutMs);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

module.exports = { waitUntil, withTimeout, sleep };
