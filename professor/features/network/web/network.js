'use strict';
// The network: telling the notebooks this computer's address on a new network, and how each
// notebook is connected.

registerTool('sistema', tool('novarede', 'server', 'Avisar nova rede', 'Avisar nova rede|Diz aos notebooks o novo endereço deste computador.', announceNewAddress,
  { short: 'Nova rede' }));
registerDemo({ fields: (v) => ({ wifi: /wi-?fi/i.test(v.via) }) });
registerCardTag('connection', (v) => v.via && (v.wifi ? { icon: 'wifi', tip: `Wi-Fi|${v.via}` } : { icon: 'cable', tip: `Cabo de rede|${v.via}` }), { offlineToo: true });

async function announceNewAddress() {
  if (!targetIds().length) return warnNoTarget();
  const text = await askText('Avisar nova rede', 'O endereço IP que este computador terá na nova rede (com :porta se não for a padrão).',
    { placeholder: '192.168.0.10', buttons: [['ok', 'Avisar']], icon: 'server' });
  if (text === null) return;
  const address = text.trim();
  if (!/^\d{1,3}(\.\d{1,3}){3}(:\d+)?$/.test(address)) {
    toast('Endereço inválido', { kind: 'warn' });
    return;
  }
  report(await cmd('setserver', { text: address }), 'Novo endereço avisado');
}
