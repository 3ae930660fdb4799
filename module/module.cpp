#include "module/module.h"

HINSTANCE moduleInstance;
char settingsSection[40];
UINT helpMessage;
