'use strict';
// How the agent starts in test mode: what it needs from agente.cfg and its options, and that it
// pins the console's certificate before it says anything.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { withProfessor } = require('./lib/professor');
const { FakeConsole } = require('./lib/fake-console');
const { withAgente, agentCfgText } = require('./lib/agente');
const { logLine } = require('./lib/log-line');

const MISSING_CONFIG = 'faltam server/token/fingerprint: crie agente.cfg ao lado do .exe (o professor.exe gera esse arquivo)';
const PIN_REFUSED = 'desconectado do professor: certificado do professor nao confere com o fixado em agente.cfg';
const WRONG_PIN = '0'.repeat(64);

// The pin as people copy it from a certificate viewer: upper case, bytes separated by colons.
function viewerStyle(pin) {
  return pin.toUpperCase().match(/../g).join(':');
}

describe('incomplete configuration', () => {
  const cases = [
    { name: 'no agente.cfg at all', cfg: null },
    { name: 'agente.cfg without a fingerprint', cfg: agentCfgText({ server: '127.0.0.1:9', token: 'abc' }) },
    { name: 'agente.cfg with an empty token', cfg: agentCfgText({ server: '127.0.0.1:9', token: '', fingerprint: WRONG_PIN }) },
  ];

  for (const c of cases) {
    it(`exits with a failure status for ${c.name}`, async () => {
      await withAgente({ cfg: c.cfg }, async (agent) => {
        const exit = await agent.waitForExit();
        assert.notEqual(exit.code, 0, `exit ${JSON.stringify(exit)}`);
        assert.equal(exit.signal, null, `the agent must exit by itself, not crash: ${JSON.stringify(exit)}`);
        assert.match(await agent.log(), logLine(MISSING_CONFIG));
      });
    });
  }
});

describe('certificate pinning', () => {
  let fake;

  before(async () => {
    fake = await FakeConsole.start();
  });

  after(async () => {
    await fake?.close();
  });

  // The agent is stopped right after its first refusal: later ones would start a network search.
  it('never registers with a real console whose certificate is not the pinned one', async () => {
    await withProfessor({}, async (professor) => {
      const cfg = agentCfgText({ server: `127.0.0.1:${professor.agentPort}`, token: professor.token, fingerprint: WRONG_PIN });
      await withAgente({ cfg }, async (agent) => {
        await agent.waitForLog(logLine(PIN_REFUSED));
      });
      assert.doesNotMatch(await professor.log(), /agente conectado/);
    });
  });

  it('sends no upgrade request to a console whose certificate is not the pinned one', async () => {
    const tcpBefore = fake.tcpConnections;
    const cfg = agentCfgText({ server: fake.address, token: fake.token, fingerprint: WRONG_PIN });
    await withAgente({ cfg }, async (agent) => {
      await agent.waitForLog(logLine(PIN_REFUSED));
    });
    assert.ok(fake.tcpConnections > tcpBefore, 'the agent did dial the console');
    assert.equal(fake.upgradeRequests, 0);
    assert.equal(fake.connections.length, 0);
  });
});

describe('where the pairing values come from', () => {
  let fake;

  before(async () => {
    fake = await FakeConsole.start();
  });

  after(async () => {
    await fake?.close();
  });

  const cases = [
    {
      name: 'a fingerprint line in agente.cfg is read in any letter case and with colons',
      setup: (f) => ({ cfg: `Server = ${f.address}  \ntoken=${f.token}\nFINGERPRINT=${viewerStyle(f.fingerprint)}\n` }),
    },
    {
      name: 'a fingerprint option wins and is read in any letter case and with colons',
      setup: (f) => ({
        cfg: agentCfgText({ server: f.address, token: f.token, fingerprint: '0'.repeat(64) }),
        args: ['-fingerprint', viewerStyle(f.fingerprint)],
      }),
    },
    {
      name: 'the server option wins over agente.cfg',
      setup: (f) => ({
        cfg: agentCfgText({ server: '127.0.0.1:9', token: f.token, fingerprint: f.fingerprint }),
        args: [`-server=${f.address}`],
      }),
    },
    {
      name: 'the token option wins over agente.cfg',
      setup: (f) => ({
        cfg: agentCfgText({ server: f.address, token: 'outro-codigo', fingerprint: f.fingerprint }),
        args: ['-token', f.token],
      }),
    },
    {
      name: 'the first non-empty server line wins',
      setup: (f) => ({
        cfg: agentCfgText({ token: f.token, fingerprint: f.fingerprint, extraLines: ['server=', `server=${f.address}`, 'server=127.0.0.1:9'] }),
      }),
    },
  ];

  for (const c of cases) {
    it(c.name, async () => {
      const connectionsBefore = fake.connections.length;
      await withAgente(c.setup(fake), async () => {
        const connection = await fake.waitForConnection(connectionsBefore);
        await connection.hello();
      });
    });
  }
});
