#include "module/profile_reads.h"

#include <cerrno>
#include <cstring>

#include "module/profile_writes.h"
#include "module/resource_strings.h"
#include "resources/resource_ids.h"

int readError;

namespace {

// clang-format off
const struct {
    int error;
    UINT reasonId;
} readReasons[] = {
    {EACCES, IDS_READ_DENIED},
    {EPERM, IDS_READ_DENIED},
    {EISDIR, IDS_NAME_IS_FOLDER},
    {ELOOP, IDS_LINK_NOT_OWN},
};
// clang-format on

UINT ReadReasonOf(int error)
{
    for (const auto& row : readReasons) {
        if (row.error == error)
            return row.reasonId;
    }
    return IDS_READ_ERROR;
}

}  // namespace

BOOL ProfileReadable()
{
    char names[2];
    GetPrivateProfileString(nullptr, nullptr, "", names, sizeof names, profileFile);
    readError = errno;
    return readError == 0;
}

void SayReadFailure(LPCSTR consequence)
{
    OFSTRUCT parsed;
    LPCSTR path = OpenFile(profileFile, &parsed, OF_PARSE) == HFILE_ERROR ? profileFile : parsed.szPathName;
    char message[1024];
    wsprintf(message, "sorane: cannot read the settings file %s: %s; %s\n", path, strerror(readError), consequence);
    OutputDebugString(message);
}

void TellReadFailure(HWND owner, LPCSTR caption)
{
    TellProfileProblem(owner, IDS_SETTINGS_NOT_READ, ReadReasonOf(readError), caption);
}
