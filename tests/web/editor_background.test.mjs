// The editor draws the game's background behind the course where a first run of the game draws
// it: a copy of the picture every 1499 course pixels (the spacing asked of the game's code).
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {openEditor} from '../support/web/editor_page.mjs';
import {useSite} from '../support/web/site_fixture.mjs';

const fixture = useSite();

describe('the background', () => {
  it('is the game\'s picture at the course points where the game draws it', async () => {
    const page = await openEditor(fixture, '', {width: 1366, height: 768});
    // The pictures load after the page is ready, the background last (on a busy machine, after
    // the first verdict).
    await page.waitForFunction(() => window.cageEditor.view.pictures.back, {timeout: 30000});
    const compared = await page.evaluate(async () => {
      const {view} = window.cageEditor;
      const spacing = view.backgroundSpacing;
      const picture = new Image();
      picture.src = 'data/' + encodeURIComponent('画像') + '/back.jpg';
      await picture.decode();
      const own = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
      own.drawImage(picture, 0, 0);
      const canvas = document.getElementById('zoomed');
      const shown = canvas.getContext('2d');
      const ratio = window.devicePixelRatio || 1;
      const results = [];
      // Middles of cells of even columns (no band), away from the grid lines, the route and the
      // runner; on both sides of a seam between copies.
      for (const column of [200, 208, 210, 214]) {
        view.showColumn(column);
        await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
        for (const cell of [8, 20, 27]) {
          const x = column * 50 + 25;
          const y = 465 - 15 * cell + 7;
          const sx = Math.round(((x - view.left) * view.scale) * ratio);
          const sy = Math.round((16 + (y - view.top) * view.scale) * ratio);
          const a = shown.getImageData(sx, sy, 1, 1).data;
          const b = own.getImageData(x - Math.floor(x / spacing) * spacing, y, 1, 1).data;
          results.push({column, cell, difference: Math.max(...[0, 1, 2].map((i) => Math.abs(a[i] - b[i])))});
        }
      }
      return {spacing, results, scale: view.scale};
    });
    assert.equal(compared.spacing, 1499);
    assert.equal(compared.scale, 1);
    // The grid lines are over it, faintly: 8% black at most.
    for (const {column, cell, difference} of compared.results) {
      assert.ok(difference <= 24, `column ${column}, cell ${cell}: off by ${difference}`);
    }
    await page.close();
  });
});
