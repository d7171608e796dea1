'use strict';
// Tooltips: any element with data-tip ("title|text") shows a floating tip after a short hover
// (380 ms) or focus (200 ms). The tip is written as text.

const tips = { timer: 0, owner: null };

function showTip(owner) {
  const [title, ...rest] = (owner.getAttribute('data-tip') ?? '').split('|');
  const tip = $('#tip');
  tip.replaceChildren(el('b', { text: title }), rest.length ? el('span', { text: rest.join('|') }) : '');
  tip.hidden = false;
  placeTip(tip, owner.getBoundingClientRect());
}

// Under the element, above it when there is no room below, always 8 px inside the window.
function placeTip(tip, box) {
  const margin = 8;
  const { width, height } = tip.getBoundingClientRect();
  let top = box.bottom + 6;
  if (top + height > innerHeight - margin) top = box.top - height - 6;
  const left = Math.min(Math.max(margin, box.left + box.width / 2 - width / 2), innerWidth - width - margin);
  tip.style.top = `${Math.max(margin, top)}px`;
  tip.style.left = `${left}px`;
}

function hideTip() {
  clearTimeout(tips.timer);
  tips.owner = null;
  $('#tip').hidden = true;
}

function scheduleTip(owner, delay) {
  if (tips.owner === owner) return;
  hideTip();
  tips.owner = owner;
  tips.timer = setTimeout(() => {
    if (tips.owner === owner && owner.isConnected) showTip(owner);
  }, delay);
}

document.addEventListener('mouseover', (e) => {
  const owner = e.target.closest?.('[data-tip]');
  if (owner) scheduleTip(owner, 380);
  else if (tips.owner) hideTip();
});
document.addEventListener('mouseout', (e) => {
  if (tips.owner && !tips.owner.contains(e.relatedTarget)) hideTip();
});
document.addEventListener('focusin', (e) => {
  const owner = e.target.closest?.('[data-tip]');
  if (owner) scheduleTip(owner, 200);
});
document.addEventListener('focusout', hideTip);
document.addEventListener('mousedown', hideTip);
document.addEventListener('scroll', hideTip, true);
