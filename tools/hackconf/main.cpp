// hackconf OUTPUT VERSION: XScreenSaver's description of the hack, sorane.xml, made
// from the scene catalogue: a menu of every scene with a short name (labelled
// with its name in the settings where it has one), mapped to --scene, and the
// sound switch.
#include <fstream>
#include <iostream>
#include <string>

#include "platform/kernel/codepage.h"
#include "scenes/scene_catalogue.h"
#include "settings/scene_table.h"

namespace {

std::string LabelOf(const SceneCatalogueRow& scene)
{
    for (const SceneTableRow& row : sceneTable) {
        if (row.sceneId == scene.sceneId)
            return plat::kernel::Cp932ToUtf8(row.name).value_or(scene.shortName) + " (" + scene.shortName + ")";
    }
    return scene.shortName;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: hackconf OUTPUT VERSION\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<screensaver name=\"sorane\" _label=\"Sorane\">\n"
           "  <command arg=\"--root\"/>\n"
           "  <select id=\"scene\">\n"
           "    <option id=\"stored\" _label=\"The scene chosen in sorane /c\"/>\n";
    for (const SceneCatalogueRow& scene : sceneCatalogue) {
        if (scene.shortName)
            out << "    <option id=\"" << scene.shortName << "\" _label=\"" << LabelOf(scene) << "\" arg-set=\"--scene "
                << scene.shortName << "\"/>\n";
    }
    out << "  </select>\n"
           "  <select id=\"sound\">\n"
           "    <option id=\"stored\" _label=\"Sound as chosen in sorane /c\"/>\n"
           "    <option id=\"on\" _label=\"Sound on\" arg-set=\"--sound\"/>\n"
           "    <option id=\"off\" _label=\"Sound off\" arg-set=\"--no-sound\"/>\n"
           "  </select>\n"
           "  <_description>\n"
           "Sorane: the scenes of a classic Japanese screen saver. Its own settings (sorane /c)\n"
           "choose the scene and the sound; this menu can override them.\n"
           "\n"
           "Version "
        << argv[2]
        << ".\n"
           "  </_description>\n"
           "</screensaver>\n";
    if (!out.flush()) {
        std::cerr << argv[1] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
