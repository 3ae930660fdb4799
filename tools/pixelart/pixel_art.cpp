/*
 * Parses text pixel art into a Picture with one Reader that carries its state across included
 * files. ReadFile passes lines to SpriteRow while a sprite block is open and otherwise to
 * Statement, which sets the size, records keys and sprites, or paints through Place. A statement
 * acts on what has been read so far, so keys must come before the sprites that use them, and size
 * and sprites before place. Mistakes throw ArtError, and Finish hands over the picture once the
 * outermost file has ended.
 */
#include "tools/pixelart/pixel_art.h"

#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "tools/pixelart/palette.h"

namespace pixelart {
namespace {

// Includes nest at most this deep, which also ends a file including itself.
constexpr int kMaxIncludeDepth = 8;

// Rows keep the key characters rather than pixels, so that each placement can recolour them in its
// own way.
struct Sprite {
    int width = 0;
    std::vector<std::string> rows;
};

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

bool IsSkipped(const std::string& line) {
    const auto first = line.find_first_not_of(" \t");
    return first == std::string::npos || line[first] == '#';
}

class Reader {
public:
    Picture Finish(const std::filesystem::path& file) {
        // The size may come from an included file, so its absence can be told only after
        // everything is read.
        if (!picture_) throw ArtError(file.string() + ": no size given");
        return *picture_;
    }

    void ReadFile(const std::filesystem::path& file, int depth) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw ArtError(file.string() + ": cannot be read");
        file_ = file.string();
        line_ = 0;
        std::string line;
        while (std::getline(in, line)) {
            ++line_;
            // The file is read in binary, so a CRLF line still ends in '\r', which would otherwise
            // count as a character of a sprite row.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Inside a block even a line such as "size 4 4" is taken as a row, not as a statement.
            if (sprite_) {
                SpriteRow(line);
                continue;
            }
            if (IsSkipped(line)) continue;
            Statement(Words(line), file, depth);
        }
        // A block must end in the file that opened it; it cannot run on into the including file.
        if (sprite_) Fail("sprite \"" + spriteName_ + "\" has no \"end\"");
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw ArtError(file_ + ":" + std::to_string(line_) + ": " + what);
    }

    int Number(const std::string& word) const {
        int value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // Comparing end with the word's end refuses trailing text such as "12px". A minus sign is
        // accepted here, so the callers check the range.
        if (error != std::errc() || end != word.data() + word.size()) Fail("\"" + word + "\" is not a number");
        return value;
    }

    char KeyChar(const std::string& word) const {
        // A key starting with '#' would make its sprite rows look like comments, and a space would
        // be lost when Words splits the statement.
        if (word.size() != 1 || word[0] == '#' || word[0] < '!' || word[0] > '~') {
            Fail("\"" + word + "\" is not a single printable character");
        }
        return word[0];
    }

    void Arity(const std::vector<std::string>& words, std::size_t count) const {
        if (words.size() != count) {
            Fail("\"" + words[0] + "\" takes " + std::to_string(count - 1) + " argument(s)");
        }
    }

    void Statement(const std::vector<std::string>& words, const std::filesystem::path& file, int depth) {
        const std::string& verb = words[0];
        if (verb == "size") {
            Arity(words, 3);
            if (picture_) Fail("size given twice");
            const int width = Number(words[1]);
            const int height = Number(words[2]);
            if (width < 1 || height < 1 || width > 1024 || height > 1024) Fail("size must be 1 to 1024 each way");
            picture_ = Picture{width, height, {}};
            // The whole picture takes the background known at this moment, which is why AddKey
            // refuses a later "transparent".
            picture_->pixels.assign(static_cast<std::size_t>(width * height), background_);
        } else if (verb == "key" || verb == "transparent") {
            Arity(words, verb == "key" ? 3 : 2);
            Pixel pixel{0, verb == "transparent"};
            if (verb == "key") {
                const auto index = PaletteIndexOf(words[2]);
                if (!index) Fail("unknown colour \"" + words[2] + "\"");
                pixel.colour = *index;
            }
            AddKey(KeyChar(words[1]), pixel);
        } else if (verb == "include") {
            Arity(words, 2);
            Include(file.parent_path() / words[1], depth);
        } else if (verb == "sprite") {
            Arity(words, 2);
            if (sprites_.count(words[1])) Fail("sprite \"" + words[1] + "\" defined twice");
            spriteName_ = words[1];
            sprite_ = Sprite{};
        } else if (verb == "place") {
            Place(words);
        } else {
            Fail("unknown statement \"" + verb + "\"");
        }
    }

