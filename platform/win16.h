// Everything the system's code asks of the platform.
#pragma once

#include "platform/dialogs/dialogs.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/picture/picture.h"
#include "platform/program/exports.h"
#include "platform/sound/sound.h"
#include "platform/types.h"
#include "platform/user/user.h"
