'use strict';
// Guessing the release password from the notebook (a student's program speaking as the session
// helper, which may try at the throttle's pace forever): ten wrong passwords in a row pause the
// checks for five minutes, the student is told, and the log says how many; even the right password
// releases nothing during the pause. A password that cannot be checked (no usable hash in the
// notebook's configuration) gets the wrong password's answer instead of silence. The impostor is
// the helper while it speaks, so the toasts meant for the student reach it.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { waitForAgent } = require('./lib/panel-api');
const { consoleWithAgent } = require('./lib/console-with-agent');
const { helperProcess, channelPort, speakAsHelper } = require('./lib/helper-impostor');
const { agentsLatency } = require('./lib/probes');
const { waitUntil, sleep } = require('./lib/wait');

const PASSWORD = 'senha-da-escola';
const THROTTLE_MS = 2000;

const ANSWER_MS = 1500;  // room for the hash (200000 rounds) on a loaded machine

// A function that tries one password as the helper and resolves with the toasts it was sent.
async function impostorOf(agent) {
  const port = await channelPort(agent);
  const { secret } = await waitUntil(() => helperProcess(agent), { timeoutMs: 5000, what: 'the session helper' });
  return async (password) => {
    const told = await speakAsHelper(port, secret, [{ t: 'cmd', c: 'polrelease_pw', text: password, d: 15 }], { holdMs: ANSWER_MS });
    return told.filter((m) => m.t === 'cmd' && m.c === 'toast').map((m) => [m.k, m.text ?? '']);
  };
}

describe('guessing the release password', () => {
  const room = consoleWithAgent({ releasePassword: PASSWORD });

  it('pauses every check after ten wrong passwords in a row, tells the student and logs the count', async () => {
    const { professor, agent, id } = room;
    const tryPassword = await impostorOf(agent);
    const answers = [];
    for (let i = 1; i <= 10; i++) {
      answers.push(await tryPassword(`errada-${i}`));
      await sleep(THROTTLE_MS + 100 - ANSWER_MS);
    }
    assert.deepEqual(answers, [...Array(9).fill([['pol_bad', '']]), [['pol_pausa', '5']]]);
    await agent.waitForLog(/protecao: 10 senhas de liberacao incorretas seguidas; tentativas pausadas por 5 minutos/);
    assert.equal((await agent.log()).match(/senha de liberacao incorreta$/gm).length, 9);

    // The right password during the pause: not checked, nothing released, the student told again.
    await sleep(THROTTLE_MS);
    assert.deepEqual(await tryPassword(PASSWORD), [['pol_pausa', '5']]);
    assert.equal((await waitForAgent(professor, id)).polUntil, 0, 'released during the pause');
    assert.ok(!(await agent.log()).includes('liberado com a senha'));
    assert.ok(await agentsLatency(professor) < 1000);
  });
});

describe('a release password that cannot be checked', () => {
  const room = consoleWithAgent();  // its configuration carries no release password

  it('answers with the wrong password\'s toast and log line, and releases nothing', async () => {
    const tryPassword = await impostorOf(room.agent);
    assert.deepEqual(await tryPassword(PASSWORD), [['pol_bad', '']]);
    await room.agent.waitForLog(/protecao: liberacao por senha recusada: sem senha de liberacao valida na configuracao/);
    await room.agent.waitForLog(/protecao: senha de liberacao incorreta/);
    assert.equal((await waitForAgent(room.professor, room.id)).polUntil, 0);
  });
});
