/*
 * Defines the one scene context that the scenes share.
 */
#include "scenes/scene_context.h"

SceneContext sceneContext;
