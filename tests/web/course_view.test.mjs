// The editor's course view draws a stage's blocks as the game does: the same stage at the same
// scroll, drawn by the editor (at scale 1) and by the game in its own frame, block for block.
//
// Compared are the block cells inside the game's 640 x 480 frame, away from the runner (the game
// draws it moving, the editor at its start), and of the surface block only its opaque pixels (its
// see-through ones show the game's background and the editor's sky). Both pages decode the same
// picture files in the same browser and draw them unscaled at whole pixels, so the pixels are the
// same; `kChannel` levels allow for nothing but rounding in a canvas's colour handling.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {writeFile} from 'node:fs/promises';
import path from 'node:path';
import {describe, it} from 'node:test';
import {promisify} from 'node:util';

import {playPage} from '../support/web/browser.mjs';
import {Keys, sim, solvedStage, stageFile, toStage} from '../support/web/desktop.mjs';
import {useSite} from '../support/web/site_fixture.mjs';

const run = promisify(execFile);

const served = {};
const fixture = useSite({extra: served});
const kChannel = 2;

// The game's frame of run frame `runFrame` of stage `stage` as a PNG data URL, and where its runner
// is. With `solved`, the run holds Space as the solver's route does, so it gets that far.
async function gameFrame(stage, runFrame, solved) {
  const keys = new Keys();
  const frame = toStage(keys, stage) + runFrame;
  let runner = null;
  if (solved) {
    const {space} = await solvedStage(stage, fixture.scratch);
    for (const f of space.filter((f) => f <= runFrame)) keys.press(frame - runFrame + f, 'space');
    const input = path.join(fixture.scratch, `stage${stage}.input`);
    const {stdout} = await run(sim, ['trace', stageFile(stage), input], {maxBuffer: 1 << 26});
    // frame,phase,x,y,...: where the runner is after the run frame before the one drawn.
    const row = stdout.split('\n')[runFrame - 1].split(',');
    runner = {x: Number(row[2]), y: Number(row[3])};
  }
  const name = `/course-view-${stage}-${runFrame}.keys`;
  served[name] = path.join(fixture.scratch, name);
  await writeFile(served[name], keys.text());
  const query = new URLSearchParams({keys: name.slice(1), 'close-at': String(frame)});
  query.set('unpaced', '');
  query.set('shots', String(frame));
  const {page} = await playPage(fixture.browser, `${fixture.server.url}index.html?${query}`);
  const shot = await page.evaluate((frame) => window.cageShots[frame], frame);
  await page.close();
  assert.ok(shot, `the game kept frame ${frame}`);
  return {shot, runner};
}

describe('the editor course view', () => {
  for (const {stage, runFrame, solved} of [
    {stage: 1, runFrame: 1},
    {stage: 2, runFrame: 1},
    {stage: 3, runFrame: 10},
    // From column 15 on the game draws the columns 5 pixels closer (the first to enter at the
    // right is placed before it has moved that frame): seen at a pit's edge.
    {stage: 2, runFrame: 41},
    // Each column that enters is placed against the one leaving, so every 15 columns they stand
    // 5 pixels closer: near the end of the course, 90 and 95 pixels.
    {stage: 4, runFrame: 2700, solved: true},
  ]) {
    it(`draws stage ${stage}'s blocks as the game's run frame ${runFrame} does`, async () => {
      const {shot, runner} = await gameFrame(stage, runFrame, solved);
      const page = await fixture.browser.newPage();
      await page.setViewport({width: 1400, height: 1000, deviceScaleFactor: 1});
      await page.goto(`${fixture.server.url}editor.html`);
      await page.waitForSelector('body[data-ready="true"]');
      // The shipped stage, read by the game's own reader.
      await page.click(`[data-stage="${stage}"]`);
      await page.waitForFunction(() => /^Stage \d/.test(document.getElementById('notice').textContent));
      const result = await page.evaluate(async (shot, runFrame, runner, channel) => {
        const {model, view, facts} = window.cageEditor;
        // Tall enough for the whole course below the column numbers' strip.
        view.zoomed.style.height = '520px';
        view.fit();
        // The game's course moves 5 pixels each run frame after its first.
        const scroll = 5 * (runFrame - 1);
        Object.assign(view, {scale: 1, left: scroll, top: 0, verdict: null, hover: null,
                             rectangle: null});
        view.drawZoomed();
        const canvas = view.zoomed;
        // The course starts below the column numbers' strip.
        const below = -view.coursePoint(0, 0).y;
        if (canvas.width < 640 || canvas.height < below + 480) return {error: 'the view is too small'};
        const editor = canvas.getContext('2d').getImageData(0, below, 640, 480).data;
        const bitmap = await createImageBitmap(await (await fetch(shot)).blob());
        const frame = new OffscreenCanvas(640, 480).getContext('2d');
        frame.drawImage(bitmap, 0, 0);
        const game = frame.getImageData(0, 0, 640, 480).data;
        const surface = view.pictures.surface;
        const opaque = new OffscreenCanvas(surface.width, surface.height).getContext('2d');
        opaque.drawImage(surface, 0, 0);
        const surfaceAlpha = opaque.getImageData(0, 0, surface.width, surface.height).data;

        const start = runner ?? view.runnerStart;
        const nearRunner = (x, y) => Math.abs(x - start.x) < 60 && Math.abs(y - start.y) < 60;
        let compared = 0;
        const differing = [];
        for (let column = 0; column < 300; ++column) {
          for (let cell = 0; cell < 30; ++cell) {
            if (!model.isBlock(column, cell)) continue;
            const isSurface = !model.isBlock(column, cell + 1);
            const left = facts.columnLefts[column] - scroll;
            const top = 465 - 15 * cell;
            for (let y = 0; y < 15; ++y) {
              for (let x = 0; x < 50; ++x) {
                const sx = left + x;
                const sy = top + y;
                if (sx < 0 || sx >= 640 || sy < 20 || sy >= 480 || nearRunner(sx, sy)) continue;
                if (isSurface && surfaceAlpha[(y * surface.width + x) * 4 + 3] !== 255) continue;
                const at = (sy * 640 + sx) * 4;
                ++compared;
                for (let c = 0; c < 3; ++c) {
                  if (Math.abs(editor[at + c] - game[at + c]) > channel) {
                    differing.push([column, cell, x, y]);
                    break;
                  }
                }
              }
            }
          }
        }
        const cells = [...new Set(differing.map(([column, cell]) => `${column}:${cell}`))];
        return {compared, differing: differing.length, cells: cells.slice(0, 10)};
      }, shot, runFrame, runner, kChannel);
      await page.close();
      assert.equal(result.error, undefined);
      assert.ok(result.compared > 5000, `${result.compared} block pixels compared`);
      assert.equal(result.differing, 0, `differing pixels in cells ${result.cells}`);
    });
  }
});
