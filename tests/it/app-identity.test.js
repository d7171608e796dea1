'use strict';
// The console's identity: the files it creates, the certificate notebooks pin and the pairing
// token, across restarts and damaged files.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs/promises');
const os = require('node:os');
const { Professor, withProfessor } = require('./lib/professor');
const { attemptUpgrade } = require('./lib/fake-notebook');
const { fingerprint, pemBlocks, presentedCertificate, loadCertificate } = require('./lib/certs');
const { parseAgentCfg, cfgValue } = require('./lib/agent-cfg');

const HOUR_MS = 3600 * 1000;
const SERVER_AUTH_OID = '1.3.6.1.5.5.7.3.1';

function loggedFingerprints(log) {
  return [...log.matchAll(/Impressao digital do certificado: (\S*)\n/g)].map((m) => m[1]);
}

// Node prints IPv6 subject alternative names fully expanded in upper case.
function sanAddress(address) {
  if (!address.includes(':')) return address;
  const [head, tail = ''] = address.split('::');
  const headGroups = head ? head.split(':') : [];
  const tailGroups = tail ? tail.split(':') : [];
  const zeros = address.includes('::') ? Array(8 - headGroups.length - tailGroups.length).fill('0') : [];
  return [...headGroups, ...zeros, ...tailGroups].map((g) => parseInt(g, 16).toString(16).toUpperCase()).join(':');
}

function interfaceAddresses() {
  return Object.values(os.networkInterfaces()).flat().map((a) => a.address);
}

async function tokenAccepted(professor, token) {
  return (await attemptUpgrade({ port: professor.agentPort, token })).upgraded;
}

describe('identity files on first start', () => {
  let professor;

  // Under umask 000 every mode below has to be set by the console itself.
  before(async () => {
    professor = await Professor.launch({ umask: '000' });
  });

  after(async () => {
    await professor?.dispose();
  });

  it('creates each data file and directory with its mode', async () => {
    const sandbox = professor.sandbox;
    const expected = [
      ['token.txt', 0o600], ['cert.pem', 0o644], ['key.pem', 0o600], ['professor.log', 0o644],
      ['capturas', 0o755], ['entregas', 0o755],
    ];
    for (const [name, mode] of expected) {
      assert.equal((await sandbox.mode(name))?.toString(8), mode.toString(8), `mode of ${name}`);
    }
    assert.ok((await sandbox.stat('capturas')).isDirectory());
    assert.ok((await sandbox.stat('entregas')).isDirectory());
    if (await sandbox.stat('agente.cfg')) assert.equal((await sandbox.mode('agente.cfg')).toString(8), '600');
  });

  it('makes a 12-character lower-case hexadecimal token and never logs it', async () => {
    assert.match(professor.token, /^[0-9a-f]{12}$/);
    assert.ok(!(await professor.log()).includes(professor.token), 'token in professor.log');
    assert.ok(!professor.stderr.includes(professor.token), 'token on standard error');
    assert.ok(await tokenAccepted(professor, professor.token));
  });

  it('makes a self-signed P-256 certificate for server authentication', async () => {
    const certPem = await professor.sandbox.read('cert.pem');
    const keyPem = await professor.sandbox.read('key.pem');
    assert.deepEqual(pemBlocks(certPem), ['CERTIFICATE']);
    assert.deepEqual(pemBlocks(keyPem), ['EC PRIVATE KEY']);

    const cert = loadCertificate(certPem);
    assert.equal(cert.subject, 'CN=Orbela Professor');
    assert.equal(cert.issuer, cert.subject);
    assert.ok(cert.verify(cert.publicKey), 'signed with its own key');
    assert.ok(cert.checkPrivateKey(crypto.createPrivateKey(keyPem)), 'key.pem matches cert.pem');
    assert.equal(cert.publicKey.asymmetricKeyDetails.namedCurve, 'prime256v1');
    assert.deepEqual(cert.keyUsage, [SERVER_AUTH_OID]);

    const notBefore = Date.parse(cert.validFrom);
    const notAfter = new Date(Date.parse(cert.validTo));
    assert.ok(Math.abs(Date.now() - HOUR_MS - notBefore) < 10 * 60 * 1000, `not before ${cert.validFrom} is an hour ago`);
    const tenYears = new Date(notBefore + HOUR_MS);
    tenYears.setUTCFullYear(tenYears.getUTCFullYear() + 10);
    assert.ok(Math.abs(notAfter - tenYears) < 60 * 1000, `not after ${cert.validTo} is ten years on`);

    const names = cert.subjectAltName.split(', ');
    assert.ok(names.includes('DNS:orbela'), cert.subjectAltName);
    for (const address of interfaceAddresses()) {
      assert.ok(names.includes(`IP Address:${sanAddress(address)}`), `${address} missing from ${cert.subjectAltName}`);
    }
  });

  it('logs the fingerprint that the listener presents and agente.cfg pins', async () => {
    const fromFile = fingerprint(loadCertificate(await professor.sandbox.read('cert.pem')));
    assert.match(fromFile, /^[0-9a-f]{64}$/);
    assert.deepEqual(loggedFingerprints(await professor.log()), [fromFile]);

    const { cert, protocol } = await presentedCertificate(professor.agentPort);
    assert.equal(fingerprint(cert), fromFile);
    assert.ok(['TLSv1.2', 'TLSv1.3'].includes(protocol), protocol);

    const cfg = await professor.sandbox.read('agente.cfg');
    if (cfg !== null) assert.equal(cfgValue(parseAgentCfg(cfg), 'fingerprint'), fromFile);
  });
});

