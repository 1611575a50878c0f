// Touch on a phone-sized page, through DevTools touch events: from the title to a run by taps,
// a swipe that moves the stage-select cursor without choosing, a touch that jumps in the very
// frame it lands in, a held touch that keeps jumping, and a retry by tap after game over. The
// desktop plays the same keys (Space while a finger is down, Enter for a tap, Down for a swipe)
// and must give the same scene lines and the same frames. Also: no scrolling, zoom or menus on
// the game, and a fullscreen button that does not cover it.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {Keys} from '../support/web/desktop.mjs';
import {openLivePage, playOnDesktop, sameFrame, showUntilScene} from '../support/web/live_page.mjs';
import {useSite} from '../support/web/site_fixture.mjs';

const kPhone = {width: 375, height: 667, hasTouch: true, isMobile: true};
const fixture = useSite();

// A phone page with a finger: down, move and up at CSS pixel points, as DevTools sends them.
async function openPhone(viewport = kPhone) {
  let cdp;
  const live = await openLivePage(fixture.browser, fixture.server.url, {
    viewport,
    beforeLoad: async (page) => {
      cdp = await page.createCDPSession();
      await cdp.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    },
  });
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y]) => ({x, y, id: 0})),
  });
  live.down = (x, y) => send('touchStart', [[x, y]]);
  live.move = (x, y) => send('touchMove', [[x, y]]);
  live.up = () => send('touchEnd', []);
  live.tap = async (x, y) => {
    await live.down(x, y);
    await live.up();
  };
  return live;
}

