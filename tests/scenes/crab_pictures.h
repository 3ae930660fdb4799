// The crab battle's pictures for tests, as a module of their own. Each 16 x 16
// cell of a formation picture holds a 4 x 4 block in the cell's colour: at
// (2, 2) in pose A and at (8, 8) in pose B. The urchin is an 8 x 8 block in
// the middle of its 16 x 16 picture.
#pragma once

#include <vector>

#include "platform/win16.h"
#include "scene_screen.h"

enum Pose { PoseA, PoseB };

struct CrabPictureSet {
    bool formationA = true;
    bool formationB = true;
    bool urchin = true;
};

class CrabModule : public PictureModule {
public:
    explicit CrabModule(CrabPictureSet pictures = {});
};

COLORREF CellColour(int cell);
COLORREF UrchinColour();

// The cells that the screen shows in `pose` at the formation's present place.
std::vector<int> ShownCells(int pose);
std::vector<int> AllCellsBut(int missing);  // -1: all sixteen
// Whether the formation picture in `slot` (0 pose A, 1 pose B) still holds the
// creature of `cell`; a knocked-out cell is blacked out in the picture itself.
bool PictureHoldsCell(int slot, int cell);

// On-screen pixels of one cell block and of the urchin block.
inline constexpr int cellBlockPixels = 8 * 8;
inline constexpr int urchinBlockPixels = 16 * 16;
