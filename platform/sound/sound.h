// Playing wave images, with the multimedia extension's name and flags.
#pragma once

#include "platform/types.h"

inline constexpr UINT SND_SYNC = 0x0000;
inline constexpr UINT SND_ASYNC = 0x0001;
inline constexpr UINT SND_NODEFAULT = 0x0002;
inline constexpr UINT SND_MEMORY = 0x0004;

// With SND_MEMORY `sound` points to a whole RIFF wave image. A null sound
// stops what plays. False when nothing could be played.
BOOL sndPlaySound(LPCSTR sound, UINT flags);
