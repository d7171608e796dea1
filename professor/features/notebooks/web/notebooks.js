'use strict';
// The notebook itself on its card: offline, agent out of date, student with administrator
// rights, a Windows edition where some locks do not work.

registerCardTag(10, (v) => !v.online && { text: 'Offline', cls: 'bad' }, { offlineToo: true });
registerCardTag(30, (v) => v.outdated && { text: 'Atualizar agente', cls: 'warn', tip: `Agente desatualizado|Versão ${v.ver || 'desconhecida'}.` });
registerCardTag(50, (v) => v.stuAdmin && { text: 'Aluno é admin', cls: 'warn', tip: 'Aluno é administrador|Com essa conta o aluno pode desfazer travas.' });
registerCardTag(60, (v) => /^core/i.test(v.ed || '') && { text: 'Windows Home', cls: 'warn', tip: 'Windows Home|Algumas travas não funcionam nesta edição.' });
