'use strict';
// A stand-in for the support service: HTTPS on loopback with the given key and certificate,
// recording every request and every completed handshake and answering with `answer`.
const https = require('node:https');

async function supportService(tls) {
  const service = { requests: [], handshakes: 0, answer: { status: 200, body: {} } };
  const server = https.createServer(tls, (req, res) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
      service.requests.push({ method: req.method, url: req.url, headers: req.headers, body: Buffer.concat(chunks).toString('utf8') });
      const { status, body, headers = {} } = service.answer;
      res.writeHead(status, { 'Content-Type': 'application/json', ...headers });
      res.end(typeof body === 'string' ? body : JSON.stringify(body));
    });
  });
  server.on('secureConnection', () => { service.handshakes += 1; });
  server.on('tlsClientError', () => {});
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  service.port = server.address().port;
  service.close = () => new Promise((resolve) => { server.closeAllConnections?.(); server.close(resolve); });
  return service;
}

module.exports = { supportService };
