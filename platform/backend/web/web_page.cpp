// The page's side of the web backend in the browser's JavaScript (EM_JS),
// declared in web_page.h. Module.sorane holds its state.
#include "platform/backend/web/web_page.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, sorane_web_open, (), {
    const canvas = Module.canvas || document.getElementById('screen');
    if (!canvas) return 0;
    const s = Module.sorane = {canvas: canvas, context: canvas.getContext('2d', {alpha: false}), queue: [],
                               wake: null, scale: 1, audio: null, source: null, listeners: [], input: null};
    const push = (event) => {
        s.queue.push(event);
        if (s.wake) s.wake();
    };
    // [kind, key, repeat, shift, ctrl, alt, x, y, button, text]: InputEvent's fields.
    const keyEvent = (kind, e) => [kind, e.keyCode, e.repeat ? 1 : 0, e.shiftKey ? 1 : 0, e.ctrlKey ? 1 : 0,
                                   e.altKey ? 1 : 0, 0, 0, 0, ""];
    const at = (e) => {
        const r = canvas.getBoundingClientRect();
        const ratio = canvas.width / Math.max(r.width, 1);
        return [Math.floor((e.clientX - r.left) * ratio), Math.floor((e.clientY - r.top) * ratio)];
    };
    const pointer = (kind, e) => {
        const [x, y] = at(e);
        return [kind, 0, 0, e.shiftKey ? 1 : 0, e.ctrlKey ? 1 : 0, e.altKey ? 1 : 0, x, y, [0, 2, 1][e.button] || 0, ""];
    };
    // Browsers play sound only after the user did something on the page.
    const gesture = () => {
        if (!s.audio && window.AudioContext) s.audio = new AudioContext();
        if (s.audio && s.audio.state === 'suspended') s.audio.resume();
    };
    const keep = ['F5', 'F11', 'F12'];
    const on = (target, name, handler, options) => {
        target.addEventListener(name, handler, options);
        s.listeners.push([target, name, handler, options]);
    };
    on(window, 'keydown', (e) => {
        gesture();
        if (e.isComposing || e.keyCode === 229) return;  // the input method's, told at its end
        if (!keep.includes(e.key)) e.preventDefault();
        // A key that types a character carries it, as the desktop's do.
        const down = keyEvent(0, e);
        if ([...e.key].length === 1 && !e.ctrlKey && !e.altKey && !e.metaKey) down[9] = e.key;
        push(down);
    }, true);
    on(window, 'keyup', (e) => {
        if (e.isComposing || e.keyCode === 229) return;
        if (!keep.includes(e.key)) e.preventDefault();
        push(keyEvent(1, e));
    }, true);
    on(canvas, 'pointermove', (e) => push(pointer(3, e)));
    on(canvas, 'pointerdown', (e) => {
        gesture();
        e.preventDefault();
        canvas.setPointerCapture(e.pointerId);
        push(pointer(3, e));
        push(pointer(4, e));
        if (s.input) s.input.focus();
    });
    on(canvas, 'pointerup', (e) => push(pointer(5, e)));
    on(canvas, 'contextmenu', (e) => e.preventDefault());
    on(window, 'blur', () => push([6, 0, 0, 0, 0, 0, 0, 0, 0, ""]));
    on(window, 'focus', () => push([7, 0, 0, 0, 0, 0, 0, 0, 0, ""]));
    on(window, 'resize', () => {
        const last = s.queue[s.queue.length - 1];
        if (!last || last[0] !== 11) push([11, 0, 0, 0, 0, 0, 0, 0, 0, ""]);
    });
    // Japanese and other input methods type into a hidden field of ours.
    const input = document.createElement('textarea');
    input.setAttribute('aria-hidden', 'true');
    input.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;padding:0;';
    on(input, 'compositionend', (e) => {
        if (e.data) push([2, 0, 0, 0, 0, 0, 0, 0, 0, e.data]);
        input.value = "";
    });
    on(input, 'input', (e) => {
        if (!e.isComposing) input.value = "";
    });
    s.inputElement = input;
    document.body.appendChild(input);
    canvas.style.imageRendering = 'pixelated';
    canvas.style.touchAction = 'none';
    return 1;
});

