'use strict';
// The release-password bar: shown while the school has no release password.

const SENHA_CHECK_MS = 20000;

registerDemo({ get: { '/api/senha': () => ({ definida: true }) } });

const senhaBar = el('div', { id: 'senhaBar', class: 'notice-bar', hidden: true },
  el('div', {}, el('strong', { text: 'Defina a senha de liberação desta escola' }),
    el('span', { text: 'Com ela, um aluno pode liberar as travas do próprio notebook por alguns minutos quando o professor autorizar.' })),
  el('button', { id: 'senhaBtn', class: 'primary', type: 'button', text: 'Definir senha', onclick: () => defineSenha() }));
registerBar(senhaBar);

async function checkSenha() {
  try {
    const state = await getJson('/api/senha');
    setHidden(senhaBar, state.definida === true);
  } catch {
    // the console is away; ask again later
  }
}

async function defineSenha() {
  const senha = await askText('Senha de liberação',
    'Pelo menos 6 caracteres. Guarde-a: é ela que libera as travas de um notebook quando o professor autoriza.',
    { secret: true, placeholder: 'Nova senha…', buttons: [['ok', 'Definir senha']], icon: 'lock' });
  if (senha === null) return;
  try {
    const answer = DEMO ? { definida: true } : await postSenha(senha);
    if (answer.definida) {
      toast('Senha definida', { kind: 'ok' });
      setHidden(senhaBar, true);
    } else {
      toast('Senha não definida', { kind: 'bad', text: answer.error ?? '' });
    }
  } catch (err) {
    toast('Senha não definida', { kind: 'bad', text: err.message });
  }
}

// The console answers JSON both ways: {definida} or {error}.
async function postSenha(senha) {
  const res = await fetch('/api/senha', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ senha }) });
  const body = await res.json();
  return res.ok ? body : { definida: false, error: body.error };
}

registerStartup(() => {
  checkSenha();
  setInterval(checkSenha, SENHA_CHECK_MS);
});
