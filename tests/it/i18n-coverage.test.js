'use strict';
// The translation script as the console serves it: every text the panel shows (the page, every
// panel script's texts, the console's refusals the panel puts in toasts) has its Spanish and
// English translation, and every entry a feature brings still has its text in the sources.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const vm = require('node:vm');
const { Professor } = require('./lib/professor');
const { panelTexts, everyLiteralLine } = require('./lib/panel-texts');

describe('panel translation coverage', () => {
  let professor;
  let served;
  let i18n;

  before(async () => {
    professor = await Professor.launch();
    served = await professor.http('GET', '/i18n.js');
    const context = vm.createContext({ window: {}, Node: {}, URLSearchParams });
    vm.runInContext(served.body, context, { filename: 'i18n.js' });
    i18n = context.window.tavelo.i18n;
  });

  after(async () => {
    await professor?.dispose();
  });

  it('is served as a script that is never cached', () => {
    assert.equal(served.status, 200);
    assert.equal(served.headers['content-type'], 'application/javascript; charset=utf-8');
    assert.equal(served.headers['cache-control'], 'no-store');
  });

  it('is refused without the panel key', async () => {
    const res = await professor.http('GET', '/i18n.js', { withKey: false });
    assert.notEqual(res.status, 200);
  });

  const texts = panelTexts();
  for (const lang of ['es', 'en']) {
    it(`has every panel text in ${lang}`, () => {
      const missing = texts.filter((t) => !(t.samples ?? [t.text]).some((s) => i18n.translateCore(s, lang) !== null));
      assert.deepEqual(missing.map((t) => `${t.file}: ${t.text}`), []);
    });
  }

  it('has no entry whose text left the panel', () => {
    const lines = [...everyLiteralLine()];
    const present = new Set(lines.flatMap((l) => [l, ...l.split('|').map((h) => h.trim())]));
    const { sources, patterns } = i18n.entries();
    const stale = [
      ...sources.filter((s) => !present.has(s)),
      ...patterns.filter((re) => !lines.some((l) => re.test(l) || l.split('|').some((h) => re.test(h.trim())))).map(String),
    ];
    assert.deepEqual(stale, []);
  });
});
