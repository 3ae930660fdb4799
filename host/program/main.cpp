// The screen saver's program: "sorane /s" saves the screen, "sorane /c"
// configures it, and a screen-saver daemon's forms ("--root", "--window-id
// ID", "--window", "--scene NAME") save it in a window. Start-up makes the
// module instance from the module's image and hands SaverMain the start
// arguments; the run's scene and sound go to ChooseRunScene first, and
// --help lists RunSceneNames.
#include "host/saver_exports.h"
#include "host/saver_main.h"
#include "platform/program/startup.h"
#include "sorane_resources.h"

int main(int argc, char** argv)
{
    RegisterSaverExports();
    return plat::RunProgram(argc, argv, kSoraneModule, SaverMain, ChooseRunScene, RunSceneNames);
}
