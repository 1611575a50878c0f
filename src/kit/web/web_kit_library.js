// The kit's calls into the page (page/kit_calls.js, which the page's entry hands the game as
// Module.cagePage). Those that wait for the browser return through Asyncify, which suspends the
// game's loops and resumes them when the answer comes.
mergeInto(LibraryManager.library, {
  cageweb_init: function() {
    return Asyncify.handleAsync(() => Module['cagePage'].init());
  },
  cageweb_end: function() {
    Module['cagePage'].end();
  },
  cageweb_present: function(unchanged) {
    return Asyncify.handleAsync(() => Module['cagePage'].present(unchanged !== 0));
  },
  cageweb_pump: function() {
    return Asyncify.handleAsync(() => Module['cagePage'].pump());
  },
  cageweb_clear: function() {
    Module['cagePage'].clear();
  },
  cageweb_read_keys: function(keys) {
    Module['cagePage'].readKeys(HEAP8.subarray(keys, keys + 256));
  },
  cageweb_key_down: function(code) {
    return Module['cagePage'].keyDown(code);
  },
  cageweb_load_image: function(path) {
    const text = UTF8ToString(path);
    return Asyncify.handleAsync(() => Module['cagePage'].loadImage(text));
  },
  cageweb_release: function(handle) {
    return Module['cagePage'].release(handle);
  },
  cageweb_image_size: function(image, width, height) {
    const picture = Module['cagePage'].imageSize(image);
    if (!picture) return 0;
    HEAP32[width >> 2] = picture.width;
    HEAP32[height >> 2] = picture.height;
    return 1;
  },
  cageweb_draw_image: function(image, x, y, width, height, transparent, degrees, flip) {
    Module['cagePage'].drawImage(image, x, y, width, height, transparent, degrees, flip);
  },
  cageweb_create_font: function(face, size, thickness, antialiased, italic) {
    return Module['cagePage'].createFont(UTF8ToString(face), size, thickness, antialiased, italic);
  },
  cageweb_draw_text: function(font, x, y, text, rgb) {
    return Module['cagePage'].drawText(font, x, y, UTF8ToString(text), rgb);
  },
  cageweb_play_music: function(path, playType) {
    const text = UTF8ToString(path);
    return Asyncify.handleAsync(() => Module['cagePage'].playMusic(text, playType));
  },
  cageweb_stop_music: function() {
    Module['cagePage'].stopMusic();
  },
  cageweb_fetch_file: function(path, largest, data) {
    const text = UTF8ToString(path);
    return Asyncify.handleAsync(async () => {
      const bytes = await Module['cagePage'].fetchFile(text, largest);
      if (!bytes) return -1;
      const copy = _malloc(Math.max(1, bytes.length));
      HEAPU8.set(bytes, copy);
      HEAP32[data >> 2] = copy;
      return bytes.length;
    });
  },
  cageweb_read_pads: function(pads, most) {
    return Module['cagePage'].readPads(HEAP32.subarray(pads >> 2, (pads >> 2) + most * 3), most);
  },
  cageweb_live_handles: function() {
    return Module['cagePage'].liveHandles();
  },
});
