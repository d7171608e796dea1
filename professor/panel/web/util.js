'use strict';
// Small helpers every panel script uses. Text that comes from notebooks (names, users, window
// titles, file names) always enters the page as text: through el(), textContent, or esc() where
// a later script builds HTML.

// "#demo" previews the page without a console: nothing is ever asked of the API.
const DEMO = location.hash.startsWith('#demo');

const $ = (selector, root = document) => root.querySelector(selector);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const ESCAPES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };
function esc(text) {
  return String(text ?? '').replace(/[&<>"']/g, (c) => ESCAPES[c]);
}

// Local storage that never throws (private windows and full disks just forget).
const store = {
  get(key, fallback = null) {
    try {
      const value = localStorage.getItem(key);
      return value === null ? fallback : value;
    } catch {
      return fallback;
    }
  },
  set(key, value) {
    try {
      localStorage.setItem(key, String(value));
    } catch {
      // nothing to keep it in: the choice lasts until the page closes
    }
  },
};

// el('div', {class: 'x', text: 'y', onclick}, child...): an element with properties, attributes
// and children; strings become text nodes.
function el(tag, props = {}, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(props)) {
    if (value === undefined || value === null || value === false) continue;
    if (key === 'text') node.textContent = value;
    else if (key === 'class') node.className = value;
    else if (key.startsWith('on')) node.addEventListener(key.slice(2), value);
    else if (key in node && typeof value !== 'string') node[key] = value;
    else node.setAttribute(key, value === true ? '' : value);
  }
  node.append(...children.filter((c) => c !== null && c !== undefined && c !== false));
  return node;
}

// DOM writes that happen only when something changes, so a refresh that finds nothing new leaves
// the page untouched (no flicker, open tooltips stay), also once it has been translated.
const unchanged = (current, text) => current === text || current === (window.tavelo?.i18n?.shown(text) ?? text);
function setText(node, text) {
  if (!unchanged(node.textContent, text)) node.textContent = text;
}
function setHidden(node, hidden) {
  if (node.hidden !== hidden) node.hidden = hidden;
}
function setClass(node, name, on) {
  if (node.classList.contains(name) !== on) node.classList.toggle(name, on);
}
function setAttr(node, name, value) {
  if (!unchanged(node.getAttribute(name), value)) node.setAttribute(name, value);
}

const clamp01 = (v) => Math.min(1, Math.max(0, v));

// Starts a download of `href` under `filename`.
function download(href, filename = '') {
  const a = el('a', { href, download: filename, hidden: true });
  document.body.append(a);
  a.click();
  a.remove();
}

// POSTs a JSON body to the console; resolves to the reply as a number when it is one, else its
// text. An HTTP error rejects with the console's text.
async function api(path, body) {
  if (DEMO) return demoApi(path, body);
  const res = await fetch(path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body ?? {}),
  });
  const text = await res.text();
  if (!res.ok) throw new Error(text.trim() || `HTTP ${res.status}`);
  const number = Number(text);
  return text.trim() !== '' && Number.isFinite(number) ? number : text;
}

async function getJson(path) {
  if (DEMO) return demoGet(path);
  const res = await fetch(path, { cache: 'no-store', signal: AbortSignal.timeout(5000) });
  if (!res.ok) throw new Error(`HTTP ${res.status}`);
  return res.json();
}