EM_JS(void, sorane_web_close, (), {
    const s = Module.sorane;
    for (const l of s.listeners) l[0].removeEventListener(l[1], l[2], l[3]);
    s.inputElement.remove();
    if (s.audio) s.audio.close();
    s.canvas.style.cursor = "";
    if (s.wake) s.wake();
    Module.sorane = null;
});

EM_JS(int, sorane_web_device_width, (), { return Math.max(1, Math.round(window.innerWidth * (window.devicePixelRatio || 1))); });
EM_JS(int, sorane_web_device_height, (), { return Math.max(1, Math.round(window.innerHeight * (window.devicePixelRatio || 1))); });

// The canvas holds the layer's pixels; the page shows each as scale x scale
// device pixels, which the browser enlarges without smoothing.
EM_JS(void, sorane_web_size_canvas, (int width, int height, int scale), {
    const s = Module.sorane;
    const ratio = window.devicePixelRatio || 1;
    s.canvas.width = width;
    s.canvas.height = height;
    s.canvas.style.width = (width * scale / ratio) + 'px';
    s.canvas.style.height = (height * scale / ratio) + 'px';
    s.scale = scale;
});

EM_JS(void, sorane_web_put, (const unsigned char* rgba, int x, int y, int width, int height), {
    const bytes = new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4));
    Module.sorane.context.putImageData(new ImageData(bytes, width, height), x, y);
});

// The next queued event into fields[0..8] and text (UTF-8); 0 when none.
EM_JS(int, sorane_web_take_event, (int* fields, char* text, int textSize), {
    const event = Module.sorane.queue.shift();
    if (!event) return 0;
    for (let i = 0; i < 9; ++i) HEAP32[(fields >> 2) + i] = event[i];
    stringToUTF8(event[9], text, textSize);
    return 1;
});

EM_JS(double, sorane_web_now, (), { return performance.now(); });

// Waits (yielding to the browser) until an event is queued or `ms` pass
// (forever when negative).
EM_ASYNC_JS(void, sorane_web_wait, (double ms), {
    const s = Module.sorane;
    if (s.queue.length) return;
    await new Promise((resolve) => {
        const timer = ms >= 0 ? setTimeout(resolve, ms) : 0;
        s.wake = () => {
            clearTimeout(timer);
            resolve();
        };
    });
    s.wake = null;
});

EM_JS(void, sorane_web_show_cursor, (int visible), { Module.sorane.canvas.style.cursor = visible ? 'default' : 'none'; });

EM_JS(void, sorane_web_text_input, (int on), {
    const s = Module.sorane;
    s.input = on ? s.inputElement : null;
    if (on) s.inputElement.focus(); else s.inputElement.blur();
});

// Plays PCM (8-bit unsigned or 16-bit signed little-endian frames) at once,
// cutting off the sound before; 0 while the page may not play sound yet.
EM_JS(int, sorane_web_play, (const unsigned char* samples, int bytes, int channels, int bits, int rate), {
    const s = Module.sorane;
    if (!s.audio || s.audio.state !== 'running') return 0;
    const frameBytes = channels * bits / 8;
    const frames = Math.floor(bytes / frameBytes);
    if (frames === 0) return 1;
    const buffer = s.audio.createBuffer(channels, frames, rate);
    const view = new DataView(HEAPU8.buffer, samples, bytes);
    for (let c = 0; c < channels; ++c) {
        const out = buffer.getChannelData(c);
        for (let i = 0; i < frames; ++i) {
            const at = i * frameBytes + c * bits / 8;
            out[i] = bits === 8 ? (view.getUint8(at) - 128) / 128 : view.getInt16(at, true) / 32768;
        }
    }
    if (s.source) s.source.stop();
    s.source = s.audio.createBufferSource();
    s.source.buffer = buffer;
    s.source.connect(s.audio.destination);
    s.source.start();
    return 1;
});

EM_JS(void, sorane_web_stop_sound, (), {
    const s = Module.sorane;
    if (s.source) s.source.stop();
    s.source = null;
});
// clang-format on
