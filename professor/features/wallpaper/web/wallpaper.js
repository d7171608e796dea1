'use strict';
// The room's wallpaper: the teacher's picture on every notebook, or back to the Windows default.

const WALLPAPER_MAX_BYTES = 6291456;
const WALLPAPER_TYPES = '.jpg,.jpeg,.png,.bmp,image/jpeg,image/png,image/bmp';

registerTool('sistema', tool('papel', 'monitor', 'Papel de parede',
  'Papel de parede|Coloca uma imagem como papel de parede de todos os notebooks.', editWallpaper));
registerDemo({ get: { '/api/wallpaper': () => ({ set: false, ext: '', size: 0 }) } });

// Sends the request with a raw body; resolves the console's text, rejects with it on an error.
async function wallpaperRequest(method, body = null) {
  if (DEMO) return 'ok';
  const res = await fetch('/api/wallpaper', { method, body, headers: body ? { 'Content-Type': 'application/octet-stream' } : {} });
  const text = await res.text();
  if (!res.ok) throw new Error(text.trim() || `HTTP ${res.status}`);
  return text;
}

function wallpaperPreview(set) {
  const img = el('img', { alt: 'Papel de parede atual', class: 'wallPreview' });
  Object.assign(img.style, { display: 'block', maxWidth: '100%', maxHeight: '220px', margin: '8px auto', borderRadius: '6px' });
  const none = el('p', { class: 'wallNone', text: 'Nenhuma imagem escolhida: os notebooks usam o papel de parede padrão do Windows.' });
  if (set) img.src = `/api/wallpaper?img=1&t=${Date.now()}`;
  setHidden(img, !set);
  setHidden(none, set);
  const show = (url) => {
    img.src = url;
    setHidden(img, false);
    setHidden(none, true);
  };
  return { nodes: [img, none], show };
}

async function editWallpaper() {
  let state;
  try {
    state = await getJson('/api/wallpaper');
  } catch (err) {
    return toast('Papel de parede indisponível', { kind: 'bad', text: err.message });
  }
  const preview = wallpaperPreview(state.set === true);
  const chooser = el('input', { type: 'file', accept: WALLPAPER_TYPES, 'aria-label': 'Imagem (JPG, PNG ou BMP)' });
  let localUrl = null;
  chooser.addEventListener('change', () => {
    const file = chooser.files[0];
    if (!file) return;
    if (localUrl) URL.revokeObjectURL(localUrl);
    localUrl = URL.createObjectURL(file);
    preview.show(localUrl);
  });
  const finish = (value) => {
    if (localUrl) URL.revokeObjectURL(localUrl);
    dialog.finish(value);
  };
  const send = async () => {
    const file = chooser.files[0];
    if (!file) return toast('Escolha uma imagem', { kind: 'warn', text: 'JPG, PNG ou BMP, até 6 MB.' });
    if (file.size > WALLPAPER_MAX_BYTES) return toast('Imagem grande demais (limite 6 MB)', { kind: 'warn' });
    try {
      await wallpaperRequest('POST', file);
    } catch (err) {
      return toast('Papel de parede não enviado', { kind: 'bad', text: err.message });
    }
    finish(null);
    toast('Papel de parede enviado', { kind: 'ok', text: 'Os notebooks ligados trocam agora; os outros, quando ligarem.' });
  };
  const reset = async () => {
    try {
      await wallpaperRequest('DELETE');
    } catch (err) {
      return toast('Não consegui voltar ao padrão', { kind: 'bad', text: err.message });
    }
    finish(null);
    toast('Papel de parede padrão', { kind: 'ok', text: 'Os notebooks voltam ao papel de parede do Windows.' });
  };
  const resetButton = el('button', { type: 'button', text: 'Voltar ao padrão do Windows', onclick: reset });
  resetButton.disabled = state.set !== true;
  const dialog = el('div', { class: 'dialog', role: 'dialog', 'aria-modal': 'true', 'aria-label': 'Papel de parede' },
    ...dialogHeader('Papel de parede', 'Uma imagem JPG, PNG ou BMP de até 6 MB para todos os notebooks.', 'monitor'),
    ...preview.nodes, chooser,
    el('div', { class: 'actions' },
      el('button', { type: 'button', text: 'Cancelar', onclick: () => finish(null) }),
      resetButton,
      el('button', { type: 'button', class: 'primary', text: 'Enviar a todos', onclick: send })));
  showModal(dialog);
}
