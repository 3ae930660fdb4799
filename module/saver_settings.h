// The settings record that LoadSettings fills, and the scene numbers it picks from.
#pragma once

enum SceneId : short {
    PictureShow = 0,
    CrabBattle = 1,
    Balloons = 2,
    Fireworks = 3,
    SpinningCurve = 4,
    TumblingIslands = 5,
};

struct SaverSettings {
    short sceneId;            // a SceneId, chosen through the scene table
    char sceneName[256];      // the stored scene name, or the dialog's selected item
    short tickInterval;       // timer period in milliseconds
    short soundOn;            // nonzero = sounds on
    short passwordProtected;  // nonzero = ask for the password on wake
    char pictureDir[257];     // 255 bytes from the profile, 256 from the dialog
    short balloonSpeed;       // 1 slow, 2 normal, 3 fast
};
