'use strict';
// Checks a stored release password the way a notebook would: PBKDF2-HMAC-SHA-256 over UTF-8.
const assert = require('node:assert/strict');
const crypto = require('node:crypto');

const ITERATIONS = 200000;

function assertSenhaRecord(record, password) {
  assert.deepEqual(Object.keys(record).sort(), ['hash', 'iter', 'salt']);
  assert.equal(record.iter, ITERATIONS);
  assert.match(record.salt, /^[A-Za-z0-9+/]{22}==$/, 'salt: 16 bytes in padded standard Base64');
  assert.match(record.hash, /^[A-Za-z0-9+/]{43}=$/, 'hash: 32 bytes in padded standard Base64');
  const derived = crypto.pbkdf2Sync(Buffer.from(password, 'utf8'), Buffer.from(record.salt, 'base64'), ITERATIONS, 32, 'sha256');
  assert.equal(derived.toString('base64'), record.hash, 'hash must verify with the password');
}

module.exports = { assertSenhaRecord, ITERATIONS };
