'use strict';
// Projecting a student's screen end to end: a classroom of real agents (Linux stand-in) on the real
// console, all capturing and sending their thumbnails; one is shown to the others, and a notebook
// in the audience times every window frame it receives. Prints the frame rate at that viewer (the
// median of the gaps between frames, and frames over the window) and its ratio to the relay's
// ceiling of one frame per 300 ms, measured in the same run as the classroom's own load.
//
//   node bench/projection_fps.js [notebooks] [seconds] [runs]     (defaults 6, 10, 3)
//
// Needs the built console and agent (build/professor/professor, build/agente/agente, or
// PROFESSOR_BIN and AGENTE_BIN) and tests/node_modules (npm ci in tests/).
const { Professor } = require('../tests/it/lib/professor');
const { Agente, agentCfgText, HELPER_LOG } = require('../tests/it/lib/agente');
const { postJson, connectNotebook, waitForAgent } = require('../tests/it/lib/panel-api');
const { waitUntil, sleep } = require('../tests/it/lib/wait');

const CEILING_FPS = 1000 / 300;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

async function startClassroom(professor, count) {
  const cfg = agentCfgText(await professor.pairing());
  const agents = [];
  for (let i = 1; i <= count; i++) {
    const agent = await Agente.launch({ cfg, computerName: `SALA9-PC${String(i).padStart(2, '0')}` });
    agents.push(agent);
    agent.id = await waitUntil(() => agent.agentId(), { timeoutMs: 10000, intervalMs: 100, what: 'an agent id' });
  }
  for (const agent of agents) {
    await waitForAgent(professor, agent.id, (a) => a.online);
    await agent.waitForLog(/auxiliar conectado ao servico/, 30000, HELPER_LOG);
  }
  return agents;
}

// One window: the gaps between the window frames the watcher received in it.
async function measureWindow(watcher, seconds) {
  const from = watcher.received.length;
  await sleep(seconds * 1000);
  const arrivals = watcher.received.slice(from).filter((e) => e.isBinary && e.kind === 5).map((e) => e.at);
  const gaps = arrivals.slice(1).map((at, i) => at - arrivals[i]);
  return { frames: arrivals.length, medianFps: gaps.length ? 1000 / median(gaps) : 0, overallFps: arrivals.length / seconds };
}

async function main() {
  const [notebooks = 6, seconds = 10, runs = 3] = process.argv.slice(2).map(Number);
  const professor = await Professor.launch();
  let agents = [];
  let watcher;
  try {
    agents = await startClassroom(professor, notebooks);
    watcher = await connectNotebook(professor);
    const shown = agents[0];
    const started = await postJson(professor, '/api/projetar', { id: shown.id });  // to every other notebook
    if (started.status !== 200) throw new Error(`projection refused: ${started.status} ${started.body}`);
    await waitUntil(() => watcher.received.some((e) => e.isBinary && e.kind === 5), { timeoutMs: 10000, what: 'a first frame' });
    await sleep(2000);  // warm-up
    const results = [];
    for (let run = 0; run < runs; run++) results.push(await measureWindow(watcher, seconds));
    const load = require('node:os').loadavg().map((l) => l.toFixed(2)).join(' ');
    console.log(`projection end to end: ${notebooks} real agents, ${runs} windows of ${seconds} s; audience ${JSON.parse(started.body).enviados}; load ${load}`);
    console.log('window  frames  median fps  overall fps  ratio to the 3.33 fps ceiling');
    results.forEach((r, i) => console.log(`${String(i + 1).padStart(6)}  ${String(r.frames).padStart(6)}  ${r.medianFps.toFixed(2).padStart(10)}  ${r.overallFps.toFixed(2).padStart(11)}  ${(r.medianFps / CEILING_FPS).toFixed(2).padStart(6)}`));
    const med = median(results.map((r) => r.medianFps));
    console.log(`median fps ${med.toFixed(2)}; ratio to the ceiling ${(med / CEILING_FPS).toFixed(2)}; target >= 3 fps: ${med >= 3 ? 'met' : 'NOT met'}`);
    await postJson(professor, '/api/projetar', { fim: true });
    process.exitCode = med >= 3 ? 0 : 1;
  } finally {
    watcher?.terminate();
    for (const agent of agents) await agent.dispose();
    await professor.dispose();
  }
}

main().catch((err) => {
  console.error(err.stack ?? err);
  process.exit(1);
});
