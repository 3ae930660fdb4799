// The system font's extractor: reads GNU Unifont's hex file and writes a C++
// source with a glyph for every CP932 character that the file covers, 8 x 16
// for the single-byte characters and 16 x 16 for the double-byte ones.
//
//   sorane_fontgen unifont_jp.hex out.cpp
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/rc/cp932.h"

namespace {

constexpr int kRows = 16;

using Glyphs = std::map<char32_t, std::vector<unsigned char>>;  // code point -> rows, 1 or 2 bytes each

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

Glyphs ReadHex(const char* path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(std::string("cannot read ") + path);
    Glyphs glyphs;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        auto colon = line.find(':');
        std::string bits = colon == std::string::npos ? "" : line.substr(colon + 1);
        if (bits.size() != 32 && bits.size() != 64)
            throw std::runtime_error(std::string(path) + ":" + std::to_string(number) + ": not a glyph line");
        std::vector<unsigned char> rows;
        for (std::size_t i = 0; i < bits.size(); i += 2) {
            int hi = HexDigit(bits[i]), lo = HexDigit(bits[i + 1]);
            if (hi < 0 || lo < 0)
                throw std::runtime_error(std::string(path) + ":" + std::to_string(number) + ": bad hex digit");
            rows.push_back((unsigned char)(hi * 16 + lo));
        }
        glyphs[char32_t(std::stoul(line.substr(0, colon), nullptr, 16))] = std::move(rows);
    }
    return glyphs;
}

const std::vector<unsigned char>* GlyphOf(const Glyphs& glyphs, std::string cp932) {
    auto cp = rc::Cp932ToCodePoint(cp932);
    if (!cp) return nullptr;
    auto it = glyphs.find(*cp);
    return it == glyphs.end() ? nullptr : &it->second;
}

// A 16 x 16 cell from a glyph of either width; a narrow one is centred.
std::vector<unsigned char> FullCell(const std::vector<unsigned char>& glyph) {
    if (glyph.size() == 2 * kRows) return glyph;
    std::vector<unsigned char> cell;
    for (unsigned char row : glyph) {
        cell.push_back((unsigned char)(row >> 4));
        cell.push_back((unsigned char)(row << 4));
    }
    return cell;
}

void Bytes(std::ostream& out, const std::vector<unsigned char>& bytes) {
    out << "{";
    for (unsigned char b : bytes) out << "0x" << std::hex << int(b) << std::dec << ",";
    out << "},\n";
}

bool IsLead(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrail(int b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
bool IsSingle(int b) { return (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF); }

std::string Source(const Glyphs& glyphs) {
    std::ostringstream out;
    out << "// Made by the font extractor from GNU Unifont (unifont_jp.hex); do not edit.\n"
           "#include \"platform/text/font_data.h\"\n\nnamespace plat::text::font_data {\n\n";
    std::vector<unsigned char> present(256, 0);
    out << "const unsigned char kHalfWidthGlyphs[256][16] = {\n";
    for (int b = 0; b < 256; ++b) {
        const auto* glyph = IsSingle(b) ? GlyphOf(glyphs, std::string(1, char(b))) : nullptr;
        bool narrow = glyph && glyph->size() == kRows;
        present[b] = narrow;
        Bytes(out, narrow ? *glyph : std::vector<unsigned char>(kRows, 0));
    }
    out << "};\n\nconst bool kHalfWidthPresent[256] = {";
    for (int b = 0; b < 256; ++b) out << (b % 32 == 0 ? "\n" : "") << (present[b] ? "1," : "0,");
    out << "\n};\n\n";

    std::vector<std::uint16_t> codes;
    std::vector<std::vector<unsigned char>> cells;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLead(lead)) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!IsTrail(trail)) continue;
            const auto* glyph = GlyphOf(glyphs, std::string{char(lead), char(trail)});
            if (!glyph) continue;
            codes.push_back(std::uint16_t(lead << 8 | trail));
            cells.push_back(FullCell(*glyph));
        }
    }
    out << "const std::size_t kFullWidthCount = " << codes.size() << ";\n\n";
    out << "const std::uint16_t kFullWidthCodes[] = {";
    for (std::size_t i = 0; i < codes.size(); ++i)
        out << (i % 16 == 0 ? "\n" : "") << "0x" << std::hex << codes[i] << std::dec << ",";
    out << "\n};\n\nconst unsigned char kFullWidthGlyphs[][32] = {\n";
    for (const auto& cell : cells) Bytes(out, cell);
    out << "};\n\n}  // namespace plat::text::font_data\n";
    return out.str();
}

// Written beside and renamed, so a failed run leaves no half file behind.
void Write(const std::string& text, const std::string& path) {
    {
        std::ofstream out(path + ".tmp");
        if (!(out << text).flush()) throw std::runtime_error("cannot write " + path);
    }
    std::filesystem::rename(path + ".tmp", path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sorane_fontgen unifont_jp.hex out.cpp\n";
        return 2;
    }
    try {
        Write(Source(ReadHex(argv[1])), argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "sorane_fontgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
