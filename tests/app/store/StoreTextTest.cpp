// The store's text boundary: host text of each page becomes UTF-8 TEXT and
// comes back as it went in; bytes that are no text of the page are kept as a
// blob of themselves, so nothing is lost.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "app/store/StoreText.h"
#include "platform/base/CodePage.h"
#include "tests/support/TestSupport.h"

namespace {

using store_detail::CStoredText;
using store_detail::FromStoredText;
using store_detail::ToStoredText;

TEST(StoreTextTest, EachPageStoresUtf8AndGetsItsBytesBack) {
    struct Case {
        const char* pszName;
        UINT nPage;
        std::string strHost;
        int nType;
        std::string strStored;
    };
    const Case cases[] = {
        {"ASCII", 1252, "Smith", SQLITE_TEXT, "Smith"},
        {"empty", 1252, "", SQLITE_TEXT, ""},
        {"Western", 1252, "Zo\xEB \x80 \x8A", SQLITE_TEXT, "Zo\xC3\xAB \xE2\x82\xAC \xC5\xA0"},
        // The five bytes 1252 leaves undefined stand for C1 controls and survive.
        {"undefined bytes", 1252, "\x81\x8D\x8F\x90\x9D", SQLITE_TEXT,
         "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"Japanese", 932, "\x8E\x52\x93\x63", SQLITE_TEXT, "\xE5\xB1\xB1\xE7\x94\xB0"},
        // A lead byte without its trail byte is no text: kept as it is.
        {"cut Shift-JIS", 932, "ab\x8E", SQLITE_BLOB, "ab\x8E"},
        {"UTF-8", 65001, "Zo\xC3\xAB", SQLITE_TEXT, "Zo\xC3\xAB"},
        {"not UTF-8", 65001, "Zo\xEB", SQLITE_BLOB, "Zo\xEB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(SetCodePagePair(c.nPage, c.nPage == 932 ? 932 : 850));
        std::string strBuffer;
        const CStoredText text =
            ToStoredText(c.strHost.data(), static_cast<int>(c.strHost.size()), strBuffer);
        EXPECT_EQ(text.nType, c.nType);
        EXPECT_EQ(std::string(text.p, static_cast<size_t>(text.n)), c.strStored);
        CString strBack = MakeCString("left over from before");
        FromStoredText(text.nType, text.p, text.n, strBack);
        EXPECT_EQ(std::string(strBack.GetString(), static_cast<size_t>(strBack.GetLength())),
                  c.strHost);
    }
    ResetCodePagePairForTesting();
}

// Text another program stored (the sqlite3 shell's UTF-8) reaches a legacy
// page with '?' for what the page lacks.
TEST(StoreTextTest, UnicodeTheLegacyPageLacksBecomesAQuestionMark) {
    ASSERT_TRUE(SetCodePagePair(1252, 850));
    const std::string strStored = "\xD0\x9E\xD0\xBB\xD1\x8F Zo\xC3\xAB";  // "Оля Zoë"
    CString strHost;
    FromStoredText(SQLITE_TEXT, strStored.data(), static_cast<int>(strStored.size()), strHost);
    EXPECT_STREQ(strHost.GetString(), "??? Zo\xEB");
    ResetCodePagePairForTesting();
}

}  // namespace
