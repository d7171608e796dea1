'use strict';
// Upkeep end to end with a real console and a real agent (stand-in): the large-download lock the
// defaults put on deletes a big file from a profile's Downloads but keeps the same file in the
// received folder (the stand-in journals the deletion), the power, time and touchpad upkeep runs,
// hidden desktop icons come back, a student promoted to administrator while logged on reaches the
// console's card, a shell-visible lock change restarts Explorer with a fresh helper after it, and
// the uninstaller's lock undo leaves only the USB values behind.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs/promises');
const path = require('node:path');
const { Professor } = require('./lib/professor');
const { Agente, agentCfgText, HELPER_LOG } = require('./lib/agente');
const { listAgents, postJson, waitForAgent } = require('./lib/panel-api');
const { keyNode } = require('./lib/standin-registry');
const { waitUntil } = require('./lib/wait');

const USB_KEY = 'SOFTWARE\\Policies\\Microsoft\\Windows\\RemovableStorageDevices\\{53f5630d-b6bf-11d0-94f2-00a0c91efb8b}';
const EXPLORER_KEY = 'SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer';
const ADVANCED_KEY = 'Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced';
const BIG = 120000000;
// The stand-in's logged-on user, whose hive is loaded from the start.
const SID = `S-1-5-21-1000-1000-1000-${1000 + process.geteuid()}`;

// A sparse file of `bytes`: it costs no disk space.
async function sparseFile(file, bytes) {
  await fs.mkdir(path.dirname(file), { recursive: true });
  const handle = await fs.open(file, 'w');
  await handle.truncate(bytes);
  await handle.close();
}

const exists = (file) => fs.stat(file).then(() => true, () => false);

