// The page's address: the test hooks it may carry. `unpaced` and `shots` serve a keys script
// only: without one they do nothing.
const params = new URLSearchParams(location.search);

// A keys script played instead of the page's input, and the frame after which the window closes.
export const keysScript = params.get('keys');
export const closeAt = Number(params.get('close-at'));
// Test runs: one step per task, not per display frame.
export const unpaced = keysScript !== null && params.has('unpaced');
// Test runs: frames whose pixels are kept as PNG data URLs in window.cageShots.
export const shotFrames = new Set(keysScript === null ? [] :
    (params.get('shots') || '').split(',').filter(Boolean).map(Number));
// Test runs: the page's own input, with the scene lines of a keys script printed.
export const sceneLines = keysScript === null && params.has('lines');
// Benchmarks: the work of each frame is kept.
export const frameTimes = params.has('frame-times');
