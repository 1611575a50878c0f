// The page side of the web backend (page/kit_calls.js). Paths and texts are the game's UTF-8
// strings. The calls marked "waits" suspend the game until the browser answers.
#pragma once

// One pad as the page read it: its standard-layout buttons as bits (bit N for button N) and its
// left stick's vertical axis from -32768 (up) to 32767.
struct PadReading {
  int connected;
  int buttons;
  int stickY;
};

extern "C" {
int cageweb_init();  // waits: the web fonts and the face table
void cageweb_end();
// waits: the next step's display frame, or while the page is paused; `unchanged`: the canvas
// still shows the last frame, nothing was drawn
int cageweb_present(int unchanged);
int cageweb_pump();  // waits while the page is paused
void cageweb_clear();
void cageweb_read_keys(char* keys256);
int cageweb_key_down(int code);
int cageweb_load_image(const char* path);  // waits: download and decode; -1 on failure
int cageweb_release(int handle);
int cageweb_image_size(int image, int* width, int* height);  // 0 when not a loaded picture
void cageweb_draw_image(int image, int x, int y, int width, int height, int transparent,
                        double degrees, int flip);
int cageweb_create_font(const char* face, int size, int thickness, int antialiased, int italic);
int cageweb_draw_text(int font, int x, int y, const char* text, unsigned int rgb);
int cageweb_play_music(const char* path, int playType);  // waits for the end with play type 0
void cageweb_stop_music();
// waits: the file's bytes in *data (malloc'd, the caller frees); -1 when it cannot be read
int cageweb_fetch_file(const char* path, int largest, char** data);
int cageweb_live_handles();
// Fills up to `most` readings by the browser's pad index; returns how many it filled.
int cageweb_read_pads(PadReading* pads, int most);
}
