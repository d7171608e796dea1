'use strict';
// Site blocking end to end: the panel's list reaches a real agent's hosts section and browser
// policies (stand-in), releases lift it and restore it, entries that would add lines to the text
// are refused, an unchanged text is not applied again after a restart, and "closebrowsers"; an
// exam text allows only its sites and closes the browsers without policies.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs/promises');
const path = require('node:path');
const { Professor } = require('./lib/professor');
const { Agente, agentCfgText } = require('./lib/agente');
const { postJson, waitForAgent } = require('./lib/panel-api');
const { waitUntil } = require('./lib/wait');
const { agentOnFakeConsoleForFile } = require('./lib/agent-on-fake-console');

const CHROME_BLOCK = 'SOFTWARE\\Policies\\Google\\Chrome\\URLBlocklist';
const APPLY_WAIT_MS = 10000;

describe('site blocking with a real console and a real agent', () => {
  let professor;
  let agent;
  let id;

  const hosts = async () => (await agent.readData('standin/hosts')) ?? '';
  const waitForHosts = (predicate, what) =>
    waitUntil(async () => predicate(await hosts()), { timeoutMs: APPLY_WAIT_MS, intervalMs: 100, what });

  before(async () => {
    professor = await Professor.launch();
    agent = await Agente.launch({ cfg: agentCfgText(await professor.pairing()) });
    id = await waitUntil(() => agent.agentId(), { timeoutMs: 8000, intervalMs: 100, what: 'the agent id' });
    await waitForAgent(professor, id, (a) => a.online);
  });

  after(async () => {
    await agent?.dispose();
    await professor?.dispose();
  });

  it('puts the panel\'s list in the hosts section and the browser policies', async () => {
    const res = await postJson(professor, '/api/sites', { list: [' Jogos.Example ', 'https://redes.example:8080/x', ''] });
    assert.deepEqual([res.status, res.body], [200, 'ok']);
    assert.deepEqual(JSON.parse((await professor.http('GET', '/api/sites')).body), { list: ['jogos.example', 'redes.example'], exempt: [] });
    await waitForHosts((h) => h.includes('0.0.0.0 www.jogos.example\r\n0.0.0.0 redes.example\r\n'), 'the blocked sites in the hosts file');
    const set = (await agent.journal()).find((e) => e.kind === 'registry' && e.op === 'set' && e.key === CHROME_BLOCK && e.name === '1000');
    assert.equal(set?.value, 'jogos.example');
  });

  it('lifts the list for a released notebook and restores it when the release ends', async () => {
    await postJson(professor, '/api/sites', { list: ['jogos.example'] });
    await waitForHosts((h) => h.includes('jogos.example') && !h.includes('redes.example'), 'the new list');
    assert.equal((await postJson(professor, '/api/sites/exempt', { ids: [id], on: true })).status, 200);
    await waitForHosts((h) => !h.includes('Orbela'), 'the section removed');
    await waitForAgent(professor, id, (a) => a.sitesFree === true, 'the card marked as released');
    assert.equal((await postJson(professor, '/api/sites/exempt', { ids: [id], on: false })).status, 200);
    await waitForHosts((h) => h.includes('0.0.0.0 jogos.example'), 'the section back');
    await waitForAgent(professor, id, (a) => a.sitesFree === false, 'the card no longer released');
  });

  it('refuses entries that would add lines to the text, that block nothing, and lists over the cap, saying why', async () => {
    const cases = [
      ['#prova 9999999999', 'site invalido: #prova 9999999999'],
      ['a.example\nb.example', 'site invalido: a.example\\nb.example'],
      ['a.example\n#prova 9999999999', 'site invalido: a.example\\n#prova 9999999999'],
      ['192.168.0.10', 'site invalido: 192.168.0.10'],
      ['<script>.com', 'site invalido: <script>.com'],
    ];
    for (const [entry, answer] of cases) {
      const res = await postJson(professor, '/api/sites', { list: ['jogos.example', entry, '10.0.0.1'] });
      assert.deepEqual([res.status, res.body], [400, answer], JSON.stringify(entry));
    }
    const overCap = Array.from({ length: 501 }, (_, i) => `s${i}.example`);
    // The second fills more than the body cap (262144 bytes).
    const overBody = [Array.from({ length: 1200 }, (_, i) => `${'x'.repeat(240)}${i}.example`)];
    for (const list of [overCap, ...overBody]) {
      const res = await postJson(professor, '/api/sites', { list });
      assert.deepEqual([res.status, res.body], [400, 'lista grande demais: no maximo 500 sites']);
    }
    assert.deepEqual(JSON.parse((await professor.http('GET', '/api/sites')).body).list, ['jogos.example']);
    assert.ok(!(await agent.readData('sites.raw')).includes('#prova'));
  });

  it('does not apply an unchanged list again after the agent restarts', async () => {
    await waitForHosts((h) => h.includes('0.0.0.0 jogos.example'), 'the list applied');
    const before = (await agent.journal()).length;
    const raw = path.join(agent.dataDir, 'sites.raw');
    const receivedAt = (await fs.stat(raw)).mtimeMs;
    await agent.kill();
    agent.start([]);
    await waitUntil(async () => (await fs.stat(raw)).mtimeMs > receivedAt, { timeoutMs: APPLY_WAIT_MS, intervalMs: 100, what: 'the list pushed again' });
    // Applications run one at a time: once a newer list is applied, the pushed one is done.
    await postJson(professor, '/api/sites', { list: ['jogos.example', 'novo.example'] });
    await waitForHosts((h) => h.includes('novo.example'), 'the newer list');
    const since = (await agent.journal()).slice(before);
    const newer = since.findIndex((e) => e.kind === 'registry' && e.value === 'novo.example');
    assert.ok(newer > 0);
    assert.deepEqual(since.slice(0, newer).filter((e) => e.kind === 'hosts'), [], 'the unchanged list was not applied again');
  });

  it('closes the browsers on "closebrowsers"', async () => {
    await agent.writeStandin('processes.json', JSON.stringify({ images: ['Brave.exe', 'notepad.exe'] }));
    await waitForAgent(professor, id, (a) => a.online);
    const res = await postJson(professor, '/api/cmd', { t: 'cmd', c: 'closebrowsers', ids: [id] });
    assert.deepEqual([res.status, res.body], [200, '1']);
    const taskkill = await agent.waitForJournal((e) => e.kind === 'run' && /taskkill/.test(e.program));
    assert.deepEqual(taskkill.args, ['/F', '/IM', 'chrome.exe', '/IM', 'msedge.exe', '/IM', 'firefox.exe']);
    await agent.waitForJournal((e) => e.kind === 'terminate' && e.image === 'brave.exe');
    assert.equal((await agent.journal()).filter((e) => e.kind === 'terminate').length, 1, 'only the browser');
    await agent.waitForLog(/navegadores fechados a pedido do professor/);
  });
});

