// The kit's one-line warnings on the browser console.
export function warn(message) {
  console.warn('kit: ' + message);
}
