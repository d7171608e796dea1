'use strict';
// The notebooks' TLS WebSocket listener: who gets in, the opening exchange, registration and the
// known-notebooks file.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Professor } = require('./lib/professor');
const { FakeNotebook, attemptUpgrade, randomAgentId } = require('./lib/fake-notebook');
const { waitUntil, withTimeout, sleep } = require('./lib/wait');

const TOKEN = 'abcdef123456';

describe('agent listener', () => {
  let professor;
  const connected = [];

  before(async () => {
    professor = await Professor.launch({ seed: { 'token.txt': { content: `${TOKEN}\n`, mode: 0o600 } } });
    assert.equal(professor.token, TOKEN);
  });

  after(async () => {
    for (const notebook of connected) notebook.terminate();
    await professor?.dispose();
  });

  async function connect(options = {}) {
    const notebook = await FakeNotebook.connect({ port: professor.agentPort, token: professor.token, ...options });
    connected.push(notebook);
    return notebook;
  }

  async function knownMachines() {
    return (await professor.sandbox.readJson('maquinas.json')) ?? {};
  }

  async function waitForMachine(id) {
    return waitUntil(async () => (await knownMachines())[id], { timeoutMs: 5000, what: `maquinas.json to list ${id}` });
  }

  describe('upgrade refusals', () => {
    const tokenCases = [
      ['no token at all', undefined],
      ['an empty token', ''],
      ['a wrong token of the right length', 'abcdef123457'],
      ['a prefix of the token', 'abcdef12345'],
      ['the token with one more character', 'abcdef1234560'],
      ['the token in upper case', 'ABCDEF123456'],
      ['the token with a blank in front', ' abcdef123456'],
    ];
    for (const [name, token] of tokenCases) {
      it(`answers 403 "token invalido" to ${name}`, async () => {
        const outcome = await attemptUpgrade({ port: professor.agentPort, token });
        assert.deepEqual(outcome, { upgraded: false, status: 403, body: 'token invalido' });
      });
    }

    for (const path of ['/', '/agente', '/agent/extra', '/api/agents']) {
      it(`answers 404 on ${path} even with the right token`, async () => {
        const outcome = await attemptUpgrade({ port: professor.agentPort, token: professor.token, path });
        assert.equal(outcome.upgraded, false);
        assert.equal(outcome.status, 404);
      });
    }
  });

  describe('first message', () => {
    const badOpenings = [
      ['invalid JSON', (nb) => nb.sendRaw(`{"t":"hello","id":"${nb.id}","host":"${nb.host}"`)],
      ['another type', (nb) => nb.send({ t: 'hb', id: nb.id, host: nb.host })],
      ['hello without id', (nb) => nb.hello({ id: undefined })],
      ['hello with an empty id', (nb) => nb.hello({ id: '' })],
      ['hello with a 5-character id', (nb) => nb.hello({ id: 'abc12' })],
      ['a binary message', (nb) => nb.sendBinary(1, Buffer.from(`${nb.id} ${nb.host}`))],
    ];

    for (const [name, sendOpening] of badOpenings) {
      it(`closes the connection without a word when it is ${name}, and registers nothing`, async () => {
        const notebook = await connect({ name: `RUIM-${randomAgentId().slice(0, 8)}` });
        sendOpening(notebook);
        await withTimeout(notebook.closed, 5000, 'the console to close the connection');
        assert.deepEqual(notebook.received, []);

        // A valid notebook connected afterwards forces a save of the known notebooks.
        const witness = await connect();
        witness.hello();
        await waitForMachine(witness.id);
        const machinesText = await professor.sandbox.read('maquinas.json');
        assert.ok(!machinesText.includes(notebook.id), 'the refused id must not be listed');
        assert.ok(!machinesText.includes(notebook.host), 'the refused host must not be listed');
        assert.ok(!(await professor.log()).includes(`agente conectado: ${notebook.host}`));
        await witness.close();
      });
    }
  });

  describe('registration', () => {
    it('sends the capture mode first and logs the arrival and the departure', async () => {
      const notebook = await connect();
      notebook.hello();
      const first = await notebook.waitFor((m) => !m.isBinary);
      assert.deepEqual(first.msg, { t: 'mode', m: 'thumb' });
      await professor.waitForLog(new RegExp(`agente conectado: ${notebook.host} \\(127\\.0\\.0\\.1\\) ${notebook.id.slice(0, 8)}\\n`));

      await notebook.close();
      await professor.waitForLog(new RegExp(`agente saiu: ${notebook.host} \\(127\\.0\\.0\\.1\\)\\n`));
    });

    const machineCases = [
      ['with MAC addresses', { user: 'maria', via: 'Wi-Fi 2', macs: ['02:00:5e:10:00:01', '02:00:5e:10:00:02'] }],
      ['without MAC addresses (listed as null)', { user: 'joao', via: 'Ethernet', macs: undefined }],
    ];
    for (const [name, fields] of machineCases) {
      it(`lists the notebook in maquinas.json ${name}`, async () => {
        const connectedFrom = Math.floor(Date.now() / 1000);
        const notebook = await connect();
        notebook.hello(fields);
        const record = await waitForMachine(notebook.id);
        const afterwards = Math.ceil(Date.now() / 1000);

        const { seen, ...rest } = record;
        assert.deepEqual(Object.keys(record), ['host', 'via', 'user', 'ip', 'macs', 'seen']);
        assert.deepEqual(rest, { host: notebook.host, via: fields.via, user: fields.user, ip: '127.0.0.1', macs: fields.macs ?? null });
        assert.ok(seen >= connectedFrom - 1 && seen <= afterwards + 1, `seen ${seen} is the connection time`);

        const text = await professor.sandbox.read('maquinas.json');
        assert.equal(text.trimEnd(), JSON.stringify(JSON.parse(text), null, 2), 'indented with two spaces');
        assert.equal(await professor.sandbox.mode('maquinas.json'), 0o644);
        await notebook.close();
      });
    }
  });

  describe('connection life', () => {
    for (const [name, bytes] of [['an empty', []], ['a 1-byte', [1]], ['an unknown-kind', [9, 1, 2, 3]]]) {
      it(`ignores ${name} binary message and keeps the connection`, async () => {
        const notebook = await connect();
        notebook.hello();
        await notebook.waitForMsg((m) => m.t === 'mode');
        notebook.sendBytes(Buffer.from(bytes));
        notebook.send({ t: 'hb' });
        await sleep(1500);
        assert.ok(notebook.isOpen, 'the console must keep the connection');
        assert.ok(!(await professor.log()).includes(`agente saiu: ${notebook.host} `));
        await notebook.close();
      });
    }

    it('keeps the connection after a text message that is not JSON', async () => {
      const notebook = await connect();
      notebook.hello();
      await notebook.waitForMsg((m) => m.t === 'mode');
      notebook.sendRaw('{nao e json');
      await sleep(1500);
      assert.ok(notebook.isOpen);
      await notebook.close();
    });

    it('replaces the old connection when the same notebook connects again', async () => {
      const id = randomAgentId();
      const oldConn = await connect({ id });
      oldConn.hello();
      await oldConn.waitForMsg((m) => m.t === 'mode');

      const newConn = await connect({ id });
      newConn.hello();
      await newConn.waitForMsg((m) => m.t === 'mode');
      await withTimeout(oldConn.closed, 5000, 'the old connection to be closed');
      await sleep(1000);
      assert.ok(newConn.isOpen, 'the newer connection must stay');
      await newConn.close();
    });
  });

  describe('peer text in the log', () => {
    it('escapes control characters of a host name', async () => {
      const notebook = await connect({ name: 'nb-ctl\nFORJADO agente saiu: x\r\u001b[2J\u0007fim' });
      notebook.hello();
      await notebook.waitForMsg((m) => m.t === 'mode');
      await notebook.close();
      await professor.waitForLog(/agente saiu: nb-ctl/);

      const lines = await professor.logLines();
      for (const event of ['agente conectado: nb-ctl', 'agente saiu: nb-ctl']) {
        const eventLines = lines.filter((line) => line.includes(event));
        assert.equal(eventLines.length, 1, `one line for "${event}"`);
        assert.ok(eventLines[0].includes('fim'), 'the whole host name stays on the event line');
      }
      assert.ok(!lines.some((line) => line.startsWith('FORJADO')), 'no forged line');
      assert.ok(!/[\r\u001b\u0007]/.test(lines.join('\n')), 'no raw control character in the log');
    });
  });
});
