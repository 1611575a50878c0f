// Every call between the two WebAssembly programs (the game's, cagerunner.wasm, and the stage
// editor's, stage_editor.wasm) and their pages, listed once.
//
// PAGE_CALL(WAITS or NOW, return type, name, (parameters), pageMethod): the game calls the page
// (cageweb_NAME in C++; in the page, Module.cagePage.pageMethod, web/game/kit_calls.js). WAITS
// suspends the game through Asyncify until the promise the page method returns settles; a WAITS
// call with no _OUT parameter may also return its value at once, and the game goes on without
// being suspended.
// The parameter kinds say how each crosses:
//   INT(n), REAL(n), COLOR(n)   numbers as they are (int, double, unsigned 0xRRGGBB)
//   TEXT(n)                     a UTF-8 string, a JavaScript string in the page
//   KEYS_OUT(n)                 256 bytes the page fills (a Int8Array view)
//   PADS_OUT(n, count)          `count` PadReadings the page fills (an Int32Array view, 3 each)
//   SIZE_OUT(w, h)              the page returns {width, height} or null; 1 or 0 in C++
//   BYTES_OUT(n)                the page returns bytes or null; C++ gets a malloc'd copy in *n
//                               and its length, or -1
//
// GAME_EXPORT(return type, name, (parameters)) and EDITOR_EXPORT(...): C functions each program
// exports for its page to call. Their definitions include this list, so a definition that
// differs from its line does not compile.
//
// From this list the build makes the C++ declarations (below), the Emscripten library that
// carries the page calls (web/tools/write_boundary.mjs), the Asyncify import list (CMake), and
// checks that the page implements every call and calls only listed exports with their numbers
// of arguments: a mismatch fails the build.
#pragma once

// One pad as the page read it: its standard-layout buttons as bits (bit N for button N) and its
// left stick's vertical axis from -32768 (up) to 32767.
struct PadReading {
  int connected;
  int buttons;
  int stickY;
};

// One call per entry, its comment above it; kept as written so the build's reader sees one
// entry per line.
// clang-format off
#define CAGEWEB_PAGE_CALLS(PAGE_CALL)                                                             \
  /* The web fonts and the face table. */                                                         \
  PAGE_CALL(WAITS, int, init, (), init)                                                           \
  PAGE_CALL(NOW, void, end, (), end)                                                              \
  /* The next step's display frame, or while the page is paused. `unchanged`: nothing was */      \
  /* drawn since the last frame, whose picture the canvas still shows. */                         \
  PAGE_CALL(WAITS, int, present, (INT(unchanged)), present)                                       \
  /* While the page is paused. */                                                                 \
  PAGE_CALL(WAITS, int, pump, (), pump)                                                           \
  PAGE_CALL(NOW, void, clear, (), clear)                                                          \
  PAGE_CALL(NOW, void, read_keys, (KEYS_OUT(keys256)), readKeys)                                  \
  PAGE_CALL(NOW, int, key_down, (INT(code)), keyDown)                                             \
  /* Download and decode; -1 on failure. */                                                       \
  PAGE_CALL(WAITS, int, load_image, (TEXT(path)), loadImage)                                      \
  PAGE_CALL(NOW, int, release, (INT(handle)), release)                                            \
  /* 0 when not a loaded picture. */                                                              \
  PAGE_CALL(NOW, int, image_size, (INT(image), SIZE_OUT(width, height)), imageSize)               \
  PAGE_CALL(NOW, void, draw_image, (INT(image), INT(x), INT(y), INT(width), INT(height),          \
            INT(transparent), REAL(degrees), INT(flip)), drawImage)                               \
  PAGE_CALL(NOW, int, create_font, (TEXT(face), INT(size), INT(thickness), INT(antialiased),      \
            INT(italic)), createFont)                                                             \
  PAGE_CALL(NOW, int, draw_text, (INT(font), INT(x), INT(y), TEXT(text), COLOR(rgb)), drawText)   \
  /* Waits for the end with play type 0. */                                                       \
  PAGE_CALL(WAITS, int, play_music, (TEXT(path), INT(playType)), playMusic)                       \
  PAGE_CALL(NOW, void, stop_music, (), stopMusic)                                                 \
  /* The file's bytes (malloc'd, the caller frees); -1 when it cannot be read. */                 \
  PAGE_CALL(WAITS, int, fetch_file, (TEXT(path), INT(largest), BYTES_OUT(data)), fetchFile)       \
  PAGE_CALL(NOW, int, live_handles, (), liveHandles)                                              \
  /* Fills up to `most` readings by the browser's pad index; returns how many it filled. */       \
  PAGE_CALL(NOW, int, read_pads, (PADS_OUT(pads, most), INT(most)), readPads)                     \
  /* The keys script in the address does not parse: the page says why. */                        \
  PAGE_CALL(NOW, void, refuse_keys, (TEXT(error)), refuseKeys)                                    \
  /* The stage link in the address is damaged: the page says why, as text. */                     \
  PAGE_CALL(NOW, void, say_link_damaged, (TEXT(why)), sayLinkDamaged)                             \
  /* Where the runs of a stage played from a column start, said on the page as text. */           \
  PAGE_CALL(NOW, void, say_from_column, (TEXT(what)), sayFromColumn)

