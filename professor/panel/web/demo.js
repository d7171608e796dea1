'use strict';
// "#demo": twelve invented notebooks, so the page can be previewed without a console. Every
// action is accepted and changes the invented state the way a room would.

const DEMO_ROOM = [
  ['Lab-01', 'ana.souza'], ['Lab-02', 'bruno.lima'], ['Lab-03', 'carla.dias'], ['Lab-04', 'davi.rocha'],
  ['Lab-05', 'elisa.nunes'], ['Lab-06', 'felipe.costa'], ['Lab-07', 'gabi.martins'], ['Lab-08', 'heitor.alves'],
  ['Lab-09', 'isis.gomes'], ['Lab-10', 'joao.pereira'], ['Lab-11', 'karina.melo'], ['Lab-12', 'lucas.ferraz'],
];
const DEMO_OFFLINE = ['Lab-09', 'Lab-12'];
let demoViews = null;

// What capabilities answer in the demonstration: `fields(view)` gives a capability's card fields
// for an invented notebook (the view holds the fields of those registered before, `index` its place
// in the room), `get` maps a path to its reply, `post` a path to what a post does (given its body),
// `effects` maps a command to what it does to an
// invented notebook (or, for what the console handles itself and answers "ok" to, offline ones too:
// { local: true, apply }).
const DEMO_FIELDS = [];
const DEMO_GETS = new Map();
const DEMO_POSTS = {};
const DEMO_EFFECTS = {};

function registerDemo({ fields = null, get = {}, post = {}, effects = {} }) {
  if (fields) DEMO_FIELDS.push(fields);
  for (const [path, reply] of Object.entries(get)) DEMO_GETS.set(path, reply);
  Object.assign(DEMO_POSTS, post);
  Object.assign(DEMO_EFFECTS, effects);
}

function demoView([host, user], index) {
  const view = {
    id: `demo${String(index + 1).padStart(2, '0')}`, host, name: host, alias: '', user, ip: `192.168.0.${101 + index}`,
    macs: null, online: !DEMO_OFFLINE.includes(host), lastSeen: Date.now() - index * 600000,
  };
  for (const fields of DEMO_FIELDS) Object.assign(view, fields(view, index));
  return view;
}

function demoRoom() {
  demoViews ??= DEMO_ROOM.map(demoView);
  return demoViews;
}

function demoGet(path) {
  if (path.startsWith('/api/agents')) return Promise.resolve(structuredClone(demoRoom()));
  for (const [prefix, reply] of DEMO_GETS) if (path.startsWith(prefix)) return Promise.resolve(reply());
  return Promise.reject(new Error('indisponível na demonstração'));
}

function demoApi(path, body) {
  if (DEMO_POSTS[path]) DEMO_POSTS[path](body);
  if (path !== '/api/cmd') return Promise.resolve('ok');
  const ids = body.ids ?? [];
  const effect = DEMO_EFFECTS[body.c];
  const local = effect?.local === true;
  const reached = demoRoom().filter((v) => ids.includes(v.id) && (v.online || local));
  for (const v of reached) (local ? effect.apply : effect)?.(v, body);
  return Promise.resolve(local ? 'ok' : reached.length);
}
