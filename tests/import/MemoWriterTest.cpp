// Loaded texts written into a real memo table and read back: one memo per
// text, the split of long texts with its headings and the prompt answered OK
// and Cancel, the Private and Category columns, records without text, and a
// table that fills up.
#include <memory>
#include <string>
#include <vector>

#include "host/RecTable.h"
#include "import/GetImportFields.h"
#include "platform/base/CodePage.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/ScriptedMessageBox.h"
#include "tests/import/ImportTestSupport.h"

namespace {

constexpr int kCSV = 0;
constexpr int kText = 3;
constexpr int kProgressId = 4033;

std::string SplitPrompt(int nMemos) {
    // The number is what the prompt promises: the counted length / 4096 + 1. The wording must
    // match the English resource string to the letter.
    return "The text you have chosen to import into the Memo Pad will not fit into a single "
           "memo.\nInstead the text will be broken up into " +
           std::to_string(nMemos) + " separate memos. Press OK to continue.";
}

// Words and line breaks, about nBytes long, starting with strFirst.
std::string LongText(const std::string& strFirst, size_t nBytes) {
    // The words are joined by single spaces and wrapped at 70 characters. strFirst is not counted
    // in the first line and gets no space after it, so callers end it with a space or a line
    // break. The text stops at the first word that reaches nBytes and so runs at most 12 bytes
    // over.
    static const char* const s_words[] = {"lorem",       "ipsum",      "dolor", "sit", "amet,",
                                          "consectetur", "adipiscing", "elit",  "sed", "do"};
    std::string text = strFirst;
    size_t nWord = 0;
    size_t nLine = 0;
    while (text.size() < nBytes) {
        const std::string word = s_words[nWord++ % 10];
        if (nLine + word.size() > 70) {
            text += "\r\n";
            nLine = 0;
        } else if (nLine != 0) {
            text += ' ';
            ++nLine;
        }
        text += word;
        nLine += word.size();
    }
    return text;
}

// One CSV field in quotes, quotes doubled.
std::string Quoted(const std::string& text) {
    // Commas and line breaks go in unchanged, since the outer quotes protect them; a"b becomes
    // "a""b".
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"') {
            out += '"';
        }
        out += ch;
    }
    return out + "\"";
}

// Length as the memo limit counts it, with CR LF as one character: a CR LF b is 4 bytes and counts
// 3. It is worked out apart from the engine's GetVirtualCharCount, so the tests do not check the
// engine against itself.
int CountedLength(const std::string& text) {
    int nCount = static_cast<int>(text.size());
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\r' && text[i + 1] == '\n') {
            --nCount;
        }
    }
    return nCount;
}

// Every test starts with an empty table, its own directory and a message box without answers. The
// resources of the base class must be registered because prompts and messages are compared by
// their English text.
class MemoWriterTest : public CImportResourcesTest {
protected:
    std::unique_ptr<CTestImportFields> Load(const std::string& data, int nFormat = kCSV) {
        auto pEngine = MakeMemoEngine(nFormat);
        // EXPECT and not ASSERT, because an ASSERT can only return from a function without a
        // result.
        EXPECT_EQ(pEngine->LoadImportData(nFormat, m_dir.Write("data.csv", data)), ImpOK);
        return pEngine;
    }
    ImpError Write(CGetImportFields& engine) {
        // The null is the progress dialog; the import must run without one.
        return engine.WriteImportData(0, &m_table, nullptr, kProgressId);
    }
    std::vector<std::string> Memos() const {
        std::vector<std::string> memos;
        for (int i = 0; i < m_table.GetRecordCount(); ++i) {
            memos.push_back(Bytes(m_table.GetRecordData(i)->m_strMemo));
        }
        return memos;
    }
    // The memos of a split without their heading lines, end to end.
    static std::string Reassembled(const std::vector<std::string>& memos, size_t nHeading) {
        std::string text;
        for (const std::string& memo : memos) {
            // nHeading is the heading's length in bytes, the same for each memo of one split. With
            // npos each memo is cut after its first CR LF, for headings whose length the test does
            // not work out; 0 takes nothing off.
            text += memo.substr(nHeading == std::string::npos ? memo.find("\r\n") + 2 : nHeading);
        }
        return text;
    }

    CTempDir m_dir;
    CMemoTable m_table;
    CScriptedMessageBox m_boxes;
};

