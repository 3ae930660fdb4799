// The scrambled form in which the password is stored and compared: the text
// upper-cased, then mixed in place into bytes that are safe as a profile value.
#pragma once

#include "platform/win16.h"

// Every buffer that holds a password, typed or stored: 20 bytes and the zero.
inline constexpr int passwordBufferSize = 21;

// Mixed into the first position of each pass. Fixed for ever: every stored
// password was made with it, so a change would lock out every user.
inline constexpr BYTE scrambleEndByte = 0xA5;

// Upper-cases the text (AnsiUpper), then scrambles it (ScrambleBytes).
void ScramblePassword(LPSTR password);

// One forward pass and, for two bytes or more, one backward pass over the
// text; the length never changes and no zero byte is made.
void ScrambleBytes(LPSTR password);

// b becomes b ^ (low byte of value) when that is an accepted byte; 1 when it did.
BOOL MixByte(BYTE& b, WORD value);