describe('identity across restarts', () => {
  let professor;
  let first;

  before(async () => {
    professor = await Professor.launch();
    first = {
      token: professor.token,
      cert: await professor.sandbox.read('cert.pem'),
      fingerprint: loggedFingerprints(await professor.log())[0],
    };
  });

  after(async () => {
    await professor?.dispose();
  });

  async function restart() {
    await professor.stop();
    professor = await Professor.start({ sandbox: professor.sandbox });
  }

  it('keeps the token and the certificate on restart', async () => {
    await restart();
    assert.equal(professor.token, first.token);
    assert.equal(await professor.sandbox.read('cert.pem'), first.cert);
    assert.deepEqual(loggedFingerprints(await professor.log()), [first.fingerprint, first.fingerprint]);
    assert.ok(await tokenAccepted(professor, first.token));
  });

  it('brings secret files left readable by others back to 0600 at start', async () => {
    const secrets = ['token.txt', 'key.pem'];
    for (const name of secrets) await fs.chmod(professor.sandbox.path(name), 0o644);
    await restart();
    for (const name of secrets) assert.equal((await professor.sandbox.mode(name)).toString(8), '600', name);
    assert.match(await professor.log(), /token\.txt estava acessivel a outros usuarios; voltou a 0600\n/);
    assert.equal(professor.token, first.token, 'the token itself is kept');
  });

  it('makes a new pair when key.pem is gone and keeps the old certificate aside', async () => {
    await professor.sandbox.remove('key.pem');
    await restart();

    const newFingerprint = loggedFingerprints(await professor.log()).at(-1);
    assert.notEqual(newFingerprint, first.fingerprint);
    assert.equal(await professor.sandbox.read('cert.pem.bak'), first.cert);

    const cert = loadCertificate(await professor.sandbox.read('cert.pem'));
    assert.equal(fingerprint(cert), newFingerprint);
    assert.ok(cert.checkPrivateKey(crypto.createPrivateKey(await professor.sandbox.read('key.pem'))));
    assert.equal(fingerprint((await presentedCertificate(professor.agentPort)).cert), newFingerprint);
    assert.equal(professor.token, first.token, 'the token does not depend on the key');
  });
});

describe('token file read at start', () => {
  const cases = [
    { name: 'seven characters are replaced', content: 'abc1234\n', kept: false, refused: 'abc1234' },
    { name: 'blanks only are replaced', content: '   \n\t\n', kept: false, refused: '' },
    { name: 'eight characters among blanks are kept and trimmed', content: '  abcdefgh \n', kept: true, token: 'abcdefgh', refused: '  abcdefgh ' },
    { name: 'query-special characters are kept', content: 't0k+en&x=%41 z\n', kept: true, token: 't0k+en&x=%41 z', refused: 't0k+en&x=A z' },
  ];

  for (const c of cases) {
    it(c.name, async () => {
      await withProfessor({ seed: { 'token.txt': { content: c.content, mode: 0o600 } } }, async (professor) => {
        if (c.kept) {
          assert.equal(professor.token, c.token);
          assert.equal(await professor.sandbox.read('token.txt'), c.content, 'a usable token file is left as it is');
        } else {
          assert.match(professor.token, /^[0-9a-f]{12}$/);
          assert.equal(await professor.sandbox.read('token.txt.bak'), c.content, 'the old file is kept aside');
        }
        assert.ok(await tokenAccepted(professor, professor.token), 'the listener takes the token in force');
        assert.ok(!(await tokenAccepted(professor, c.refused)), `the listener refuses ${JSON.stringify(c.refused)}`);
        assert.ok(!(await professor.log()).includes(professor.token), 'token in the log');
      });
    });
  }
});
