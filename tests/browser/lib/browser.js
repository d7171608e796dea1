'use strict';
// Debian's Chromium driven by playwright-core, in a fresh profile, with every request checked: the
// panel may talk to its own console on 127.0.0.1 and to nothing else.
const fs = require('node:fs/promises');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const CHROMIUM = process.env.CHROMIUM_BIN || '/usr/bin/chromium';
const ARGS = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
];
const ARTIFACTS = path.resolve(__dirname, '../../artifacts');

function isLocal(url) {
  const { protocol, hostname } = new URL(url);
  return protocol === 'data:' || protocol === 'blob:' || (protocol === 'http:' && hostname === '127.0.0.1');
}

class Browser {
  constructor(context, profile) {
    this.context = context;
    this.profile = profile;
    this.requests = [];
    this.foreign = [];
    this.policyViolations = [];
  }

  // `args`: further Chromium switches (a fake capture device, say).
  static async launch({ args = [] } = {}) {
    const profile = await fs.mkdtemp(path.join(os.tmpdir(), 'tavelo-chromium-'));
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: CHROMIUM, headless: true, args: [...ARGS, ...args], acceptDownloads: true,
      viewport: { width: 1280, height: 860 }, locale: 'pt-BR', timezoneId: 'America/Sao_Paulo',
    });
    const browser = new Browser(context, profile);
    await context.route('**/*', (route) => browser.guard(route));
    await browser.watchPolicy();
    return browser;
  }

  // Notes everything a page's Content-Security-Policy refuses (the watcher is put in place by the
  // browser itself, so the page's policy does not stop it).
  async watchPolicy() {
    await this.context.exposeFunction('tavelo_policyViolation', (what) => this.policyViolations.push(what));
    await this.context.addInitScript(() => document.addEventListener('securitypolicyviolation', (e) => {
      window.tavelo_policyViolation(`${e.violatedDirective} ${e.blockedURI} ${e.sourceFile}:${e.lineNumber}`);
    }));
  }

  // Lets local requests through and refuses (and notes) any other.
  guard(route) {
    const url = route.request().url();
    this.requests.push(url);
    if (isLocal(url)) return route.fallback();
    this.foreign.push(url);
    return route.abort('blockedbyclient');
  }

  async page() {
    const page = this.context.pages()[0] ?? await this.context.newPage();
    page.setDefaultTimeout(10000);
    return page;
  }

  async screenshot(page, name) {
    await fs.mkdir(ARTIFACTS, { recursive: true });
    const file = path.join(ARTIFACTS, name);
    await page.screenshot({ path: file, fullPage: true });
    return file;
  }

  async close() {
    await this.context.close().catch(() => {});
    await fs.rm(this.profile, { recursive: true, force: true });
  }
}

module.exports = { Browser, isLocal };
