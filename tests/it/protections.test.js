'use strict';
// Protections end to end with a real console and a real agent (stand-in): the panel's items reach
// the notebook's registry and come back as the card's tags, releases lift them and they lock again
// by themselves (with the console gone too), a damaged policy.json keeps the locks on, and the
// release by password is checked, throttled and refused for a helper that lies about its user.
const { describe, it, before } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs/promises');
const path = require('node:path');
const { consoleWithAgent } = require('./lib/console-with-agent');
const { postJson, waitForAgent } = require('./lib/panel-api');
const { keyNode } = require('./lib/standin-registry');
const { waitUntil, sleep } = require('./lib/wait');
const { helperProcess, channelPort, speakAsHelper } = require('./lib/helper-impostor');

const PASSWORD = 'senha-da-escola';
const USB_KEY = 'SOFTWARE\\Policies\\Microsoft\\Windows\\RemovableStorageDevices\\{53f5630d-b6bf-11d0-94f2-00a0c91efb8b}';
const STORE_KEY = 'SOFTWARE\\Policies\\Microsoft\\WindowsStore';
const RULES_KEY = 'SOFTWARE\\Policies\\Microsoft\\Windows\\Safer\\CodeIdentifiers\\0\\Paths';
const DEFAULTS = ['store', 'camera', 'config', 'wallpaper', 'lockscreen', 'exec', 'cmd', 'hotspot', 'bigdl', 'usb'];

