'use strict';
// The classroom of tools/classroom (what scripts/run starts) in the panel: six stand-in notebooks
// whose thumbnails show their desktops, then the block screen once the teacher blocks them. A
// screenshot of the grid before and after is kept in tests/artifacts/.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs/promises');
const os = require('node:os');
const path = require('node:path');
const { PanelRoom } = require('./lib/panel-room');
const { agentCfgText } = require('../it/lib/agente');
const { waitUntil } = require('../it/lib/wait');

const CLASSROOM = path.resolve(__dirname, '../../tools/classroom');
const AGENTE = process.env.AGENTE_BIN || path.resolve(__dirname, '../../build/agente/agente');
const NOTEBOOKS = 6;
const BLOCK_BG = [11, 18, 32];

// Shares of the thumbnail, in fractions of its width and height: the block screen's title line
// and a corner the block screen covers with its background.
const TITLE = { x0: 0.38, x1: 0.62, y0: 0.485, y1: 0.56 };
const CORNER = { x0: 0.02, x1: 0.2, y0: 0.02, y1: 0.2 };

// Runs the classroom script in a process group of its own, so stopping it ends every notebook.
function startClassroom(cfgFile, room, server) {
  const canalBase = 20000 + Math.floor(Math.random() * 20000);
  const child = spawn('bash', [CLASSROOM, AGENTE, cfgFile, room, String(NOTEBOOKS), server], {
    detached: true, stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, CANAL_BASE: String(canalBase) },
  });
  child.output = '';
  child.stdout.on('data', (d) => { child.output += d; });
  child.stderr.on('data', (d) => { child.output += d; });
  child.exited = new Promise((resolve) => child.once('close', resolve));
  return child;
}

async function stopClassroom(child) {
  if (!child || child.exitCode !== null) return;
  try { process.kill(-child.pid, 'SIGTERM'); } catch { return; }
  const ended = await Promise.race([child.exited.then(() => true), new Promise((r) => setTimeout(() => r(false), 5000))]);
  if (!ended) try { process.kill(-child.pid, 'SIGKILL'); } catch { /* already gone */ }
}

describe('the classroom in the panel', { timeout: 180000 }, () => {
  let room;
  let page;
  let classroom;
  let scratch;
  let ids = [];

  before(async () => {
    room = await PanelRoom.open();
    page = room.page;
    scratch = await fs.mkdtemp(path.join(os.tmpdir(), 'tavelo-classroom-'));
    const cfgFile = path.join(scratch, 'agente.cfg');
    const pairing = await room.professor.pairing();
    await fs.writeFile(cfgFile, agentCfgText(pairing), { mode: 0o600 });
    classroom = startClassroom(cfgFile, path.join(scratch, 'room'), pairing.server);
    await room.openPanel();
    ids = await waitUntil(async () => {
      const list = JSON.parse((await room.professor.http('GET', '/api/agents')).body);
      const online = list.filter((a) => a.online);
      return online.length === NOTEBOOKS && online.map((a) => a.id);
    }, { timeoutMs: 60000, intervalMs: 500, what: `${NOTEBOOKS} notebooks online\n${classroom.output}` });
  });

  after(async () => {
    await stopClassroom(classroom);
    await room?.close();
    if (scratch) await fs.rm(scratch, { recursive: true, force: true });
  });

  // Per card: the share of the corner near the block screen's background and the bright (text)
  // pixels of the title line, read from the thumbnail the page shows.
  const thumbnails = () => page.evaluate(({ ids, TITLE, CORNER, BLOCK_BG }) => ids.map((id) => {
    const img = document.querySelector(`#grid .card[data-id="${id}"] img.frame`);
    if (!img || !img.complete || !img.naturalWidth) return null;
    const canvas = document.createElement('canvas');
    canvas.width = img.naturalWidth;
    canvas.height = img.naturalHeight;
    const g = canvas.getContext('2d');
    g.drawImage(img, 0, 0);
    const region = (r) => {
      const x = Math.floor(r.x0 * canvas.width), y = Math.floor(r.y0 * canvas.height);
      return g.getImageData(x, y, Math.max(1, Math.floor((r.x1 - r.x0) * canvas.width)), Math.max(1, Math.floor((r.y1 - r.y0) * canvas.height))).data;
    };
    const near = (d, i) => BLOCK_BG.every((c, k) => Math.abs(d[i + k] - c) <= 24);
    const corner = region(CORNER), title = region(TITLE);
    let background = 0, bright = 0, dark = 0;
    for (let i = 0; i < corner.length; i += 4) background += near(corner, i);
    for (let i = 0; i < title.length; i += 4) {
      bright += title[i] > 180 && title[i + 1] > 180 && title[i + 2] > 180;
      dark += near(title, i);
    }
    return { src: img.src, corner: background / (corner.length / 4), bright, dark: dark / (title.length / 4) };
  }), { ids, TITLE, CORNER, BLOCK_BG });

  it('shows every desktop, and the block screen with its title on every thumbnail once blocked', async () => {
    const desktops = await waitUntil(async () => {
      const t = await thumbnails();
      return t.every(Boolean) && t;
    }, { timeoutMs: 60000, intervalMs: 300, what: 'a thumbnail on every card' });
    for (const t of desktops) assert.ok(t.corner < 0.5, `a desktop is not the block screen already: ${JSON.stringify(t)}`);
    await room.browser.screenshot(page, 'classroom-desktops.png');

    await page.click('#t_block');
    let last;
    const blocked = await waitUntil(async () => {
      last = await thumbnails();
      return last.every((x) => x && x.corner > 0.95 && x.dark > 0.5 && x.bright > 20) && last;
    }, { timeoutMs: 60000, intervalMs: 500, what: 'the block screen on every thumbnail' }).catch((err) => {
      throw new Error(`${err.message}; last seen: ${JSON.stringify(last)}`);
    });
    for (const [i, t] of blocked.entries()) assert.notEqual(t.src, desktops[i].src, 'the thumbnail was reloaded');
    await room.browser.screenshot(page, 'classroom-blocked.png');
  });
});
