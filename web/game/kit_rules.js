// Rules the page shares with the desktop, asked of the kit's own code in the game's WebAssembly
// (page_exports.cpp), so neither is written twice.

// `runtime` is the game's Emscripten module.
export function kitRules(runtime) {
  return {
    // Where the game's picture goes in a page of this size in device pixels:
    // {x, y, width, height, sharp}.
    fit(width, height) {
      const at = runtime._cageweb_fit_window(width, height) >> 2;
      const [x, y, w, h, sharp] = runtime.HEAP32.subarray(at, at + 5);
      return {x, y, width: w, height: h, sharp: sharp === 1};
    },

    // KeyboardEvent.code -> kit key code, for every key browsers report.
    keyCodes() {
      const at = runtime._cageweb_key_table();
      const end = runtime.HEAPU8.indexOf(0, at);
      const table = new TextDecoder().decode(runtime.HEAPU8.subarray(at, end));
      const codes = new Map();
      for (const line of table.split('\n')) {
        const [name, code] = line.split('=');
        if (name) codes.set(name, Number(code));
      }
      return codes;
    },
  };
}
