'use strict';
// The live view of one notebook: frames every 200 ms, its bar's buttons, and hooks for what else
// acts on that notebook while it is shown (remote control).

let current = null;  // identifier shown in the live view
let liveTimer = 0;
let liveLoading = false;
const LIVE_FRAME_MS = 200;

// Filled by other scripts as they load; bound or called by the live view.
const liveButtons = {};          // bar button id -> action
const livePointerHandlers = [];  // [event type, handler] on the live image
const liveKeyHandlers = [];      // each answers whether it took the key
const liveOpenCloseHandlers = [];

function registerLiveButton(id, action) { liveButtons[id] = action; }
function onLivePointer(type, handler) { livePointerHandlers.push([type, handler]); }
function onLiveKey(handler) { liveKeyHandlers.push(handler); }
function onLiveOpenOrClose(handler) { liveOpenCloseHandlers.push(handler); }
const liveOpenedOrClosed = () => liveOpenCloseHandlers.forEach((handler) => handler());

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
  setText($('#liveBlock'), agentById(current).blocked ? 'Desbloquear' : 'Bloquear');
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

// The live view's buttons act on its notebook alone.
const onLive = (action) => () => withTarget([current], action);

function bindLiveButtons() {
  const actions = {
    ...liveButtons,
    liveBlock: onLive(async () => report(await cmd(agentById(current).blocked ? 'unblock' : 'block'), 'Comando enviado')),
    liveShot: onLive(() => askShots(async () => { if ((await cmd('shot')) !== null) toast('Print pedido…'); })),
    liveRecord: toggleRecording,
    liveClose: onLive(closeWindows),
    liveMore: (e) => {
      const box = e.currentTarget.getBoundingClientRect();
      openCardMenu(current, box.left, box.bottom + 4);
    },
    liveBack: closeLive,
  };
  for (const [id, action] of Object.entries(actions)) {
    $(`#${id}`).addEventListener('click', (e) => {
      e.currentTarget.blur(); // keys typed next belong to the notebook, not to this button
      action(e);
    });
  }
}

function initLive() {
  bindLiveImage($('#liveImg'));
  bindLiveButtons();
  document.addEventListener('keydown', handleLiveKey);
}
