/*
 * Defines the shared scene context, zeroed at start as a global.
 */
#include "host/scene_context.h"

SceneContext sceneContext;
