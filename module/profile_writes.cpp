#include "module/profile_writes.h"

#include <cerrno>

#include "module/module.h"
#include "module/resource_strings.h"
#include "platform/dialogs/dialogs.h"
#include "resources/resource_ids.h"

int writeError;

namespace {

// clang-format off
const struct {
    int error;
    UINT reasonId;
} writeReasons[] = {
    {ENOSPC, IDS_DISK_FULL},
    {EDQUOT, IDS_DISK_FULL},
    {EROFS, IDS_WRITE_DENIED},
    {EACCES, IDS_WRITE_DENIED},
    {EPERM, IDS_WRITE_DENIED},
    {ENOENT, IDS_NO_FOLDER},
    {ENOTDIR, IDS_NO_FOLDER},
    {EAGAIN, IDS_FILE_BUSY},  // also EWOULDBLOCK: the file's lock was not had in time
    {EISDIR, IDS_NAME_IS_FOLDER},
    {ELOOP, IDS_FILE_IS_LINK},
    {EINVAL, IDS_TEXT_REFUSED},
};
// clang-format on

UINT ReasonOf(int error)
{
    for (const auto& row : writeReasons) {
        if (row.error == error)
            return row.reasonId;
    }
    return IDS_WRITE_ERROR;
}

}  // namespace

BOOL WriteProfileValue(LPCSTR section, LPCSTR key, LPCSTR value)
{
    if (WritePrivateProfileString(section, key, value, profileFile))
        return 1;
    writeError = errno;
    return 0;
}

void TellProfileProblem(HWND owner, UINT headingId, UINT reasonId, LPCSTR caption)
{
    char heading[80];
    char reason[80];
    LoadString(moduleInstance, headingId, heading, sizeof heading);
    LoadString(moduleInstance, reasonId, reason, sizeof reason);
    OFSTRUCT parsed;
    LPCSTR path = OpenFile(profileFile, &parsed, OF_PARSE) == HFILE_ERROR ? profileFile : parsed.szPathName;
    char message[sizeof heading + sizeof parsed.szPathName + sizeof reason + 3];
    wsprintf(message, "%s\n\n%s\n%s", heading, path, reason);
    MessageBox(owner, message, caption, MB_ICONSTOP | MB_OK);
}

void TellWriteFailure(HWND dialog, UINT headingId, LPCSTR caption)
{
    TellProfileProblem(dialog, headingId, ReasonOf(writeError), caption);
}
