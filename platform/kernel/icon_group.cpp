/*
 * Converts an icon group between its resource bytes and a list of entries. Parsing checks the
 * header and the exact total size before it reads an entry, and serializing writes the same fields
 * in the same order, so a parsed group turns back into the same bytes.
 */
#include "platform/kernel/icon_group.h"

namespace plat {

namespace {

constexpr std::size_t kHeader = 6, kEntry = 14;

// Lowest byte first: 0x34 0x12 gives 0x1234. There is no bounds check, so callers must have
// checked the size.
DWORD Le(std::span<const unsigned char> b, std::size_t at, int bytes) {
    DWORD v = 0;
    for (int i = 0; i < bytes; ++i) v |= DWORD(b[at + std::size_t(i)]) << (8 * i);
    return v;
}

void PutLe(std::vector<unsigned char>& out, DWORD v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back((unsigned char)(v >> (8 * i)));
}

}  // namespace

std::optional<std::vector<IconGroupEntry>> ParseIconGroup(std::span<const unsigned char> data) {
    if (data.size() < kHeader || Le(data, 0, 2) != 0 || Le(data, 2, 2) != 1) return std::nullopt;
    const std::size_t count = Le(data, 4, 2);
    // A count of 2 needs exactly 6 + 2 * 14 = 34 bytes. This test is what keeps the reads in the
    // loop inside the data.
    if (data.size() != kHeader + count * kEntry) return std::nullopt;
    std::vector<IconGroupEntry> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t e = kHeader + i * kEntry;
        entries[i] = {data[e],
                      data[e + 1],
                      data[e + 2],
                      data[e + 3],
                      WORD(Le(data, e + 4, 2)),
                      WORD(Le(data, e + 6, 2)),
                      Le(data, e + 8, 4),
                      WORD(Le(data, e + 12, 2))};
    }
    return entries;
}

std::vector<unsigned char> SerializeIconGroup(const std::vector<IconGroupEntry>& entries) {
    std::vector<unsigned char> out;
    PutLe(out, 0, 2);
    PutLe(out, 1, 2);
    PutLe(out, DWORD(entries.size()), 2);
    for (const IconGroupEntry& e : entries) {
        out.insert(out.end(), {e.width, e.height, e.colourCount, e.reserved});
        PutLe(out, e.planes, 2);
        PutLe(out, e.bitCount, 2);
        PutLe(out, e.bytes, 4);
        PutLe(out, e.id, 2);
    }
    return out;
}

}  // namespace plat
