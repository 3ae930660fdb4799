/*
 * Starts each dialog test from blank dialog state, runs the program's configure path or a single
 * dialog inside the test, and reads the profile back from disk. SetUp lets the base fixture go
 * first and then clears the globals the dialogs share. Configure and RunDialog return only when
 * the program or the dialog has ended. The readers open the profile anew on each call, and
 * SectionLines works on the text that ProfileBytes returns.
 */
#include "tests/settings/dialog_fixture.h"

#include <fstream>
#include <sstream>

#include "host/saver_main.h"
#include "password/change_password.h"
#include "platform/dialogs/dialogs.h"
#include "settings/config_dialog.h"

void DialogTest::SetUp()
{
    SaverTest::SetUp();
    dialogSettings = {};
    balloonButton = soundCheck = pictureDirEdit = okButton = HWND();
    oldPasswordEdit = newPasswordEdit = confirmPasswordEdit = HWND();
    oldPasswordLabel = newPasswordLabel = confirmPasswordLabel = HWND();
    changeOkButton = HWND();
    storedPassword[0] = 0;
    helpOpened = 0;
    settingsHelpOpened = 0;
    changeImeWasEnabled = 0;
}

int DialogTest::Configure()
{
    char commandLine[] = "/c";
    return SaverMain(instance(), HINSTANCE(), commandLine, SW_SHOWNORMAL);
}

int DialogTest::RunDialog(int templateId, DLGPROC proc)
{
    return DialogBox(instance(), MAKEINTRESOURCE(WORD(templateId)), HWND(), proc);
}

std::string DialogTest::ProfileBytes() const
{
    std::ifstream file(ProfilePath(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool DialogTest::ProfileExists() const
{
    return std::filesystem::exists(ProfilePath());
}

std::vector<std::string> DialogTest::SectionLines(const std::string& section) const
{
    std::vector<std::string> lines;
    std::istringstream text(ProfileBytes());
    bool inSection = false;
    for (std::string line; std::getline(text, line);) {
        // A file with CRLF ends leaves '\r' on each line, which would spoil the header comparison
        // below and the lines handed back.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with('['))
            inSection = line == "[" + section + "]";
        else if (inSection && line.find('=') != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

void DialogTest::MakeFile(const std::filesystem::path& relativePath)
{
    // The stream is a temporary, so the file is written and closed when the statement ends.
    std::ofstream(windowsDirectory() / relativePath) << "BM";
}

void DialogTest::MakeDirectory(const std::filesystem::path& relativePath)
{
    std::filesystem::create_directories(windowsDirectory() / relativePath);
}
