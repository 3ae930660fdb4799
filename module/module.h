// What the whole module shares from its start: its instance, the section of
// its settings and the help message. SaverMain sets them before anything else
// runs; settings, password and scenes read them.
#pragma once

#include "platform/win16.h"

// The module instance, the first start argument; every resource load uses it.
extern HINSTANCE moduleInstance;
// IDS_SETTINGS_SECTION: the section of every setting, and the help message's name.
extern char settingsSection[40];
// What RegisterWindowMessage gave for settingsSection; 0 when it failed.
extern UINT helpMessage;
