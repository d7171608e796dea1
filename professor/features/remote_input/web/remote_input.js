'use strict';
// Remote control of the notebook in the live view: while it is on, the teacher's pointer over the
// image and the keys typed go to that notebook. It is off whenever the live view opens or closes.

const { registerLiveButton, onLivePointer, onLiveKey, onLiveOpenOrClose, livePointerAt, sendLive } = borrow('screens');

let remoteControl = false;
let pendingMove = null; // the latest pointer position not sent yet
let moveTimer = 0;
const MOVE_EVERY_MS = 60;

function setRemoteControl(on) {
  remoteControl = on;
  setText($('#liveRemote'), on ? 'Soltar controle' : 'Assumir controle');
  setAttr($('#liveRemote'), 'aria-pressed', String(on));
  setClass($('#live'), 'remote', on);
}

// Moves go out at most every 60 ms; the last position of a burst is always sent, so the
// notebook's pointer ends where the teacher's stopped.
function queueMove(e) {
  pendingMove = livePointerAt(e);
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
  const msg = { t: 'mouse', a, ...livePointerAt(e) };
  if (d) msg.d = d;
  sendLive(msg);
}

// Pointer handlers act only while control is on.
const whileInControl = (handler) => (e) => { if (remoteControl) handler(e); };

// With control on, keys go to the notebook, Escape included: one typed character as text, any
// other key by its name. Keys meant for a field or button on the page stay there.
function typeOnNotebook(e) {
  if (!remoteControl) return false;
  const focus = document.activeElement?.tagName;
  if (['INPUT', 'TEXTAREA', 'SELECT', 'BUTTON'].includes(focus)) return true;
  e.preventDefault();
  const typed = [...e.key].length === 1 && !e.ctrlKey && !e.altKey && !e.metaKey;
  sendLive(typed ? { t: 'key', text: e.key } : { t: 'key', k: e.key });
  return true;
}

registerLiveButton({ id: 'liveRemote', label: 'Assumir controle', own: true, action: () => setRemoteControl(!remoteControl) });
onLiveOpenOrClose(() => setRemoteControl(false));
onLivePointer('mousemove', whileInControl(queueMove));
onLivePointer('click', whileInControl((e) => sendMouse('click', e)));
onLivePointer('contextmenu', whileInControl((e) => {
  e.preventDefault();
  sendMouse('rclick', e);
}));
onLivePointer('wheel', whileInControl((e) => {
  e.preventDefault();
  sendMouse('wheel', e, e.deltaY > 0 ? -120 : 120);
}));
onLiveKey(typeOnNotebook);
