'use strict';
// Ending the student's session, restarting and shutting down, each confirmed first.

const POWER_CONFIRM = {
  logoff: { title: 'Fazer logoff?', text: 'O aluno perde o que não estiver salvo.', button: 'Fazer logoff', danger: true },
  restart: { title: 'Reiniciar?', text: 'Os notebooks reiniciam em 5 segundos.', button: 'Reiniciar', danger: true },
  off: { title: 'Desligar?', text: 'Os notebooks desligam em 5 segundos.', button: 'Desligar', danger: true },
};

registerTool('sistema', tool('logoff', 'logout', 'Logoff', 'Logoff|Encerra a sessão do aluno.', () => confirmed('logoff', 'logoff'), { danger: true, startsGroup: true }));
registerTool('sistema', tool('restart', 'restart', 'Reiniciar', 'Reiniciar|Reinicia os notebooks.', () => confirmed('restart', 'restart'), { danger: true }));
registerTool('sistema', tool('off', 'power', 'Desligar', 'Desligar|Desliga os notebooks.', () => confirmed('off', 'shutdown'), { danger: true }));

function confirmed(toolId, c) {
  return cmd(c, {}, POWER_CONFIRM[toolId]).then((n) => report(n, 'Comando enviado'));
}
