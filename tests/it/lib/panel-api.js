'use strict';
// The panel's JSON API seen from outside: requests, the notebook list, and notebooks that are
// known to be registered before a test goes on.
const { before, after } = require('node:test');
const { FakeNotebook } = require('./fake-notebook');
const { Professor } = require('./professor');
const { waitUntil } = require('./wait');

function postJson(professor, urlPath, body, headers = {}) {
  const payload = typeof body === 'string' ? body : JSON.stringify(body);
  return professor.http('POST', urlPath, { body: payload, headers: { 'Content-Type': 'application/json', ...headers } });
}

async function listAgents(professor) {
  const res = await professor.http('GET', '/api/agents');
  if (res.status !== 200) throw new Error(`/api/agents answered ${res.status}: ${res.body}`);
  return JSON.parse(res.body);
}

// The notebook's view once `predicate` holds for it.
function waitForAgent(professor, id, predicate = () => true, what = `notebook ${id} in the list`) {
  return waitUntil(async () => (await listAgents(professor)).find((a) => a.id === id && predicate(a)), { timeoutMs: 5000, what });
}

// A fake notebook that has said hello and is listed online; it sends heartbeats so that it stays
// connected for as long as a test file runs.
async function connectNotebook(professor, { hello = {}, heartbeatMs = 10000, ...options } = {}) {
  const notebook = await FakeNotebook.connect({ port: professor.agentPort, token: professor.token, heartbeatMs, ...options });
  notebook.hello(hello);
  await waitForAgent(professor, notebook.id, (a) => a.online, `${notebook.host} to be listed online`);
  return notebook;
}

// The raw bytes of a GET, for binary replies.
async function getBytes(professor, urlPath, headers = {}) {
  const res = await fetch(`http://${professor.panelAddr}${urlPath}`, { headers: professor.keyed(headers) });
  return { status: res.status, headers: res.headers, body: Buffer.from(await res.arrayBuffer()) };
}

// Called inside a describe: a console launched before its tests and ended after them, with the
// fake notebooks they connected.
function useConsole(options = {}) {
  const room = { professor: null, notebooks: [] };
  before(async () => {
    room.professor = await Professor.launch(options);
  });
  after(async () => {
    for (const nb of room.notebooks) nb.terminate();
    await room.professor?.dispose();
  });
  room.connect = async (notebookOptions) => {
    const nb = await connectNotebook(room.professor, notebookOptions);
    room.notebooks.push(nb);
    return nb;
  };
  return room;
}

module.exports = { postJson, listAgents, waitForAgent, connectNotebook, getBytes, useConsole };
