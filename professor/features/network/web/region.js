'use strict';
// The school's region: country, Windows time zone and language for the notebooks' package, and
// the same time zone and time servers applied at once to the notebooks that are on.

const { bytesToBase64, powershellCommand } = borrow('maintenance');
const { execJob } = borrow('exec');

// code, label, Windows time zone, language
const REGION_COUNTRIES = [
  ['BR', 'Brasil (Brasília)', 'E. South America Standard Time', 'pt'],
  ['AR', 'Argentina', 'Argentina Standard Time', 'es'],
  ['CL', 'Chile', 'Pacific SA Standard Time', 'es'],
  ['UY', 'Uruguai', 'Montevideo Standard Time', 'es'],
  ['PY', 'Paraguai', 'Paraguay Standard Time', 'es'],
  ['BO', 'Bolívia', 'SA Western Standard Time', 'es'],
  ['PE', 'Peru', 'SA Pacific Standard Time', 'es'],
  ['CO', 'Colômbia', 'SA Pacific Standard Time', 'es'],
  ['EC', 'Equador', 'SA Pacific Standard Time', 'es'],
  ['VE', 'Venezuela', 'Venezuela Standard Time', 'es'],
  ['MX', 'México (Cidade do México)', 'Central Standard Time (Mexico)', 'es'],
  ['ES', 'Espanha', 'Romance Standard Time', 'es'],
  ['PT', 'Portugal', 'GMT Standard Time', 'pt'],
  ['US', 'Estados Unidos (Nova York)', 'Eastern Standard Time', 'en'],
  ['BRAM', 'Brasil (Manaus, Amazonas)', 'SA Western Standard Time', 'pt'],
  ['UTC', 'UTC (hora universal)', 'UTC', 'pt'],
].map(([code, label, zone, lang]) => ({ code, label, zone, lang }));

// The same rules the console and the notebooks hold the values to: only these ever reach a script.
const TIME_ZONE_PATTERN = /^[A-Za-z0-9 .()+,'-]{3,60}$/;
const TIME_SERVERS_PATTERN = /^[A-Za-z0-9.-]+( [A-Za-z0-9.-]+)*$/;

registerTool('sistema', tool('pais', 'globe', 'País e fuso horário',
  'País e fuso horário|Fuso, servidores de hora e idioma dos notebooks desta escola.', editRegion, { short: 'País/fuso' }));
registerDemo({ get: { '/api/regiao': () => ({ pais: 'BR', fuso: 'E. South America Standard Time', idioma: 'pt', ntp: 'a.st1.ntp.br' }) } });

// The stored country: same zone and code first, else the first with the stored zone.
function storedCountry(region) {
  return REGION_COUNTRIES.find((c) => c.zone === region.fuso && c.code.slice(0, 2) === region.pais)
    ?? REGION_COUNTRIES.find((c) => c.zone === region.fuso) ?? REGION_COUNTRIES[0];
}

// The script travels as PowerShell's -EncodedCommand form (`powershellCommand` of the maintenance
// tools); the teacher's values inside it as Base64 literals decoded on the notebook.
const psLiteral = (text) => `[Text.Encoding]::UTF8.GetString([Convert]::FromBase64String('${bytesToBase64(new TextEncoder().encode(text))}'))`;

// Sets the zone, makes the time service start with Windows, points it at the servers and resyncs.
function timeScript(zone, servers) {
  if (!TIME_ZONE_PATTERN.test(zone) || !TIME_SERVERS_PATTERN.test(servers)) throw new Error('fuso invalido');
  return [
    "$ErrorActionPreference = 'Stop'",
    `$zone = ${psLiteral(zone)}`,
    `$peers = ${psLiteral(servers)}`,
    'Set-TimeZone -Id $zone',
    'Set-Service -Name w32time -StartupType Automatic',
    'Start-Service -Name w32time',
    'w32tm /config "/manualpeerlist:$peers" /syncfromflags:manual /update | Out-Null',
    'if ($LASTEXITCODE -ne 0) { throw "w32tm /config: $LASTEXITCODE" }',
    'w32tm /resync /force | Out-Null',
    "'ok'",
  ].join('\r\n');
}

const answeredOk = (result) => /(^|\n)ok\s*$/.test(result.out ?? '');

async function applyRegionToNotebooks(region) {
  const ids = agents.filter((a) => a.online).map((a) => a.id);
  if (!ids.length) return toast('País e fuso salvos', { kind: 'warn', text: 'Nenhum notebook ligado para aplicar agora.' });
  let last;
  try {
    last = await execJob(ids, powershellCommand(timeScript(region.fuso, region.ntp)),
      ({ expect }) => toast('Aplicando o fuso…', { text: `${expect} notebook(s) alcançado(s).` }));
  } catch (err) {
    return toast('Falha no envio', { kind: 'bad', text: err.message });
  }
  const ok = (last.results ?? []).filter(answeredOk).length;
  toast('País e fuso aplicados', { kind: ok === last.expect ? 'ok' : 'warn', text: `${ok} de ${last.expect} notebook(s) responderam "ok".` });
}

async function saveRegion(country, apply) {
  let region;
  try {
    const answer = await api('/api/regiao', { pais: country.code.slice(0, 2), fuso: country.zone, idioma: country.lang });
    region = DEMO ? { fuso: country.zone, ntp: 'a.st1.ntp.br' } : JSON.parse(answer);
  } catch (err) {
    return toast('País e fuso não salvos', { kind: 'bad', text: err.message });
  }
  toast('País e fuso salvos (valem para os próximos notebooks)', { kind: 'ok' });
  if (apply) await applyRegionToNotebooks(region);
}

async function editRegion() {
  let region;
  try {
    region = await getJson('/api/regiao');
  } catch (err) {
    return toast('País e fuso indisponíveis', { kind: 'bad', text: err.message });
  }
  const chosen = storedCountry(region);
  const select = el('select', { 'aria-label': 'País' },
    ...REGION_COUNTRIES.map((c, i) => el('option', { value: String(i), text: c.label, selected: c === chosen })));
  const now = new Date().toLocaleString('pt-BR', { dateStyle: 'short', timeStyle: 'medium' });
  const pick = (apply) => {
    dialog.finish(null);
    saveRegion(REGION_COUNTRIES[Number(select.value)], apply);
  };
  const dialog = el('div', { class: 'dialog', role: 'dialog', 'aria-modal': 'true', 'aria-label': 'País e fuso horário' },
    ...dialogHeader('País e fuso horário', 'O fuso, os servidores de hora e o idioma que os notebooks desta escola recebem.', 'globe'),
    el('label', { class: 'field' }, 'País', select),
    el('p', { class: 'region-now', text: `Hora deste computador agora: ${now}` }),
    el('div', { class: 'actions' },
      el('button', { type: 'button', text: 'Cancelar', onclick: () => dialog.finish(null) }),
      el('button', { type: 'button', text: 'Salvar e aplicar nos notebooks ligados', onclick: () => pick(true) }),
      el('button', { type: 'button', class: 'primary', text: 'Salvar', onclick: () => pick(false) })));
  showModal(dialog);
}
