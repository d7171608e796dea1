'use strict';
// Annotations over the shared window: the teacher draws on the latest picture and every stroke is
// drawn onto the pictures the sharing posts. Strokes are kept as fractions of the picture, so they
// land on the same spot whatever its size.

const ANNOTATION_COLOURS = [['Vermelho', '#ef4444'], ['Amarelo', '#facc15'], ['Azul', '#2563eb'], ['Verde', '#16a34a']];
const PEN = { larg: 0.004, alfa: 1 };
const HIGHLIGHTER = { larg: 0.022, alfa: 0.35 };
const ANNOTATE_REDRAW_MS = 300;

const anotacao = {
  riscos: [], // each {cor, larg, alfa, p: [[x, y], ...]} with x, y fractions of the picture
  mudou: false,
  pintar(g, width, height) {
    g.save();
    g.lineCap = 'round';
    g.lineJoin = 'round';
    for (const r of this.riscos) {
      g.globalAlpha = r.alfa;
      g.strokeStyle = r.cor;
      g.fillStyle = r.cor;
      g.lineWidth = Math.max(2, r.larg * width);
      if (r.p.length === 1) {
        g.beginPath();
        g.arc(r.p[0][0] * width, r.p[0][1] * height, g.lineWidth / 2, 0, 2 * Math.PI);
        g.fill();
        continue;
      }
      g.beginPath();
      r.p.forEach(([x, y], i) => (i ? g.lineTo(x * width, y * height) : g.moveTo(x * width, y * height)));
      g.stroke();
    }
    g.restore();
  },
  limpar() {
    this.riscos = [];
    this.mudou = true;
  },
};

registerTool('aula', tool('anotar', 'pencil', 'Anotar',
  'Anotar|Desenha sobre a janela que você compartilha; os alunos veem os traços na hora.', openAnnotation));

// Where a pointer falls on the picture, as fractions: the canvas keeps its picture's aspect inside
// its box, so the empty bands around it are left out.
function pictureFraction(canvas, e) {
  const box = canvas.getBoundingClientRect();
  const scale = Math.min(box.width / canvas.width, box.height / canvas.height);
  const left = box.left + (box.width - canvas.width * scale) / 2;
  const top = box.top + (box.height - canvas.height * scale) / 2;
  return [clamp01((e.clientX - left) / (canvas.width * scale)), clamp01((e.clientY - top) / (canvas.height * scale))];
}

function annotationPen(canvas, pen) {
  let stroke = null;
  const add = (e) => {
    stroke.p.push(pictureFraction(canvas, e));
    anotacao.mudou = true;
  };
  canvas.addEventListener('pointerdown', (e) => {
    canvas.setPointerCapture(e.pointerId);
    const style = pen.highlighter ? HIGHLIGHTER : PEN;
    const cor = pen.highlighter && pen.colour === ANNOTATION_COLOURS[0][1] ? ANNOTATION_COLOURS[1][1] : pen.colour;
    stroke = { cor, larg: style.larg, alfa: style.alfa, p: [] };
    anotacao.riscos.push(stroke);
    add(e);
  });
  canvas.addEventListener('pointermove', (e) => { if (stroke) add(e); });
  const end = () => { stroke = null; };
  canvas.addEventListener('pointerup', end);
  canvas.addEventListener('pointercancel', end);
}

function annotationTools(pen) {
  const swatches = ANNOTATION_COLOURS.map(([name, colour]) => el('button', {
    type: 'button', class: 'swatch', 'aria-label': name, 'aria-pressed': String(colour === pen.colour),
    onclick: (e) => {
      pen.colour = colour;
      swatches.forEach((b) => setAttr(b, 'aria-pressed', String(b === e.currentTarget)));
    },
  }));
  swatches.forEach((b, i) => { b.style.background = ANNOTATION_COLOURS[i][1]; });
  const marker = el('button', { type: 'button', text: 'Marca-texto', 'aria-pressed': 'false', onclick: () => {
    pen.highlighter = !pen.highlighter;
    setAttr(marker, 'aria-pressed', String(pen.highlighter));
  } });
  return el('div', { class: 'annotate-tools' }, ...swatches, marker,
    el('button', { type: 'button', text: 'Desfazer', onclick: () => { anotacao.riscos.pop(); anotacao.mudou = true; } }),
    el('button', { type: 'button', text: 'Limpar', onclick: () => anotacao.limpar() }));
}

function openAnnotation() {
  if (!share) return toast('Compartilhe uma janela primeiro', { kind: 'warn' });
  const pen = { colour: ANNOTATION_COLOURS[0][1], highlighter: false };
  const canvas = el('canvas', { class: 'annotate-canvas', width: 1280, height: 720 });
  annotationPen(canvas, pen);
  const dialog = el('div', { class: 'dialog wide annotate', role: 'dialog', 'aria-modal': 'true', 'aria-label': 'Anotar' },
    ...dialogHeader('Anotar', 'Desenhe sobre a janela compartilhada. Os alunos veem os traços.', 'pencil'),
    annotationTools(pen), canvas,
    el('div', { class: 'actions' },
      el('button', { type: 'button', class: 'danger', text: 'Parar compartilhamento', onclick: () => stopShare() }),
      el('button', { type: 'button', class: 'primary', text: 'Fechar', onclick: () => dialog.finish(null) })));
  const redraw = () => {
    if (!share) return dialog.finish(null);
    const base = share.base;
    if (base.width > 16 && (canvas.width !== base.width || canvas.height !== base.height)) {
      Object.assign(canvas, { width: base.width, height: base.height });
    }
    const g = canvas.getContext('2d');
    g.fillStyle = '#000';
    g.fillRect(0, 0, canvas.width, canvas.height);
    if (base.width > 16) g.drawImage(base, 0, 0, canvas.width, canvas.height);
    anotacao.pintar(g, canvas.width, canvas.height);
  };
  const timer = setInterval(redraw, ANNOTATE_REDRAW_MS);
  redraw();
  showModal(dialog).then(() => clearInterval(timer));
}

lend('share', { sharing: () => share, stopShare });
