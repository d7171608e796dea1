'use strict';
// The start most agent tests share: a fake console, the real agent paired with it, and the
// agent's first connection past its opening hello.
const { FakeConsole } = require('./fake-console');
const { Agente, agentCfgText } = require('./agente');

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

module.exports = { agentOnFakeConsole };
