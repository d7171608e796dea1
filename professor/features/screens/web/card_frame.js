'use strict';
// The notebook's screen on its card: online frames reload on every refresh (unless the live view
// shows this notebook, or none ever came); an offline notebook's last frame is loaded once.

const NO_IMAGE_AFTER_MS = 12000;

registerCardPiece('screen', (id) => {
  const img = el('img', { class: 'frame', alt: '', draggable: 'false' });
  img.addEventListener('error', () => setClass(img, 'broken', true));
  img.addEventListener('load', () => setClass(img, 'broken', false));
  let frameFor = null; // 'online' while frames reload, 'offline' once the last one was loaded
  return {
    node: img,
    update(v) {
      if (v.online) {
        frameFor = 'online';
        if (current !== v.id && v.ageMs !== null) img.src = frameUrl(v.id);
      } else if (frameFor !== 'offline') {
        frameFor = 'offline';
        img.src = frameUrl(v.id);
      }
    },
  };
});

// "sem imagem" while an online notebook's frame is late (none ever came counts as late).
registerCardPiece('screen', () => {
  const node = el('span', { class: 'noimg', text: 'sem imagem', hidden: true });
  return { node, update: (v) => setHidden(node, !(v.online && (v.ageMs === null || v.ageMs > NO_IMAGE_AFTER_MS))) };
});

registerDemo({ fields: () => ({ mode: 'thumb', ageMs: 800, shotName: '', shotAt: null }) });
