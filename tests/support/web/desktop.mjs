// The desktop build's answers for the same play: `cagerunner-sim` solves and traces stages,
// plays keys scripts headless and writes screenshots. The browser tests compare against these.
import {execFile} from 'node:child_process';
import {writeFile} from 'node:fs/promises';
import {promisify} from 'node:util';
import path from 'node:path';

const run = promisify(execFile);

export const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../..');
export const sim = process.env.CAGE_SIM || path.join(repo, 'build/release/cagerunner-sim');
export const dataDir = path.join(repo, 'data');
export const stageFile = (stage, data = dataDir) => path.join(data, 'ステージ', `Stage${stage}.txt`);

// stdout lines and exit status of `cagerunner-sim play` for this keys script file.
export async function simPlay(keysFile, args = []) {
  try {
    const {stdout} = await run(sim, ['play', keysFile, ...args], {maxBuffer: 1 << 24});
    return {lines: stdout.trim().split('\n'), status: 0};
  } catch (error) {
    if (typeof error.code !== 'number') throw error;
    return {lines: error.stdout.trim().split('\n'), status: error.code, errors: error.stderr};
  }
}

// The solver's inputs for this stage: the run frames in which it holds Space, and how many run
// frames the clear takes with them.
export async function solvedStage(stage, scratchDir) {
  const {stdout} = await run(sim, ['solve', stageFile(stage)], {maxBuffer: 1 << 24});
  const inputFile = path.join(scratchDir, `stage${stage}.input`);
  await writeFile(inputFile, stdout);
  const trace = await run(sim, ['trace', stageFile(stage), inputFile], {maxBuffer: 1 << 26});
  const end = trace.stdout.trim().split('\n').pop();
  const match = /^end,clear,(\d+)$/.exec(end);
  if (!match) throw new Error(`stage ${stage} with the solver's inputs ends ${end}`);
  return {space: parseInputScript(stdout), runFrames: Number(match[1])};
}

function parseInputScript(stdout) {
  const frames = [];
  for (const raw of stdout.split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const [from, to = from] = line.split('-').map(Number);
    for (let f = from; f <= to; ++f) frames.push(f);
  }
  return frames;
}

// Run frames of this stage played without a jump, which end in game over.
export async function framesUntilLost(stage) {
  const {stdout} = await run(sim, ['trace', stageFile(stage)], {maxBuffer: 1 << 26});
  const end = stdout.trim().split('\n').pop();
  const match = /^end,gameover,(\d+)$/.exec(end);
  if (!match) throw new Error(`stage ${stage} played without a jump ends ${end}`);
  return Number(match[1]);
}

// A keys script, press by press ("N KEY" lines).
export class Keys {
  constructor() {
    this.lines = [];
  }
  press(frame, key) {
    this.lines.push(`${frame} ${key}`);
    return this;
  }
  text() {
    return this.lines.join('\n') + '\n';
  }
}

// From the title to stage `stage`: Enter at frame 2, Down stage-1 times, Enter. Returns the frame
// of that last Enter; run frame r is presented as frame enter + r.
export function toStage(keys, stage) {
  keys.press(2, 'enter');
  let frame = 4;
  for (let i = 1; i < stage; ++i, frame += 2) keys.press(frame, 'down');
  keys.press(frame + 1, 'enter');
  return frame + 1;
}
