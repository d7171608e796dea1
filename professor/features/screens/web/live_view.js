'use strict';
// The live view of one notebook: frames every 200 ms, its bar's buttons (other capabilities add
// theirs), and hooks for what else acts on that notebook while it is shown (remote control).

let current = null;  // identifier shown in the live view
let liveTimer = 0;
let liveLoading = false;
const LIVE_FRAME_MS = 200;

// Filled by other scripts as they load; bound or called by the live view.
const liveButtons = [];          // { id, label, action(id), update(node, id) } in the layout's order
const livePointerHandlers = [];  // [event type, handler] on the live image
const liveKeyHandlers = [];      // each answers whether it took the key
const liveOpenCloseHandlers = [];

// A button of the live view's bar: `action` gets the shown notebook and acts on it alone,
// `update` rewrites the button on every refresh while the view is open.
function registerLiveButton(button) { placeIn(liveButtons, LAYOUT.live, button); }
function onLivePointer(type, handler) { livePointerHandlers.push([type, handler]); }
function onLiveKey(handler) { liveKeyHandlers.push(handler); }
function onLiveOpenOrClose(handler) { liveOpenCloseHandlers.push(handler); }
const liveOpenedOrClosed = () => liveOpenCloseHandlers.forEach((handler) => handler());
const liveShown = () => current;

const liveLayer = el('div', { id: 'live', class: 'live', hidden: true },
  el('div', { class: 'live-bar' }, el('span', { id: 'liveName', class: 'live-name', translate: 'no' }),
    el('span', { id: 'liveRec', class: 'rec-dot', hidden: true }), el('span', { class: 'spacer' })),
  el('div', { class: 'live-stage' }, el('img', { id: 'liveImg', alt: '', draggable: 'false' })));
registerLayer(liveLayer);

// Sends to the notebook in the live view only; failures are not worth a notice at this rate.
// Requests in flight together may reach the console in another order (a key typed after
// another, or "thumb" before "live"), so the live view's messages go one after the other.
let liveQueue = Promise.resolve();

function sendLive(msg) {
  if (!current) return;
  const body = { ...msg, ids: [current] };
  liveQueue = liveQueue.then(() => api('/api/cmd', body).catch(() => {}));
}

function openLive(id) {
  current = id;
  liveOpenedOrClosed();
  setText($('#liveName'), nameOf(agentById(id)));
  $('#live').hidden = false;
  sendLive({ t: 'mode', m: 'live' });
  liveLoading = false;
  loadLiveFrame();
  liveTimer = setInterval(loadLiveFrame, LIVE_FRAME_MS);
  updateLiveControls();
}

function closeLive() {
  if (!current) return;
  stopRecording();
  sendLive({ t: 'mode', m: 'thumb' });
  clearInterval(liveTimer);
  current = null;
  liveOpenedOrClosed();
  $('#live').hidden = true;
  $('#liveImg').removeAttribute('src');
}

function loadLiveFrame() {
  if (!current || liveLoading) return;
  liveLoading = true;
  $('#liveImg').src = frameUrl(current);
}

function updateLiveControls() {
  if (!current) return;
  for (const { id, update } of liveButtons) update?.($(`#${id}`), current);
}

// Position over the image as fractions of its size, kept within 0..1.
function livePointerAt(e) {
  const box = $('#liveImg').getBoundingClientRect();
  return { x: clamp01((e.clientX - box.left) / box.width), y: clamp01((e.clientY - box.top) / box.height) };
}

// Scales the image to fill the stage keeping its proportions; the element stays the size of the
// picture, so pointer fractions need no letterbox arithmetic.
function fitLiveImage() {
  const img = $('#liveImg');
  if (!img.naturalWidth) return;
  const stage = img.parentElement.getBoundingClientRect();
  const scale = Math.min(stage.width / img.naturalWidth, stage.height / img.naturalHeight);
  const width = `${Math.floor(img.naturalWidth * scale)}px`;
  const height = `${Math.floor(img.naturalHeight * scale)}px`;
  if (img.style.width !== width) img.style.width = width;
  if (img.style.height !== height) img.style.height = height;
}

function bindLiveImage(img) {
  img.addEventListener('load', () => {
    liveLoading = false;
    fitLiveImage();
  });
  window.addEventListener('resize', fitLiveImage);
  img.addEventListener('error', () => { liveLoading = false; });
  // Not passive, so a handler may keep the wheel from scrolling the page.
  for (const [type, handler] of livePointerHandlers) img.addEventListener(type, handler, { passive: false });
}

// Keys go first to whatever took them over (remote control); otherwise Escape leaves the live view.
function handleLiveKey(e) {
  if (!current || dialogOpen() || menuOpen()) return;
  if (liveKeyHandlers.some((takes) => takes(e))) return;
  if (e.key === 'Escape') closeLive();
}

// The live view's buttons act on its notebook alone (a button with `own` handles its target itself).
registerLiveButton({ id: 'liveShot', label: 'Print', action: () => askShots(async () => { if ((await cmd('shot')) !== null) toast('Print pedido…'); }) });
registerLiveButton({ id: 'liveRecord', label: 'Gravar', own: true, action: toggleRecording });
registerLiveButton({
  id: 'liveMore', label: 'Mais ações', own: true,
  action: (id, e) => {
    const box = e.currentTarget.getBoundingClientRect();
    openCardMenu(id, box.left, box.bottom + 4);
  },
});
registerLiveButton({ id: 'liveBack', label: 'Voltar', cls: 'primary', own: true, action: closeLive });

function liveButton({ id, label, cls, own, action }) {
  return el('button', {
    id, type: 'button', class: cls, text: label,
    onclick: (e) => {
      e.currentTarget.blur(); // keys typed next belong to the notebook, not to this button
      if (own) action(current, e);
      else withTarget([current], () => action(current, e));
    },
  });
}

function initLive() {
  bindLiveImage($('#liveImg'));
  $('#live .live-bar').append(...liveButtons.map(liveButton));
  document.addEventListener('keydown', handleLiveKey);
}

// A click on a card's screen opens it here; every refresh updates the bar's buttons.
registerCardOpener((id) => { if (isOnline(id)) openLive(id); });
registerRenderHook(updateLiveControls);
registerStartup(initLive);
lend('screens', { registerLiveButton, onLivePointer, onLiveKey, onLiveOpenOrClose, livePointerAt, sendLive, liveShown });
