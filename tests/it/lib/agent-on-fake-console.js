'use strict';
// The start most agent tests share: a fake console, the real agent paired with it, and the
// agent's first connection past its opening hello.
const { before, after } = require('node:test');
const { FakeConsole } = require('./fake-console');
const { Agente, agentCfgText, HELPER_LOG } = require('./agente');
const { logLine } = require('./log-line');

// Resolves {fake, agent, connection, hello}; the caller disposes of the agent and closes the
// fake. `beforeConnect(agent)` runs once the agent is launched, before its connection is awaited;
// the other options go to Agente.launch.
async function agentOnFakeConsole({ beforeConnect, ...agentOptions } = {}) {
  const fake = await FakeConsole.start();
  let agent;
  try {
    agent = await Agente.launch({ cfg: agentCfgText(fake.pairing), ...agentOptions });
    await beforeConnect?.(agent);
    const connection = await fake.waitForConnection(0);
    const hello = await connection.hello();
    return { fake, agent, connection, hello };
  } catch (err) {
    await agent?.dispose();
    await fake.close();
    throw err;
  }
}

// The same for a whole test file: started in a `before` hook, disposed of in an `after` hook.
// Returns the object that holds {fake, agent, connection, hello} once the start ran. With
// `sessionHelper`, the start also waits for the session helper to come up.
function agentOnFakeConsoleForFile({ sessionHelper = false, ...options } = {}) {
  const started = {};
  before(async () => {
    Object.assign(started, await agentOnFakeConsole(options));
    if (sessionHelper) {
      await started.agent.waitForLog(logLine('auxiliar conectado ao servico (usuario ana)'), 8000, HELPER_LOG);
    }
  });
  after(async () => {
    await started.agent?.dispose();
    await started.fake?.close();
  });
  return started;
}

module.exports = { agentOnFakeConsole, agentOnFakeConsoleForFile };
