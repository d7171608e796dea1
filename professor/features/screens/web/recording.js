'use strict';
// Recording the live view to a WebM file: the image is drawn into a canvas every 200 ms and the
// canvas is recorded at 5 frames per second.

let rec = null; // the running recording

const REC_TYPES = ['video/webm;codecs=vp9', 'video/webm;codecs=vp8', 'video/webm'];
const two = (n) => String(n).padStart(2, '0');

// The notebook's name with every run of other characters made one "_", then the local time.
function recordingName(name, date) {
  const safe = name.replace(/[^A-Za-z0-9_.-]+/g, '_');
  const day = `${date.getFullYear()}${two(date.getMonth() + 1)}${two(date.getDate())}`;
  const time = `${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}`;
  return `${safe}_${day}_${time}.webm`;
}

function toggleRecording() {
  if (rec) stopRecording();
  else startRecording();
}

function startRecording() {
  const img = $('#liveImg');
  if (!img.naturalWidth) {
    toast('Aguarde a imagem aparecer para gravar', { kind: 'warn' });
    return;
  }
  if (typeof MediaRecorder === 'undefined' || !HTMLCanvasElement.prototype.captureStream) {
    toast('Este navegador não grava vídeo', { kind: 'warn' });
    return;
  }
  const canvas = el('canvas', { width: img.naturalWidth, height: img.naturalHeight });
  const draw = () => {
    if (img.naturalWidth) canvas.getContext('2d').drawImage(img, 0, 0, canvas.width, canvas.height);
  };
  draw();
  const mimeType = REC_TYPES.find((t) => MediaRecorder.isTypeSupported(t));
  const recorder = new MediaRecorder(canvas.captureStream(5), { ...(mimeType ? { mimeType } : {}), videoBitsPerSecond: 1500000 });
  const chunks = [];
  const name = nameOf(agentById(current));
  recorder.ondataavailable = (e) => { if (e.data.size) chunks.push(e.data); };
  recorder.onstop = () => saveRecording(chunks, name);
  recorder.start(1000);
  rec = { recorder, started: Date.now(), drawing: setInterval(draw, 200), clock: setInterval(updateRecordButton, 1000) };
  updateRecordButton();
}

function stopRecording() {
  if (!rec) return;
  clearInterval(rec.drawing);
  clearInterval(rec.clock);
  rec.recorder.stop();
  rec = null;
  updateRecordButton();
}

function saveRecording(chunks, name) {
  const url = URL.createObjectURL(new Blob(chunks, { type: 'video/webm' }));
  download(url, recordingName(name, new Date()));
  setTimeout(() => URL.revokeObjectURL(url), 60000);
  toast('Gravação salva', { kind: 'ok' });
}

function updateRecordButton() {
  const button = $('#liveRecord');
  setHidden($('#liveRec'), !rec);
  if (!rec) {
    setText(button, 'Gravar');
    return;
  }
  const seconds = Math.floor((Date.now() - rec.started) / 1000);
  setText(button, `Parar (${two(Math.floor(seconds / 60))}:${two(seconds % 60)})`);
}
