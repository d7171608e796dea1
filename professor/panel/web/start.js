'use strict';
// Start-up: the teacher's display choices, the bar's controls and the timers.

const THEMES = ['auto', 'light', 'dark'];
const THEME_NAMES = { auto: 'automático', light: 'claro', dark: 'escuro' };
const REFRESH_MS = 1000;

function applyTheme(theme) {
  const chosen = THEMES.includes(theme) ? theme : 'auto';
  document.documentElement.dataset.theme = chosen;
  $('#themeBtn').replaceChildren(icoEl('theme'), ` Tema: ${THEME_NAMES[chosen]}`);
  return chosen;
}

function cycleTheme() {
  const next = THEMES[(THEMES.indexOf(document.documentElement.dataset.theme) + 1) % THEMES.length];
  store.set('theme', applyTheme(next));
}

function applyCardSize(width) {
  const px = Math.min(420, Math.max(150, Number(width) || 220));
  $('#zoom').value = String(px);
  document.documentElement.style.setProperty('--card', `${px}px`);
  return px;
}

function bindBar() {
  $('#themeBtn').addEventListener('click', cycleTheme);
  $('#zoom').addEventListener('input', (e) => store.set('zoom2', applyCardSize(e.target.value)));
  $('#selAll').addEventListener('click', selectAllListed);
  $('#selNone').addEventListener('click', clearSelection);
  $('#search').addEventListener('input', (e) => setQuery(e.target.value));
}

async function refreshLoop() {
  for (;;) {
    await refresh();
    await sleep(REFRESH_MS);
  }
}

function start() {
  applyTheme(store.get('theme', 'auto'));
  applyCardSize(store.get('zoom2', '220'));
  bindBar();
  renderTools();
  initMenu();
  for (const hook of STARTUP_HOOKS) hook();
  updateAlvo();
  refreshLoop();
}

start();
