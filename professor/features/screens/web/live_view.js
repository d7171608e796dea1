'use strict';
// The live view of one notebook: frames every 200 ms, optional remote mouse and keyboard.

let current = null;  // identifier shown in the live view
let remote = false;  // remote control switched on
let liveTimer = 0;
let liveLoading = false;
let pendingMove = null; // the latest pointer position not sent yet
let moveTimer = 0;
const LIVE_FRAME_MS = 200;
const MOVE_EVERY_MS = 60;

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
  setRemote(false);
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
  setRemote(false);
  $('#live').hidden = true;
  $('#liveImg').removeAttribute('src');
}

function loadLiveFrame() {
  if (!current || liveLoading) return;
  liveLoading = true;
  $('#liveImg').src = frameUrl(current);
}

function setRemote(on) {
  remote = on;
  setText($('#liveRemote'), on ? 'Soltar controle' : 'Assumir controle');
  setAttr($('#liveRemote'), 'aria-pressed', String(on));
  setClass($('#live'), 'remote', on);
}

function updateLiveControls() {
  if (!current) return;
  setText($('#liveBlock'), agentById(current).blocked ? 'Desbloquear' : 'Bloquear');
}

// Position over the image as fractions of its size, kept within 0..1.
function pointerAt(e) {
  const box = $('#liveImg').getBoundingClientRect();
  return { x: clamp01((e.clientX - box.left) / box.width), y: clamp01((e.clientY - box.top) / box.height) };
}

// Moves go out at most every 60 ms; the last position of a burst is always sent, so the
// notebook's pointer ends where the teacher's stopped.
function queueMove(e) {
  pendingMove = pointerAt(e);
  if (!moveTimer) flushMove();
}

function flushMove() {
  if (!pendingMove) {
    moveTimer = 0;
    return;
  }
  sendLive({ t: 'mouse', a: 'move', ...pendingMove });
  pendingMove = null;
  moveTimer = setTimeout(flushMove, MOVE_EVERY_MS);
}

function sendMouse(a, e, d = 0) {
  const msg = { t: 'mouse', a, ...pointerAt(e) };
  if (d) msg.d = d;
  sendLive(msg);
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

function bindLiveMouse(img) {
  img.addEventListener('load', () => {
    liveLoading = false;
    fitLiveImage();
  });
  window.addEventListener('resize', fitLiveImage);
  img.addEventListener('error', () => { liveLoading = false; });
  img.addEventListener('mousemove', (e) => { if (remote) queueMove(e); });
  img.addEventListener('click', (e) => { if (remote) sendMouse('click', e); });
  img.addEventListener('contextmenu', (e) => {
    if (!remote) return;
    e.preventDefault();
    sendMouse('rclick', e);
  });
  img.addEventListener('wheel', (e) => {
    if (!remote) return;
    e.preventDefault();
    sendMouse('wheel', e, e.deltaY > 0 ? -120 : 120);
  }, { passive: false });
}

// With control off, Escape leaves the live view; with it on, keys go to the notebook: one typed
// character as text, any other key by its name.
function onLiveKey(e) {
  if (!current || dialogOpen() || menuOpen()) return;
  if (!remote) {
    if (e.key === 'Escape') closeLive();
    return;
  }
  const focus = document.activeElement?.tagName;
  if (['INPUT', 'TEXTAREA', 'SELECT', 'BUTTON'].includes(focus)) return;
  e.preventDefault();
  const typed = [...e.key].length === 1 && !e.ctrlKey && !e.altKey && !e.metaKey;
  sendLive(typed ? { t: 'key', text: e.key } : { t: 'key', k: e.key });
}

// The live view's buttons act on its notebook alone.
const onLive = (action) => () => withTarget([current], action);

function bindLiveButtons() {
  const actions = {
    liveRemote: () => setRemote(!remote),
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
  bindLiveMouse($('#liveImg'));
  bindLiveButtons();
  document.addEventListener('keydown', onLiveKey);
}