describe('upkeep with a real console and a real agent', () => {
  let professor;
  let agent;
  let id;

  const registry = async () => JSON.parse((await agent.readData('standin/registry.json')) ?? '{}');
  const userNoControlPanel = async () => keyNode(await registry(), 'HKU', `${SID}\\${EXPLORER_KEY}`)?.values?.NoControlPanel;

  before(async () => {
    professor = await Professor.launch();
    // The student hid the desktop icons before the lesson.
    const hidden = ADVANCED_KEY.split('\\').reduceRight((node, part) => ({ values: {}, keys: { [part]: node } }),
      { values: { HideIcons: { type: 'dword', value: 1 } }, keys: {} });
    const standin = { 'registry.json': JSON.stringify({ HKU: { keys: { [SID]: { values: {}, keys: {} } } }, HKCU: hidden }) };
    agent = await Agente.launch({ cfg: agentCfgText(await professor.pairing()), standin });
    id = await waitUntil(() => agent.agentId(), { timeoutMs: 8000, intervalMs: 100, what: 'the agent id' });
    await waitForAgent(professor, id, (a) => a.polOn && a.polItems.includes('bigdl'), 'the default locks with bigdl');
    await waitForAgent(professor, id, (a) => a.user !== '' && a.stuAdmin === false, 'the student, not an administrator');
    // Promoted while logged on: only the service's minute re-check of the session's token sees it.
    await agent.writeStandin('session.json', JSON.stringify({ admin: true }));
  });

  after(async () => {
    await agent?.dispose();
    await professor?.dispose();
  });

  it('deletes a big download within the sweep\'s start and period, but never in the received folder', async () => {
    const downloads = path.join(agent.standinDir, 'Users', 'ana', 'Downloads');
    const film = path.join(downloads, 'filme.mp4');
    const received = path.join(downloads, 'Recebidos', 'filme.mp4');
    await sparseFile(film, BIG);
    await sparseFile(received, BIG);
    await agent.waitForLog(/download grande apagado \(114 MB\): filme\.mp4/, 50000);
    assert.equal(await exists(film), false);
    assert.equal(await exists(received), true);
    assert.equal((await agent.log()).match(/download grande apagado/g).length, 1);
    const deletions = (await agent.journal()).filter((e) => e.kind === 'apagado');
    assert.deepEqual(deletions.map((e) => [e.path, e.ok]), [['Users/ana/Downloads/filme.mp4', true]]);
  });

  it('keeps the notebook always on with the right time and the touchpad on, from 20 s after the start', async () => {
    const runs = async (program) => (await agent.journal()).filter((e) => e.kind === 'run' && e.program === program);
    await waitUntil(async () => (await runs('w32tm.exe')).length === 2, { timeoutMs: 10000, what: 'the time resync' });
    const power = await runs('powercfg.exe');
    assert.equal(power.length, 12);
    assert.deepEqual(power[0].args, ['/change', 'monitor-timeout-ac', '0']);
    assert.deepEqual(power[11].args, ['/setactive', 'SCHEME_CURRENT']);
    assert.deepEqual((await runs('w32tm.exe'))[1].args, ['/resync', '/force']);
    await agent.waitForLog(/energia: sempre ligado aplicado \(0 de 12 comandos sem sucesso\)/);
    const touchpad = `${SID}\\Software\\Microsoft\\Windows\\CurrentVersion\\PrecisionTouchPad\\Status`;
    await waitUntil(async () => keyNode(await registry(), 'HKU', touchpad)?.values?.Enabled?.value === 1,
      { timeoutMs: 10000, what: 'the touchpad kept on' });
  });

  it('shows the desktop icons the student hid again', async () => {
    await agent.waitForLog(/icones da area de trabalho estavam escondidos: religados/, 20000, HELPER_LOG);
    assert.equal(keyNode(await registry(), 'HKCU', ADVANCED_KEY)?.values?.HideIcons?.value, 0);
    assert.equal((await agent.journal()).filter((e) => e.kind === 'iconesDesktop').length, 1);
  });

  it('restarts Explorer when a lock the shell shows changes, and a fresh helper connects after it', async () => {
    await agent.writeStandin('run-output.json', JSON.stringify({ 'tasklist.exe': '"explorer.exe","4242","Console","1","80.000 K"' }));
    const connected = async () => ((await agent.log()).match(/auxiliar conectado/g) ?? []).length;
    const before = await connected();
    const items = [...(await waitForAgent(professor, id)).polItems, 'powershell'];
    assert.equal((await postJson(professor, '/api/protecao', { items })).status, 200);
    await agent.waitForLog(/Explorer de volta/, 15000, HELPER_LOG);
    const kill = (await agent.journal()).find((e) => e.kind === 'run' && e.program === 'taskkill.exe');
    assert.deepEqual(kill.args, ['/F', '/IM', 'explorer.exe', '/FI', 'SESSION eq 1']);
    await waitUntil(async () => (await connected()) > before, { timeoutMs: 10000, what: 'a fresh helper' });
  });

  it('reports a student promoted to administrator while logged on within a minute of the start', async () => {
    await waitUntil(async () => (await listAgents(professor)).find((a) => a.id === id && a.stuAdmin === true),
      { timeoutMs: 70000, intervalMs: 500, what: 'the administrator flag' });
    assert.match(await agent.log(), /usuario .*: administrador agora sim/);
  });

  it('undoes every lock but the USB one, for the machine and the logged-on user, twice over', async () => {
    await waitUntil(async () => (await userNoControlPanel())?.value === 1, { timeoutMs: 8000, what: 'the user\'s hive locked' });
    await agent.kill();

    for (let run = 1; run <= 2; run++) {
      agent.start(['-limpar-travas']);
      assert.equal((await agent.waitForExit(20000)).code, 0, agent.output);
      await waitUntil(async () => ((await agent.log()).match(/limpar travas: concluido/g) ?? []).length === run,
        { timeoutMs: 2000, what: `run ${run} concluded` });
    }
    const reg = await registry();
    assert.deepEqual(Object.keys(keyNode(reg, 'HKLM', USB_KEY)?.values ?? {}).sort(), ['Deny_Execute', 'Deny_Read', 'Deny_Write']);
    assert.equal(keyNode(reg, 'HKLM', 'SOFTWARE\\Policies\\Microsoft\\WindowsStore')?.values?.RemoveWindowsStore, undefined);
    assert.equal(keyNode(reg, 'HKLM', EXPLORER_KEY)?.values?.NoControlPanel, undefined);
    assert.equal(keyNode(reg, 'HKLM', 'SOFTWARE\\Policies\\Microsoft\\Windows\\Safer\\CodeIdentifiers'), undefined);
    assert.equal(await userNoControlPanel(), undefined);
    const journal = await agent.journal();
    assert.ok(journal.some((e) => JSON.stringify(e).includes('Enable-PnpDevice')), 'the camera switched back on');
  });
});
