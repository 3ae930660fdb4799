/*
 * Turns the command line into an Options, or into one line of error text. ParseOptions walks the
 * arguments as name and value pairs, hands each value to a small parser that also checks its
 * range, and stops at the first one refused. Names of scenes and folders arrive as UTF-8 and leave
 * as CP932, the encoding in which the scene table is searched and the settings are stored. Options
 * that are not given keep the defaults of the struct.
 */
#include "tools/capture/capture_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/kernel/codepage.h"
#include "scenes/scene_catalogue.h"
#include "settings/scene_table.h"

namespace capture {

namespace {

// The scene table's name for a scene's short name or for the name itself (UTF-8).
std::optional<std::string> SceneNameFor(const std::string& given)
{
    // Short names are tried first, so one that equals another scene's table name wins. A scene
    // without a short name has a null pointer here and must be skipped before the comparison.
    for (const SceneCatalogueRow& scene : sceneCatalogue) {
        if (scene.shortName && given == scene.shortName) {
            for (const SceneTableRow& row : sceneTable) {
                if (row.sceneId == scene.sceneId)
                    return std::string(row.name);
            }
        }
    }
    std::optional<std::string> cp932 = plat::kernel::Utf8ToCp932(given);
    for (const SceneTableRow& row : sceneTable) {
        if (cp932 && *cp932 == row.name)
            return cp932;
    }
    return std::nullopt;
}

// The whole text must be a number: from_chars stops at the first character it cannot use, so "12a"
// leaves `end` short of the text's end and is refused, as are an empty text and a value too large
// for int.
bool ParseInt(const std::string& text, int& value)
{
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    return failure == std::errc() && end == text.data() + text.size();
}

bool ParseSize(const std::string& text, int& width, int& height)
{
    std::size_t x = text.find('x');
    // The npos test has to come first: npos + 1 wraps to 0, so "640" would otherwise be read as
    // 640x640. In "640x480x2" the height's text is "480x2", which ParseInt refuses.
    if (x == std::string::npos || !ParseInt(text.substr(0, x), width) || !ParseInt(text.substr(x + 1), height))
        return false;
    // The layer's bitmaps stop at 16384 pixels a side.
    return width >= 1 && height >= 1 && width <= 16384 && height <= 16384;
}

bool ParseSeconds(const std::string& text, std::uint32_t& milliseconds)
{
    char* end = nullptr;
    double seconds = std::strtod(text.c_str(), &end);
    // Written as !(seconds > 0) so that "nan", which strtod accepts, is refused too; the upper
    // bound stops "inf" and keeps the milliseconds within 86400000.
    if (text.empty() || *end != '\0' || !(seconds > 0) || seconds > 86400)
        return false;
    milliseconds = std::uint32_t(std::lround(seconds * 1000));
    // A time such as 0.0004 is above 0 but rounds to 0 milliseconds.
    return milliseconds > 0;
}

}  // namespace

std::string Usage()
{
    std::string shortNames;
    for (const SceneCatalogueRow& scene : sceneCatalogue) {
        if (scene.shortName)
            shortNames += std::string(scene.shortName) + ", ";
    }
    return "usage: sorane-capture [--scene NAME] [--speed N] [--pictures DIR] [--seconds S] [--size WxH] --out "
           "FILE.png\n"
           "       sorane-capture --help\n"
           "  runs the saver S seconds (default 5) on a screen of WxH (default 1280x720) and writes its picture\n"
           "  NAME: " +
           shortNames +
           "or a scene's name as the settings list it\n"
           "  N: the balloons' speed, 1 slow, 2 normal, 3 fast\n"
           "  DIR: the folder of pictures the picture show shows (.bmp, .png, .jpg, .jpeg)\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error)
{
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Help ends the parsing at once, so it works without --out, but an error in an earlier
        // argument is still reported first.
        if (name == "--help" || name == "-h") {
            options.help = true;
            return options;
        }
        if (i + 1 >= args.size()) {
            error = name.rfind("--", 0) == 0 ? name + " needs a value" : "unexpected argument " + name;
            return std::nullopt;
        }
        // The value is taken whatever it looks like, even if it starts with "--". A repeated
        // option overwrites the earlier one.
        const std::string& value = args[++i];
        if (name == "--scene") {
            std::optional<std::string> scene = SceneNameFor(value);
            if (!scene) {
                error = "no scene is called " + value;
                return std::nullopt;
            }
            options.sceneName = *scene;
        } else if (name == "--speed") {
            if (!ParseInt(value, options.balloonSpeed) || options.balloonSpeed < 1 || options.balloonSpeed > 3) {
                error = "--speed wants 1, 2 or 3, not " + value;
                return std::nullopt;
            }
        } else if (name == "--pictures") {
            // The saver runs in a Windows directory of its own: a relative name is made whole here.
            std::error_code failure;
            std::filesystem::path whole = std::filesystem::absolute(value, failure);
            std::optional<std::string> folder = plat::kernel::Utf8ToCp932(whole.string());
            // `failure` is tested before is_directory, which overwrites it.
            if (value.empty() || failure || !std::filesystem::is_directory(whole, failure) || !folder ||
                folder->size() > 254) {
                error = "--pictures wants a folder named in at most 254 bytes of CP932, not " + value;
                return std::nullopt;
            }
            // With the added slash the folder takes at most 255 bytes. Looking at the last byte
            // alone is enough, because the second byte of a CP932 pair is never below 0x40 and '/'
            // is 0x2F.
            options.pictureDir = *folder + (folder->back() == '/' ? "" : "/");
        } else if (name == "--seconds") {
            if (!ParseSeconds(value, options.milliseconds)) {
                error = "--seconds wants a time above 0 and at most 86400, not " + value;
                return std::nullopt;
            }
        } else if (name == "--size") {
            if (!ParseSize(value, options.width, options.height)) {
                error = "--size wants WIDTHxHEIGHT from 1x1 to 16384x16384, not " + value;
                return std::nullopt;
            }
        } else if (name == "--out") {
            options.outPath = value;
        } else {
            error = "unknown option " + name;
            return std::nullopt;
        }
    }
    if (options.outPath.empty()) {
        error = "--out is needed";
        return std::nullopt;
    }
    return options;
}

}  // namespace capture
