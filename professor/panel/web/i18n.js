'use strict';
// The panel in the school's language: every text the page shows, now and later, is looked up in
// the Spanish or English dictionary whose source side is the panel's own Portuguese. The language
// is "?lang=xx" on the page's address, otherwise the region's; Portuguese (or any language without
// a dictionary) leaves the page alone. Texts inside an element marked translate="no" (notebook
// names, chat lines, window titles) and what the teacher types are never touched.
//
// Entry point for other pages: window.tavelo.i18n.translateTree(root) translates a subtree once the
// language is known (it resolves when done).
(() => {
  const LANGUAGES = ['es', 'en'];
  const ATTRIBUTES = ['data-tip', 'title', 'placeholder', 'aria-label', 'alt'];
  const SKIPPED = new Set(['SCRIPT', 'STYLE', 'TEXTAREA']);
  const BATCH_MS = 30;
  const dictionary = { es: new Map(), en: new Map() };
  const patterns = [];

  const normal = (text) => text.replace(/\s+/g, ' ').trim();

  // One feature's texts: { 'Português': ['Español', 'English'] } and [regexp, 'es', 'en'] rules.
  function texts(entries, rules = []) {
    for (const [source, [es, en]] of Object.entries(entries)) {
      dictionary.es.set(normal(source), es);
      dictionary.en.set(normal(source), en);
    }
    for (const [re, es, en] of rules) patterns.push({ re, es, en });
  }

  // The page's own rules, tried in this order after the features' rules.
  const FIXED_RULES = [
    [/^Alvo: todos online \((\d+)\)$/, 'Destino: todos en línea ($1)', 'Target: all online ($1)'],
    [/^Alvo: (\d+) selecionado\(s\)$/, 'Destino: $1 seleccionado(s)', 'Target: $1 selected'],
    [/^(\d+)\/(\d+) online$/, '$1/$2 en línea', '$1/$2 online'],
    [/^(\d+) pedidos? de ajuda$/, '$1 solicitud(es) de ayuda', '$1 help request(s)'],
    [/^Volume até (\d+)%$/, 'Volumen hasta $1%', 'Volume up to $1%'],
    [/^Volume deste notebook: (\d+)%\.$/, 'Volumen de este portátil: $1%.', 'Volume of this laptop: $1%.'],
    [/^Usuário: (.*)\. Nome no Windows: (.*)\. IP: (.*)\.$/, 'Usuario: $1. Nombre en Windows: $2. IP: $3.', 'User: $1. Windows name: $2. IP: $3.'],
    [/^Ações para (.*)$/, 'Acciones para $1', 'Actions for $1'],
    [/^Notebook offline: (.*)$/, 'Portátil sin conexión: $1', 'Offline laptop: $1'],
    [/^Instalar em (\d+) notebook\(s\)\?$/, '¿Instalar en $1 portátil(es)?', 'Install on $1 laptop(s)?'],
    [/^(\d+) de (\d+) concluídos com sucesso\./, '$1 de $2 completados con éxito.', '$1 of $2 completed successfully.'],
    [/^Em (\d+) notebook\(s\)\. Pode demorar alguns minutos; o resultado aparece aqui quando terminar\.$/,
      'En $1 portátil(es). Puede tardar unos minutos; el resultado aparece aquí al terminar.',
      'On $1 laptop(s). It may take a few minutes; the result appears here when it finishes.'],
    [/^Fuso aplicado em (\d+) de (\d+) notebooks$/, 'Zona horaria aplicada en $1 de $2 portátiles', 'Time zone applied to $1 of $2 laptops'],
    [/^(.+) enviado a (\d+) notebook\(s\)$/, '$1 enviado a $2 portátil(es)', '$1 sent to $2 laptop(s)'],
    [/^Enviando (.+)…$/, 'Enviando $1…', 'Sending $1…'],
    [/^Em (\d+) notebook\(s\)\.$/, 'En $1 portátil(es).', 'On $1 laptop(s).'],
  ].map(([re, es, en]) => ({ re, es, en }));

  const LOCKS = { prefix: 'Travas ativas neste notebook: ', es: 'Bloqueos activos en este portátil: ', en: 'Active locks on this laptop: ' };

  // "$1" is the first group as it stands, "{1}" the first group translated (a word the panel
  // itself put there, never a notebook's name).
  const filled = (replacement, m, lang) =>
    replacement.replace(/\$(\d)|\{(\d)\}/g, (_, kept, translated) => (kept ? m[kept] : translateText(m[translated], lang)));

  function byRule(core, lang) {
    for (const rule of [...patterns, ...FIXED_RULES]) {
      const m = rule.re.exec(core);
      if (m) return core.slice(0, m.index) + filled(rule[lang], m, lang) + core.slice(m.index + m[0].length);
    }
    if (core.startsWith(LOCKS.prefix) && core.endsWith('.')) {
      const items = core.slice(LOCKS.prefix.length, -1).split(', ').map((item) => dictionary[lang].get(item) ?? item);
      return `${LOCKS[lang]}${items.join(', ')}.`;
    }
    return null;
  }

  // The translation of a normalised text, or null when there is none. A tooltip ("title|text")
  // without an entry of its own is translated half by half.
  function translateCore(core, lang) {
    if (!dictionary[lang] || !core) return null;
    const found = dictionary[lang].get(core) ?? byRule(core, lang);
    if (found !== null || core.indexOf('|') <= 0) return found;
    const halves = core.split('|').map((part) => ({ part, done: translated(part, lang) }));
    return halves.some((h) => h.done !== null) ? halves.map((h) => h.done ?? h.part).join('|') : null;
  }

  // `text` in `lang` with its surrounding white space kept, or null; a text of several lines
  // without a translation as a whole is translated line by line.
  function translated(text, lang) {
    const [, lead, core, trail] = /^(\s*)([\s\S]*?)(\s*)$/.exec(text);
    if (!core) return null;
    const found = translateCore(normal(core), lang);
    if (found !== null) return lead + found + trail;
    if (!core.includes('\n')) return null;
    const lines = core.split(/(\n+)/).map((line) => ({ line, done: /^\n+$/.test(line) ? null : translated(line, lang) }));
    if (lines.every((l) => l.done === null)) return null;
    return lead + lines.map((l) => l.done ?? l.line).join('') + trail;
  }

  // `text` in `lang`; a text without a translation comes back exactly as given.
  const translateText = (text, lang) => translated(text, lang) ?? text;

  const state = { lang: null, queue: new Set(), timer: 0 };

  const untouchable = (node) => {
    const element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
    return !element || element.closest('[translate="no"]') !== null;
  };

  function translateNode(node) {
    if (node.nodeType === Node.TEXT_NODE) {
      if (SKIPPED.has(node.parentElement?.tagName) || untouchable(node)) return;
      const done = translateText(node.data, state.lang);
      if (done !== node.data) node.data = done;
      return;
    }
    if (node.nodeType !== Node.ELEMENT_NODE || SKIPPED.has(node.tagName) && node.tagName !== 'TEXTAREA') return;
    translateAttributes(node);
    if (SKIPPED.has(node.tagName)) return;
    for (let child = node.firstChild; child; child = child.nextSibling) translateNode(child);
  }

  // Inside a translate="no" element only a tooltip's text half is the panel's: its title is the
  // notebook's own name.
  function translateAttributes(element) {
    const frozen = untouchable(element);
    for (const name of ATTRIBUTES) {
      const value = element.getAttribute(name);
      if (!value) continue;
      let done;
      if (!frozen) done = translateText(value, state.lang);
      else if (name === 'data-tip' && value.includes('|')) {
        const cut = value.indexOf('|');
        done = value.slice(0, cut + 1) + translateText(value.slice(cut + 1), state.lang);
      } else continue;
      if (done !== value) element.setAttribute(name, done);
    }
  }

  function enqueue(node) {
    state.queue.add(node);
    if (!state.timer) state.timer = setTimeout(flush, BATCH_MS);
  }

  function flush() {
    state.timer = 0;
    const nodes = [...state.queue];
    state.queue.clear();
    for (const node of nodes) if (node.isConnected) translateNode(node);
  }

  function watch(root) {
    new MutationObserver((changes) => {
      for (const change of changes) {
        if (change.type === 'childList') change.addedNodes.forEach(enqueue);
        else enqueue(change.target);
      }
    }).observe(root, { childList: true, subtree: true, characterData: true, attributes: true, attributeFilter: ATTRIBUTES });
  }

  async function chosenLanguage() {
    const asked = new URLSearchParams(location.search).get('lang');
    if (asked !== null) return /^[a-z]{2}$/.test(asked) ? asked : null;
    if (location.hash.startsWith('#demo')) return null;  // the preview asks the console nothing
    try {
      const res = await fetch('/api/regiao', { cache: 'no-store' });
      return res.ok ? (await res.json()).idioma ?? null : null;
    } catch {
      return null;  // no region: the page stays as written
    }
  }

  let started = null;
  function start() {
    started ??= chosenLanguage().then((lang) => {
      if (!LANGUAGES.includes(lang)) return;
      state.lang = lang;
      document.documentElement.lang = lang;
      translateNode(document.body);
      watch(document.body);
    });
    return started;
  }

  async function translateTree(root) {
    await start();
    if (state.lang) translateNode(root);
  }

  //@PANEL_TEXTS@

  window.tavelo = Object.assign(window.tavelo ?? {}, {
    i18n: {
      translateTree, translateText, translateCore, language: () => state.lang, ready: () => start(),
      // How `text` looks once translated, so a refresh that writes the same source text again
      // leaves the translated page alone.
      shown: (text) => (state.lang && typeof text === 'string' ? translateText(text, state.lang) : text),
      // What the features brought, for the check that every entry still has its text.
      entries: () => ({ sources: [...dictionary.es.keys()], patterns: patterns.map((p) => p.re) }),
    },
  });
  if (typeof document !== 'undefined' && document.body) start();
})();
