'use strict';
// Every text the panel shows the teacher, read from the sources: the page shell's text and
// translated attributes, the string literals of the panel scripts that read as words, and the
// console's error replies the panel puts in its toasts. A template literal becomes a sample with
// "7" (and once "PC-7") in each placeholder, since only patterns can translate it.
const fs = require('node:fs');
const path = require('node:path');

const SOURCE_ROOT = path.resolve(__dirname, '../../..');
const ATTRIBUTES = ['data-tip', 'title', 'placeholder', 'aria-label', 'alt'];

// Scripts that hold no panel text: what runs on the notebooks, and the translation itself.
const NOT_PANEL_TEXT = [/\.i18n\.js$/, /\/i18n[^/]*\.js$/, /\/demo\.js$/, /install_script\.js$/, /cleanup_scripts\.js$/];

// Literals that read as words but are no text for the teacher: HTTP and key names, file and
// format names, the notebook's own commands.
const NOT_TEXT = new Set([
  'Content-Type', 'Enter', 'Escape', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Backspace',
  'Tab', 'Delete', 'Home', 'End', 'PageUp', 'PageDown', 'Shift', 'Control', 'Alt', 'Meta', 'GET', 'POST',
]);

function walk(dir, out = []) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) walk(full, out);
    else out.push(full);
  }
  return out;
}

function webFiles(ext) {
  return walk(path.join(SOURCE_ROOT, 'professor'))
    .filter((f) => f.includes(`${path.sep}web${path.sep}`) && f.endsWith(ext))
    .filter((f) => !NOT_PANEL_TEXT.some((re) => re.test(f)));
}

const normal = (text) => text.replace(/\s+/g, ' ').trim();

