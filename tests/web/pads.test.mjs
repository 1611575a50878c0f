// Gamepads in the browser, through a stand-in for navigator.getGamepads: a pad connected after
// the page opened chooses with A and Start, moves the menus with the D-pad and the left stick
// (with the desktop's dead zone: a stick short of half way presses nothing, and one let back
// past a quarter keeps its key), and the desktop given the same keys plays the same scenes.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {Keys} from '../support/web/desktop.mjs';
import {openLivePage, playOnDesktop, sameFrame} from '../support/web/live_page.mjs';
import {useSite} from '../support/web/site_fixture.mjs';

const fixture = useSite();

// Standard-layout button indexes.
const kA = 0;
const kStart = 9;
const kDpadUp = 12;

describe('gamepads', () => {
  it('play the menus as on the desktop, also a pad connected after the page opened',
     async () => {
       const live = await openLivePage(fixture.browser, fixture.server.url, {
         viewport: {width: 640, height: 480},
         beforeLoad: (page) => page.evaluateOnNewDocument(() => {
           const pads = [];
           navigator.getGamepads = () => pads;
           window.setPad = (index, {mapping = 'standard', buttons = [], stickY = 0} = {}) => {
             pads[index] = {
               connected: true, mapping, axes: [0, stickY, 0, 0],
               buttons: Array.from({length: 17}, (_, i) => ({pressed: buttons.includes(i),
                                                             value: buttons.includes(i) ? 1 : 0})),
             };
           };
         }),
       });
       const keys = new Keys();
       // Sets the pad now; it is read in the next frame. Returns that frame.
       const setPad = async (state, index = 0) => {
         await live.page.evaluate((i, s) => setPad(i, s), index, state);
         return (await live.frame()) + 1;
       };

       await live.show(3);
       let frame = await setPad({buttons: [kA]});  // connected now, A held for one frame
       keys.press(frame, 'enter,space');
       await live.show(1);
       await setPad({});
       await live.show(3);

       // The stick past half way: Down, held while it stays past a quarter.
       const downFrom = await setPad({stickY: 0.6});
       await live.show(3);
       await setPad({stickY: 0.4});
       await live.show(3);
       const downTo = await live.frame();
       await setPad({stickY: 0.2});  // back inside a quarter: let go
       await live.show(3);
       keys.press(`${downFrom}-${downTo}`, 'down');
       await setPad({stickY: 0.45});  // short of half way: nothing
       await live.show(3);
       // A pad the fixture.browser cannot lay out presses nothing.
       await setPad({mapping: '', buttons: [kA, kStart, 13]}, 1);
       await live.show(3);
       const selectFrame = await live.frame();
       const selectShot = await live.screenshot();

       frame = await setPad({buttons: [kDpadUp]});
       keys.press(frame, 'up');
       await live.show(1);
       await setPad({stickY: 1});
       await live.show(1);
       await setPad({});
       keys.press(frame + 1, 'down');
       await live.show(2);
       frame = await setPad({buttons: [kStart]});  // Start chooses
       keys.press(frame, 'enter');
       await live.show(1);
       await setPad({});
       await live.show(5);
       const closeAt = await live.frame();
       const pageLines = live.sceneLines();
       await live.page.close();

       const desktop = await playOnDesktop(keys, fixture.scratch, 'pads', closeAt,
                                           {select: selectFrame});
       assert.equal(desktop.status, 0);
       assert.deepEqual(pageLines, desktop.lines.slice(0, -1));
       assert.match(pageLines.at(-1), /,SceneStage2$/);
       assert.ok(await sameFrame(fixture.browser, selectShot, desktop.shots.select),
                 'the stick moved the cursor as the desktop moves it');
     });
});