    void AddKey(char key, Pixel pixel) {
        const auto [it, added] = keys_.emplace(key, pixel);
        // emplace keeps the first meaning. Repeating a key with the same meaning is allowed, so
        // two files may include the same key list.
        if (!added && !(it->second == pixel)) Fail(std::string("key '") + key + "' given two meanings");
        if (pixel.seeThrough) {
            if (picture_) Fail("transparent must come before size");
            background_ = pixel;
        }
    }

    void Include(const std::filesystem::path& target, int depth) {
        // The outermost file has depth 0, so a file at depth 7 can no longer include another:
        // eight files at most are open at once.
        if (depth + 1 >= kMaxIncludeDepth) Fail("includes nest too deep");
        // Tested before ReadFile changes file_ and line_, so the message points at the include
        // statement.
        if (!std::filesystem::is_regular_file(target)) Fail("cannot include " + target.string());
        // ReadFile overwrites the position that Fail reports, so it is put back for the rest of
        // the including file. When the inner file throws, the message already holds the inner
        // position.
        const std::string file = file_;
        const int line = line_;
        ReadFile(target, depth + 1);
        file_ = file;
        line_ = line;
    }

    void SpriteRow(const std::string& line) {
        // The match is exact and comes before the key check, so "end" cannot serve as a row, and
        // "end" with a trailing space is read as a row and refused.
        if (line == "end") {
            if (sprite_->rows.empty()) Fail("sprite \"" + spriteName_ + "\" has no rows");
            sprites_.emplace(spriteName_, *sprite_);
            sprite_.reset();
            return;
        }
        if (IsSkipped(line)) return;
        for (std::size_t i = 0; i < line.size(); ++i) {
            // Checking here, with keys never removed later, is what lets Place look up every
            // character of a row without a missing key.
            if (!keys_.count(line[i])) {
                Fail("unknown character '" + line.substr(i, 1) + "' in column " + std::to_string(i + 1));
            }
        }
        const int width = static_cast<int>(line.size());
        if (sprite_->rows.empty()) {
            sprite_->width = width;
        } else if (width != sprite_->width) {
            Fail("ragged row: " + std::to_string(width) + " characters where the sprite's rows have " +
                 std::to_string(sprite_->width));
        }
        sprite_->rows.push_back(line);
    }

    void Place(const std::vector<std::string>& words) {
        if (words.size() < 4) Fail("\"place\" takes a sprite, x, y and optional recolourings A=B");
        if (!picture_) Fail("place before size");
        const auto found = sprites_.find(words[1]);
        if (found == sprites_.end()) Fail("unknown sprite \"" + words[1] + "\"");
        const Sprite& sprite = found->second;
        const int left = Number(words[2]);
        const int top = Number(words[3]);
        const int height = static_cast<int>(sprite.rows.size());
        if (left < 0 || top < 0 || left + sprite.width > picture_->width || top + height > picture_->height) {
            Fail("sprite \"" + words[1] + "\" does not fit in the picture at " + words[2] + "," + words[3]);
        }
        // Each character is replaced once, from its original value, so "A=B B=A" swaps the two. If
        // A is given twice, the later pair wins.
        std::map<char, char> recolour;
        for (std::size_t i = 4; i < words.size(); ++i) {
            const std::string& pair = words[i];
            if (pair.size() != 3 || pair[1] != '=' || !keys_.count(pair[0]) || !keys_.count(pair[2])) {
                Fail("\"" + pair + "\" is not a recolouring of two keys A=B");
            }
            recolour[pair[0]] = pair[2];
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < sprite.width; ++x) {
                char key = sprite.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                if (const auto to = recolour.find(key); to != recolour.end()) key = to->second;
                // A see-through key overwrites what was painted before instead of letting it show.
                // With a picture 16 wide, left 3 and top 2, the sprite's x 4, y 1 lands at (2 + 1)
                // * 16 + 3 + 4 = 55.
                picture_->pixels[static_cast<std::size_t>((top + y) * picture_->width + left + x)] = keys_.at(key);
            }
        }
    }

    std::string file_;
    int line_ = 0;
    std::map<char, Pixel> keys_;
    std::map<std::string, Sprite> sprites_;
    std::optional<Sprite> sprite_;  // the block being read
    std::string spriteName_;
    Pixel background_;
    std::optional<Picture> picture_;
};

}  // namespace

Picture ReadPixelArt(const std::filesystem::path& file) {
    Reader reader;
    reader.ReadFile(file, 0);
    return reader.Finish(file);
}

}  // namespace pixelart
