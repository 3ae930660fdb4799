/*
 * Drives LoadSettings without a dialog, in ProfileOnly mode and with a mode value outside the
 * known ones, and pins the order of the scene table it resolves names against. The profile tests
 * are table-driven: ProfileCases lists what the profile holds and what must come out, and one loop
 * writes sorane.ini, loads into a struct pre-filled with a marker value and compares the fields.
 * The marker is what lets a test tell a field that was loaded from one that was left alone.
 */
#include "settings/load_settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "settings/scene_table.h"
#include "tests/host/saver_fixture.h"

namespace {

using LoadSettingsTest = SaverTest;

// Differs from the 50, 2 and 3 expected below, so a field that still holds it was not written by
// LoadSettings.
constexpr short untouched = 77;

SaverSettings Untouched()
{
    // The braces zero the remaining fields, so the text buffers start out as empty strings.
    SaverSettings settings{};
    settings.sceneId = untouched;
    settings.tickInterval = untouched;
    settings.balloonSpeed = untouched;
    return settings;
}

TEST_F(LoadSettingsTest, SceneTableOffersCrabBattleFirstThenFireworksAndBalloons)
{
    EXPECT_STREQ(sceneTable[0].name, "カニとり合戦");
    EXPECT_EQ(sceneTable[0].sceneId, CrabBattle);
    EXPECT_STREQ(sceneTable[1].name, "闇夜のうちあげ花火");
    EXPECT_EQ(sceneTable[1].sceneId, Fireworks);
    EXPECT_STREQ(sceneTable[2].name, "ふうせんふわふわ");
    EXPECT_EQ(sceneTable[2].sceneId, Balloons);
    // strlen counts bytes, and these names take two per character: the nine characters of
    // 闇夜のうちあげ花火 make 18, within the limit of 20.
    for (const SceneTableRow& row : sceneTable)
        EXPECT_LE(std::strlen(row.name), 20u);
}

// The member defaults describe the result of loading with no profile at all, so a case names just
// the fields in which it differs.
struct ProfileCase {
    const char* what;
    std::vector<std::pair<const char*, std::string>> stored = {};
    std::string handEdited = {};  // the whole file, as someone typed it
    short sceneId = CrabBattle;
    std::string sceneName = "カニとり合戦";
    short soundOn = 1;
    short passwordProtected = 0;
    std::string pictureDir = "\\windows\\";
    // Stays at the marker unless the scene is Balloons, the one scene for which the speed is read.
    short balloonSpeed = untouched;
};

std::vector<ProfileCase> ProfileCases()
{
    // 300 single-byte characters: 45 more than are kept, and no two-byte character can straddle
    // the cut at 255.
    const std::string longText(300, 'n');
    return {
        {.what = "no profile file: every default"},
        {.what = "fireworks stored",
         .stored = {{sceneNameKey, "闇夜のうちあげ花火"}},
         .sceneId = Fireworks,
         .sceneName = "闇夜のうちあげ花火"},
        {.what = "the spinning curve stored",
         .stored = {{sceneNameKey, "ろくろ回し"}},
         .sceneId = SpinningCurve,
         .sceneName = "ろくろ回し"},
        {.what = "the tumbling islands stored",
         .stored = {{sceneNameKey, "くるくる日本列島"}},
         .sceneId = TumblingIslands,
         .sceneName = "くるくる日本列島"},
        {.what = "a prefix matches no row exactly", .stored = {{sceneNameKey, "闇夜"}}, .sceneName = "闇夜"},
        {.what = "a foreign name runs row 0 and is kept",
         .stored = {{sceneNameKey, "Starfield"}},
         .sceneName = "Starfield"},
        {.what = "blanks and tabs around keys and values are not part of them",
         .handEdited = std::string("[ScreenSaver.Bomb]\r\n") + sceneNameKey + " = 闇夜のうちあげ花火 \r\n\t" +
                       soundKey + "\t=\t0\t\r\n  PWProtected  =1\r\n" + pictureDirKey +
                       " =  /home/me/My Pictures/  \r\n",
         .sceneId = Fireworks,
         .sceneName = "闇夜のうちあげ花火",
         .soundOn = 0,
         .passwordProtected = 1,
         .pictureDir = "/home/me/My Pictures/"},
        {.what = "switches and directory stored",
         .stored = {{soundKey, "0"}, {"PWProtected", "1"}, {pictureDirKey, "/home/me/Pictures/"}},
         .soundOn = 0,
         .passwordProtected = 1,
         .pictureDir = "/home/me/Pictures/"},
        {.what = "texts longer than 255 bytes are cut",
         .stored = {{sceneNameKey, longText}, {pictureDirKey, longText}},
         .sceneName = longText.substr(0, 255),
         .pictureDir = longText.substr(0, 255)},
        {.what = "the balloon speed is read only for scene 2", .stored = {{balloonSpeedKey, "3"}}},
        {.what = "the balloons read their speed",
         .stored = {{sceneNameKey, "ふうせんふわふわ"}, {balloonSpeedKey, "3"}},
         .sceneId = Balloons,
         .sceneName = "ふうせんふわふわ",
         .balloonSpeed = 3},
        {.what = "the balloons' speed defaults to normal",
         .stored = {{sceneNameKey, "ふうせんふわふわ"}},
         .sceneId = Balloons,
         .sceneName = "ふうせんふわふわ",
         .balloonSpeed = 2},
    };
}

TEST_F(LoadSettingsTest, ProfileOnlyReadsTheStoredSettingsOrTheirDefaults)
{
    for (const ProfileCase& c : ProfileCases()) {
        SCOPED_TRACE(c.what);
        // The cases share one Windows directory, so settings left by the case before would hide a
        // wrong default. Removing a file that is not there is no error.
        std::filesystem::remove(windowsDirectory() / "sorane.ini");
        for (const auto& [key, value] : c.stored)
            WriteSetting(key, value.c_str());
        // Replaces the whole file; binary mode keeps the \r\n line ends and the blanks exactly as
        // typed in the case.
        if (!c.handEdited.empty())
            std::ofstream(windowsDirectory() / "sorane.ini", std::ios::binary) << c.handEdited;

        SaverSettings settings = Untouched();
        LoadSettings(ProfileOnly, HWND(), &settings);
        // Number and name are checked apart because they can disagree: "Starfield" matches no row,
        // so the scene falls back to row 0 while the name stays as stored.
        EXPECT_EQ(settings.sceneId, c.sceneId);
        EXPECT_EQ(std::string(settings.sceneName), c.sceneName);
        EXPECT_EQ(settings.soundOn, c.soundOn);
        EXPECT_EQ(settings.passwordProtected, c.passwordProtected);
        EXPECT_EQ(std::string(settings.pictureDir), c.pictureDir);
        EXPECT_EQ(settings.tickInterval, 50);
        EXPECT_EQ(settings.balloonSpeed, c.balloonSpeed);
    }
}

TEST_F(LoadSettingsTest, AnUnknownModeReadsTheProfileAndStops)
{
    WriteSetting(sceneNameKey, "闇夜のうちあげ花火");
    SaverSettings settings = Untouched();
    // 7 is none of the modes the tests use otherwise. The name arrives from the profile, but the
    // steps that set the scene number and the tick interval must not run.
    LoadSettings(SettingsMode(7), HWND(), &settings);
    EXPECT_STREQ(settings.sceneName, "闇夜のうちあげ花火");
    EXPECT_EQ(settings.sceneId, untouched);
    EXPECT_EQ(settings.tickInterval, untouched);
}

}  // namespace
