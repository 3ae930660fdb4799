// sorane-capture: runs the saver ("/s") on the headless backend in a
// temporary Windows directory that holds the chosen scene and balloon speed,
// lets the virtual time pass, saves a PNG of the screen and wakes the saver
// with a key so that it ends as it would for a user.
#include <stdlib.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <iostream>
#include <memory>

#include "host/saver_exports.h"
#include "host/saver_main.h"
#include "platform/kernel/module.h"
#include "resources/resource_ids.h"
#include "settings/load_settings.h"
#include "sorane_resources.h"
#include "tools/capture/capture_backend.h"
#include "tools/capture/capture_options.h"

namespace {

// A fresh Windows directory: no profile, so the saver runs with its
// defaults, protection off, apart from the scene written here.
std::filesystem::path MakeWindowsDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "sorane-capture-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

// False, with the reason in errno, when a setting could not be stored: the
// saver would then show its default instead of what was asked for.
bool StoreSetting(HINSTANCE instance, LPCSTR key, const std::string& value)
{
    char section[40];
    LoadString(instance, IDS_SETTINGS_SECTION, section, sizeof section);
    return value.empty() || WritePrivateProfileString(section, key, value.c_str(), "sorane.ini");
}

bool StoreSettings(HINSTANCE instance, const capture::Options& options)
{
    return StoreSetting(instance, sceneNameKey, options.sceneName) &&
           StoreSetting(instance, balloonSpeedKey, options.balloonSpeed ? std::to_string(options.balloonSpeed) : "") &&
           StoreSetting(instance, pictureDirKey, options.pictureDir);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string error;
    std::optional<capture::Options> options = capture::ParseOptions({argv + 1, argv + argc}, error);
    if (!options) {
        std::cerr << "sorane-capture: " << error << "\n" << capture::Usage();
        return 2;
    }
    if (options->help) {
        std::cout << capture::Usage();
        return std::cout.flush() ? 0 : 1;
    }
    std::filesystem::path out = std::filesystem::absolute(options->outPath);

    std::filesystem::path windowsDirectory = MakeWindowsDirectory();
    if (windowsDirectory.empty()) {
        std::cerr << "sorane-capture: cannot make a temporary folder\n";
        return 1;
    }
    setenv("SORANE_WINDIR", windowsDirectory.c_str(), 1);

    auto backend = std::make_unique<capture::CaptureBackend>(options->width, options->height, out.string());
    capture::CaptureBackend& screen = *backend;
    plat::SetBackend(std::move(backend));

    RegisterSaverExports();
    HINSTANCE instance = plat::LoadModuleImage(kSoraneModule);
    if (!StoreSettings(instance, *options)) {
        std::cerr << "sorane-capture: cannot store the settings in " << (windowsDirectory / "sorane.ini").string()
                  << ": " << std::strerror(errno) << "\n";
        plat::FreeModuleImage(instance);
        std::error_code ignored;
        std::filesystem::remove_all(windowsDirectory, ignored);
        return 1;
    }
    plat::InputEvent wakeKey;
    wakeKey.kind = plat::InputEvent::Kind::KeyDown;
    wakeKey.key = VK_SHIFT;
    screen.pushInput(wakeKey, options->milliseconds);
    char commandLine[] = "/s";
    SaverMain(instance, HINSTANCE(), commandLine, SW_SHOWNORMAL);
    plat::FreeModuleImage(instance);
    std::error_code ignored;
    std::filesystem::remove_all(windowsDirectory, ignored);

    switch (screen.shot()) {
    case capture::CaptureBackend::Shot::Written:
        std::cout << "sorane-capture: wrote " << out.string() << "\n";
        return 0;
    case capture::CaptureBackend::Shot::Failed:
        std::cerr << "sorane-capture: cannot write " << out.string() << "\n";
        return 1;
    case capture::CaptureBackend::Shot::NotTaken:
        break;
    }
    std::cerr << "sorane-capture: the saver did not start\n";
    return 1;
}