TEST_F(MemoWriterTest, TextUpToTheLimitIsOneMemoWithoutAPrompt) {
    // The prompt's formula would give 4096 / 4096 + 1 = 2 for this text, so whether to split has
    // to be settled by the limit itself and not by that number.
    const std::string strExact(4096, 'a');
    auto pEngine = Load(strExact + ",1\n");
    EXPECT_EQ(Write(*pEngine), ImpOK);
    EXPECT_EQ(Memos(), std::vector<std::string>{strExact});
    EXPECT_TRUE(m_table.GetRecordData(0)->m_bPrivate);
    EXPECT_EQ(m_boxes.GetShownCount(), 0);
}

TEST_F(MemoWriterTest, LineBreaksCountAsOneCharacterAndTheTextIsKeptWhole) {
    // 5,000 bytes holding 1,000 CR LF pairs count 4,000: one memo, all of it.
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        text += "abc\r\n";
    }
    ASSERT_EQ(text.size(), 5000u);
    auto pEngine = Load(Quoted(text) + "\n");
    EXPECT_EQ(Write(*pEngine), ImpOK);
    // The text ends in CR LF and must keep it; only a text file loses its last line end.
    EXPECT_EQ(Memos(), std::vector<std::string>{text});
    EXPECT_EQ(m_boxes.GetShownCount(), 0);
}

TEST_F(MemoWriterTest, SplitPromptAnsweredOkMakesHeadedMemosThatLoseNothing) {
    // 4,097 characters: the prompt says two memos, and two it makes.
    std::string text = "A";
    for (int i = 0; i < 512; ++i) {
        text += " abcdefg";
    }
    auto pEngine = Load(Quoted(text) + "\n");
    m_boxes.PushAnswer(IDOK);
    EXPECT_EQ(Write(*pEngine), ImpOK);
    ASSERT_EQ(m_boxes.GetShownCount(), 1);
    EXPECT_EQ(Bytes(m_boxes.GetText(0)), SplitPrompt(2));
    EXPECT_EQ(m_boxes.GetType(0) & MB_TYPEMASK, MB_OKCANCEL);
    const std::vector<std::string> memos = Memos();
    ASSERT_EQ(memos.size(), 2u);
    // The heading is 13 bytes: 9 for "A abcdefg", a space, the digit and CR LF.
    EXPECT_EQ(memos[0].substr(0, 13), "A abcdefg 1\r\n");
    EXPECT_EQ(memos[1].substr(0, 13), "A abcdefg 2\r\n");
    EXPECT_EQ(Reassembled(memos, 13), text);
}

TEST_F(MemoWriterTest, HeadingsNumberThePiecesInAFieldAsWideAsTheirCount) {
    // The line break after "Agenda" ends the title there. The short text makes 3 pieces and the
    // long one more than 9, so the number takes one place in the first and two in the second:
    // headings of 10 and 11 bytes.
    const std::string strShort = LongText("Agenda\r\n", 9000);
    const std::string strLong = LongText("Agenda\r\n", 45000);
    auto pEngine = Load(Quoted(strShort) + "\n" + Quoted(strLong) + "\n");
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDOK);
    ASSERT_EQ(Write(*pEngine), ImpOK);
    ASSERT_EQ(m_boxes.GetShownCount(), 2);
    EXPECT_EQ(Bytes(m_boxes.GetText(0)), SplitPrompt(CountedLength(strShort) / 4096 + 1));
    EXPECT_EQ(Bytes(m_boxes.GetText(1)), SplitPrompt(CountedLength(strLong) / 4096 + 1));

    const std::vector<std::string> memos = Memos();
    size_t nSecond = 0;
    // The two spaces before the 1 occur only in the second text's headings, so this finds where
    // its memos begin. If there is no such heading, nSecond ends at memos.size() and the check on
    // the second group's size fails.
    while (nSecond < memos.size() && memos[nSecond].compare(0, 11, "Agenda  1\r\n") != 0) {
        ++nSecond;
    }
    for (const std::string& memo : memos) {
        EXPECT_LE(CountedLength(memo), 4096);
    }
    const std::vector<std::string> first(memos.begin(), memos.begin() + nSecond);
    const std::vector<std::string> second(memos.begin() + nSecond, memos.end());
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].substr(0, 10), "Agenda 1\r\n");
    EXPECT_EQ(first[2].substr(0, 10), "Agenda 3\r\n");
    EXPECT_EQ(Reassembled(first, 10), strShort);
    ASSERT_GE(second.size(), 10u);
    EXPECT_EQ(second[0].substr(0, 11), "Agenda  1\r\n");
    EXPECT_EQ(second[9].substr(0, 11), "Agenda 10\r\n");
    EXPECT_EQ(Reassembled(second, 11), strLong);
}

