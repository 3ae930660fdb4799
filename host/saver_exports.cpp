/*
 * Ties each exported name to the address of its window, dialog or hook procedure. The casts to
 * FARPROC drop the signatures, which differ, so code that gets one of these by name must cast it
 * back to its real type before calling it.
 */
#include "host/saver_exports.h"

#include "host/saver_main.h"
#include "host/scene_host.h"
#include "password/change_password.h"
#include "password/password_prompt.h"
#include "platform/program/exports.h"
#include "settings/config_dialog.h"

void RegisterSaverExports()
{
    plat::RegisterExport("SCREENSAVERPROC", reinterpret_cast<FARPROC>(SCREENSAVERPROC));
    plat::RegisterExport("SCREENSAVERCONFIGUREDIALOG", reinterpret_cast<FARPROC>(SCREENSAVERCONFIGUREDIALOG));
    plat::RegisterExport("DLGCHANGEPASSWORD", reinterpret_cast<FARPROC>(DLGCHANGEPASSWORD));
    plat::RegisterExport("DLGGETPASSWORD", reinterpret_cast<FARPROC>(DLGGETPASSWORD));
    plat::RegisterExport("DLGINVALIDPASSWORD", reinterpret_cast<FARPROC>(DLGINVALIDPASSWORD));
    plat::RegisterExport("HELPMESSAGEFILTERHOOKFUNCTION", reinterpret_cast<FARPROC>(HELPMESSAGEFILTERHOOKFUNCTION));
}
