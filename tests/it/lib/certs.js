'use strict';
// The console's TLS identity as a notebook sees it: the certificate file and what the agent
// listener actually presents.
const crypto = require('node:crypto');
const tls = require('node:tls');
const { withTimeout } = require('./wait');

// Fingerprint as the notebooks pin it: SHA-256 of the DER, 64 lower-case hex, no separators.
function fingerprint(cert) {
  return cert.fingerprint256.replace(/:/g, '').toLowerCase();
}

function pemBlocks(text) {
  return [...text.matchAll(/-----BEGIN ([A-Z ]+)-----[\s\S]*?-----END \1-----/g)].map((m) => m[1]);
}

function presentedCertificate(port, host = '127.0.0.1') {
  const handshake = new Promise((resolve, reject) => {
    const socket = tls.connect({ port, host, rejectUnauthorized: false, minVersion: 'TLSv1.2' }, () => {
      const cert = socket.getPeerX509Certificate();
      const protocol = socket.getProtocol();
      socket.destroy();
      resolve({ cert, protocol });
    });
    socket.once('error', reject);
  });
  return withTimeout(handshake, 5000, 'the TLS handshake');
}

function loadCertificate(pem) {
  return new crypto.X509Certificate(pem);
}

module.exports = { fingerprint, pemBlocks, presentedCertificate, loadCertificate };
