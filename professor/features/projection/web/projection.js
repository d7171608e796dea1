'use strict';
// Showing one student's screen to the class: the teacher picks the notebook, the console relays
// its screen to the others' viewers, and a banner above the grid says what is shown until the
// teacher stops it there.

const { activityPost, button, chosenNotebook, whoIs } = borrow('activities');
const { sharing, stopShare } = borrow('share');

registerTool('aula', tool('exibir', 'expand', 'Exibir aluno',
  'Exibir aluno|Mostra a tela do notebook escolhido nos outros notebooks, em tela cheia.', showStudent, { short: 'Exibir' }));
registerDemo({ get: { '/api/projetar': () => ({ id: '', notebook: '', alvos: 0 }) } });

async function showStudent() {
  const id = chosenNotebook();
  if (!id) return toast('Escolha um notebook', { kind: 'warn', ms: 10000 });
  if (!agentById(id)?.online) return toast('O notebook está desligado', { kind: 'warn' });
  if (!await confirmBox('Mostrar a tela deste aluno para a turma?', whoIs(id), { button: 'Mostrar', icon: 'expand' })) return;
  // One thing is shown at a time: the notebooks close the shared window before the screen opens.
  if (sharing()) await stopShare();
  if (!await activityPost('/api/projetar', { id })) return;
  toast('Mostrando para a turma a tela', { kind: 'ok', text: whoIs(id) });
  refreshProjectionBanner();
}

async function stopProjection() {
  if (await activityPost('/api/projetar', { fim: true })) refreshProjectionBanner();
}

// The strip above the grid while a student's screen is shown.
async function refreshProjectionBanner() {
  if (DEMO) return;
  let shown;
  try {
    shown = await getJson('/api/projetar');
  } catch {
    return; // the next tick tries again
  }
  let banner = $('#projectionBanner');
  if (!shown.id) return banner?.remove();
  if (!banner) {
    banner = el('div', { id: 'projectionBanner', class: 'banner', role: 'status' },
      el('span', { text: 'Mostrando para a turma a tela de' }), ' ', el('strong'), button('Parar', stopProjection));
    $('#grid').before(banner);
  }
  setText(banner.querySelector('strong'), agentById(shown.id)?.ident || shown.notebook);
}

refreshProjectionBanner();
setInterval(refreshProjectionBanner, 4000);
