// Text in the system font: TextOut, DrawText and GetTextExtent, with the
// context's text colour, back colour and back mode. Texts are CP932.
#pragma once

#include "platform/types.h"

inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;     // with DT_SINGLELINE
inline constexpr UINT DT_BOTTOM = 0x0008;      // with DT_SINGLELINE
inline constexpr UINT DT_WORDBREAK = 0x0010;   // also between any two Japanese characters
inline constexpr UINT DT_SINGLELINE = 0x0020;  // line breaks draw as boxes
inline constexpr UINT DT_EXPANDTABS = 0x0040;  // tab stops every 8 half-width characters
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_CALCRECT = 0x0400;  // measure only: the rect gets the text's extent
inline constexpr UINT DT_NOPREFIX = 0x0800;  // '&' is a plain character

// A length of -1 means the text ends at its zero byte.
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length);
// The height of the text drawn or measured; 0 for a context that cannot draw.
int DrawText(HDC dc, LPCSTR text, int length, RECT* rect, UINT format);
// Width in the low word, height in the high word; control characters and
// '&' count as plain characters.
DWORD GetTextExtent(HDC dc, LPCSTR text, int length);

namespace plat::text {

// The character that a single '&' marks in a control's text, as its CP932
// code (the byte, or lead << 8 | trail) with ASCII letters in upper case;
// 0 when there is none. "&&" is a plain '&'.
WORD MnemonicOf(LPCSTR text);

}  // namespace plat::text