describe('an exam text on a real agent', () => {
  const started = agentOnFakeConsoleForFile({ sessionHelper: true });

  it('allows only the exam\'s sites and closes other browsers with the student\'s toast', async () => {
    const { agent, connection } = started;
    await agent.writeStandin('processes.json', JSON.stringify({ images: ['chrome.exe', 'brave.exe', 'opera.exe'] }));
    const now = Math.floor(Date.now() / 1000);
    await connection.send({ t: 'cmd', c: 'sites', text: `#prova ${now + 600}\n#relogio ${now}\nprova.example\n#bloqueio\njogos.example` });
    await agent.waitForLog(/sites: modo prova, 1 endereco\(s\) liberado\(s\)/, APPLY_WAIT_MS);
    const journal = await agent.journal();
    const set = (key, name) => journal.find((e) => e.kind === 'registry' && e.op === 'set' && e.key === key && e.name === name)?.value;
    assert.equal(set(CHROME_BLOCK, '1000'), '*');
    assert.equal(set('SOFTWARE\\Policies\\Google\\Chrome\\URLAllowlist', '1000'), 'prova.example');
    await agent.waitForLog(/modo prova: fechei brave\.exe, opera\.exe/, APPLY_WAIT_MS);
    await agent.waitForJournal((e) => e.kind === 'janela' && e.cls === 'OrbelaToast' && e.textos?.includes('Modo prova'), APPLY_WAIT_MS);
    const left = JSON.parse(await agent.readData('standin/processes.json')).images;
    assert.deepEqual(left, ['chrome.exe']);
  });
});
