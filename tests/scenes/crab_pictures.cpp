/*
 * Builds the crab battle's 4-bit pictures and tells tests which creatures are visible, on the
 * screen or in the picture itself. Drawing and checking share the same offsets and colour indices,
 * so a probe looks for the very colour that was painted. The module builds its pictures at
 * construction, while the checks read sceneContext and crabBattleState at the moment of the call,
 * so the scene must have its contexts and slots set up by then.
 */
#include "crab_pictures.h"

#include "scene_screen.h"
#include "scenes/crab_battle.h"
#include "scenes/scene_context.h"

namespace {

// Indexed by pose when painting and by slot in PictureHoldsCell, so slots 0 and 1 must keep the
// order of PoseA and PoseB.
constexpr int poseOffset[2] = {2, 8};
constexpr int urchinColourIndex = 15;

// Gives 1 to 14, clear of the background's 0 and the urchin's 15. Cells 14 and 15 repeat the
// colours of cells 0 and 1, so colour alone does not identify a cell.
int CellColourIndex(int cell)
{
    return 1 + cell % 14;
}

std::vector<unsigned char> FormationPicture(int pose)
{
    return FourBitDib(64, 64, [pose](int x, int y) {
        int cellX = x % 16 - poseOffset[pose];
        int cellY = y % 16 - poseOffset[pose];
        bool inBlock = cellX >= 0 && cellX < 4 && cellY >= 0 && cellY < 4;
        return inBlock ? CellColourIndex(y / 16 * 4 + x / 16) : 0;
    });
}

std::vector<unsigned char> UrchinPicture()
{
    return FourBitDib(16, 16,
                      [](int x, int y) { return x >= 4 && x < 12 && y >= 4 && y < 12 ? urchinColourIndex : 0; });
}

}  // namespace

namespace {

// The pictures asked for, in slot order.
std::vector<PictureModule::Picture> CrabPictures(CrabPictureSet pictures)
{
    std::vector<PictureModule::Picture> chosen;
    if (pictures.formationA)
        chosen.emplace_back(formationPictureA, FormationPicture(PoseA));
    if (pictures.formationB)
        chosen.emplace_back(formationPictureB, FormationPicture(PoseB));
    if (pictures.urchin)
        chosen.emplace_back(urchinPicture, UrchinPicture());
    return chosen;
}

}  // namespace

CrabModule::CrabModule(CrabPictureSet pictures) : PictureModule("crab battle pictures", CrabPictures(pictures))
{
}

COLORREF CellColour(int cell)
{
    return DibColour(CellColourIndex(cell));
}

COLORREF UrchinColour()
{
    return DibColour(urchinColourIndex);
}

std::vector<int> ShownCells(int pose)
{
    const CrabBattleState& crab = crabBattleState;
    std::vector<int> shown;
    for (int cell = 0; cell < crabCellCount; ++cell) {
        // The screen shows the picture at double size, and the 4 goes to the middle of the 8 x 8
        // block. Cell 5 in pose B is probed at 32 + 16 + 4 = 52 right of and below the formation's
        // corner.
        int x = crab.formationX + 32 * (cell % 4) + 2 * poseOffset[pose] + 4;
        int y = crab.formationY + 32 * (cell / 4) + 2 * poseOffset[pose] + 4;
        if (GetPixel(sceneContext.screenDc, x, y) == CellColour(cell))
            shown.push_back(cell);
    }
    return shown;
}

std::vector<int> AllCellsBut(int missing)
{
    std::vector<int> cells;
    for (int cell = 0; cell < crabCellCount; ++cell)
        if (cell != missing)
            cells.push_back(cell);
    return cells;
}

bool PictureHoldsCell(int slot, int cell)
{
    HBITMAP previous = SelectObject(sceneContext.spriteDc, sceneContext.pictureSlots[slot]);
    if (!previous)
        return false;
    int x = 16 * (cell % 4) + poseOffset[slot] + 1;
    int y = 16 * (cell / 4) + poseOffset[slot] + 1;
    bool holds = GetPixel(sceneContext.spriteDc, x, y) == CellColour(cell);
    // A bitmap can be selected into one device context at a time, so the slot's picture is
    // released for the scene's next use.
    SelectObject(sceneContext.spriteDc, previous);
    return holds;
}
