'use strict';
// The class's shared folder: opening the console's copy, and clearing it here and on the notebooks.

registerTool('arquivos', tool('shared', 'folder', 'Pasta compartilhada', 'Pasta compartilhada|Abre neste PC a pasta que aparece em todos os notebooks.', openSharedFolder,
  { short: 'Compartilhada', startsGroup: true }));
registerTool('arquivos', tool('sharedclear', 'trash', 'Limpar compartilhada', 'Limpar compartilhada|Apaga os arquivos da pasta compartilhada aqui e nos notebooks online.',
  clearSharedFolder, { short: 'Limpar pasta', danger: true }));

async function openSharedFolder() {
  try {
    await api('/api/shared/open');
    toast('Pasta compartilhada aberta neste PC', { kind: 'ok' });
  } catch (err) {
    toast('Não foi possível abrir a pasta', { kind: 'bad', text: err.message });
  }
}

async function clearSharedFolder() {
  const text = 'Apaga TODOS os arquivos da pasta compartilhada neste PC e nos notebooks online. Não dá para desfazer.';
  if (!await confirmBox('Limpar a pasta compartilhada?', text, { button: 'Limpar', danger: true, icon: 'trash' })) return;
  try {
    report(await api('/api/cmd', { t: 'cmd', c: 'shareclear', ids: [] }), 'Pasta compartilhada limpa');
  } catch (err) {
    toast('Não foi possível limpar', { kind: 'bad', text: err.message });
  }
}
