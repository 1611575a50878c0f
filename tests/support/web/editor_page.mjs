// The stage editor page for the browser tests: opened and settled, its cells, and real mouse
// input aimed at cells where the page draws them.
// Opens editor.html (with `fragment`) at `viewport` and waits for its first verdict; the page's
// errors collect in `page.errors`.
export async function openEditor(fixture, fragment = '', viewport = {width: 1280, height: 900}) {
  const page = await fixture.browser.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  await page.goto(`${fixture.server.url}editor.html${fragment}`);
  await page.waitForFunction(() => document.body.dataset.ready === 'true', {timeout: 30000});
  await settled(page);
  page.errors = errors;
  return page;
}

// The whole verdict on the stage as it is now (not the quick answer on a stage just opened).
export async function settled(page) {
  await page.waitForFunction(() => {
    const verdicts = window.cageEditor.verdicts;
    return verdicts.length && ['clear', 'blocked'].includes(document.getElementById('verdict').dataset.state);
  }, {timeout: 30000});
  return page.evaluate(() => window.cageEditor.verdicts.at(-1));
}

// From now on, every state and title the verdict bar shows, in order, in `window.seen`.
export async function recordVerdicts(page) {
  await page.evaluate(() => {
    window.seen = [];
    const bar = document.getElementById('verdict');
    const record = () => window.seen.push([bar.dataset.state,
                                           document.getElementById('verdict-title').textContent]);
    new MutationObserver(record).observe(bar, {subtree: true, childList: true, attributes: true,
                                               characterData: true});
  });
}

export const cellsOf = (page) => page.evaluate(() => window.cageEditor.model.text());

// The screen point at the middle of a cell of the zoomed view, where the game draws it (by the
// game's facts: further on, the columns stand closer than the pitch): the course is
// drawn inside the canvas's border, below the column numbers, `view.scale` screen pixels a course
// pixel.
export async function cellPoint(page, column, cell) {
  return page.evaluate((column, cell) => {
    const {view, facts} = window.cageEditor;
    const canvas = document.getElementById('zoomed');
    const box = canvas.getBoundingClientRect();
    const x = facts.columnLefts[column] + facts.columnPitch / 2;
    const y = facts.bottomCellY - facts.cellPitch * cell + facts.cellPitch / 2;
    const ruler = (view.top - view.coursePoint(0, 0).y) * view.scale;
    return {x: box.left + canvas.clientLeft + (x - view.left) * view.scale,
            y: box.top + canvas.clientTop + ruler + (y - view.top) * view.scale};
  }, column, cell);
}

// The screen point of a column's number, in the strip above the course.
export async function rulerPoint(page, column) {
  return page.evaluate((column) => {
    const {view, facts} = window.cageEditor;
    const canvas = document.getElementById('zoomed');
    const box = canvas.getBoundingClientRect();
    const ruler = (view.top - view.coursePoint(0, 0).y) * view.scale;
    return {x: box.left + canvas.clientLeft + (facts.columnLefts[column] + facts.columnPitch / 2 - view.left) * view.scale,
            y: box.top + canvas.clientTop + ruler / 2};
  }, column);
}

export async function drag(page, from, to, steps = 8) {
  const a = await cellPoint(page, ...from);
  const b = await cellPoint(page, ...to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, {steps});
  await page.mouse.up();
}

export async function loadShipped(page, stage) {
  await page.click(`[data-stage="${stage}"]`);
  await page.waitForFunction((stage) => document.getElementById('notice').textContent.startsWith(`Stage ${stage}:`),
                             {}, stage);
  return settled(page);
}
