'use strict';
// A real console with fake notebooks, and Chromium showing its panel.
const { before, after } = require('node:test');
const { Professor } = require('../../it/lib/professor');
const { connectNotebook } = require('../../it/lib/panel-api');
const { Browser } = require('./browser');

const FRAME_EVERY_MS = 500;

// JPEG bytes drawn by the browser itself, so no image file has to be kept in the tree.
async function makeJpeg(context, { width = 320, height = 200, hue = 210, label = '' } = {}) {
  const page = await context.newPage();
  try {
    const dataUrl = await page.evaluate(({ width, height, hue, label }) => {
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      const g = canvas.getContext('2d');
      g.fillStyle = `hsl(${hue}, 60%, 45%)`;
      g.fillRect(0, 0, width, height);
      g.fillStyle = '#fff';
      g.fillRect(width * 0.15, height * 0.15, width * 0.6, height * 0.55);
      g.fillStyle = '#123';
      g.font = `${Math.round(height / 8)}px sans-serif`;
      g.fillText(label, width * 0.2, height * 0.4);
      return canvas.toDataURL('image/jpeg', 0.85);
    }, { width, height, hue, label });
    return Buffer.from(dataUrl.split(',')[1], 'base64');
  } finally {
    await page.close();
  }
}

class PanelRoom {
  constructor(professor, browser, page) {
    this.professor = professor;
    this.browser = browser;
    this.page = page;
    this.notebooks = [];
    this.timers = [];
    // An uncaught error of the page (an unknown icon name, say) fails the test file at its end, and
    // so does any request to a host other than the console.
    this.pageErrors = [];
    page.on('pageerror', (err) => this.pageErrors.push(err.message));
  }

  // What most test files start with: the room, its fake notebooks (names, or [name, options]),
  // `beforeOpen(notebooks, room)` (listeners that must see everything from the start), the panel opened
  // and showing the notebooks in `order` (the given order unless told), and `tab` chosen.
  static async start({ notebooks = [], beforeOpen = () => {}, order = null, tab = null, hash = '', ...options } = {}) {
    const room = await PanelRoom.open(options);
    try {
      const connected = [];
      for (const entry of notebooks) {
        const [name, nbOptions] = Array.isArray(entry) ? entry : [entry, {}];
        connected.push(await room.notebook(name, nbOptions));
      }
      await beforeOpen(connected, room);
      await room.openPanel(hash);
      await room.waitForOrder(order ?? notebooks.map((entry) => (Array.isArray(entry) ? entry[0] : entry)));
      if (tab) await room.page.getByRole('tab', { name: tab }).click();
      return { room, page: room.page, notebooks: connected };
    } catch (err) {
      await room.close().catch(() => {});
      throw err;
    }
  }

  static async open({ seed, env, browserArgs = [] } = {}) {
    const professor = await Professor.launch({ seed, env });
    let browser;
    try {
      browser = await Browser.launch({ args: browserArgs });
      return new PanelRoom(professor, browser, await browser.page());
    } catch (err) {
      await browser?.close();
      await professor.dispose();
      throw err;
    }
  }

  // The page's address once the browser holds the key.
  get url() {
    return `http://${this.professor.panelAddr}/`;
  }

  // A connected notebook; with `frames` it keeps sending a drawn screen like a real one.
  async notebook(name, { hello = {}, frames = false, hue = 200 } = {}) {
    const nb = await connectNotebook(this.professor, { name, hello });
    this.notebooks.push(nb);
    if (frames) {
      const jpeg = await makeJpeg(this.browser.context, { hue, label: name });
      nb.sendBinary(1, jpeg);
      this.timers.push(setInterval(() => nb.isOpen && nb.sendBinary(1, jpeg), FRAME_EVERY_MS));
    }
    return nb;
  }

  // Opens the panel as the teacher does, through the address the console opens with its key;
  // the console trades the key for a cookie and sends the browser on to the page.
  async openPanel(hash = '') {
    await this.page.goto(this.professor.panelUrl + hash);
  }

  card(nb) {
    return this.page.locator(`#grid .card[data-id="${nb.id}"]`);
  }

  cardNames() {
    return this.page.$$eval('#grid .card .name', (nodes) => nodes.map((n) => n.textContent));
  }

  // Resolves once the grid shows exactly these names in this order.
  async waitForOrder(names, timeout = 5000) {
    await this.page.waitForFunction((expected) => {
      const shown = [...document.querySelectorAll('#grid .card .name')].map((n) => n.textContent);
      return JSON.stringify(shown) === JSON.stringify(expected);
    }, names, { timeout }).catch(async (err) => {
      throw new Error(`${err.message}\ngrid shows ${JSON.stringify(await this.cardNames())}`);
    });
  }

  async close() {
    for (const timer of this.timers) clearInterval(timer);
    for (const nb of this.notebooks) nb.terminate();
    await this.browser.close();
    await this.professor.dispose();
    if (this.pageErrors.length) throw new Error(`the page raised: ${this.pageErrors.join('; ')}`);
    if (this.browser.foreign.length) throw new Error(`the page asked other hosts: ${this.browser.foreign.join(' ')}`);
  }
}

// The room of a whole test file: started before its tests (see PanelRoom.start), `ready` given what
// started, and closed after them, failing the file on any error the page raised or any request to
// another host.
function usePanelRoom(options, ready) {
  let started = null;
  before(async () => {
    started = await PanelRoom.start(options);
    ready(started);
  });
  after(async () => {
    await started?.room.close();
  });
}

module.exports = { PanelRoom, usePanelRoom, makeJpeg };
