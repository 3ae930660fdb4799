/*
 * Holds the scene catalogue against the settings' scene table and the module's resources, then
 * runs the scenes that draw. FindScene joins the tables by scene id, and its result is compared by
 * address, so a second row with the same id fails. Rows without a tick are passed over where art
 * or frames are needed. The last test asks FindScene alone, without a screen, about ids inside and
 * outside the catalogue.
 */
#include "scenes/scene_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "scene_test.h"
#include "settings/scene_table.h"

namespace {

class SceneCatalogueTest : public ModuleSceneTest {};

bool Offered(short sceneId)
{
    for (const SceneTableRow& row : sceneTable)
        if (row.sceneId == sceneId)
            return true;
    return false;
}

// What the settings offer by name and sorane-capture by short name must be a
// scene that draws, with the pictures and sounds it names in the module.
TEST_F(SceneCatalogueTest, OfferedScenesDrawAndFindTheirArt)
{
    for (const SceneTableRow& offered : sceneTable) {
        const SceneCatalogueRow* scene = FindScene(offered.sceneId);
        // Stops the test here, since the next line reads through the pointer.
        ASSERT_TRUE(scene) << offered.sceneId;
        EXPECT_TRUE(scene->tick) << offered.sceneId;
    }
    std::set<std::string> shortNames;
    for (const SceneCatalogueRow& scene : sceneCatalogue) {
        SCOPED_TRACE(scene.sceneId);
        EXPECT_EQ(FindScene(scene.sceneId), &scene) << "one row per scene";
        if (scene.shortName) {
            // The insert reports false for a name already in the set, so a repeated short name
            // fails at its second row.
            EXPECT_TRUE(shortNames.insert(scene.shortName).second) << scene.shortName << " twice";
            EXPECT_TRUE(Offered(scene.sceneId)) << scene.shortName << " names a scene the settings do not offer";
        }
        if (!scene.tick)
            continue;  // its art comes with the scene
        for (LPCSTR name : scene.pictures) {
            // A null is skipped, not taken as the end, so a name after a gap is still looked up.
            if (!name)
                continue;
            HBITMAP picture = LoadBitmap(instance, name);
            EXPECT_TRUE(picture) << "picture " << name;
            if (picture)
                DeleteObject(picture);
        }
        for (LPCSTR name : scene.waves) {
            if (!name)
                continue;
            EXPECT_TRUE(FindResource(instance, name, "WAVE")) << "sound " << name;
        }
    }
}

// Each scene screen starts from the catalogue's resets: the same seed then
// draws the same frames, whatever ran before.
TEST_F(SceneCatalogueTest, ResetStartsEverySceneOver)
{
    constexpr int width = 400, height = 300;
    SaverSettings settings{};
    settings.soundOn = 1;
    auto run = [&](const SceneCatalogueRow& scene) {
        screen.emplace(width, height, instance);
        screen->loadPictures(scene.sceneId);
        // Seeded after the screen and pictures are set up, right before the first tick, so numbers
        // drawn during the setup cannot shift the scene's own.
        srand(3);
        for (int tick = 0; tick < 80; ++tick)
            scene.tick(HWND(), settings);
        std::vector<COLORREF> frame;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                frame.push_back(screen->pixel(x, y));
        screen.reset();
        return frame;
    };
    for (const SceneCatalogueRow& scene : sceneCatalogue) {
        if (!scene.tick)
            continue;
        SCOPED_TRACE(scene.sceneId);
        std::vector<COLORREF> first = run(scene);
        // Two black frames would match without proving anything, so at least one of the 400 x 300
        // = 120000 pixels must be lit.
        EXPECT_NE(std::count(first.begin(), first.end(), COLORREF(0)), std::ptrdiff_t(first.size())) << "it drew";
        std::vector<COLORREF> second = run(scene);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < first.size(); ++i)
            differing += first[i] != second[i];
        EXPECT_EQ(differing, 0u);
    }
}

}  // namespace

namespace {

TEST(SceneCatalogue, NumbersOutsideTheOtherScenesRunThePictureShow)
{
    const SceneCatalogueRow* pictures = FindScene(PictureShow);
    ASSERT_TRUE(pictures);
    EXPECT_STREQ(pictures->shortName, "pictures");
    // One past the last scene, whichever that is, and numbers far outside.
    for (short sceneId : {short(-1), short(sceneCatalogueRows), short(77), short(-32768), short(32767)})
        EXPECT_EQ(FindScene(sceneId), pictures) << sceneId;
    for (const SceneCatalogueRow& scene : sceneCatalogue)
        EXPECT_EQ(FindScene(scene.sceneId), &scene) << scene.sceneId;
    // A scene whose row were missing would get the picture show's row, which the loop over
    // existing rows cannot notice; the ids asked by name can.
    EXPECT_EQ(FindScene(CrabBattle)->sceneId, CrabBattle);
    EXPECT_EQ(FindScene(Fireworks)->sceneId, Fireworks);
    EXPECT_EQ(FindScene(TumblingIslands)->sceneId, TumblingIslands);
}

}  // namespace
