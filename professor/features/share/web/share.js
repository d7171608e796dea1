'use strict';
// Sharing the teacher's window: the browser captures it, draws the teacher's annotations over each
// picture, and posts it to the console, which relays it to the viewers of the notebooks chosen when
// the sharing started. One post is in flight at a time; a newer picture replaces a pending one.

const SHARE_MAX_WIDTH = 1280;
const SHARE_CAPTURE_MS = 330;
const SHARE_VIDEO_MS = 400;
const SHARE_RESEND_MS = 2000;
const SHARE_QUALITY = 0.6;
const ANNOTATION_COMPOSE_MS = 180;

let share = null; // the running sharing: ids, stream, base (canvas of the latest picture), timers

const shareTool = tool('share', 'share', 'Compartilhar janela',
  'Compartilhar janela|Mostra uma janela deste computador nos notebooks do alvo. A janela acompanha o que você faz nela.',
  () => (share ? stopShare() : startShare()), { short: 'Compartilhar' });
registerTool('aula', shareTool);
registerCardTag('share', (v) => share?.ids.includes(v.id) && { icon: 'share', tip: 'Vendo sua janela|Este notebook mostra a janela que você compartilha.' });

const shareChip = el('button', { id: 'chipShare', class: 'chip chip-share', type: 'button', text: 'Compartilhando janela', hidden: true,
  'data-tip': 'Compartilhando janela|Clique para parar.', onclick: () => stopShare() });
registerChip('share', shareChip);

function updateShareUi() {
  SHORT.share = share ? 'Parar' : 'Compartilhar';
  shareTool.label = share ? 'Parar compartilhamento' : 'Compartilhar janela'; // the menus' label
  setHidden(shareChip, !share);
  renderTools();
  render();
}

async function startShare() {
  const ids = targetIds();
  if (!ids.length) return warnNoTarget();
  if (!navigator.mediaDevices?.getDisplayMedia) return toast('Este navegador não permite compartilhar janela.', { kind: 'warn' });
  const how = await ask('Compartilhar janela', 'Como os alunos veem a janela? Eles podem fechá-la com Esc.',
    { buttons: [['win', 'Em janela'], ['full', 'Em tela cheia']], icon: 'share' });
  if (!how) return;
  let stream;
  try {
    stream = await navigator.mediaDevices.getDisplayMedia({ video: { frameRate: 6 }, audio: false });
  } catch {
    return toast('Compartilhamento cancelado', { kind: 'info' });
  }
  const track = stream.getVideoTracks()[0];
  if (track.getSettings().displaySurface && track.getSettings().displaySurface !== 'window') {
    toast('Você escolheu a tela inteira ou uma aba', { kind: 'warn', text: 'Os alunos veem tudo o que aparecer nela.' });
  }
  // The console ends a student's screen that is being shown: one thing is shown at a time.
  if ((await postCmd({ t: 'cmd', c: 'shareon', text: how.value, ids })) === null) return stream.getTracks().forEach((t) => t.stop());
  anotacao.riscos = [];
  anotacao.mudou = false;
  share = { ids, stream, base: el('canvas', { width: 16, height: 16 }), timers: [], inFlight: false, pending: null, last: null, postedAt: 0 };
  track.addEventListener('ended', () => stopShare());
  captureFrames(share, track);
  share.timers.push(setInterval(() => resendQuietShare(share), 1000));
  share.timers.push(setInterval(() => { if (anotacao.mudou) composeShare(share); }, ANNOTATION_COMPOSE_MS));
  updateShareUi();
  toast('Compartilhando janela', { kind: 'ok', text: `${ids.length} notebook(s) recebem a janela.` });
}

// A picture at most every SHARE_CAPTURE_MS: from the frame reader where the browser has one (it
// keeps reading while the panel is in the background), else from a hidden video element.
function captureFrames(s, track) {
  if (typeof MediaStreamTrackProcessor === 'function') {
    const reader = new MediaStreamTrackProcessor({ track }).readable.getReader();
    s.reader = reader;
    (async () => {
      let takenAt = 0;
      for (;;) {
        const { value: frame, done } = await reader.read().catch(() => ({ done: true }));
        if (done || share !== s) return frame?.close();
        if (Date.now() - takenAt >= SHARE_CAPTURE_MS) {
          takenAt = Date.now();
          takePicture(s, frame, frame.displayWidth, frame.displayHeight);
        }
        frame.close();
      }
    })();
    return;
  }
  const video = el('video', { muted: true, playsInline: true, hidden: true });
  video.srcObject = s.stream;
  video.play().catch(() => {});
  s.timers.push(setInterval(() => {
    if (video.videoWidth) takePicture(s, video, video.videoWidth, video.videoHeight);
  }, SHARE_VIDEO_MS));
}

function takePicture(s, source, width, height) {
  const scale = Math.min(1, SHARE_MAX_WIDTH / width);
  const w = Math.max(1, Math.round(width * scale));
  const h = Math.max(1, Math.round(height * scale));
  if (s.base.width !== w || s.base.height !== h) Object.assign(s.base, { width: w, height: h });
  s.base.getContext('2d').drawImage(source, 0, 0, w, h);
  composeShare(s);
}

// The latest picture with the annotations over it, encoded and handed to the poster.
function composeShare(s) {
  anotacao.mudou = false;
  const out = el('canvas', { width: s.base.width, height: s.base.height });
  const g = out.getContext('2d');
  g.drawImage(s.base, 0, 0);
  anotacao.pintar(g, out.width, out.height);
  out.toBlob((blob) => {
    if (!blob || share !== s) return;
    s.pending = blob;
    postShareFrame(s);
  }, 'image/jpeg', SHARE_QUALITY);
}

async function postShareFrame(s) {
  if (s.inFlight || !s.pending || DEMO) return;
  const blob = s.pending;
  s.pending = null;
  s.inFlight = true;
  try {
    const res = await fetch(`/api/share?ids=${encodeURIComponent(s.ids.join(','))}`, { method: 'POST', body: blob });
    s.last = blob;
    s.postedAt = Date.now();
    if (res.status === 409 && share === s) {
      stopShare({ tell: false });
      toast('Compartilhamento encerrado', { kind: 'info', text: 'A turma passou a ver a tela de um aluno.' });
    }
  } catch {
    // the console is away for a moment: the next picture tries again
  } finally {
    s.inFlight = false;
  }
  if (share === s) postShareFrame(s);
}

// A still window sends no new pictures: the last one goes again so a notebook that missed it or
// opened its viewer late still gets it.
function resendQuietShare(s) {
  if (share !== s || !s.last || Date.now() - s.postedAt < SHARE_RESEND_MS) return;
  s.pending ??= s.last;
  postShareFrame(s);
}

// Ends the sharing; `tell` closes the viewers of the notebooks it went to.
// Resolves once the notebooks were told (null when there was nothing to tell): what is shown
// next must not reach them before this end does.
async function stopShare({ tell = true } = {}) {
  const s = share;
  if (!s) return null;
  share = null;
  s.timers.forEach(clearInterval);
  s.reader?.cancel().catch(() => {});
  s.stream.getTracks().forEach((t) => t.stop());
  const told = tell ? postCmd({ t: 'cmd', c: 'shareoff', ids: s.ids }) : null;
  updateShareUi();
  return told;
}
