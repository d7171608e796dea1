'use strict';
// Schedules: the editor of a routine the notebooks run by themselves at set times (ready-made
// suggestions or steps built by hand, for the whole room or the notebooks ticked now), and the
// list of routines with their next run, "Pular hoje" and "Excluir". Times are the teacher's own
// local time; the console keeps the list as this page writes it and pushes it to the notebooks.
(() => {
  const SCHEDULE_ACTIONS = [
    ['msg', 'Aviso em tela cheia'], ['closewin', 'Fechar janelas'], ['block', 'Bloquear a tela'],
    ['unblock', 'Desbloquear a tela'], ['url', 'Abrir site'], ['run', 'Abrir aplicativo'], ['mute', 'Silenciar'],
    ['unmute', 'Ativar o som'], ['logoff', 'Fazer logoff'], ['restart', 'Reiniciar'], ['shutdown', 'Desligar'],
  ];
  const ACTION_LABEL = Object.fromEntries(SCHEDULE_ACTIONS);
  const NEEDS_TEXT = new Set(['msg', 'url', 'run']);
  const OFFSETS = [0, -1, -2, -3, -5, -10, -15, -20, -30];
  const KINDS = [
    ['in', 'Daqui a alguns minutos'], ['today', 'Hoje, em um horário'], ['daily', 'Todo dia'],
    ['weekdays', 'Segunda a sexta'], ['days', 'Dias escolhidos'],
  ];
  const WEEKDAYS = ['Dom', 'Seg', 'Ter', 'Qua', 'Qui', 'Sex', 'Sáb'];
  const REPEATING = new Set(['daily', 'weekdays', 'days']);

  const M5 = 'Faltam {min} para a aula acabar. Salve seu trabalho.';
  const M2 = 'Faltam {min}! Feche tudo e salve, ou você vai perder o que não estiver salvo.';
  const MEND = 'Sua aula acabou. Fechando as janelas…';
  const MD = 'Os computadores serão desligados em {min}. Salve seu trabalho.';
  const step = (off, act, text = '') => ({ off, act, text });
  const END_OF_LESSON = [step(-5, 'msg', M5), step(-2, 'msg', M2), step(0, 'msg', MEND), step(0, 'closewin')];
  const SHUTDOWN = [step(-10, 'msg', MD), step(-5, 'msg', MD),
    step(-1, 'msg', 'Os computadores serão desligados em {min}! Salve agora.'), step(0, 'shutdown')];
  const SUGGESTIONS = [
    { name: '5 minutos para acabar', kind: 'in', minutes: 5, steps: END_OF_LESSON },
    { name: '2 min: feche tudo ou vai perder', kind: 'in', minutes: 2, steps: [step(-2, 'msg', M2), step(0, 'msg', MEND), step(0, 'closewin')] },
    { name: 'Fechar janelas em…', kind: 'in', minutes: 5,
      steps: [step(-1, 'msg', 'As janelas serão fechadas em {min}. Salve seu trabalho.'), step(0, 'closewin')] },
    { name: 'Desligar em…', kind: 'in', minutes: 10, steps: SHUTDOWN },
    { name: 'Fim de aula, todo dia', kind: 'weekdays', time: '09:15', steps: END_OF_LESSON },
    { name: 'Desligamento diário', kind: 'weekdays', time: '18:17', steps: SHUTDOWN },
    { name: 'Abrir site no início', kind: 'weekdays', time: '07:45', steps: [step(0, 'url', 'https://')] },
  ];

  registerTool('agenda', tool('agendar', 'calendar', 'Agendar tarefa',
    'Agendar tarefa|Os notebooks fazem sozinhos, no horário marcado, mesmo com este programa fechado.', openScheduler,
    { short: 'Agendar' }));
  registerTool('agenda', tool('agenda', 'list', 'Tarefas agendadas', 'Tarefas agendadas|Veja, pule ou exclua as tarefas.',
    openScheduleList, { short: 'Tarefas' }));
  registerDemo({ get: { '/api/agenda': () => [] } });

  const pad2 = (n) => String(n).padStart(2, '0');
  const unixNow = () => Math.floor(Date.now() / 1000);
  const hourText = (date) => `${pad2(date.getHours())}:${pad2(date.getMinutes())}`;
  const dayMonth = (date) => `${pad2(date.getDate())}/${pad2(date.getMonth() + 1)}`;
  const dateKey = (date) => `${date.getFullYear()}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}`;
  const sameDay = (a, b) => dateKey(a) === dateKey(b);
  const minutesText = (n) => (n === 1 ? '1 minuto' : `${n} minutos`);
  const offsetLabel = (off) => (off === 0 ? 'Na hora' : `${-off} min antes`);

  function randomId() {
    const digits = '0123456789abcdefghijklmnopqrstuvwxyz';
    return Array.from(crypto.getRandomValues(new Uint8Array(8)), (b) => digits[b % digits.length]).join('');
  }

  // "09:15" as hours and minutes, or null.
  function readTime(text) {
    const m = /^(\d{1,2}):(\d{2})$/.exec(String(text ?? '').trim());
    if (!m || Number(m[1]) > 23 || Number(m[2]) > 59) return null;
    return { h: Number(m[1]), m: Number(m[2]) };
  }

  function atTime(day, time) {
    const d = new Date(day);
    d.setHours(time.h, time.m, 0, 0);
    return d;
  }

  // ---- the editor -------------------------------------------------------------------------

  function select(options, value, label) {
    const box = el('select', { 'aria-label': label }, ...options.map(([v, text]) => el('option', { value: String(v), text })));
    box.value = String(value);
    return box;
  }

  function stepRow(s, onRemove) {
    const off = select(OFFSETS.map((o) => [o, offsetLabel(o)]), OFFSETS.includes(s.off) ? s.off : 0, 'Momento da etapa');
    const act = select(SCHEDULE_ACTIONS, s.act, 'O que fazer');
    const text = el('input', { type: 'text', 'aria-label': 'Texto da etapa', value: s.text ?? '' });
    const showText = () => {
      text.hidden = !NEEDS_TEXT.has(act.value);
      text.placeholder = act.value === 'msg' ? 'Mensagem ({min} vira os minutos)' : act.value === 'url' ? 'https://…' : 'Programa';
    };
    act.addEventListener('change', showText);
    showText();
    const row = el('div', { class: 'sched-step' }, off, act,
      el('button', { type: 'button', class: 'link', 'aria-label': 'Remover etapa', text: '×', onclick: () => onRemove(row) }), text);
    row.read = () => ({ off: Number(off.value), act: act.value, text: NEEDS_TEXT.has(act.value) ? text.value.trim() : '' });
    return row;
  }

  function schedulerForm() {
    const f = {};
    f.name = el('input', { type: 'text', 'aria-label': 'Nome da tarefa', placeholder: 'Tarefa agendada' });
    f.kind = select(KINDS, 'in', 'Quando');
    f.minutes = el('input', { type: 'number', min: '1', max: '600', value: '5', 'aria-label': 'Minutos' });
    f.time = el('input', { type: 'time', 'aria-label': 'Horário', value: '09:15' });
    f.days = WEEKDAYS.map((name, i) => {
      const box = el('input', { type: 'checkbox', value: String(i), 'aria-label': name });
      box.checked = i >= 1 && i <= 5;
      return box;
    });
    f.steps = el('div', { class: 'sched-steps' });
    f.minutesLine = el('label', {}, 'Daqui a ', f.minutes, ' minuto(s)');
    f.timeLine = el('label', {}, 'Às ', f.time);
    f.daysLine = el('div', { class: 'sched-days' }, ...f.days.map((box, i) => el('label', {}, box, ` ${WEEKDAYS[i]}`)));
    f.selectedNow = [...selected];
    f.audience = el('div', { class: 'sched-audience' },
      el('label', {}, el('input', { type: 'radio', name: 'schedAudience', value: 'all', checked: true }),
        ' Todos os notebooks (inclusive os que ligarem depois)'),
      f.selectedNow.length ? el('label', {}, el('input', { type: 'radio', name: 'schedAudience', value: 'selected' }),
        ` Só os ${f.selectedNow.length} marcado(s) agora`) : null);
    f.kind.addEventListener('change', () => showKindFields(f));
    return f;
  }

  function showKindFields(f) {
    const kind = f.kind.value;
    f.minutesLine.hidden = kind !== 'in';
    f.timeLine.hidden = kind === 'in';
    f.daysLine.hidden = kind !== 'days';
  }

  function addStep(f, s) {
    f.steps.append(stepRow(s, (row) => row.remove()));
  }

  function applySuggestion(f, suggestion) {
    f.name.value = suggestion.name;
    f.kind.value = suggestion.kind;
    if (suggestion.minutes) f.minutes.value = String(suggestion.minutes);
    if (suggestion.time) f.time.value = suggestion.time;
    f.steps.replaceChildren();
    suggestion.steps.forEach((s) => addStep(f, s));
    showKindFields(f);
  }

  // The entry the form describes, or {error} with what the teacher has to fix.
  function entryFromForm(f, now = unixNow()) {
    const steps = [...f.steps.children].map((row) => row.read());
    if (!steps.length) return { error: 'Adicione ao menos uma etapa' };
    if (steps.some((s) => NEEDS_TEXT.has(s.act) && !s.text)) return { error: 'Falta preencher uma etapa' };
    const timing = timingFromForm(f, now);
    if (timing.error) return timing;
    let expanded = steps.map((s) => ({ ...s, text: s.text.replaceAll('{min}', minutesText(Math.abs(s.off))) }));
    if (timing.kind === 'once') {
      expanded = expanded.filter((s) => timing.at + s.off * 60 >= now - 5);
      if (!expanded.length) return { error: 'Todas as etapas já ficaram no passado' };
    }
    const onlySelected = f.audience.querySelector('input:checked')?.value === 'selected';
    return {
      id: randomId(), name: f.name.value.trim() || 'Tarefa agendada', ...timing, steps: expanded,
      targets: onlySelected ? f.selectedNow : [], skip: [], created: now,
    };
  }

  function timingFromForm(f, now) {
    const kind = f.kind.value;
    if (kind === 'in') {
      const minutes = Number(f.minutes.value);
      if (!Number.isInteger(minutes) || minutes < 1 || minutes > 600) return { error: 'Escolha de 1 a 600 minutos' };
      return { kind: 'once', at: now + minutes * 60 };
    }
    const time = readTime(f.time.value);
    if (!time) return { error: 'Escolha o horário' };
    if (kind === 'today') {
      const at = Math.floor(atTime(new Date(now * 1000), time).getTime() / 1000);
      if (at <= now) return { error: 'Esse horário já passou hoje' };
      return { kind: 'once', at };
    }
    const entry = { kind, time: `${pad2(time.h)}:${pad2(time.m)}` };
    if (kind === 'days') {
      entry.days = f.days.filter((box) => box.checked).map((box) => Number(box.value));
      if (!entry.days.length) return { error: 'Escolha ao menos um dia' };
    }
    return entry;
  }

  async function saveSchedules(list) {
    await api('/api/agenda', { list });
  }

  async function readSchedules() {
    const list = await getJson('/api/agenda');
    return Array.isArray(list) ? list : [];
  }

  async function schedule(f) {
    const entry = entryFromForm(f);
    if (entry.error) return toast(entry.error, { kind: 'warn' });
    try {
      await saveSchedules([...await readSchedules(), entry]);
    } catch (err) {
      return toast('Tarefa não agendada', { kind: 'bad', text: err.message });
    }
    closeOpenDialog?.(null);
    toast('Tarefa agendada', { kind: 'ok', text: `${entry.name}: ${timingText(entry)}` });
  }

  function openScheduler() {
    const f = schedulerForm();
    const suggestions = el('div', { class: 'presets' }, ...SUGGESTIONS.map((s) => el('button', {
      type: 'button', text: s.name, onclick: () => applySuggestion(f, s),
    })));
    const dialog = el('div', { class: 'dialog wide', role: 'dialog', 'aria-modal': 'true', 'aria-label': 'Agendar tarefa' },
      ...dialogHeader('Agendar tarefa', 'Os notebooks fazem as etapas sozinhos, no horário de cada um.', 'calendar'),
      el('label', { text: 'Sugestões' }), suggestions,
      el('label', {}, 'Nome ', f.name),
      el('div', { class: 'sched-when' }, f.kind, f.minutesLine, f.timeLine), f.daysLine,
      el('label', { text: 'Etapas' }), f.steps,
      el('button', { type: 'button', text: '+ Adicionar etapa', onclick: () => addStep(f, step(0, 'msg')) }),
      el('label', { text: 'Para quem' }), f.audience,
      el('p', { class: 'sched-hint', text: 'Etapas que já ficaram no passado são descartadas. Um notebook desligado no horário perde a tarefa.' }),
      el('div', { class: 'actions' },
        el('button', { type: 'button', text: 'Cancelar', onclick: () => dialog.finish(null) }),
        el('button', { type: 'button', class: 'primary', text: 'Agendar', onclick: () => schedule(f) })));
    showKindFields(f);
    showModal(dialog);
    f.name.focus();
  }

  // ---- the list ---------------------------------------------------------------------------

  function timingText(entry) {
    if (entry.kind === 'once') {
      const at = new Date(entry.at * 1000);
      return `${sameDay(at, new Date()) ? 'Hoje' : dayMonth(at)} às ${hourText(at)}`;
    }
    if (entry.kind === 'daily') return `Todo dia às ${entry.time}`;
    if (entry.kind === 'weekdays') return `Segunda a sexta às ${entry.time}`;
    const days = [...(entry.days ?? [])].sort((a, b) => a - b).map((d) => WEEKDAYS[d]).filter(Boolean);
    return `${days.join(', ')} às ${entry.time}`;
  }

  function runsOn(entry, day) {
    if (entry.kind === 'daily') return true;
    if (entry.kind === 'weekdays') return day.getDay() >= 1 && day.getDay() <= 5;
    return (entry.days ?? []).includes(day.getDay());
  }

  // The next run as a Date, or null.
  function nextRun(entry, now = new Date()) {
    if (entry.kind === 'once') return entry.at * 1000 >= now.getTime() - 60000 ? new Date(entry.at * 1000) : null;
    const time = readTime(entry.time);
    if (!time) return null;
    for (let ahead = 0; ahead <= 8; ahead++) {
      const day = new Date(now.getFullYear(), now.getMonth(), now.getDate() + ahead);
      const at = atTime(day, time);
      if (at > now && runsOn(entry, day) && !(entry.skip ?? []).includes(dateKey(day))) return at;
    }
    return null;
  }

  function nextRunText(entry) {
    const at = nextRun(entry);
    if (!at) return 'Próxima vez: —';
    return `Próxima vez: ${sameDay(at, new Date()) ? 'hoje' : `${WEEKDAYS[at.getDay()]} ${dayMonth(at)}`} às ${hourText(at)}`;
  }

  // A "once" entry whose hour (or latest step) is more than an hour gone.
  function longGone(entry, now = unixNow()) {
    if (entry.kind !== 'once') return false;
    const last = Math.max(entry.at, ...(entry.steps ?? []).map((s) => entry.at + (Number(s.off) || 0) * 60));
    return last < now - 3600;
  }

  function audienceText(entry) {
    const targets = entry.targets ?? [];
    if (!targets.length) return 'Todos os notebooks';
    return `Só ${targets.map((id) => nameOf(agentById(id))).join(', ')}`;
  }

  function stepsText(entry) {
    return (entry.steps ?? []).map((s) => `${offsetLabel(Number(s.off) || 0)}: ${ACTION_LABEL[s.act] ?? s.act}`).join(' · ');
  }

  function scheduleRow(entry, list, redraw) {
    const change = async (next) => {
      try {
        await saveSchedules(next);
      } catch (err) {
        return toast('Não consegui salvar', { kind: 'bad', text: err.message });
      }
      redraw(next);
    };
    const skipToday = () => change(list.map((e) => (e === entry ? { ...e, skip: [...new Set([...(e.skip ?? []), dateKey(new Date())])] } : e)));
    return el('div', { class: 'sched-item' },
      el('div', { class: 'sched-text' },
        el('b', { text: entry.name || 'Tarefa agendada' }),
        el('span', { text: timingText(entry) }),
        el('small', { text: stepsText(entry) }),
        el('small', { text: audienceText(entry) }),
        el('small', { class: 'sched-next', text: nextRunText(entry) })),
      el('div', { class: 'sched-buttons' },
        REPEATING.has(entry.kind) ? el('button', { type: 'button', text: 'Pular hoje', onclick: skipToday }) : null,
        el('button', { type: 'button', class: 'danger', text: 'Excluir', onclick: () => change(list.filter((e) => e !== entry)) })));
  }

  async function openScheduleList() {
    let list;
    try {
      list = await readSchedules();
      const kept = list.filter((entry) => !longGone(entry));
      if (kept.length !== list.length) await saveSchedules(kept);
      list = kept;
    } catch (err) {
      return toast('Tarefas indisponíveis', { kind: 'bad', text: err.message });
    }
    const body = el('div', { class: 'sched-list' });
    const redraw = (next) => {
      list = next;
      body.replaceChildren(...(list.length ? list.map((entry) => scheduleRow(entry, list, redraw))
        : [el('p', { text: 'Nenhuma tarefa agendada.' })]));
    };
    redraw(list);
    const dialog = el('div', { class: 'dialog wide', role: 'dialog', 'aria-modal': 'true', 'aria-label': 'Tarefas agendadas' },
      ...dialogHeader('Tarefas agendadas', 'Horários deste computador.', 'list'), body,
      el('div', { class: 'actions' }, el('button', { type: 'button', class: 'primary', text: 'Fechar', onclick: () => dialog.finish(null) })));
    showModal(dialog);
  }
})();