describe('touch', () => {
  it('plays title to run by taps, swipes the cursor, jumps at once, keeps jumping, retries',
     async () => {
       const live = await openPhone();
       const keys = new Keys();  // what the desktop is given for the same touches
       const [cx, cy] = [187, 333];

       await live.show(2);
       let frame = await live.frame();
       await live.tap(cx, cy);  // the title: a tap chooses
       keys.press(frame + 1, 'space,enter');

       await live.show(3);
       frame = await live.frame();
       await live.down(cx, 300);  // the stage select: a swipe down moves the cursor only
       await live.move(cx, 360);
       await live.move(cx, 420);
       await live.up();
       keys.press(frame + 1, 'space,down');
       await live.show(1);
       const swiped = frame + 1;
       const selectShot = await live.screenshot();

       await live.show(2);
       frame = await live.frame();
       await live.tap(cx, cy);  // chooses the highlighted stage
       keys.press(frame + 1, 'space,enter');

       await live.show(40);  // the runner on its feet
       frame = await live.frame();
       await live.down(cx, cy);  // held: Space from the next frame on
       const landed = frame + 1;
       // A frame shows the runner as it stood when the frame's keys were read: the jump made in
       // frame N is seen in frame N + 1.
       await live.show(2);
       const jumpShot = await live.screenshot();
       await live.show(120);
       const held = await live.frame();
       const heldShot = await live.screenshot();
       await live.up();  // lifted after the picture changed: no tap
       keys.press(`${landed}-${held}`, 'space');

       await showUntilScene(live, 'SceneGameOver');
       await live.show(3);
       frame = await live.frame();
       await live.tap(cx, cy);  // game over: a tap retries
       keys.press(frame + 1, 'space,enter');
       // The retry plays the stage again inside the game-over scene, so it shows as the next
       // game over.
       await showUntilScene(live, 'SceneGameOver', {count: 2});
       const closeAt = await live.frame();
       const pageLines = live.sceneLines();
       const problems = live.lines.filter(({type}) => type === 'pageerror' || type === 'error');
       await live.page.close();

       const desktop = await playOnDesktop(keys, fixture.scratch, 'touch', closeAt,
                                           {select: swiped, jump: landed + 1, held});
       assert.equal(desktop.status, 0);
       assert.deepEqual(pageLines, desktop.lines.slice(0, -1));
       assert.equal(pageLines.filter((line) => line.endsWith(',SceneGameOver')).length, 2);
       assert.ok(await sameFrame(fixture.browser, selectShot, desktop.shots.select),
                 'the swipe moved the cursor as Down does');
       assert.ok(await sameFrame(fixture.browser, jumpShot, desktop.shots.jump, {hasText: false}),
                 'the touch jumped in the frame it landed in');
       assert.ok(await sameFrame(fixture.browser, heldShot, desktop.shots.held, {hasText: false}),
                 'the held touch kept jumping as held Space does');
       // Without the touch the runner would still be on the ground.
       const still = new Keys();
       still.lines = keys.lines.filter((line) => !line.endsWith(' space') || !line.includes('-'));
       const without = await playOnDesktop(still, fixture.scratch, 'still', landed + 1,
                                           {jump: landed + 1});
       assert.ok(!(await sameFrame(fixture.browser, jumpShot, without.shots.jump,
                                   {hasText: false})),
                 'a frame without the jump looks different');
       assert.deepEqual(problems, []);
     });

  it('lets a finger that was down as the game ended choose nothing; a new tap chooses',
     async () => {
       const live = await openPhone();
       const keys = new Keys();
       const [cx, cy] = [187, 333];
       const tapAndPress = async () => {
         const frame = await live.frame();
         await live.tap(cx, cy);
         keys.press(frame + 1, 'space,enter');
       };
       const showTo = async (frame) => live.show(frame - (await live.frame()));
       await live.show(2);
       await tapAndPress();  // the title
       await live.show(3);
       await tapAndPress();  // ステージ1
       // Where the run ends with no more input, from the desktop.
       const probe = await playOnDesktop(keys, fixture.scratch, 'ends', 3000);
       const ending = (lines) => Number(lines.find((l) => l.endsWith(',SceneGameOver')).split(',')[0]);
       const over = ending(probe.lines);

       // A finger lands as the runner falls and lifts 150 ms (9 frames) into the game over.
       await showTo(over - 3);
       await live.down(cx, cy);
       await showTo(over + 9);
       await live.up();
       keys.press(`${over - 2}-${over + 9}`, 'space');
       await live.show(10);
       const still = await live.frame();
       const stillShot = await live.screenshot();
       await tapAndPress();  // a new touch chooses リトライ
       await live.show(20);
       const retried = await live.frame();
       const retriedShot = await live.screenshot();
       const pageLines = live.sceneLines();
       await live.page.close();

       const desktop = await playOnDesktop(keys, fixture.scratch, 'lifted', retried,
                                           {still, retried});
       assert.equal(ending(desktop.lines), over, 'the finger did not change how the run ended');
       assert.deepEqual(pageLines, desktop.lines.slice(0, -1));
       assert.ok(await sameFrame(fixture.browser, stillShot, desktop.shots.still),
                 'the game-over menu stays after the lift');
       assert.ok(await sameFrame(fixture.browser, retriedShot, desktop.shots.retried, {hasText: false}),
                 'the new tap retried');
       // Had the lift been a tap, the stage would have restarted by then.
       const lifted = new Keys();
       lifted.lines = [...keys.lines.slice(0, 3), `${over + 10} enter`];
       const tapped = await playOnDesktop(lifted, fixture.scratch, 'lift-tapped', still, {still});
       assert.ok(!(await sameFrame(fixture.browser, stillShot, tapped.shots.still, {hasText: false})),
                 'a lift counted as a tap looks different');
     });

  it('tells a touch screen how to play until the first touch, in the page\'s words', async () => {
    const hintOf = (page) => page.evaluate(() => {
      const hint = document.getElementById('touch-hint');
      if (!hint) return null;
      const box = hint.getBoundingClientRect();
      const picture = document.getElementById('screen').getBoundingClientRect();
      return {text: hint.textContent, top: box.top, bottom: box.bottom, pictureTop: picture.top,
              pictureBottom: picture.bottom};
    });
    // Upright: in the bar below the picture.
    const upright = await openPhone();
    const shown = await hintOf(upright.page);
    assert.match(shown.text, /Tap to start.*swipe.*choose.*touch to jump/);
    assert.ok(shown.top >= shown.pictureBottom, JSON.stringify(shown));
    await upright.tap(187, 333);
    assert.equal(await hintOf(upright.page), null, 'gone at the first touch');
    await upright.page.close();
    // On its side: over the top of the picture, the sky.
    const side = await openPhone({...kPhone, width: 667, height: 375});
    const over = await hintOf(side.page);
    assert.ok(over.top >= over.pictureTop && over.bottom <= over.pictureTop + 40, JSON.stringify(over));
    await side.page.close();
    // With a mouse and keyboard, nothing.
    const desk = await openLivePage(fixture.browser, fixture.server.url,
                                    {viewport: {width: 640, height: 480}});
    assert.equal(await hintOf(desk.page), null);
    await desk.page.close();
  });

  for (const viewport of [kPhone, {...kPhone, width: 667, height: 375}]) {
    it(`keeps the page still, and offers fullscreen beside the game (${viewport.width} x ` +
       `${viewport.height})`, async () => {
      const live = await openPhone(viewport);
      const {page} = live;
      const style = await page.$eval('body', (body) => {
        const computed = getComputedStyle(body);
        return [computed.touchAction, computed.userSelect];
      });
      assert.deepEqual(style, ['none', 'none']);
      // The page's listeners are on the window; one added after them sees what they did.
      await page.evaluate(() => {
        window.prevented = {};
        for (const type of ['touchstart', 'touchmove', 'touchend', 'contextmenu']) {
          addEventListener(type, (event) => {
            prevented[type] = event.defaultPrevented;
          });
        }
      });
      await live.down(100, 100);
      await live.move(100, 200);
      await live.up();
      await page.evaluate(() => document.getElementById('screen').dispatchEvent(
          new MouseEvent('contextmenu', {bubbles: true, cancelable: true})));
      assert.deepEqual(await page.evaluate(() => prevented),
                       {touchstart: true, touchmove: true, touchend: true, contextmenu: true});

      const boxes = await page.evaluate(() => {
        const rect = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
        return {game: rect('screen'), button: rect('fullscreen'),
                opacity: Number(getComputedStyle(document.getElementById('fullscreen')).opacity)};
      });
      const {game, button} = boxes;
      assert.ok(boxes.opacity > 0, 'the fullscreen button shows on a touch screen');
      assert.ok(button.width >= 40 && button.height >= 40, 'large enough for a thumb');
      assert.ok(button.left >= game.right || button.bottom <= game.top,
                `the button covers the game: ${JSON.stringify(boxes)}`);
      // A tap on the button is no Enter for the game.
      await live.show(1);
      await live.tap(button.x + button.width / 2, button.y + button.height / 2);
      const enter = await page.evaluate(() => {
        const keys = new Int8Array(256);
        cageGame.readKeys(keys);
        return [keys[28], keys[57]];
      });
      assert.deepEqual(enter, [0, 0]);
      await page.close();
    });
  }
});
