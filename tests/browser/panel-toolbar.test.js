'use strict';
// The toolbar and the right-click menu in Chromium: every tool readable in both themes, the icon
// set complete and loud about a name it lacks, the target pill during a card's action, and the
// actions menu anywhere below the toolbar.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { usePanelRoom } = require('./lib/panel-room');

// Every tool of every tab: its label and icon, and the contrast of each against the button's own
// background (4.5 for the small label text, 3 for the icon's strokes).
function inspectTools() {
  const luminance = (rgb) => {
    const [r, g, b] = rgb.map((c) => {
      const v = c / 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const parse = (css) => (css.match(/[\d.]+/g) ?? []).map(Number);
  const contrast = (a, b) => {
    const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (hi + 0.05) / (lo + 0.05);
  };
  const backgroundOf = (node) => {
    for (let n = node; n; n = n.parentElement) {
      const [r, g, b, a = 1] = parse(getComputedStyle(n).backgroundColor);
      if (a > 0.5) return [r, g, b];
    }
    return [255, 255, 255];
  };
  const problems = [];
  for (const [key] of tabsWithTools()) {
    store.set('tab', key);
    renderTools();
    for (const button of document.querySelectorAll('#toolsRow .tool')) {
      const label = button.querySelector('span');
      const icon = button.querySelector('svg.ico');
      const back = backgroundOf(button);
      const name = `${key}/${button.id}`;
      if (!label?.textContent.trim() || label.getBoundingClientRect().width < 1) problems.push(`${name}: no visible label`);
      if (!icon?.childElementCount || icon.getBoundingClientRect().width < 1) problems.push(`${name}: blank icon`);
      const text = contrast(parse(getComputedStyle(label).color), back);
      if (text < 4.5) problems.push(`${name}: label contrast ${text.toFixed(2)}`);
      const stroke = contrast(parse(getComputedStyle(icon).stroke), back);
      if (stroke < 3) problems.push(`${name}: icon contrast ${stroke.toFixed(2)}`);
    }
  }
  store.set('tab', 'aula');
  renderTools();
  return problems;
}

describe('panel toolbar and menus', { timeout: 120000 }, () => {
  let room;
  let page;
  const nb = {};
  const names = ['PC-1', 'PC-2', 'PC-3'];

  usePanelRoom({ notebooks: names }, (started) => {
    ({ room, page } = started);
    names.forEach((name, i) => { nb[name] = started.notebooks[i]; });
  });

  for (const theme of ['light', 'dark']) {
    it(`shows every tool with a readable label and icon in the ${theme} theme`, async () => {
      await page.evaluate((t) => applyTheme(t), theme);
      assert.deepEqual(await page.evaluate(inspectTools), []);
    });
  }

  it('draws the classroom tools with their own icons and refuses an unknown icon name', async () => {
    const icons = { chamada: 'list', enquete: 'check', conversas: 'message' };
    const drawn = await page.evaluate((wanted) => {
      store.set('tab', 'turma');
      renderTools();
      const same = Object.fromEntries(Object.entries(wanted).map(([id, icon]) =>
        [id, document.querySelector(`#t_${id} svg`).innerHTML === icoEl(icon).innerHTML && icoEl(icon).childElementCount > 0]));
      store.set('tab', 'aula');
      renderTools();
      let refusal = '';
      try {
        ico('nao-existe');
      } catch (err) {
        refusal = err.message;
      }
      return { same, refusal };
    }, icons);
    assert.deepEqual(drawn.same, { chamada: true, enquete: true, conversas: true });
    assert.match(drawn.refusal, /nao-existe/);
  });

  // [what, the notebooks ticked, the card's tool, the button that closes its dialog, the pill after]
  const pillCases = [
    ['a notice from a card with nothing selected', [], 'Enviar aviso', 'Cancelar', 'Alvo: todos online (3)'],
    ['a notice from a card outside the selection', ['PC-1', 'PC-2'], 'Enviar aviso', 'Cancelar', 'Alvo: 2 selecionado(s)'],
    ['a card\'s exam dialog, open after its tool returned', [], 'Modo prova', 'Fechar', 'Alvo: todos online (3)'],
  ];
  for (const [what, ticked, toolLabel, closeLabel, afterwards] of pillCases) {
    it(`names the one notebook in the target pill during ${what}`, async () => {
      for (const name of ticked) await room.card(nb[name]).locator('.pick input').check();
      await room.card(nb['PC-3']).click({ button: 'right', position: { x: 20, y: 20 } });
      await page.locator('#menu').getByRole('menuitem', { name: toolLabel, exact: true }).click();
      const dialog = page.locator('#modal .dialog');
      await dialog.waitFor();
      await page.waitForTimeout(1200); // a refresh of the grid redraws the pill meanwhile
      assert.equal(await page.textContent('#alvo'), 'Alvo: 1 selecionado(s)');
      await dialog.getByRole('button', { name: closeLabel, exact: true }).click();
      await page.waitForFunction((text) => document.querySelector('#alvo').textContent === text, afterwards);
      await page.click('#selNone');
    });
  }

  // [what, where the right click lands (a selector and an offset, or a point), the menu's title]
  const menuCases = [
    ['the grid between the cards', { point: 'gridGap' }, 'Ações para todos online (3)'],
    ['the bar beside the target pill', { point: 'barGap' }, 'Ações para todos online (3)'],
    ['the online chip', { selector: '#chipOnline' }, 'Ações para todos online (3)'],
    ['the page below the grid', { point: 'bottom' }, 'Ações para todos online (3)'],
    ['a card', { selector: '#grid .card >> nth=0' }, 'PC-1'],
    ['the toolbar', { selector: '#tabsRow' }, null],
    ['the search field', { selector: '#search', show: true }, null],
  ];
  for (const [what, where, title] of menuCases) {
    it(`answers a right click on ${what} with ${title ? `the menu "${title}"` : 'no menu of its own'}`, async () => {
      if (where.show) await page.click('#t_busca');
      if (where.selector) {
        await page.locator(where.selector).click({ button: 'right', position: { x: 5, y: 5 } });
      } else {
        const point = await page.evaluate((kind) => {
          if (kind === 'bottom') return { x: innerWidth / 2, y: innerHeight - 4 };
          const neighbours = kind === 'barGap' ? [$('#alvo'), $('#selAll')] : document.querySelectorAll('#grid .card');
          const [a, b] = [...neighbours].map((c) => c.getBoundingClientRect());
          return { x: (a.right + b.left) / 2, y: a.top + 10 };
        }, where.point);
        await page.mouse.click(point.x, point.y, { button: 'right' });
      }
      const shown = await page.evaluate(() => (menuOpen() ? $('#menu .menu-title').textContent : null));
      await page.keyboard.press('Escape');
      if (where.show) await page.click('#t_busca');
      assert.equal(shown, title);
    });
  }
});
