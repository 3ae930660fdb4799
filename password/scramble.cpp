#include "password/scramble.h"

namespace {

// A byte that may stand in a profile value: printable, and none of the
// characters that the profile syntax gives a meaning ("=", "[", "]").
bool IsAcceptedByte(BYTE b)
{
    if (b >= 0x21 && b <= 0x7E)
        return b != '=' && b != '[' && b != ']';
    return b == 0x91 || b == 0x92 || b >= 0xA0;
}

// One pass, starting at `first` and moving by `step`. Each byte is mixed with
// the byte handled just before it, already in its new value.
void ScramblePass(BYTE* bytes, int length, int first, int step)
{
    for (int j = first; j >= 0 && j < length; j += step) {
        BYTE b = bytes[j];
        if (j == first) {
            MixByte(b, WORD(length));
            MixByte(b, scrambleEndByte);
        } else {
            BYTE neighbour = bytes[j - step];
            MixByte(b, WORD(length));
            MixByte(b, WORD(j));
            MixByte(b, neighbour);
        }
        bytes[j] = b;
    }
}

}  // namespace

BOOL MixByte(BYTE& b, WORD value)
{
    BYTE mixed = BYTE(b ^ LOBYTE(value));
    if (!IsAcceptedByte(mixed))
        return 0;
    b = mixed;
    return 1;
}

void ScrambleBytes(LPSTR password)
{
    int length = lstrlen(password);
    if (length == 0)
        return;
    BYTE* bytes = reinterpret_cast<BYTE*>(password);
    ScramblePass(bytes, length, 0, 1);
    if (length >= 2)
        ScramblePass(bytes, length, length - 1, -1);
}

void ScramblePassword(LPSTR password)
{
    AnsiUpper(password);
    ScrambleBytes(password);
}
