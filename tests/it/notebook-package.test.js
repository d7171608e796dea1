'use strict';
// The configuration file the notebooks are installed with: pairing data, extra addresses, region.
// Which local address the console picks depends on the machine; everything else is exact.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const os = require('node:os');
const { withProfessor } = require('./lib/professor');
const { fingerprint, loadCertificate } = require('./lib/certs');
const { parseAgentCfg, cfgKeys, cfgValue } = require('./lib/agent-cfg');

const IPV4 = /^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$/;
const NTP_HOST = /^[a-z0-9-]+(\.[a-z0-9-]+)+$/i;
const DEFAULT_TZ = 'E. South America Standard Time';

function isPrivateIPv4(address) {
  const m = address.match(IPV4);
  if (!m) return false;
  const [a, b] = [Number(m[1]), Number(m[2])];
  return a === 10 || (a === 172 && b >= 16 && b <= 31) || (a === 192 && b === 168);
}

// Reads agente.cfg, or skips the test when the machine offers the console no address at all.
async function readCfg(t, professor) {
  const text = await professor.sandbox.read('agente.cfg');
  if (text === null) {
    assert.ok(!(await professor.log()).includes('agente.cfg atualizado'), 'logged an update but wrote nothing');
    t.skip('no usable local address on this machine: agente.cfg is not written');
    return null;
  }
  return { text, entries: parseAgentCfg(text) };
}

async function assertPairing(professor, { text, entries }) {
  const keys = cfgKeys(entries);
  const expected = ['server', 'host', 'extra', 'token', 'fingerprint', 'tz', 'ntp', 'lang'].filter((k) => k !== 'extra' || keys.includes('extra'));
  assert.deepEqual(keys, expected);
  assert.ok(!text.includes('\r'), 'lines end in a bare line feed');

  const [, primary] = cfgValue(entries, 'server').match(/^(.+):8765$/) ?? [];
  assert.ok(primary, `server ${cfgValue(entries, 'server')} must name port 8765 whatever the listener's port`);
  assert.notEqual(professor.agentPort, 8765);
  assert.match(primary, IPV4);
  assert.ok((await professor.log()).includes(`agente.cfg atualizado para ${primary}\n`));

  assert.equal(cfgValue(entries, 'host'), os.hostname());
  assert.equal(cfgValue(entries, 'token'), professor.token);
  assert.equal(cfgValue(entries, 'fingerprint'), fingerprint(loadCertificate(await professor.sandbox.read('cert.pem'))));
  assert.equal((await professor.sandbox.mode('agente.cfg')).toString(8), '600');
  return primary;
}

function ntpHosts(entries) {
  const value = cfgValue(entries, 'ntp');
  assert.ok(!/ {2}|^ | $/.test(value), `ntp "${value}" separated by single blanks`);
  const hosts = value.split(' ');
  for (const host of hosts) assert.match(host, NTP_HOST);
  return hosts;
}

describe('agente.cfg region lines', () => {
  const ntpByCase = {};
  const cases = [
    { name: 'defaults to Brazil without regiao.json', seed: {}, tz: DEFAULT_TZ, lang: 'pt', ntpCount: 3 },
    {
      name: 'follows a stored region', tz: 'Argentina Standard Time', lang: 'es', ntpCount: 2,
      seed: { 'regiao.json': JSON.stringify({ pais: 'ar', fuso: 'Argentina Standard Time', idioma: 'es' }) },
    },
    {
      name: 'keeps the defaults for an invalid time zone and language', tz: DEFAULT_TZ, lang: 'pt', ntpCount: 2,
      seed: { 'regiao.json': JSON.stringify({ pais: 'ar', fuso: 'Hora; rm -rf', idioma: 'fr' }) },
    },
    { name: 'keeps the defaults for a damaged regiao.json', seed: { 'regiao.json': '{"pais":' }, tz: DEFAULT_TZ, lang: 'pt', ntpCount: 3 },
  ];

  for (const c of cases) {
    it(c.name, async (t) => {
      await withProfessor({ seed: c.seed }, async (professor) => {
        const cfg = await readCfg(t, professor);
        if (!cfg) return;
        await assertPairing(professor, cfg);
        assert.equal(cfgValue(cfg.entries, 'tz'), c.tz);
        assert.equal(cfgValue(cfg.entries, 'lang'), c.lang);
        ntpByCase[c.ntpCount] = ntpHosts(cfg.entries);
        assert.equal(ntpByCase[c.ntpCount].length, c.ntpCount);
      });
    });
  }

  it('gives other countries the Windows time server first and a global pool second', (t) => {
    if (!ntpByCase[2] || !ntpByCase[3]) return t.skip('needs both region cases above');
    const [brazil1, brazil2, windows] = ntpByCase[3];
    assert.equal(ntpByCase[2][0], windows);
    assert.ok(![brazil1, brazil2, windows].includes(ntpByCase[2][1]));
    assert.notEqual(brazil1, brazil2);
  });
});

describe('agente.cfg extra addresses and package copy', () => {
  const extraRedes = '  10.9.8.7  \n\n   # comentario\n#10.0.0.1\nprofessor.escola.local\n\t\n';

  it('lists extra-redes.txt first and copies the file into pacote-notebooks', async (t) => {
    const seed = { 'extra-redes.txt': extraRedes, 'pacote-notebooks/LEIA.txt': 'pacote de instalacao\n' };
    await withProfessor({ seed }, async (professor) => {
      const cfg = await readCfg(t, professor);
      if (!cfg) return;
      const primary = await assertPairing(professor, cfg);

      const extra = cfgValue(cfg.entries, 'extra').split(',');
      assert.deepEqual(extra.slice(0, 2), ['10.9.8.7', 'professor.escola.local']);
      for (const address of extra.slice(2)) {
        assert.ok(isPrivateIPv4(address), `${address} is a private IPv4 address of this computer`);
        assert.notEqual(address, primary);
      }

      assert.equal(await professor.sandbox.read('pacote-notebooks/agente.cfg'), cfg.text);
      assert.equal((await professor.sandbox.mode('pacote-notebooks/agente.cfg')).toString(8), '600');
    });
  });

  it('leaves a pacote-notebooks that is not a directory alone', async (t) => {
    await withProfessor({ seed: { 'pacote-notebooks': 'nao sou pasta\n' } }, async (professor) => {
      if (!(await readCfg(t, professor))) return;
      assert.equal(await professor.sandbox.read('pacote-notebooks'), 'nao sou pasta\n');
    });
  });

  it('has no extra line when there is nothing to add', async (t) => {
    await withProfessor({}, async (professor) => {
      const cfg = await readCfg(t, professor);
      if (!cfg) return;
      const privateAddresses = Object.values(os.networkInterfaces()).flat()
        .filter((a) => a.family === 'IPv4' && !a.internal && isPrivateIPv4(a.address));
      if (privateAddresses.length > 1) return t.skip('this computer has several private addresses');
      assert.ok(!cfgKeys(cfg.entries).includes('extra'));
    });
  });
});
