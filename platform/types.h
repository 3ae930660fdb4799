// Basic types of the layer: the integer widths, typed handles and records
// that the system's code uses as it would on the 16-bit platform.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint16_t;  // 16-bit, as on the platform
using BOOL = std::int16_t;
using LONG = std::int32_t;
using WPARAM = std::uint16_t;
using LPARAM = std::intptr_t;  // 32 bits of message data, wide enough for a pointer
using LRESULT = std::int32_t;
using COLORREF = DWORD;
using LPSTR = char*;
using LPCSTR = const char*;
using HFILE = int;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// A handle is a small integer naming one entry of its kind's table; 0 is
// no object. Each kind is its own type, so a pen cannot be passed as a bitmap.
template <class Kind>
struct Handle {
    WORD value = 0;

    constexpr Handle() = default;
    constexpr Handle(std::nullptr_t) {}
    constexpr explicit Handle(WORD v) : value(v) {}
    constexpr explicit operator bool() const { return value != 0; }
    friend constexpr bool operator==(Handle, Handle) = default;
};

using HWND = Handle<struct WindowKind>;
using HDC = Handle<struct DcKind>;
using HBITMAP = Handle<struct BitmapKind>;
using HPEN = Handle<struct PenKind>;
using HBRUSH = Handle<struct BrushKind>;
using HPALETTE = Handle<struct PaletteKind>;
using HINSTANCE = Handle<struct InstanceKind>;
using HGLOBAL = Handle<struct GlobalKind>;
using HLOCAL = Handle<struct LocalKind>;
using HRSRC = Handle<struct ResourceInfoKind>;
using HICON = Handle<struct IconKind>;
using HCURSOR = Handle<struct CursorKind>;
using HMENU = Handle<struct MenuKind>;
using HHOOK = Handle<struct HookKind>;

// What GetStockObject hands out: any kind of drawing object. It converts to
// the kind it really is and to a null handle of any other kind.
struct HGDIOBJ {
    enum class Kind : BYTE { None, Pen, Brush, Bitmap, Palette };
    Kind kind = Kind::None;
    WORD value = 0;

    constexpr HGDIOBJ() = default;
    constexpr HGDIOBJ(HPEN h) : kind(Kind::Pen), value(h.value) {}
    constexpr HGDIOBJ(HBRUSH h) : kind(Kind::Brush), value(h.value) {}
    constexpr HGDIOBJ(HBITMAP h) : kind(Kind::Bitmap), value(h.value) {}
    constexpr HGDIOBJ(HPALETTE h) : kind(Kind::Palette), value(h.value) {}
    constexpr operator HPEN() const { return HPEN(kind == Kind::Pen ? value : WORD(0)); }
    constexpr operator HBRUSH() const { return HBRUSH(kind == Kind::Brush ? value : WORD(0)); }
    constexpr operator HBITMAP() const { return HBITMAP(kind == Kind::Bitmap ? value : WORD(0)); }
    constexpr operator HPALETTE() const { return HPALETTE(kind == Kind::Palette ? value : WORD(0)); }
    constexpr explicit operator bool() const { return value != 0; }
};

struct POINT {
    short x = 0;
    short y = 0;
};

struct RECT {
    short left = 0;
    short top = 0;
    short right = 0;
    short bottom = 0;
};

constexpr WORD LOWORD(std::uintptr_t v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return WORD((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(WORD v) { return BYTE(v & 0xFF); }
constexpr BYTE HIBYTE(WORD v) { return BYTE(v >> 8); }
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return LPARAM(DWORD(low) | (DWORD(high) << 16)); }
constexpr DWORD MAKELONG(WORD low, WORD high) { return DWORD(low) | (DWORD(high) << 16); }

// Integer resource names and types travel in the pointer, as on the platform.
inline LPCSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPCSTR>(std::uintptr_t(id)); }
inline bool IS_INTRESOURCE(LPCSTR p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }
