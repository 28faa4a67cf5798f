// A host reaches everything through the one public header.
#include "include/ferry/ferry.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(PublicHeaderTest, ExportedFamiliesAreReachable) {
    CAllTemplates catalogue(AppMaskAddress);
    EXPECT_EQ(catalogue.ReadTemplates(CString(), CString(), ReadImportTypes), TplOK);
    CString strField("a\"b");
    EXPECT_EQ(ConvertToANSI(CharSetMac, strField), 0);
    EXPECT_EQ(ControlCharSet.GetLength(), 22);
}

}  // namespace
