#include "platform/base/Utf8Stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"

namespace {

// Writes the pieces one flush apart through a UTF-8 stream into a memory
// file, and returns what reached it.
std::string ThroughTheStream(const std::vector<std::string>& pieces) {
    char* pBuffer = nullptr;
    size_t nSize = 0;
    FILE* pTarget = open_memstream(&pBuffer, &nSize);
    FILE* pStream = OpenUtf8WriteStream(pTarget);
    EXPECT_NE(pStream, nullptr);
    for (const std::string& strPiece : pieces) {
        fwrite(strPiece.data(), 1, strPiece.size(), pStream);
        fflush(pStream);
    }
    EXPECT_EQ(fclose(pStream), 0);
    fclose(pTarget);
    std::string strOut(pBuffer, nSize);
    free(pBuffer);
    return strOut;
}

TEST(Utf8StreamTest, Page1252ByteByByte) {
    EXPECT_EQ(ThroughTheStream({"Fran\xE7ois \x80", "\n\x93x\x94"}),
              "Fran\xC3\xA7ois \xE2\x82\xAC\n\xE2\x80\x9Cx\xE2\x80\x9D");
}

TEST(Utf8StreamTest, Page932JoinsACharacterSplitBetweenWrites) {
    ASSERT_TRUE(SetCodePagePair(932, 932));
    // 日本 in page 932 is 93 FA 96 7B; the first character is cut in two.
    EXPECT_EQ(ThroughTheStream({"a\x93", "\xFA\x96\x7B"}), "a\xE6\x97\xA5\xE6\x9C\xAC");
    // A lead byte that the text ends on is no character.
    EXPECT_EQ(ThroughTheStream({"b\x93"}), "b?");
    ResetCodePagePairForTesting();
}

}  // namespace