#define CAGEWEB_EXPORTS(GAME_ENTRY, GAME_EXPORT, EDITOR_EXPORT)                                   \
  /* The game's start: the page hands in its whole address once, as arguments (see main.cpp). */  \
  GAME_ENTRY(int, main, (int argc, char** argv))                                                  \
  /* Where the picture goes in a page of this size: x, y, width, height, sharp (0 or 1). */       \
  GAME_EXPORT(const int*, cageweb_fit_window, (int width, int height))                            \
  /* Every key browsers report, as "code=kit code" lines. */                                      \
  GAME_EXPORT(const char*, cageweb_key_table, ())                                                 \
  /* The editor's Play from here: a stage link's code played at once from the title, its runs */  \
  /* starting at the moment the editor's solver found for `column`; 1, or 0 when not at the title. */\
  GAME_EXPORT(int, cageweb_play_from_column, (const char* code, int column, int frame, int x, int y, int speedY, int landing))\
  /* The stage the game makes of a file's first `size` bytes: 9000 "0"/"1", or "". */             \
  EDITOR_EXPORT(const char*, editor_read_stage, (const char* bytes, int size))                    \
  /* Whether a stage just opened can be cleared, by the solver's quick check: 1, 0, or -1 */    \
  /* unknown until the whole search has finished (-2: it cannot be read). */                      \
  EDITOR_EXPORT(int, editor_quick_check, (const char* cells))                                     \
  EDITOR_EXPORT(int, editor_solve_start, (const char* cells))                                     \
  EDITOR_EXPORT(int, editor_solve_advance, (int frames))                                          \
  EDITOR_EXPORT(int, editor_solve_frames_searched, ())                                            \
  EDITOR_EXPORT(const char*, editor_solve_result, ())                                             \
  /* The verdict on a file's first `size` bytes as the game reads them, each byte as it is. */    \
  EDITOR_EXPORT(const char*, editor_solve_file, (const char* bytes, int size))                    \
  /* Where Play from a column starts by the route: "REACHED,FRAME,FURTHEST,X,Y,SPEEDY,LANDING". */\
  EDITOR_EXPORT(const char*, editor_start_at_column, (int column))                                \
  EDITOR_EXPORT(const char*, editor_runner_start, ())                                             \
  /* 9000 cells 0/1 become the game's picture in each: 0 none, 1 covered, 2 surface. */           \
  EDITOR_EXPORT(void, editor_block_pictures, (char* cells))                                       \
  EDITOR_EXPORT(const char*, editor_link_encode, (const char* cells))                             \
  EDITOR_EXPORT(const char*, editor_link_decode, (const char* code))
// clang-format on

// The C++ declarations of the list.
#define CAGEWEB_INT(n) int n
#define CAGEWEB_REAL(n) double n
#define CAGEWEB_COLOR(n) unsigned int n
#define CAGEWEB_TEXT(n) const char* n
#define CAGEWEB_KEYS_OUT(n) char* n
#define CAGEWEB_PADS_OUT(n, count) PadReading* n
#define CAGEWEB_SIZE_OUT(w, h) int *w, int *h
#define CAGEWEB_BYTES_OUT(n) char** n
#define INT CAGEWEB_INT
#define REAL CAGEWEB_REAL
#define COLOR CAGEWEB_COLOR
#define TEXT CAGEWEB_TEXT
#define KEYS_OUT CAGEWEB_KEYS_OUT
#define PADS_OUT CAGEWEB_PADS_OUT
#define SIZE_OUT CAGEWEB_SIZE_OUT
#define BYTES_OUT CAGEWEB_BYTES_OUT

extern "C" {
#define CAGEWEB_DECLARE_PAGE_CALL(waits, ret, name, params, method) ret cageweb_##name params;
CAGEWEB_PAGE_CALLS(CAGEWEB_DECLARE_PAGE_CALL)
#undef CAGEWEB_DECLARE_PAGE_CALL
#define CAGEWEB_DECLARE_EXPORT(ret, name, params) ret name params;
#define CAGEWEB_NOT_DECLARED(ret, name, params)  // main: declared by the language
CAGEWEB_EXPORTS(CAGEWEB_NOT_DECLARED, CAGEWEB_DECLARE_EXPORT, CAGEWEB_DECLARE_EXPORT)
#undef CAGEWEB_DECLARE_EXPORT
#undef CAGEWEB_NOT_DECLARED
}

#undef INT
#undef REAL
#undef COLOR
#undef TEXT
#undef KEYS_OUT
#undef PADS_OUT
#undef SIZE_OUT
#undef BYTES_OUT
