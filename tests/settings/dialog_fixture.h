// The fixture of the dialog tests: the saver's fixture (an empty Windows
// directory, the module and its strings, a clean layer) with the dialogs'
// module-wide state back at program start, and the profile file read back
// as a user would find it.
#pragma once

#include <string>
#include <vector>

#include "host/saver_main.h"
#include "module/resource_strings.h"
#include "platform/dialogs/dialogs.h"
#include "tests/host/saver_fixture.h"
#include "tests/settings/dialog_driver.h"

class DialogTest : public SaverTest {
protected:
    // Wide enough that no message box of the program wraps its lines.
    DialogTest() : SaverTest(1024, 768) {}

    void SetUp() override;

    // "sorane /c" as the desktop starts it; SaverMain's result.
    int Configure();
    // One dialog of the module, owned by nobody; DialogBox's result.
    int RunDialog(int templateId, DLGPROC proc);

    // The "key=value" lines of one section of sorane.ini, in file order
    // (CP932); none when there is no file.
    std::vector<std::string> SectionLines(const std::string& section) const;
    std::vector<std::string> SettingsLines() const { return SectionLines(settingsSection); }
    // The whole file; "" when there is none.
    std::string ProfileBytes() const;
    bool ProfileExists() const;
    std::filesystem::path ProfilePath() const { return windowsDirectory() / "sorane.ini"; }

    // A file or directory under the Windows directory; host names are
    // UTF-8, so paths come from u8"" texts.
    void MakeFile(const std::filesystem::path& relativePath);
    void MakeDirectory(const std::filesystem::path& relativePath);
};
