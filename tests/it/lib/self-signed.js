'use strict';
// A fresh self-signed EC P-256 certificate made by the openssl command line, so that a fake
// console has an identity no build of the real one ever had.
const { execFile } = require('node:child_process');
const fs = require('node:fs/promises');
const path = require('node:path');
const { promisify } = require('node:util');
const { fingerprint, loadCertificate } = require('./certs');

const OPENSSL_TIMEOUT_MS = 15000;

// Writes key.pem and cert.pem into `dir`; resolves {key, cert, fingerprint}.
async function makeSelfSigned(dir, commonName = 'fake-console') {
  const keyFile = path.join(dir, 'key.pem');
  const certFile = path.join(dir, 'cert.pem');
  await promisify(execFile)('openssl', [
    'req', '-x509', '-nodes', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1',
    '-keyout', keyFile, '-out', certFile, '-days', '2', '-subj', `/CN=${commonName}`,
  ], { timeout: OPENSSL_TIMEOUT_MS });
  const [key, cert] = await Promise.all([fs.readFile(keyFile, 'utf8'), fs.readFile(certFile, 'utf8')]);
  return { key, cert, fingerprint: fingerprint(loadCertificate(cert)) };
}

module.exports = { makeSelfSigned };