// A text for the teacher: has a letter, starts like a sentence or a label, and is not markup,
// a selector, an address or code.
function readsAsText(text) {
  const core = normal(text);
  if (!/\p{L}/u.test(core) || NOT_TEXT.has(core)) return false;
  if (/^[a-z0-9_$.#:\/\[\]=>*+~ -]*$/.test(core) && !core.includes(' ')) return false;
  if (/^(https?:|\/|#|\.|data:|<)/.test(core) || /[{};]\s*$/.test(core) || /=>|\(\)/.test(core)) return false;
  return /^[\p{Lu}\d"“(¿…]/u.test(core) || /[\u00C0-\u017F]/.test(core) || core.includes(' ');
}

// The string and template literals of a script as { text, before }, with comments, regular
// expressions and demo data skipped; a placeholder becomes HOLE, and "a" + `b` joins into one.
const HOLE = '\u0000';
function literals(source) {
  const found = [];
  let i = 0;
  let last = '';
  let lastWasLiteral = false;
  let joinNext = false;
  const regexMayStart = () => last === '' || /[(,=:[!&|?{};+\-*%<>~^]$/.test(last) || /^(return|typeof|case|of|in)$/.test(last);
  const escaped = () => {
    const c = source[++i];
    if (c === 'u') { i += 4; return String.fromCharCode(parseInt(source.substr(i - 3, 4), 16)); }
    return c === 'n' ? '\n' : c === 't' ? '\t' : c;
  };
  const readQuoted = (quote) => {
    let text = '';
    for (i++; i < source.length && source[i] !== quote; i++) text += source[i] === '\\' ? escaped() : source[i];
    i++;
    return text;
  };
  const skipCode = () => {  // inside ${...}
    for (let depth = 1; i < source.length && depth; i++) {
      const c = source[i];
      if (c === '{') depth++;
      else if (c === '}') depth--;
      else if (c === "'" || c === '"' || c === '`') {
        // literals inside a placeholder are texts of their own
        const before = source.slice(Math.max(0, i - 24), i);
        found.push({ text: c === '`' ? readTemplate() : readQuoted(c), before });
        i--;
      }
    }
  };
  const readTemplate = () => {
    let text = '';
    for (i++; i < source.length && source[i] !== '`'; i++) {
      if (source[i] === '\\') text += escaped();
      else if (source[i] === '$' && source[i + 1] === '{') {
        // A placeholder that adds its own line break starts a new line of the text.
        const from = i;
        i += 2;
        skipCode();
        i--;
        text += source.slice(from, i).includes('\\n') ? `${HOLE}\n` : HOLE;
      }
      else text += source[i];
    }
    i++;
    return text;
  };
  while (i < source.length) {
    const c = source[i];
    if (c === '/' && source[i + 1] === '/') { i = source.indexOf('\n', i); if (i < 0) break; continue; }
    if (c === '/' && source[i + 1] === '*') { i = source.indexOf('*/', i) + 2; continue; }
    if (c === '/' && regexMayStart()) {
      let inClass = false;
      for (i++; i < source.length && (source[i] !== '/' || inClass); i++) {
        if (source[i] === '\\') i++;
        else if (source[i] === '[') inClass = true;
        else if (source[i] === ']') inClass = false;
      }
      i++;
      last = 'x';
      lastWasLiteral = false;
      continue;
    }
    if (c === "'" || c === '"' || c === '`') {
      const before = source.slice(Math.max(0, i - 24), i);
      const text = c === '`' ? readTemplate() : readQuoted(c);
      if (joinNext) found[found.length - 1].text += text;
      else found.push({ text, before });
      last = 'x';
      lastWasLiteral = true;
      joinNext = false;
      continue;
    }
    if (/\s/.test(c)) { i++; continue; }
    joinNext = c === '+' && lastWasLiteral;
    lastWasLiteral = false;
    if (/[\w$]/.test(c)) {
      let j = i;
      while (j < source.length && /[\w$]/.test(source[j])) j++;
      last = source.slice(i, j);
      i = j;
      continue;
    }
    last = c;
    i++;
  }
  return found;
}

// Literals that are no text for the teacher: code for the notebooks, Windows' own names, codes,
// class names and sizes.
const NOT_TEXT_RE = [/\$[\w({]/, /^(powershell|w32tm|Set-|Start-Service|use strict)/, /Standard Time/, /^[A-Z0-9-]{1,8}$/,
  /^unknown icon/, /^\d+px/, /::|^L '/, /^(https?:|msedge |ipconfig |notepad$|force$)/, /^HTTP \u0000$/];
const NOT_TEXT_BEFORE = /(class|cls|font|className|key|method)\s*[:=]\s*$|(===?|!==?)\s*$|\.(get|set|startsWith|includes)\(\s*$/;
const TEXT_BEFORE = /(text|placeholder|'aria-label'|tip|title):\s*$/;

// Demo data stands in for notebooks: their names and files are not the panel's texts.
function withoutDemo(source) {
  let out = source;
  for (let at = out.indexOf('registerDemo('); at >= 0; at = out.indexOf('registerDemo(', at)) {
    let depth = 0;
    let j = at + 'registerDemo'.length;
    for (; j < out.length; j++) {
      if (out[j] === '(') depth++;
      else if (out[j] === ')' && --depth === 0) break;
    }
    out = out.slice(0, at) + out.slice(j + 1);
  }
  return out;
}

// The texts of one script, line by line; a line with placeholders carries its samples.
function scriptTexts(source) {
  const texts = [];
  for (const { text, before } of literals(withoutDemo(source))) {
    if (NOT_TEXT_BEFORE.test(before) && !TEXT_BEFORE.test(before)) continue;
    const lines = /<\w/.test(text) ? [...text.matchAll(/>([^<]+)</g)].map((m) => m[1]) : text.split(/\n+/);
    for (const line of lines) {
      const core = normal(line);
      const shown = core.replaceAll(HOLE, '7');
      if (!core.replaceAll(HOLE, '').match(/\p{L}{2}/u) || NOT_TEXT_RE.some((re) => re.test(core))) continue;
      if (!readsAsText(shown) && !(TEXT_BEFORE.test(before) && /\p{L}/u.test(shown))) continue;
      if (!core.includes(HOLE)) texts.push({ text: shown });
      else texts.push({ text: shown, samples: [shown, core.replaceAll(HOLE, 'PC-7')] });
    }
  }
  return texts;
}

// The page shell: text between tags and the translated attributes. Commands and their output
// marked translate="no" are the system's own and stay as they are; an empty tag keeps the texts
// around them apart, as the page's text nodes are.
function htmlTexts(source) {
  const body = source.replace(/<script[\s\S]*?<\/script>|<style[\s\S]*?<\/style>|<!--[\s\S]*?-->/g, '')
    .replace(/<(code|pre)\b[^>]*translate="no"[^>]*>[\s\S]*?<\/\1>/g, '<i></i>');
  const texts = [];
  // A sentence's end or start beside a link ("; then", ". Next") is text, not code.
  const sentencePart = (text) => text.replace(/^\s*\.(?=\s)|;\s*$/g, '');
  for (const m of body.matchAll(/>([^<]+)</g)) if (readsAsText(sentencePart(m[1]))) texts.push({ text: normal(m[1]) });
  for (const m of body.matchAll(/<[a-z][^>]*>/g)) {
    for (const a of m[0].matchAll(/([\w-]+)="([^"]*)"/g)) {
      if (ATTRIBUTES.includes(a[1]) && readsAsText(a[2])) texts.push({ text: normal(a[2]) });
    }
  }
  return texts;
}

// The console's refusals the panel shows as they come: every error reply with a fixed text.
function apiErrorTexts() {
  const texts = [];
  const sources = walk(path.join(SOURCE_ROOT, 'professor')).filter((f) => f.endsWith('.cpp') && !f.endsWith('_test.cpp'));
  for (const file of sources) {
    const source = fs.readFileSync(file, 'utf8');
    const constants = new Map([...source.matchAll(/\b(k\w+)\s*=\s*"([^"]*)"/g)].map((m) => [m[1], m[2]]));
    // a refusal is a fixed text, a named constant, or a fixed text followed by what was refused
    for (const m of source.matchAll(/HttpResponse::text\(\s*([45]\d\d)\s*,\s*(?:"((?:[^"\\]|\\.)*)"|(k\w+))\s*(\)|\+)/g)) {
      const text = m[2] ?? constants.get(m[3]);
      if (!text || !/\p{L}{2}/u.test(text) || text === 'POST') continue;
      if (m[4] === ')') texts.push({ text: normal(text), file });
      else texts.push({ text: `${normal(text)} 7`, samples: [`${text}7`, `${text}PC-7`], file });
    }
  }
  return texts;
}

function panelTexts() {
  const all = [];
  const add = (file, list) => {
    for (const t of list) all.push({ file: path.relative(SOURCE_ROOT, t.file ?? file), ...t, ...(t.file ? { file: path.relative(SOURCE_ROOT, t.file) } : {}) });
  };
  for (const file of webFiles('.html')) add(file, htmlTexts(fs.readFileSync(file, 'utf8')));
  for (const file of webFiles('.js')) add(file, scriptTexts(fs.readFileSync(file, 'utf8')));
  add('', apiErrorTexts());
  return all;
}

module.exports = { panelTexts, normal, SOURCE_ROOT };

// Every line of every literal of the panel's sources, unfiltered, with placeholders as "7": an
// entry whose source is none of these has lost its text.
function everyLiteralLine() {
  const lines = new Set();
  const addLine = (line) => lines.add(normal(line).replaceAll(HOLE, '7'));
  for (const file of webFiles('.html')) {
    const source = fs.readFileSync(file, 'utf8');
    for (const { text } of htmlTexts(source)) addLine(text);
    // short joining words ("ou", "e") between commands are texts too, though no sample requires them
    for (const m of source.matchAll(/>([^<]+)</g)) addLine(m[1]);
  }
  for (const file of webFiles('.js')) {
    for (const { text } of literals(fs.readFileSync(file, 'utf8'))) {
      for (const line of text.split(/\n+/)) addLine(line);
      for (const m of text.matchAll(/>([^<]+)</g)) addLine(m[1]);
    }
  }
  for (const t of [...panelTexts()]) addLine(t.text);
  return lines;
}

module.exports.everyLiteralLine = everyLiteralLine;
