// The sizes of the window frame, kept in one place: the painting of the
// frame, the client areas and GetSystemMetrics all read them from here.
#pragma once

#include "platform/types.h"

namespace plat::user {

inline constexpr int kCaptionHeight = 20;    // the caption bar and the line under it
inline constexpr int kBorderWidth = 1;       // a thin border
inline constexpr int kDialogFrameWidth = 4;  // a dialog (modal) frame: line, face, face, line
inline constexpr int kIconSize = 32;

// The classic colours of the frame, as pixels (0x00RRGGBB).
inline constexpr std::uint32_t kFrameOutline = 0x000000;
inline constexpr std::uint32_t kFrameFace = 0xC0C0C0;
inline constexpr std::uint32_t kFrameShadow = 0x808080;
inline constexpr std::uint32_t kActiveCaption = 0x000080;
inline constexpr std::uint32_t kActiveCaptionText = 0xFFFFFF;
inline constexpr std::uint32_t kInactiveCaption = 0x808080;
inline constexpr std::uint32_t kInactiveCaptionText = 0xC0C0C0;

struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
};

bool HasCaption(DWORD style);
int FrameWidth(DWORD style, DWORD exStyle);
// How far the client area lies inside the window rectangle.
Insets NonClientInsets(DWORD style, DWORD exStyle);

}  // namespace plat::user
