'use strict';
// The teacher's message to support, against a local HTTPS service whose certificate comes from a
// test authority the console trusts through SSL_CERT_FILE: each answer of the service becomes the
// panel's reply, a service that cannot be reached or whose certificate is not trusted (or names
// another host) is "no connection", and such a service never receives the message.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const net = require('node:net');
const fs = require('node:fs/promises');
const os = require('node:os');
const path = require('node:path');
const { Professor } = require('./lib/professor');
const { makeTestCa, issueServerCert } = require('./lib/test-ca');
const { supportService } = require('./lib/support-service');
const { freePort } = require('./lib/ports');

const NO_CONNECTION = 'sem conexão com o suporte: verifique a internet';
const NOT_ANSWERED = 'o suporte não respondeu; tente de novo';
const CALL_LIMIT_MS = 25000;

describe('support message', { timeout: 120000 }, () => {
  let dir;
  let professor;
  let trusted;
  let untrusted;
  let mismatched;

  before(async () => {
    dir = await fs.mkdtemp(path.join(os.tmpdir(), 'tavelo-support-'));
    const subdir = async (name) => {
      await fs.mkdir(path.join(dir, name));
      return path.join(dir, name);
    };
    const ca = await makeTestCa(await subdir('ca'));
    const stranger = await makeTestCa(await subdir('stranger'), 'Outra CA');
    trusted = await supportService(await issueServerCert(ca, 'suporte', 'DNS:localhost,IP:127.0.0.1'));
    untrusted = await supportService(await issueServerCert(stranger, 'intruso', 'DNS:localhost,IP:127.0.0.1'));
    mismatched = await supportService(await issueServerCert(ca, 'outro', 'DNS:outro.example'));
    professor = await Professor.launch({ env: { SSL_CERT_FILE: ca.certFile, SSL_CERT_DIR: path.join(dir, 'none') } });
  });

  after(async () => {
    await professor?.dispose();
    for (const s of [trusted, untrusted, mismatched]) await s?.close();
    if (dir) await fs.rm(dir, { recursive: true, force: true });
  });

  const useService = (url) => professor.sandbox.seed({ 'suporte.json': JSON.stringify({ url }) });
  const send = async (message = { texto: 'o painel não mostra a sala 3', contato: 'prof@escola.br', relatorio: true }) => {
    const reply = await professor.http('POST', '/api/suporte', { body: message, timeoutMs: CALL_LIMIT_MS + 5000 });
    return { status: reply.status, body: JSON.parse(reply.body) };
  };

  it('turns each answer of the service into the panel reply and sends the message as JSON', async () => {
    await useService(`https://localhost:${trusted.port}/v1/suporte`);
    const cases = [
      { answer: { status: 200, body: { protocolo: 'T-2027-0042' } }, status: 200, body: { protocolo: 'T-2027-0042' } },
      { answer: { status: 429, body: {} }, status: 429, body: { error: 'muitas mensagens: tente de novo daqui a uma hora' } },
      { answer: { status: 400, body: { erro: 'email_invalido' } }, status: 400, body: { error: 'confira o e-mail de contato' } },
      { answer: { status: 418, body: 'nem JSON' }, status: 502, body: { error: NOT_ANSWERED } },
      { answer: { status: 302, body: {}, headers: { Location: `https://localhost:${trusted.port}/outro` } }, status: 502, body: { error: NOT_ANSWERED } },
    ];
    for (const c of cases) {
      trusted.answer = c.answer;
      trusted.requests.length = 0;
      assert.deepEqual(await send(), { status: c.status, body: c.body }, JSON.stringify(c.answer));
      assert.equal(trusted.requests.length, 1, 'one call, no retry and no redirect followed');
    }
    const [request] = trusted.requests;
    assert.equal(request.method, 'POST');
    assert.equal(request.url, '/v1/suporte');
    assert.equal(request.headers['content-type'], 'application/json');
    assert.equal(request.headers.host, `localhost:${trusted.port}`);
    const sent = JSON.parse(request.body);
    assert.deepEqual(Object.keys(sent), ['texto', 'contato', 'relatorio', 'host', 'versao', 'pais']);
    assert.equal(sent.texto, 'o painel não mostra a sala 3');
    assert.equal(sent.pais, 'BR');
    assert.match(sent.relatorio, /^Gerado em \d\d\/\d\d\/\d{4} \d\d:\d\d:\d\d\nPainel 1\.33\n/);
    for (const secret of [professor.token, professor.panelKey]) assert.ok(!sent.relatorio.includes(secret));
    const preview = JSON.parse((await professor.http('GET', '/api/suporte')).body).relatorio;
    assert.equal(preview.split('\n').slice(1, 6).join('\n'), sent.relatorio.split('\n').slice(1, 6).join('\n'),
      'the preview is the report that is sent');
  });

  it('never sends the message to a service whose certificate is not trusted or names another host', async () => {
    for (const [service, url] of [[untrusted, `https://localhost:${untrusted.port}/suporte`],
      [mismatched, `https://127.0.0.1:${mismatched.port}/suporte`]]) {
      await useService(url);
      assert.deepEqual(await send(), { status: 502, body: { error: NO_CONNECTION } }, url);
      assert.equal(service.handshakes, 0, url);
      assert.deepEqual(service.requests, [], url);
    }
  });

  it('answers "no connection" for a service that refuses or never answers, within the call limit', async () => {
    await useService(`https://127.0.0.1:${await freePort()}/suporte`);
    assert.deepEqual(await send(), { status: 502, body: { error: NO_CONNECTION } });

    const silent = net.createServer(() => {});  // takes the connection and never says a word
    const sockets = [];
    silent.on('connection', (s) => sockets.push(s));
    await new Promise((resolve) => silent.listen(0, '127.0.0.1', resolve));
    try {
      await useService(`https://127.0.0.1:${silent.address().port}/suporte`);
      const started = Date.now();
      assert.deepEqual(await send(), { status: 502, body: { error: NO_CONNECTION } });
      const took = Date.now() - started;
      assert.ok(took >= CALL_LIMIT_MS - 1000 && took <= CALL_LIMIT_MS + 3000, `took ${took} ms`);
    } finally {
      for (const s of sockets) s.destroy();
      await new Promise((resolve) => silent.close(resolve));
    }
  });
});