describe('protections with a real console and a real agent', () => {
  let professor;
  let agent;
  let id;

  const registry = async () => JSON.parse((await agent.readData('standin/registry.json')) ?? '{}');
  const dword = async (key, name) => keyNode(await registry(), 'HKLM', key)?.values?.[name]?.value;
  const ruleDescriptions = async () => Object.values(keyNode(await registry(), 'HKLM', RULES_KEY)?.keys ?? {})
    .map((rule) => rule.values?.Description?.value);
  const command = (c, extra = {}) => postJson(professor, '/api/cmd', { t: 'cmd', c, ids: [id], ...extra });

  const room = consoleWithAgent({ releasePassword: PASSWORD });
  before(() => {
    ({ professor, agent, id } = room);
  });

  it('locks the defaults before any choice and then the teacher\'s items, shown on the card', async () => {
    assert.deepEqual(JSON.parse((await professor.http('GET', '/api/protecao')).body), { items: [], set: false });
    const card = await waitForAgent(professor, id, (a) => a.polOn && a.polItems.length === DEFAULTS.length, 'the defaults on the card');
    assert.deepEqual(card.polItems, DEFAULTS);

    const res = await postJson(professor, '/api/protecao', { items: ['CMD ', 'usb', 'teclado'] });
    assert.deepEqual([res.status, res.body], [200, 'ok']);
    await waitForAgent(professor, id, (a) => a.polItems.join() === 'cmd,usb', 'the new items on the card');
    assert.equal(await dword(USB_KEY, 'Deny_Read'), 1);
    assert.equal(await dword(STORE_KEY, 'RemoveWindowsStore'), undefined);
    assert.ok((await ruleDescriptions()).includes('Bloqueio escola - CMD'));
    assert.ok(!(await ruleDescriptions()).includes('Bloqueio escola'));
  });

  it('refuses an oversized body and keeps the stored items', async () => {
    const res = await postJson(professor, '/api/protecao', { items: ['x'.repeat(16384)] });
    assert.deepEqual([res.status, res.body], [400, 'json invalido']);
    assert.deepEqual(JSON.parse((await professor.http('GET', '/api/protecao')).body), { items: ['cmd', 'usb'], set: true });
  });

  it('releases the pen drive alone and locks it again on the teacher\'s word', async () => {
    assert.equal((await command('usbrelease', { d: 15 })).status, 200);
    const card = await waitForAgent(professor, id, (a) => a.usbUntil > 0, 'the pen drive released on the card');
    assert.ok(Math.abs(card.usbUntil - (Date.now() / 1000 + 15 * 60)) < 60);
    assert.deepEqual(card.polItems, ['cmd']);
    assert.equal(await dword(USB_KEY, 'Deny_Read'), undefined);
    assert.equal((await command('pollock')).status, 200);
    await waitForAgent(professor, id, (a) => a.usbUntil === 0 && a.polItems.join() === 'cmd,usb', 'locked again');
  });

  it('checks the typed password, throttles a second try and ignores a lying helper\'s user', async () => {
    const port = await channelPort(agent);
    const { secret } = await waitUntil(() => helperProcess(agent), { timeoutMs: 5000, what: 'the session helper' });
    // The student can read the secret: a program of theirs may speak as the helper (until the
    // real helper takes the channel back).
    const asHelper = (...messages) => speakAsHelper(port, secret, messages);
    const forged = 'S-1-5-21-9-9-9-666';
    await agent.writeStandin('registry.json', JSON.stringify({ ...(await registry()), HKU: { keys: { [forged]: { values: {}, keys: {} } } } }));
    await asHelper({ t: 'hello', user: 'ana', sid: forged });
    await agent.waitForLog(/SID do auxiliar \(S-1-5-21-9-9-9-666\) nao confere/);
    await agent.waitForLog(/protecao aplicada \(novo login\)/);
    assert.equal(keyNode(await registry(), 'HKU', forged)?.keys?.SOFTWARE, undefined, 'the forged user\'s hive was written');

    // The second try comes within 2 s of the failure: it is not even checked.
    await asHelper({ t: 'cmd', c: 'polrelease_pw', text: 'errada', d: 15 }, { t: 'cmd', c: 'polrelease_pw', text: PASSWORD, d: 15 });
    await agent.waitForLog(/senha de liberacao incorreta/);
    await sleep(2500);
    assert.equal((await agent.log()).match(/senha de liberacao incorreta/g).length, 1);
    assert.equal((await waitForAgent(professor, id)).polUntil, 0);
    await asHelper({ t: 'cmd', c: 'polrelease_pw', text: PASSWORD, d: 15 });
    const card = await waitForAgent(professor, id, (a) => a.polUntil > 0, 'released by the password');
    assert.ok(Math.abs(card.polUntil - (Date.now() / 1000 + 15 * 60)) < 60);
    await agent.waitForLog(/protecao aplicada \(liberado com a senha, no notebook\)/);
    assert.equal((await command('pollock')).status, 200);
    await waitForAgent(professor, id, (a) => a.polUntil === 0, 'locked again');
  });

  it('keeps the locks on when policy.json is damaged', async () => {
    // Applications asked for while one runs are folded into one, under the newest reason.
    const pushed = /protecao aplicada \([^)]*\): itens=\[cmd usb\]/g;
    const pushedBefore = (await agent.log()).match(pushed).length;
    await agent.kill();
    await fs.writeFile(path.join(agent.dataDir, 'policy.json'), '{"items": ["cmd"');
    agent.start([]);
    await agent.waitForLog(/policy\.json ilegivel, guardado como \.bad/);
    await agent.waitForLog(/protecao aplicada \(inicio do servico\): itens=\[bigdl camera cmd config exec hotspot lockscreen store usb wallpaper\]/);
    assert.equal(await agent.readData('policy.json.bad'), '{"items": ["cmd"');
    await waitUntil(async () => (await agent.log()).match(pushed).length > pushedBefore,
      { timeoutMs: 10000, intervalMs: 100, what: 'the console\'s items pushed on connect' });
    await waitForAgent(professor, id, (a) => a.online && a.polItems.join() === 'cmd,usb', 'the console\'s items again');
  });

  it('locks again when a release ends, with the console gone', async () => {
    assert.equal((await command('polrelease', { d: 30 })).status, 200);
    await waitForAgent(professor, id, (a) => a.polUntil > 0, 'released');
    await agent.waitForLog(/protecao aplicada \(liberado pelo professor, no painel\)/);
    assert.equal(await dword(USB_KEY, 'Deny_Read'), undefined);
    assert.ok(!(await ruleDescriptions()).includes('Bloqueio escola - CMD'));
    await professor.dispose();
    professor = null;
    await agent.writeStandin('clock.json', JSON.stringify({ offsetSeconds: 31 * 60 }));
    await agent.waitForLog(/protecao aplicada \(fim do prazo de liberacao\)/);
    assert.equal(await dword(USB_KEY, 'Deny_Read'), 1);
    assert.ok((await ruleDescriptions()).includes('Bloqueio escola - CMD'));
  });
});
