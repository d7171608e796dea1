'use strict';
// Called inside a describe: a real console and a real agent (stand-in) paired with it, online and
// with its session helper up before the tests, ended after them. A test may replace `professor`
// (a restart) and the end still disposes of the current one. With `releasePassword`, the teacher
// sets it first and the agent's configuration carries its hash, as the console writes it.
const { before, after } = require('node:test');
const { Professor } = require('./professor');
const { Agente, agentCfgText, HELPER_LOG } = require('./agente');
const { postJson, waitForAgent } = require('./panel-api');
const { waitUntil } = require('./wait');

function consoleWithAgent({ professorOptions = {}, agentOptions = {}, releasePassword } = {}) {
  const room = { professor: null, agent: null, id: null };
  before(async () => {
    room.professor = await Professor.launch(professorOptions);
    const extraLines = releasePassword === undefined ? [] : await passwordLines(room.professor, releasePassword);
    room.agent = await Agente.launch({ cfg: agentCfgText({ ...(await room.professor.pairing()), extraLines }), ...agentOptions });
    room.id = await waitUntil(() => room.agent.agentId(), { timeoutMs: 8000, intervalMs: 100, what: 'the agent id' });
    await waitForAgent(room.professor, room.id, (a) => a.online);
    await room.agent.waitForLog(/auxiliar conectado ao servico/, 10000, HELPER_LOG);
  });
  after(async () => {
    await room.agent?.dispose();
    await room.professor?.dispose();
  });
  return room;
}

// Sets the release password on the console; the configuration lines of its hash.
async function passwordLines(professor, password) {
  const res = await postJson(professor, '/api/senha', { senha: password });
  if (res.status !== 200) throw new Error(`/api/senha answered ${res.status}: ${res.body}`);
  const senha = JSON.parse(await professor.sandbox.read('senha.json'));
  return [`libsalt=${senha.salt}`, `libhash=${senha.hash}`, `libiter=${senha.iter}`];
}

// The journal entry of an activity window event (`acao`) after `since` entries, whose texts
// include `text` when given.
// A window opens after a hop through the service and the helper: allow for a loaded machine.
function waitForActivityWindow(agent, acao, { since = 0, text = null } = {}) {
  return agent.waitForJournal((e, i) => i >= since && e.kind === 'janela' && e.cls === 'TaveloJanela' && e.acao === acao
    && (text === null || e.textos?.includes(text)), 15000);
}

module.exports = { consoleWithAgent, waitForActivityWindow };
