'use strict';
// A throwaway certificate authority made by the openssl command line, and server certificates it
// signs for given names, so that a test can stand up an HTTPS service the console trusts only
// through SSL_CERT_FILE.
const { execFile } = require('node:child_process');
const fs = require('node:fs/promises');
const path = require('node:path');
const { promisify } = require('node:util');

const OPENSSL_TIMEOUT_MS = 15000;
const openssl = (args) => promisify(execFile)('openssl', args, { timeout: OPENSSL_TIMEOUT_MS });
const EC_KEY = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes'];

// Writes ca.pem and ca.key into `dir`; resolves {dir, certFile}.
async function makeTestCa(dir, name = 'Tavelo teste CA') {
  const certFile = path.join(dir, 'ca.pem');
  await openssl(['req', '-x509', ...EC_KEY, '-keyout', path.join(dir, 'ca.key'), '-out', certFile, '-days', '2',
    '-subj', `/CN=${name}`, '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign']);
  return { dir, certFile };
}

// A key and a certificate signed by `ca` for the subject alternative names `altNames`
// ("DNS:localhost,IP:127.0.0.1"); resolves {key, cert}.
async function issueServerCert(ca, stem, altNames) {
  const file = (ext) => path.join(ca.dir, `${stem}.${ext}`);
  await openssl(['req', ...EC_KEY, '-keyout', file('key'), '-out', file('csr'), '-subj', `/CN=${stem}`]);
  await fs.writeFile(file('ext'), `subjectAltName=${altNames}\nextendedKeyUsage=serverAuth\n`);
  await openssl(['x509', '-req', '-in', file('csr'), '-CA', ca.certFile, '-CAkey', path.join(ca.dir, 'ca.key'),
    '-CAcreateserial', '-out', file('pem'), '-days', '2', '-extfile', file('ext')]);
  const [key, cert] = await Promise.all([fs.readFile(file('key'), 'utf8'), fs.readFile(file('pem'), 'utf8')]);
  return { key, cert };
}

module.exports = { makeTestCa, issueServerCert };
