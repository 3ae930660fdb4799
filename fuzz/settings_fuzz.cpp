// The settings as the saver and its settings dialog read them from a hostile
// sorane.ini: every read the system makes (LoadSettings' keys, the
// protection at a wake, the stored password, the section listing) with the
// buffer it gives, and the values must be what the file says, cut to fit
// and terminated, or the default; a readable file leaves no read error.
//
// LoadSettings itself is not built here: its keys and scene names are
// Japanese texts, which this clang build would store as UTF-8 where the
// program has CP932. The target makes the same reads with the keys' CP932
// bytes written out, over the same profile reader (GetPrivateProfileString
// and GetPrivateProfileInt); the scene matching on what they return is the
// settings tests' business.
//
// Input: the bytes of sorane.ini.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/check.h"
#include "fuzz/input_file.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_text.h"

namespace {

using fuzz::Check;
using plat::kernel::ProfileText;

constexpr char section[] = "ScreenSaver.Bomb";
constexpr char passwordSection[] = "\x83X\x83N\x83\x8a\x81[\x83\x93 \x83Z\x81[\x83o\x81[";  // スクリーン セーバー
constexpr char passwordKey[] = "\x83p\x83X\x83\x8f\x81[\x83h";                              // パスワード
constexpr char sceneKey[] = "\x83X\x83N\x83\x8a\x81[\x83\x93\x90\xdd\x92\xe8";              // スクリーン設定
constexpr char soundKey[] =
    "\x83T\x83"
    "E\x83\x93\x83h";  // サウンド
constexpr char pictureDirKey[] = "\xcb\xde\xaf\xc4\xcf\xaf\xcc\xdf\xc3\xde\xa8\xda\xb8\xc4\xd8";
constexpr char balloonKey[] = "Balloon\x82\xcc\xbd\xcb\xdf\xb0\xc4\xde";
constexpr char crab[] = "\x83J\x83j\x82\xc6\x82\xe8\x8d\x87\x90\xed";  // カニとり合戦

// A text read into a buffer of exactly `size` bytes, so that a byte written
// past it is the sanitizer's finding.
void ReadText(const ProfileText& file, const char* sec, const char* key, const char* fallback, int size) {
    const std::unique_ptr<char[]> buffer(new char[std::size_t(size)]);
    std::memset(buffer.get(), 0x55, std::size_t(size));
    const int n = GetPrivateProfileString(sec, key, fallback, buffer.get(), size, "sorane.ini");
    Check(errno == 0, "a readable file leaves no read error");
    Check(n >= 0 && n < size && buffer[std::size_t(n)] == '\0' && std::strlen(buffer.get()) == std::size_t(n),
          "a text read is terminated within its buffer, and its length is said");
    const auto value = file.value(sec, key);
    std::string_view expected = value ? *value : fallback;
    expected = expected.substr(0, expected.find('\0')).substr(0, std::size_t(size - 1));
    Check(std::string_view(buffer.get(), std::size_t(n)) == expected, "a text read is the file's value, cut to fit");
}

void ReadNumber(const ProfileText& file, const char* key, int fallback) {
    const UINT got = GetPrivateProfileInt(section, key, fallback, "sorane.ini");
    Check(errno == 0, "a readable file leaves no read error");
    const auto value = file.value(section, key);
    if (!value || value->empty() || (*value)[0] < '0' || (*value)[0] > '9') {
        Check(got == UINT(fallback), "a number not written gives the default");
        return;
    }
    UINT expected = 0;
    for (char c : *value) {
        if (c < '0' || c > '9') break;
        expected = expected * 10 + UINT(c - '0');
    }
    Check(got == expected, "a number is its leading digits, wrapping as the platform's did");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* path = fuzz::WriteInputFile("sorane.ini", data, size);
    if (!path) return 0;
    static const bool once = setenv("SORANE_WINDIR", fuzz::input_file::folder, 1) == 0;
    Check(once, "the Windows directory can be set");
    const ProfileText file(std::string_view(reinterpret_cast<const char*>(data), size));

    ReadText(file, section, sceneKey, crab, 256);
    ReadNumber(file, soundKey, 1);
    ReadNumber(file, "PWProtected", 0);
    ReadText(file, section, pictureDirKey, "\\windows\\", 256);
    ReadNumber(file, balloonKey, 2);
    ReadText(file, passwordSection, passwordKey, "", 21);

    char names[64];
    const int n = GetPrivateProfileString(nullptr, nullptr, "", names, sizeof names, "sorane.ini");
    // Cut short, the result is the size less 2 and the last name is cut.
    const int room = int(sizeof names);
    const bool cut = n == room - 2 && names[room - 1] == '\0';
    Check(errno == 0 && n >= 0 && n < room && names[n] == '\0' && (n == 0 || names[n - 1] == '\0' || cut),
          "the section listing ends with two zeros within its buffer");
    return 0;
}
