// The settings record that LoadSettings fills.
#pragma once

struct SaverSettings {
    short sceneId;            // a SceneId (scenes/scene_catalogue.h), chosen through the scene table
    char sceneName[256];      // the stored scene name, or the dialog's selected item
    short tickInterval;       // timer period in milliseconds
    short soundOn;            // nonzero = sounds on
    short passwordProtected;  // nonzero = ask for the password on wake
    char pictureDir[257];     // 255 bytes from the profile, 256 from the dialog
    short balloonSpeed;       // 1 slow, 2 normal, 3 fast
};
