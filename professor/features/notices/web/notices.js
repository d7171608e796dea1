'use strict';
// Notices: a message that covers the student's screen, and clearing it.

registerTool('aula', tool('msg', 'message', 'Enviar aviso', 'Enviar aviso|Mostra uma mensagem na tela inteira do aluno.', sendNotice,
  { short: 'Aviso', startsGroup: true }));
registerTool('aula', tool('msgclear', 'messageOff', 'Apagar aviso', 'Apagar aviso|Fecha o aviso que está na tela.', () => sendReport('msgclear', 'Aviso apagado')));

async function sendNotice() {
  const text = await askText('Enviar aviso', 'O aviso cobre a tela do aluno até ele clicar em “Entendi”.',
    { field: 'area', placeholder: 'Digite a mensagem…', buttons: [['ok', 'Enviar']], icon: 'message' });
  if (!text || !text.trim()) return;
  report(await cmd('msg', { text: text.trim() }), 'Aviso enviado');
}
