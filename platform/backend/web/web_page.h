// The page's side of the web backend, in the browser's JavaScript
// (web_page.cpp): listeners that queue input for waitEvent, the canvas, the
// clock's waits and Web Audio. The page's own script may set Module.canvas to
// the canvas to draw on; else the element with the id "screen" is taken.
#pragma once

extern "C" {

int sorane_web_open();  // 0 when there is no canvas
void sorane_web_close();
int sorane_web_device_width();
int sorane_web_device_height();
// The canvas holds width x height layer pixels, each shown as scale x scale
// device pixels.
void sorane_web_size_canvas(int width, int height, int scale);
void sorane_web_put(const unsigned char* rgba, int x, int y, int width, int height);
// The next queued event into fields[0..8] (InputEvent's kind, key, repeat,
// shift, ctrl, alt, x, y, button) and text (UTF-8); 0 when none.
int sorane_web_take_event(int* fields, char* text, int textSize);
double sorane_web_now();
// Yields to the browser until an event is queued or `ms` pass (forever when
// negative). An EM_ASYNC_JS function is imported under a name of its own.
__attribute__((import_module("env"), import_name("__asyncjs__sorane_web_wait"))) void sorane_web_wait(double ms);
void sorane_web_show_cursor(int visible);
void sorane_web_text_input(int on);
// 0 while the page may not play sound yet (no gesture of the user so far).
int sorane_web_play(const unsigned char* samples, int bytes, int channels, int bits, int rate);
void sorane_web_stop_sound();
}
