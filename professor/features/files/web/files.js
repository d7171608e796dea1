'use strict';
// Files both ways: sending a file to the target's received-files folder and the students'
// deliveries.

const SEND_LIMIT = 209715200;  // the console refuses larger bodies

registerTool('arquivos', tool('file', 'upload', 'Enviar arquivo', 'Enviar arquivo|Manda um arquivo para a pasta Recebidos dos notebooks do alvo.', pickAndSendFile,
  { short: 'Enviar' }));
registerTool('arquivos', tool('deliv', 'inbox', 'Entregas dos alunos', 'Entregas dos alunos|Os arquivos que os alunos puseram na pasta “Enviar ao professor”.', showDeliveries,
  { short: 'Entregas' }));
registerDemo({ fields: () => ({ delName: '', delAt: null }), get: { '/api/entregas': () => ({ dir: 'C:\\Tavelo\\entregas', items: [
  { path: 'SALA1-PC03/redacao.docx', size: 48213, mod: Date.now() - 120000 },
  { path: 'SALA1-PC07/mapa mental.png', size: 512034, mod: Date.now() - 600000 },
] }) } });

function pickFile() {
  return new Promise((resolve) => {
    const input = el('input', { type: 'file', hidden: true });
    input.addEventListener('change', () => { resolve(input.files[0] ?? null); input.remove(); });
    input.addEventListener('cancel', () => { resolve(null); input.remove(); });
    document.body.append(input);
    input.click();
  });
}

const megabytes = (bytes) => (bytes / 1048576).toFixed(1);

async function postFile(file, ids) {
  if (DEMO) return ids.length;
  const query = `name=${encodeURIComponent(file.name)}&ids=${encodeURIComponent(ids.join(','))}`;
  const res = await fetch(`/api/send?${query}`, { method: 'POST', headers: { 'Content-Type': 'application/octet-stream' }, body: file });
  const text = (await res.text()).trim();
  if (!res.ok) throw new Error(text || `HTTP ${res.status}`);
  return Number(text);
}

async function pickAndSendFile() {
  const file = await pickFile();
  if (!file) return;
  if (file.size > SEND_LIMIT) return toast('Arquivo maior que 200 MB', { kind: 'warn', text: file.name });
  const ids = targetIds();
  if (!ids.length) return warnNoTarget();
  const text = `${file.name} (${megabytes(file.size)} MB) para ${ids.length} notebook(s).\nFica na pasta Recebidos, em Downloads no notebook do aluno.`;
  if (!await confirmBox('Enviar arquivo?', text, { button: 'Enviar', icon: 'upload' })) return;
  try {
    const count = await postFile(file, ids);
    toast('Arquivo enviado', { kind: count ? 'ok' : 'warn', text: `${file.name} · ${count} notebook(s)` });
  } catch (err) {
    toast('Falha no envio', { kind: 'bad', text: err.message });
  }
}

const kilobytes = (bytes) => Math.round(bytes / 1024);

function deliveryRow(item) {
  const href = `/api/entrega?f=${encodeURIComponent(item.path)}`;
  const when = new Date(item.mod).toLocaleString();
  return `<tr><td><a href="${esc(href)}" download>${esc(item.path)}</a></td><td>${kilobytes(item.size)} KB</td><td>${esc(when)}</td></tr>`;
}

async function showDeliveries() {
  let listing;
  try {
    listing = await getJson('/api/entregas');
  } catch (err) {
    return toast('Entregas indisponíveis', { kind: 'bad', text: err.message });
  }
  const items = listing.items ?? [];
  const html = items.length
    ? `<table><tr><th>Arquivo</th><th>Tamanho</th><th>Recebido em</th></tr>${items.map(deliveryRow).join('')}</table>`
    : '<p>Nenhuma entrega ainda.</p>';
  return showResults('Entregas dos alunos', `Guardadas em ${listing.dir}`, html);
}

// A student's new delivery: told of, with the way to the list.
registerAnnouncement((v) => v.delAt, (v) => {
  toast(`${nameOf(v)} entregou um arquivo`, { kind: 'info', text: v.delName, link: { text: 'Ver entregas', onClick: () => showDeliveries() } });
});

lend('files', { pickFile, postFile, megabytes });
