'use strict';
// Finding a console that moved. These tests give the agent addresses outside the loopback
// network, so they run inside a network namespace of their own (`unshare -n`), holding only a
// loopback interface with the test's addresses: no probe can leave the machine. A mount namespace
// of their own (`-m`) lets them put a hosts file of theirs in place. Where namespaces cannot be
// made (no rights), the tests are skipped and say why.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { FakeConsole } = require('./lib/fake-console');
const { Agente, agentCfgText } = require('./lib/agente');
const { logLine } = require('./lib/log-line');

const INSIDE = process.env.TAVELO_OWN_NETWORK === '1';
const NETWORK = '10.200.0.';
const CONSOLE_IP = `${NETWORK}77`;
const DECOY_IP = `${NETWORK}50`;
const NOBODY_IP = `${NETWORK}5`;
const RUN_LIMIT_MS = 110000;

// The inner run is a test run of its own, not a child of this one.
function innerEnv() {
  const env = { ...process.env, TAVELO_OWN_NETWORK: '1' };
  delete env.NODE_TEST_CONTEXT;
  return env;
}

if (!INSIDE) {
  // The file runs itself again inside a namespace and reports how that run went.
  const probe = spawnSync('unshare', ['-n', '-m', 'true'], { stdio: 'ignore' });
  describe('locating the console (in a network namespace of its own)', () => {
    it('runs the search tests inside the namespace', { skip: probe.status === 0 ? false : 'unshare -n -m is not allowed here' }, () => {
      const run = spawnSync('unshare', ['-n', '-m', process.execPath, '--test', '--test-reporter=tap', __filename], {
        env: innerEnv(), encoding: 'utf8', timeout: RUN_LIMIT_MS,
      });
      assert.equal(run.status, 0, `${run.stdout}\n${run.stderr}`);
      assert.match(run.stdout, /finds it by scanning/, 'the inner tests ran');
    });

    it('keeps to the loopback network on this machine\'s own network', async () => {
      const agent = await Agente.launch({ cfg: agentCfgText({ server: `${NOBODY_IP}:8765`, token: 'x', fingerprint: 'y' }) });
      try {
        await agent.waitForLog(logLine(`desconectado do professor: endereco do professor nao encontrado ou fora do alcance: ${NOBODY_IP}:8765`));
      } finally {
        await agent.dispose();
      }
    });
  });
} else {
  describe('an agent whose console moved', () => {
    let console;
    let decoy;
    let agent;
    let connection;

    before(async () => {
      execFileSync('ip', ['link', 'set', 'lo', 'up']);
      for (const ip of [CONSOLE_IP, DECOY_IP]) execFileSync('ip', ['addr', 'add', `${ip}/24`, 'dev', 'lo']);
      console = await FakeConsole.start({ host: CONSOLE_IP });
      // Another TLS server of the same network and port, with a certificate of its own.
      decoy = await FakeConsole.start({ host: DECOY_IP, port: console.port, token: console.token });
      const adapters = [{ name: 'Ethernet', index: 1, up: true, ipv4: [CONSOLE_IP] }];
      agent = await Agente.launch({
        cfg: agentCfgText({ ...console.pairing, server: `${NOBODY_IP}:${console.port}` }),
        standin: { 'adapters.json': JSON.stringify(adapters) },
      });
      connection = await console.waitForConnection(0, 90000).catch(async (err) => {
        throw new Error(`${err.message}\nthe agent's log:\n${await agent.log()}`);
      });
    });

    after(async () => {
      await agent?.dispose();
      await decoy?.close();
      await console?.close();
    });

    it('finds it by scanning the known network, remembers it and names its adapter in hello', async () => {
      const { msg } = await connection.hello();
      assert.equal(msg.via, 'Ethernet');
      await agent.waitForLog(logLine(`procurando o professor na rede, etapa 3 (porta ${console.port})...`));
      await agent.waitForLog(logLine(`professor encontrado em ${CONSOLE_IP}:${console.port} (antes: ${NOBODY_IP}:${console.port})`));
      assert.equal(await agent.readData('server.last'), `${NOBODY_IP}:${console.port}\n${CONSOLE_IP}:${console.port}\n`);
    });

    it('never sends anything past the handshake to a server with another certificate', () => {
      assert.ok(decoy.tcpConnections > 0, 'the decoy was probed');
      assert.equal(decoy.upgradeRequests, 0);
      assert.equal(decoy.connections.length, 0);
    });

    it('finds it first by the computer name in its configuration', async () => {
      const hosts = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'tavelo-hosts-')), 'hosts');
      fs.writeFileSync(hosts, `127.0.0.1 localhost\n${CONSOLE_IP} professor-sala\n`);
      execFileSync('mount', ['--bind', hosts, '/etc/hosts']);
      const named = await Agente.launch({
        cfg: agentCfgText({ ...console.pairing, server: `${NOBODY_IP}:${console.port}`, extraLines: ['host=professor-sala'] }),
      });
      try {
        await named.waitForLog(logLine(`professor achado pelo nome em ${CONSOLE_IP}:${console.port}`), 30000);
        await console.waitForConnection(1, 10000);
        assert.ok(!(await named.log()).includes('procurando o professor na rede'), 'no scan after a find by name');
      } finally {
        await named.dispose();
        execFileSync('umount', ['/etc/hosts']);
      }
    });
  });
}
