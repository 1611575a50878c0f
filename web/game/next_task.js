// The browser's turn: resolves in a task of its own, after what the browser already has waiting
// (a key, a touch, a frame to show). A long piece of work split at these turns never keeps a
// player's first key or touch waiting for the whole of it.
const channel = new MessageChannel();
const waiting = [];
channel.port1.onmessage = () => waiting.shift()();

export function nextTask() {
  return new Promise((resolve) => {
    waiting.push(resolve);
    channel.port2.postMessage(0);
  });
}
