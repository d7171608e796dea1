'use strict';
// The notebook itself on its card: offline, agent out of date, student with administrator
// rights, a Windows edition where some locks do not work.

registerCardTag('offline', (v) => !v.online && { text: 'Offline', cls: 'bad' }, { offlineToo: true });
registerCardTag('outdated', (v) => v.outdated && { text: 'Atualizar agente', cls: 'warn', tip: `Agente desatualizado|Versão ${v.ver || 'desconhecida'}.` });
registerCardTag('studentAdmin', (v) => v.stuAdmin && { text: 'Aluno é admin', cls: 'warn', tip: 'Aluno é administrador|Com essa conta o aluno pode desfazer travas.' });
registerCardTag('homeEdition', (v) => /^core/i.test(v.ed || '') && { text: 'Windows Home', cls: 'warn', tip: 'Windows Home|Algumas travas não funcionam nesta edição.' });

// The demonstration's notebooks: one on Wi-Fi, one with an older agent.
registerDemo({
  fields: (v, index) => {
    const ver = index === 6 ? '1.31' : '1.33';
    return { ed: 'Windows 11 Education', stuAdmin: false, via: index === 3 ? 'Wi-Fi' : 'Ethernet', ver, outdated: v.online && ver !== '1.33' };
  },
});
