// The page's address: the test hooks it may carry.
const params = new URLSearchParams(location.search);

// Test runs: one step per task, not per display frame.
export const unpaced = params.has('unpaced');
// Test runs: frames whose pixels are kept as PNG data URLs in window.cageShots.
export const shotFrames =
    new Set((params.get('shots') || '').split(',').filter(Boolean).map(Number));
// Benchmarks: the work of each frame is kept.
export const frameTimes = params.has('frame-times');
// A keys script played instead of the keyboard, and the frame after which the window closes.
export const keysScript = params.get('keys');
export const closeAt = Number(params.get('close-at'));
