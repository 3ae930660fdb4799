// The scene table as the settings dialog's sorted scene list shows it, so
// that tests reach a scene by its place and a scene added later moves none.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "settings/scene_table.h"

namespace sorane::testing {

// The offered names in the list's order: sorted without regard to case.
inline std::vector<std::string> ListedScenes()
{
    std::vector<std::string> names;
    for (const SceneTableRow& row : sceneTable)
        names.push_back(row.name);
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return lstrcmpi(a.c_str(), b.c_str()) < 0; });
    return names;
}

// The place of an offered name in the list; -1 for a name it lacks.
inline int ListPlace(const std::string& name)
{
    std::vector<std::string> names = ListedScenes();
    auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : int(found - names.begin());
}

// The scene of an offered name; -1 for a name of no row.
inline short ListedSceneId(const std::string& name)
{
    for (const SceneTableRow& row : sceneTable) {
        if (name == row.name)
            return row.sceneId;
    }
    return -1;
}

}  // namespace sorane::testing
