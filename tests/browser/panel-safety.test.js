'use strict';
// Text from notebooks stays text in Chromium, the page talks to nothing but its console and runs
// under its policy without inline exceptions; the "#demo" preview talks to nothing at all.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { usePanelRoom } = require('./lib/panel-room');
const { onCommands } = require('./lib/notebook-commands');
const { waitUntil, sleep } = require('../it/lib/wait');

const HOST = '<img src=x onerror="window.hacked=\'host\'">';
const USER = '<script>window.hacked=\'user\'</script>';
const TITLE = '"><svg onload="window.hacked=\'title\'"></svg>\' onmouseover=\'window.hacked=1';
const PROCESS = '<b>evil.exe</b>';

describe('panel safety', { timeout: 120000 }, () => {
  let room;
  let page;
  let nb;

  usePanelRoom({
    notebooks: [[HOST, { hello: { user: USER }, frames: true }]],
    beforeOpen: ([evil]) => onCommands(evil, () => evil.send({ t: 'windows', list: [{ p: PROCESS, w: TITLE, f: true }] }), ['windows']),
  }, (started) => ({ room, page, notebooks: [nb] } = started));

  const injected = () => page.evaluate(() => ({
    hacked: window.hacked,
    elements: document.querySelectorAll('img[src="x"], svg[onload], [onerror], [onmouseover]').length,
  }));

  it('shows host and user names as the text they are', async () => {
    const card = room.card(nb);
    assert.equal(await card.locator('.name').textContent(), HOST);
    assert.equal(await card.locator('.sub').textContent(), USER);
    await card.locator('.name').hover();
    const tip = page.locator('#tip');
    await tip.waitFor();
    assert.ok((await tip.textContent()).includes(`Usuário: ${USER}`));
    await sleep(500);
    assert.deepEqual(await injected(), { hacked: undefined, elements: 0 });
  });

  it('shows window titles as text in the window list', async () => {
    await page.click('#t_wins');
    const dialog = page.locator('.dialog.wide');
    await dialog.waitFor({ timeout: 8000 });
    const text = await dialog.textContent();
    assert.ok(text.includes(TITLE), text);
    assert.ok(text.includes(PROCESS), text);
    assert.ok(text.includes('◄ em uso'));
    await dialog.locator('td').first().hover();
    await sleep(300);
    assert.deepEqual(await injected(), { hacked: undefined, elements: 0 });
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
  });

  it('escapes the single quote too in esc()', async () => {
    assert.equal(await page.evaluate(() => esc(`<a href='x' title="y">&</a>`)),
      '&lt;a href=&#39;x&#39; title=&quot;y&quot;&gt;&amp;&lt;/a&gt;');
  });

  it('offers the globals later scripts build on, and keeps each capability\'s own names in its scope', async () => {
    const globals = await page.evaluate(() => {
      const defined = (name) => { try { return eval(`typeof ${name}`) !== 'undefined'; } catch { return false; } };
      const shell = ['$', 'esc', 'ico', 'sleep', 'store', 'toast', 'ask', 'askText', 'confirmBox', 'showResults', 'api', 'run',
        'cmd', 'targetIds', 'updateAlvo', 'agentById', 'nameOf', 'agents', 'selected', 'refresh', 'DEMO', 'LAYOUT', 'TOOLS',
        'SHORT', 'registerTool', 'registerBadge', 'registerCardTag', 'registerCardPiece', 'registerAnnouncement',
        'registerSortKey', 'registerFilter', 'registerChip', 'registerBar', 'registerLayer', 'registerStartup', 'registerDemo',
        'lend', 'borrow'];
      const owned = ['button', 'field', 'share', 'current', 'PROT_ITEMS', 'toggleBlock', 'attendHelp', 'openLive', 'activityDialog'];
      return { missing: shell.filter((name) => !defined(name)), leaked: owned.filter(defined) };
    });
    assert.deepEqual(globals, { missing: [], leaked: [] });
  });

  it('previews twelve invented notebooks with "#demo" without asking the console anything', async () => {
    await page.goto('about:blank'); // the live page stops polling before the count starts
    const before = room.browser.requests.length;
    await page.goto(`${room.url}#demo`);
    await page.reload();
    await page.waitForFunction(() => document.querySelectorAll('#grid .card').length === 12);
    await page.click('#t_block');
    await page.locator('.toast', { hasText: 'Bloqueio enviado' }).waitFor();
    await sleep(1500);
    const api = room.browser.requests.slice(before).filter((u) => new URL(u).pathname.startsWith('/api/'));
    assert.deepEqual(api, []);
    await waitUntil(() => page.evaluate(() => document.querySelectorAll('#grid .badge.blocked').length === 10),
      { what: 'every online demo notebook to show as blocked' });
  });

  it('runs its scripts and styles under a policy without \'unsafe-inline\', refusing nothing of its own', async () => {
    const policy = (await room.professor.http('GET', '/')).headers['content-security-policy'];
    assert.doesNotMatch(policy, /unsafe-inline/);
    // The stylesheet applied (the grid is laid out by it) and the scripts ran (their globals exist).
    assert.deepEqual(await page.evaluate(() => [getComputedStyle(document.getElementById('grid')).display, typeof refresh]),
      ['grid', 'function']);
    assert.deepEqual(room.browser.policyViolations, []);
  });
});