TEST_F(MemoWriterTest, TextWithoutLettersIsSplitWithoutHeadings) {
    std::string text;
    while (text.size() < 9000) {
        // Each round adds 11 bytes, so the text is 9,009 long and needs at least three memos. It
        // has no line breaks, which is why memo.size() can be held against the limit directly.
        text += "... ,,, !? ";
    }
    auto pEngine = Load(Quoted(text) + "\n");
    m_boxes.PushAnswer(IDOK);
    ASSERT_EQ(Write(*pEngine), ImpOK);
    const std::vector<std::string> memos = Memos();
    ASSERT_GE(memos.size(), 3u);
    for (const std::string& memo : memos) {
        EXPECT_LE(memo.size(), 4096u);
    }
    // With no heading to take off, the memos joined as they are must give the text back.
    EXPECT_EQ(Reassembled(memos, 0), text);
}

TEST_F(MemoWriterTest, PercentSignsInTheHeadingAreText) {
    // The title is made from the user's text, so it must never be used as a format string: %d, %s
    // and %n have to come out as written, with the piece number after them.
    const std::string text = LongText("100% %d %s %n done ", 9000);
    auto pEngine = Load(Quoted(text) + "\n");
    m_boxes.PushAnswer(IDOK);
    ASSERT_EQ(Write(*pEngine), ImpOK);
    const std::vector<std::string> memos = Memos();
    ASSERT_FALSE(memos.empty());
    EXPECT_EQ(memos[0].substr(0, memos[0].find("\r\n")), "100% %d %s %n 1");
    EXPECT_EQ(Reassembled(memos, std::string::npos), text);
}

TEST_F(MemoWriterTest, EveryPieceCarriesThePrivateAndCategoryOfItsRecord) {
    // The category column holds a name, which is looked up in the table's category list. "Travel"
    // gives 3, and "Nope", which is not in the list, gives 0.
    m_table.GetCategoryManager()->SetCategory(3, "Travel");
    auto pEngine =
        Load(Quoted(LongText("Trip ", 10000)) + ",1,Travel\n" + Quoted("short") + ",0,Nope\n");
    m_boxes.PushAnswer(IDOK);
    ASSERT_EQ(Write(*pEngine), ImpOK);
    const int nCount = m_table.GetRecordCount();
    ASSERT_GE(nCount, 4);
    // All memos but the last are pieces of the first record, and each must carry that record's
    // values, not just the first piece.
    for (int i = 0; i < nCount - 1; ++i) {
        EXPECT_TRUE(m_table.GetRecordData(i)->m_bPrivate) << i;
        EXPECT_EQ(m_table.GetRecordData(i)->m_nCategoryId, 3) << i;
    }
    EXPECT_EQ(Bytes(m_table.GetRecordData(nCount - 1)->m_strMemo), "short");
    EXPECT_FALSE(m_table.GetRecordData(nCount - 1)->m_bPrivate);
    EXPECT_EQ(m_table.GetRecordData(nCount - 1)->m_nCategoryId, 0);
}

TEST_F(MemoWriterTest, CancelAtTheSecondPromptKeepsTheMemosOfTheFirst) {
    auto pEngine =
        Load(Quoted(LongText("One ", 9000)) + "\n" + Quoted(LongText("Two ", 9000)) + "\nthird\n");
    // The answers are used up in the order they are pushed, one for each split prompt.
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDCANCEL);
    EXPECT_EQ(Write(*pEngine), ImpCancelled);
    EXPECT_EQ(m_boxes.GetShownCount(), 2);
    const std::vector<std::string> memos = Memos();
    // The first text had its three memos written before the second prompt came up, and Cancel does
    // not take them back. It ends the whole import, so "third" is not reached although it would
    // need no prompt.
    ASSERT_EQ(memos.size(), 3u);
    for (const std::string& memo : memos) {
        EXPECT_EQ(memo.substr(0, 4), "One ");
    }
}

