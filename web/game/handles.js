// Image and font handles share one space, as in the kit: handle -> {picture} or {font}.
export const handles = new Map();
let nextHandle = 1;

export function newHandle(entry) {
  const handle = nextHandle++;
  handles.set(handle, entry);
  return handle;
}
