'use strict';
// The help page: one group at a time under its tab, a search over every question that ignores
// case and accents, and the question an address fragment names opened in view.

(function helpPage() {
  const groups = [...document.querySelectorAll('.help-group')];
  const tabs = [...document.querySelectorAll('.tab[data-group]')];
  const questions = [...document.querySelectorAll('.help-group details')];
  const search = document.getElementById('helpSearch');
  const nothing = document.getElementById('helpNothing');
  let current = groups[0].dataset.group;
  let openBeforeSearch = null;  // each question's open state when the search began

  // The panel's choice when it made one, else the system's light or dark.
  function applyTheme() {
    let theme = null;
    try {
      theme = localStorage.getItem('theme');
    } catch {
      // no storage (a private window): follow the system
    }
    document.documentElement.dataset.theme = theme === 'light' || theme === 'dark' ? theme : 'auto';
  }

  // Lower case without accents, so "Prova", "PROVA" and "próva" all read "prova".
  const folded = (text) => text.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
  // Read at each search, not once at load: the page may be translated after it loaded.
  const searchText = (q) => folded(q.textContent);

  function showGroup(key) {
    current = key;
    for (const tab of tabs) tab.setAttribute('aria-selected', String(tab.dataset.group === key));
    for (const group of groups) group.hidden = group.dataset.group !== key;
  }

  function endSearch() {
    if (openBeforeSearch) {
      for (const q of questions) q.open = openBeforeSearch.get(q);
      openBeforeSearch = null;
    }
    for (const q of questions) q.hidden = false;
    nothing.hidden = true;
    showGroup(current);
  }

  function runSearch() {
    const words = folded(search.value).split(/\s+/).filter(Boolean);
    if (!words.length) {
      endSearch();
      return;
    }
    openBeforeSearch ??= new Map(questions.map((q) => [q, q.open]));
    for (const q of questions) {
      const match = words.every((word) => searchText(q).includes(word));
      q.hidden = !match;
      if (match) q.open = true;
    }
    for (const group of groups) group.hidden = !group.querySelector('details:not([hidden])');
    nothing.hidden = groups.some((group) => !group.hidden);
  }

  function clearSearch() {
    search.value = '';
    endSearch();
  }

  function chooseTab(key) {
    clearSearch();
    showGroup(key);
    window.scrollTo(0, 0);
  }

  // The question the fragment names: its group shown, the question opened with its title in the
  // middle of the window (a long answer centred as a whole would push its own title off the top).
  function openFragment() {
    let id = '';
    try {
      id = decodeURIComponent(location.hash.slice(1));
    } catch {
      return;  // a malformed fragment names nothing
    }
    const question = id && document.getElementById(id);
    if (!question || !questions.includes(question)) return;
    clearSearch();
    showGroup(question.closest('.help-group').dataset.group);
    question.open = true;
    question.querySelector('summary').scrollIntoView({ block: 'center' });
  }

  applyTheme();
  for (const tab of tabs) tab.addEventListener('click', () => chooseTab(tab.dataset.group));
  search.addEventListener('input', runSearch);
  window.addEventListener('hashchange', openFragment);
  showGroup(current);
  openFragment();
  // The browser scrolls to the fragment's element once more as the page finishes loading.
  window.addEventListener('load', () => requestAnimationFrame(openFragment), { once: true });
}());
