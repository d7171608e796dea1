'use strict';
// Help requests: the badge, the card's bar to attend to one, the bar's chip that shows only those
// asking, their place first in the grid, the warning when one arrives, and what the
// demonstration does.

const { frameUrl } = borrow('screens');

registerBadge('help', (v) => v.help && { cls: 'help', text: 'Ajuda' });
registerDemo({
  fields: (v, index) => ({ help: index === 0, helpAt: Date.now() - 60000 }),
  effects: { helpclear: { local: true, apply: (v) => { v.help = false; } } },
});

let onlyHelp = false;  // show only notebooks asking for help
const helpNotices = new Map(); // identifier -> the help warning still on screen

const chip = el('button', { id: 'chipHelp', class: 'chip chip-help', type: 'button', hidden: true, onclick: () => {
  onlyHelp = !onlyHelp;
  render();
} });
registerChip('help', chip);

registerSortKey((v) => (v.help ? 0 : 1));
registerFilter((v) => !onlyHelp || v.help);
registerRenderHook((list) => {
  const count = list.filter((v) => v.help).length;
  if (!count) onlyHelp = false;
  setHidden(chip, count === 0);
  setText(chip, `${count} ${count === 1 ? 'pedido de ajuda' : 'pedidos de ajuda'}`);
  setAttr(chip, 'aria-pressed', String(onlyHelp));
  document.title = count ? `(${count}) Tavelo` : 'Tavelo';
  for (const v of list) if (!v.help) dismissHelp(v.id);
});

// The card's bar while its student asks for help.
registerCardPiece('footer', (id) => {
  const node = el('footer', { class: 'help-bar', hidden: true },
    el('button', { type: 'button', class: 'primary', text: 'Atender', onclick: () => attendHelp(id) }));
  return {
    node,
    update(v, now, root) {
      setClass(root, 'help', v.help);
      setHidden(node, !v.help);
    },
  };
});

async function attendHelp(id) {
  await postCmd({ t: 'cmd', c: 'helpclear', ids: [id] });
  refresh();
}

// A new request: a beep and a warning with the student's screen, kept until it is attended to.
registerAnnouncement((v) => (v.help ? v.helpAt : null), (v) => {
  beep();
  dismissHelp(v.id);
  helpNotices.set(v.id, toast(`${nameOf(v)} pediu ajuda!`, { kind: 'warn', image: frameUrl(v.id), ms: 0 }));
});

function dismissHelp(id) {
  helpNotices.get(id)?.remove();
  helpNotices.delete(id);
}
