'use strict';
// How this computer is connected: the empty room shows its address, and both the empty room and
// the "no notebook online" banner warn when it is on Wi-Fi, which many school networks keep
// notebooks from reaching.

const CONNECTION_CHECK_MS = 30000;
const WIFI_ADVICE = 'Este computador está no Wi-Fi. Em muitas escolas o Wi-Fi isola os aparelhos sem fio uns dos outros '
  + 'e os notebooks não o alcançam: ligue-o no cabo de rede.';

registerDemo({ get: { '/api/rede': () => ({ tipo: 'cabo', ip: '192.168.0.10' }) } });

// A line of our own inside a section of the page, made once.
function connectionLine(parent, id, cls) {
  return document.getElementById(id) ?? parent.appendChild(el('p', { id, class: cls, hidden: true }));
}

// The Wi-Fi advice with a link to the help page's answer on why the cable matters.
function wifiLine(parent, id) {
  const line = connectionLine(parent, id, 'wifi-advice');
  if (!line.firstChild) {
    line.append(el('span', { class: 'wifi-text' }), ' ',
      el('a', { href: '/ajuda#wifi', target: '_blank', rel: 'noopener', text: 'Por que o cabo?' }));
  }
  return line;
}

function showConnection(rede) {
  const address = connectionLine($('#empty'), 'emptyAddress', 'empty-address');
  setText(address, rede.ip ? `Endereço deste computador: ${rede.ip}` : '');
  setHidden(address, !rede.ip);
  const onWifi = rede.tipo === 'wifi';
  for (const [parent, id] of [[$('#empty'), 'emptyWifi'], [$('#offlineBanner > div'), 'bannerWifi']]) {
    const line = wifiLine(parent, id);
    setText(line.firstChild, onWifi ? WIFI_ADVICE : '');
    setHidden(line, !onWifi);
  }
}

async function checkConnection() {
  try {
    showConnection(await getJson('/api/rede'));
  } catch {
    // the console is away; ask again later
  }
}

checkConnection();
setInterval(checkConnection, CONNECTION_CHECK_MS);