TEST_F(MemoWriterTest, CancelAtTheFirstPromptMakesNothing) {
    auto pEngine = Load(Quoted(LongText("One ", 9000)) + "\nsecond\n");
    m_boxes.PushAnswer(IDCANCEL);
    EXPECT_EQ(Write(*pEngine), ImpCancelled);
    // The prompt comes before the first piece is written, so there is nothing to undo.
    EXPECT_EQ(m_table.GetRecordCount(), 0);
    EXPECT_EQ(m_boxes.GetShownCount(), 1);
}

TEST_F(MemoWriterTest, RecordsWithoutTextAreSkippedAndTheImportGoesOn) {
    // The first and the third record have an empty text.
    auto pEngine = Load(",1\nfirst\n\"\",1\nlast\n");
    // Both loads write the same data.csv, so the first engine must hold its records in memory by
    // the time the file is replaced.
    auto pShort = Load("\"\"\nonly\n");
    EXPECT_EQ(Write(*pEngine), ImpOK);
    EXPECT_EQ(Memos(), (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(m_boxes.GetShownCount(), 0);

    // A table of its own keeps the result apart from the memos written above.
    CMemoTable other;
    EXPECT_EQ(pShort->WriteImportData(0, &other, nullptr, kProgressId), ImpOK);
    ASSERT_EQ(other.GetRecordCount(), 1);
    EXPECT_EQ(Bytes(other.GetRecordData(0)->m_strMemo), "only");
}

TEST_F(MemoWriterTest, FirstRecordWithoutTheMemoColumnDoesNotEndTheImport) {
    auto pEngine = Load("a\nb,text b\nc,text c\n");
    // The memo text is now taken from column 1, which the record "a" does not have. That record is
    // passed over like one with an empty text. The positions -3 and 6 of the other two fields lie
    // outside every record and must do no harm.
    pEngine->GetField(0)->m_nSortPosition = 1;
    pEngine->GetField(1)->m_nSortPosition = -3;
    pEngine->GetField(2)->m_nSortPosition = 6;
    EXPECT_EQ(Write(*pEngine), ImpOK);
    EXPECT_EQ(Memos(), (std::vector<std::string>{"text b", "text c"}));
}

TEST_F(MemoWriterTest, SkippedMemoFieldImportsNothing) {
    auto pEngine = Load("a,1\nb,0\n");
    pEngine->GetField(0)->m_nSkip = 1;
    EXPECT_EQ(Write(*pEngine), ImpOK);
    // The skip mark is taken off again so that the negative position alone has to keep the memos
    // out.
    pEngine->GetField(0)->m_nSkip = 0;
    pEngine->GetField(0)->m_nSortPosition = -1;
    EXPECT_EQ(Write(*pEngine), ImpOK);
    EXPECT_EQ(m_table.GetRecordCount(), 0);
    EXPECT_EQ(m_boxes.GetShownCount(), 0);
}

TEST_F(MemoWriterTest, FullTableDuringASplitShowsTheMessageOnceAndKeepsThePieces) {
    // The text needs about five memos and the table takes two. A full table is not an error of the
    // import: it still returns ImpOK and keeps the pieces that went in.
    m_table.SetMaxRecords(2);
    auto pEngine = Load(Quoted(LongText("Notes ", 20000)) + "\nnext\n");
    m_boxes.PushAnswer(IDOK);
    EXPECT_EQ(Write(*pEngine), ImpOK);
    const std::vector<std::string> memos = Memos();
    ASSERT_EQ(memos.size(), 2u);
    EXPECT_EQ(memos[1].substr(0, 15), "Notes lorem 2\r\n");
    // The first box is the split prompt and the second the message about the full table. The
    // record "next" cannot be stored either, but must not bring up a third.
    ASSERT_EQ(m_boxes.GetShownCount(), 2);
    EXPECT_EQ(Bytes(m_boxes.GetText(1)).substr(0, 40), "Additional records could not be imported");
    EXPECT_EQ(m_boxes.GetType(1) & MB_TYPEMASK, MB_OK);
}

TEST_F(MemoWriterTest, TextFileImportsAsOneMemo) {
    auto pEngine = Load("line one\nline two\n", kText);
    // A text file gives one record with one column, so position 9 points past its end for both
    // fields; the memo must be made all the same.
    pEngine->GetField(1)->m_nSortPosition = 9;
    pEngine->GetField(2)->m_nSortPosition = 9;
    EXPECT_EQ(Write(*pEngine), ImpOK);
    EXPECT_EQ(Memos(), std::vector<std::string>{"line one\r\nline two"});
}

TEST_F(MemoWriterTest, DoubleByteCharactersAreNeverCutInTwo) {
    // The code pages hold for the whole process, so the old pair is put back before the first
    // ASSERT on the results; a failed one returns at once and would leave 932 set for later tests.
    const UINT nAnsi = GetAnsiCodePage();
    const UINT nOem = GetOemCodePage();
    ASSERT_TRUE(SetCodePagePair(932, 932));
    std::string text;
    while (text.size() < 9000) {
        text += "\x82\xA0";  // one double-byte character, no spaces anywhere
    }
    auto pEngine = Load(Quoted(text) + "\n");
    m_boxes.PushAnswer(IDOK);
    const ImpError nResult = Write(*pEngine);
    const std::vector<std::string> memos = Memos();
    SetCodePagePair(nAnsi, nOem);
    ASSERT_EQ(nResult, ImpOK);
    ASSERT_GE(memos.size(), 3u);
    std::string body;
    for (const std::string& memo : memos) {
        const size_t nBody = memo.find("\r\n") + 2;
        // With three pieces the number takes one place, so a space, the digit and CR LF add 4
        // bytes to the title. An odd sum can therefore only come from a title cut inside a
        // two-byte character.
        EXPECT_EQ(nBody % 2, 0u) << "a heading ends inside a character";
        EXPECT_EQ((memo.size() - nBody) % 2, 0u) << "a piece ends inside a character";
        body += memo.substr(nBody);
    }
    EXPECT_EQ(body, text);
}

TEST_F(MemoWriterTest, ProgressCountsTheRecordsDone) {
    CDialog progress(4017);
    ASSERT_TRUE(progress.Create(4017, nullptr));
    auto pEngine = Load("a\nb\nc\n");
    ASSERT_EQ(pEngine->WriteImportData(0, &m_table, &progress, kProgressId), ImpOK);
    CString strShown;
    progress.GetDlgItemText(kProgressId, strShown);
    // The last text stays in the dialog after the import, so it must show all three records as
    // done.
    EXPECT_EQ(Bytes(strShown), "3 of 3");
    progress.DestroyWindow();
}

TEST_F(MemoWriterTest, ArbitraryBytesNeverBreakTheImport) {
    // No answers are pushed, yet each run must end in ImpOK; a split prompt without a scripted
    // answer has to go through as OK.
    for (unsigned nSeed = 1; nSeed <= 4; ++nSeed) {
        const std::string junk = JunkBytes(200000, nSeed);
        for (int nFormat : {0, 1, 3}) {
            auto pEngine = MakeMemoEngine(nFormat);
            ASSERT_EQ(pEngine->LoadImportData(nFormat, m_dir.Write("junk", junk)), ImpOK);
            // A new table for each format, so that the memo numbers below start from 1 with the
            // text's first piece.
            CMemoTable table;
            EXPECT_EQ(pEngine->WriteImportData(0, &table, nullptr, kProgressId), ImpOK);
            if (nFormat != kText) {
                continue;
            }
            // The text file is one long text: its memos, headings taken off,
            // give it back byte for byte.
            const CString& strText =
                static_cast<const CStringArray*>(pEngine->m_records.GetAt(0))->GetAt(0);
            // The number of memos and the title are worked out as the writer does it, because the
            // headings depend on both: the count sets the width of the number, and 20 is the room
            // for the title.
            const int nMemos =
                pEngine->GetVirtualCharCount(strText.GetString(), strText.GetLength()) / 4096 + 1;
            const CString strTemplate = pEngine->BuildSegmentTitle(strText.GetString(), nMemos, 20);
            std::string whole;
            for (int i = 0; i < table.GetRecordCount(); ++i) {
                const std::string memo = Bytes(table.GetRecordData(i)->m_strMemo);
                // Junk can hold line breaks anywhere and may give no title at all, so the exact
                // heading is built for each piece instead of looking for the first CR LF.
                const std::string heading =
                    Bytes(CGetImportFields::SegmentHeading(strTemplate, nMemos, i + 1));
                EXPECT_LE(CountedLength(memo), 4096);
                ASSERT_EQ(memo.compare(0, heading.size(), heading), 0) << i;
                whole += memo.substr(heading.size());
            }
            EXPECT_EQ(whole, Bytes(strText)) << nSeed;
        }
    }
}

struct CountCase {
    std::string text;
    int nLength;
    int nCount;
};

TEST(MemoSplit, VirtualCharCount) {
    // Only nLength bytes are looked at. The first two bytes of a CR LF b count 2, since the LF
    // lies outside and the CR stands alone; with three bytes the pair is whole and the count is
    // still 2. A negative length comes back unchanged.
    const CountCase cases[] = {
        {"", 0, 0},     {"abc", 3, 3},  {"a\r\nb", 4, 3}, {"\r\n\r\n", 4, 2}, {"\r\r\n", 3, 2},
        {"\n\r", 2, 2}, {"ab\r", 3, 3}, {"a\r\nb", 2, 2}, {"a\r\nb", 3, 2},   {"x", -4, -4},
    };
    CGetImportFields engine(AppMemo, kCSV, DeviceMPMap, CString(), CString(), 16);
    for (const CountCase& c : cases) {
        EXPECT_EQ(engine.GetVirtualCharCount(c.text.c_str(), c.nLength), c.nCount)
            << Visible(c.text) << " " << c.nLength;
    }
}

struct SegmentCase {
    const char* pszText;
    int nRoom;
    int nBytes;
};

TEST(MemoSplit, NextSegment) {
    // A piece ends after the last space that fits, and the space stays with it: "ab cd ef gh" with
    // room for 7 gives the 6 bytes "ab cd ". A word longer than the room is cut at the room. With
    // no room, or less than none, nothing is taken.
    const SegmentCase cases[] = {
        {"", 10, 0},          {"short", 10, 5},  {"exactly10!", 10, 10}, {"ab cd ef gh", 7, 6},
        {"abcdefghij", 4, 4}, {" abcdef", 3, 1}, {"ab", 0, 0},           {"ab", -3, 0},
    };
    CGetImportFields engine(AppMemo, kCSV, DeviceMPMap, CString(), CString(), 16);
    EXPECT_EQ(engine.BuildSegment(nullptr, 10), 0);
    for (const SegmentCase& c : cases) {
        EXPECT_EQ(engine.BuildSegment(c.pszText, c.nRoom), c.nBytes) << c.pszText << " " << c.nRoom;
    }
}

struct TitleCase {
    std::string text;
    int nTotal;
    std::string heading1;  // the heading of piece 1
};

TEST(MemoSplit, HeadingOfThePieces) {
    // nTotal only sets the width of the number: 12 pieces put two spaces before the 1. Leading
    // spaces and dots are left out and a tab becomes a space. The 17 letters of
    // "Averyveryverylong", a space, the digit and the line break counted as one fill the 20
    // exactly. A text without letters gives no heading.
    const TitleCase cases[] = {
        {"Meeting notes from Tuesday and more", 3, "Meeting notes 1\r\n"},
        {"Agenda\r\nitems follow here and here", 3, "Agenda 1\r\n"},
        {"Agenda\r\nitems follow here and here", 12, "Agenda  1\r\n"},
        {"  ...Report\tdraft number two", 2, "Report draft 1\r\n"},
        {"Averyveryverylongwordwithoutspaces", 2, "Averyveryverylong 1\r\n"},
        {"... ,,, !!! ??? ;;; ::: --- ***", 2, ""},
        {"tiny", 2, "tiny"},
    };
    CGetImportFields engine(AppMemo, kCSV, DeviceMPMap, CString(), CString(), 16);
    for (const TitleCase& c : cases) {
        const CString strTemplate = engine.BuildSegmentTitle(c.text.c_str(), c.nTotal, 20);
        EXPECT_EQ(Bytes(CGetImportFields::SegmentHeading(strTemplate, c.nTotal, 1)), c.heading1)
            << Visible(c.text);
    }
    // The template keeps a # in the place of the number, and SegmentHeading fills it in. A number
    // wider than that place, such as 123 with a total of 3, is written in full and not cut.
    const CString strTemplate = engine.BuildSegmentTitle("Meeting notes from Tuesday", 3, 20);
    EXPECT_EQ(Bytes(strTemplate), "Meeting notes #\r\n");
    EXPECT_EQ(Bytes(CGetImportFields::SegmentHeading(strTemplate, 3, 123)),
              "Meeting notes 123\r\n");
    // A room of 2 is too small for even one letter with the space, the number and the line break.
    EXPECT_TRUE(engine.BuildSegmentTitle("Meeting notes", 3, 2).IsEmpty());
}

}  // namespace
