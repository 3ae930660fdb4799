// Exported procedures, found by name through GetProcAddress.
#include "platform/program/exports.h"

#include <gtest/gtest.h>

namespace {

void Exported() {}

TEST(Exports, GetProcAddressFindsOnlyRegisteredExportsOfAModule) {
    EXPECT_EQ(GetProcAddress(HINSTANCE(), "RegisterPenApp"), nullptr) << "no pen module";
    EXPECT_EQ(GetProcAddress(HINSTANCE(3), "SoraneTestExport"), nullptr);
    // Registered in capitals but looked up in mixed case, so the match ignores case. The failing
    // lookup above must come first, as nothing here takes the export back.
    plat::RegisterExport("SORANETESTEXPORT", Exported);
    EXPECT_EQ(GetProcAddress(HINSTANCE(3), "SoraneTestExport"), &Exported);
    EXPECT_EQ(GetProcAddress(HINSTANCE(), "SoraneTestExport"), nullptr);
    // An ordinal packed into the pointer, not text to be read.
    EXPECT_EQ(GetProcAddress(HINSTANCE(3), MAKEINTRESOURCE(1)), nullptr);
}

}  // namespace
