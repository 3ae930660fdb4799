/*
 * Checks that the module definition text, the module image and the registered exports agree with
 * each other. ReadModuleDefinition parses the definition afresh for each test into statements and
 * export names. One test compares the statements with fixed texts and with the loaded image; the
 * other compares the export names with a table of procedures, then resolves each name through
 * GetProcAddress once RegisterSaverExports has run. Both use the instance that the fixture loads.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "host/saver_exports.h"
#include "host/saver_main.h"
#include "host/scene_host.h"
#include "password/change_password.h"
#include "password/password_prompt.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/module.h"
#include "settings/config_dialog.h"
#include "tests/host/saver_fixture.h"

namespace {

// The module definition as the file states it (UTF-8).
struct ModuleDefinition {
    std::map<std::string, std::string> statements;  // NAME, DESCRIPTION, HEAPSIZE ...
    std::set<std::string> exports;
};

ModuleDefinition ReadModuleDefinition()
{
    ModuleDefinition definition;
    std::ifstream file(SORANE_SOURCE_DIR "/host/sorane.def");
    EXPECT_TRUE(file) << "host/sorane.def";
    bool inExports = false;
    for (std::string line; std::getline(file, line);) {
        // Without a semicolon, find gives npos and substr keeps the whole line. A line holding
        // only a comment becomes empty and is skipped below.
        line = line.substr(0, line.find(';'));
        // Taken from the raw line, because reading the first word drops the leading blanks that
        // mark an export entry.
        bool indented = !line.empty() && (line[0] == ' ' || line[0] == '\t');
        std::istringstream words(line);
        std::string first, rest;
        if (!(words >> first))
            continue;
        if (inExports && indented) {
            definition.exports.insert(first);
            continue;
        }
        // A line that is not indented ends the export list. EXPORTS itself also lands in the
        // statements, with an empty rest.
        inExports = first == "EXPORTS";
        std::getline(words >> std::ws, rest);
        definition.statements[first] = rest;
    }
    return definition;
}

using ModuleDefinitionTest = SaverTest;

TEST_F(ModuleDefinitionTest, NamesAndDescribesTheModuleAsAScreenSaver)
{
    // The file is UTF-8; the program holds its texts in CP932.
    auto utf8 = [](const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); };
    ModuleDefinition definition = ReadModuleDefinition();
    // operator[] yields an empty text for an absent statement, so the comparison fails instead of
    // the lookup.
    EXPECT_EQ(definition.statements["NAME"], utf8(u8"ソラネ"));
    EXPECT_EQ(definition.statements["DESCRIPTION"], utf8(u8"'SCRNSAVE : ソラネ'"));
    EXPECT_EQ(definition.statements["HEAPSIZE"], "4000");
    EXPECT_EQ(definition.statements["STACKSIZE"], "5000");

    // The program's module image carries what the definition says.
    const plat::ModuleImage* image = plat::ModuleImageOf(instance());
    ASSERT_NE(image, nullptr);
    EXPECT_STREQ(image->moduleName, "ソラネ");
    EXPECT_STREQ(image->description, "SCRNSAVE : ソラネ");
    EXPECT_EQ(plat::kernel::Utf8ToCp932(definition.statements["NAME"]), image->moduleName);
}

TEST_F(ModuleDefinitionTest, ExportsAreTheProceduresOfThoseNames)
{
    const std::map<std::string, FARPROC> procedures = {
        {"SCREENSAVERPROC", reinterpret_cast<FARPROC>(SCREENSAVERPROC)},
        {"SCREENSAVERCONFIGUREDIALOG", reinterpret_cast<FARPROC>(SCREENSAVERCONFIGUREDIALOG)},
        {"DLGCHANGEPASSWORD", reinterpret_cast<FARPROC>(DLGCHANGEPASSWORD)},
        {"DLGGETPASSWORD", reinterpret_cast<FARPROC>(DLGGETPASSWORD)},
        {"DLGINVALIDPASSWORD", reinterpret_cast<FARPROC>(DLGINVALIDPASSWORD)},
        {"HELPMESSAGEFILTERHOOKFUNCTION", reinterpret_cast<FARPROC>(HELPMESSAGEFILTERHOOKFUNCTION)},
    };
    ModuleDefinition definition = ReadModuleDefinition();
    std::set<std::string> names;
    for (const auto& [name, proc] : procedures)
        names.insert(name);
    // Comparing whole sets catches a surplus export as well as a lacking one.
    EXPECT_EQ(definition.exports, names);

    RegisterSaverExports();
    for (const std::string& name : definition.exports) {
        // The comparison above does not stop the test, so a name outside the table makes at()
        // throw here.
        FARPROC expected = procedures.at(name);
        EXPECT_EQ(GetProcAddress(instance(), name.c_str()), expected) << name;
    }
    EXPECT_EQ(GetProcAddress(instance(), "SaverMain"), nullptr) << "not exported";
}

}  // namespace
