// Help requests: Portuguese → [Spanish, English].
texts({
  'pedido de ajuda': ['solicitud de ayuda', 'help request'],
  'pedidos de ajuda': ['solicitudes de ayuda', 'help requests'],
}, [
  [/^\((\d+)\) Tavelo$/, '($1) Tavelo', '($1) Tavelo'],
  [/^(.+) pediu ajuda!$/, '¡$1 pidió ayuda!', '$1 asked for help!'],
]);
