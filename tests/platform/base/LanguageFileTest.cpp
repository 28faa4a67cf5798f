/*
 * Checks the reader of line-based language files, which hold translated strings and dialog texts
 * for a resource module. Each test builds a file as a string, parses it into a fresh
 * CResourceModule and compares either the stored texts or the exact reason for the rejection.
 * Without a base module the reader can judge only the file itself; with one it also checks that
 * the dialogs, controls and item lists named there exist. A rejected file must leave the target
 * module unchanged, which the failure tests look for after the parse.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/LanguageFile.h"
#include "tests/support/TestSupport.h"

namespace {

// Passes the length along with the data, so NUL bytes inside a test text reach the parser instead
// of ending the text. Leaving pBase null turns off the checks against a base module.
BOOL Parse(const std::string& text, CResourceModule& out, CString& strReason,
           const CResourceModule* pBase = nullptr) {
    return ParseLanguageFile(text.data(), text.size(), pBase, out, strReason);
}

std::string WithHeader(const std::string& body) {
    return "FERRYLANG 1\n" + body;
}

// A base set with one dialog: controls OK (1), two labels sharing 65535, a
// combo box 30 with three initial items.
class LanguageFileBaseTest : public testing::Test {
protected:
    // Runs before each test on a new fixture object, so a test may change m_base without affecting
    // the others.
    void SetUp() override {
        CDialogTemplate tpl;
        tpl.m_strCaption = "Import";
        CDialogItemTemplate ok;
        ok.m_nID = 1;
        ok.m_strText = "OK";
        CDialogItemTemplate label;
        label.m_nID = 65535;
        label.m_strText = "Label";
        CDialogItemTemplate combo;
        combo.m_nID = 30;
        combo.m_nKind = DlgItemComboBox;
        // The order sets the places that "@" refers to, counted from 0: @0 is OK, @1 and @2 are
        // the labels, @3 is the combo box. The labels share an id, so only a place can tell them
        // apart.
        tpl.m_items = {ok, label, label, combo};
        m_base.SetDialogTemplate(100, tpl);
        // The combo box's items are kept apart from the template and belong to it through dialog
        // id 100 and control id 30.
        CDialogInit init;
        init.m_entries.push_back({30, {"Windows (ANSI)", "DOS", "Macintosh"}});
        m_base.SetDialogInit(100, init);
        m_base.SetString(1, "One");
    }

    CResourceModule m_base{"english"};
};

TEST(LanguageFileTest, AWellFormedFileGivesItsTexts) {
    // Mixes what the format permits: CRLF and LF line ends, blank lines, indentation, trailing
    // tabs, comments after a statement, both ends of the id range, and leading zeros that do not
    // make a number octal. A '#' inside quotes is part of the text. Bytes from 0x80 up may stand
    // in a text raw or as an escape.
    const std::string text =
        "# a comment line\r\n"
        "FERRYLANG 1   # the header\r\n"
        "\r\n"
        "language 1031\n"
        "string 450 \"Nachname (Lesung)\"\n"
        "\tstring 0 \"zero\"\t\n"
        "string 65535 \"max\"\n"
        "string 00012 \"leading zeros\"\n"
        "string 2 \"a\\nb\\tc\\rd\\\\e\\\"f\\xFCg\\x41\"\n"
        "string 3 \"\xE4\xF6\xFC # not a comment\"\n"
        "string 4 \"\"\n"
        "dialog 100\n"
        "  caption \"Einfuhr\"\n"
        "  control 1 \"Gut\"\n"
        "  control @2 \"Zweites\"\n"
        "  items 30 \"Windows (ANSI)\" \"DOS\" \"Mac\"\n"
        "end\n"
        "dialog 101\n"
        "end";  // the last line needs no line end
    CResourceModule out("german");
    CString strReason;
    ASSERT_TRUE(Parse(text, out, strReason)) << strReason;
    // A successful parse leaves no reason behind.
    EXPECT_TRUE(strReason.IsEmpty());
    EXPECT_EQ(out.GetLanguage(), 1031);
    EXPECT_EQ(*out.FindOwnString(450), "Nachname (Lesung)");
    EXPECT_EQ(*out.FindOwnString(0), "zero");
    EXPECT_EQ(*out.FindOwnString(65535), "max");
    EXPECT_EQ(*out.FindOwnString(12), "leading zeros");
    // A hex escape takes exactly two digits and gives one byte: \xFC becomes the byte 0xFC, the
    // 'g' after it is ordinary text, and \x41 becomes 'A'.
    EXPECT_EQ(*out.FindOwnString(2), "a\nb\tc\rd\\e\"f\xFCgA");
    EXPECT_EQ(*out.FindOwnString(3), "\xE4\xF6\xFC # not a comment");
    EXPECT_EQ(*out.FindOwnString(4), "");
    // Ids 450, 0, 65535, 12, 2, 3 and 4; the empty text of string 4 counts as a string.
    EXPECT_EQ(out.GetStringCount(), 7u);

    const CDialogTextOverrides* pTexts = out.FindOwnDialogTexts(100);
    ASSERT_NE(pTexts, nullptr);
    EXPECT_TRUE(pTexts->m_bHasCaption);
    EXPECT_EQ(pTexts->m_strCaption, "Einfuhr");
    ASSERT_EQ(pTexts->m_changes.size(), 2u);
    // A change made by id carries that id and index -1. One made by place carries the place in
    // m_nIndex, so "@2" gives 2.
    EXPECT_EQ(pTexts->m_changes[0].m_nControlID, 1u);
    EXPECT_EQ(pTexts->m_changes[0].m_nIndex, -1);
    EXPECT_EQ(pTexts->m_changes[1].m_nIndex, 2);
    // Item lists are stored as a dialog init, separate from the caption and control texts, so they
    // are looked up on their own.
    const CDialogInit* pInit = out.FindOwnDialogInit(100);
    ASSERT_NE(pInit, nullptr);
    ASSERT_NE(pInit->FindEntry(30), nullptr);
    EXPECT_EQ(pInit->FindEntry(30)->m_items[2], "Mac");
    EXPECT_EQ(out.FindOwnDialogTexts(101), nullptr);  // an empty block changes nothing
}

TEST(LanguageFileTest, TheHeaderAloneIsAnEmptyLibrary) {
    CResourceModule out("x");
    CString strReason;
    // The header needs no line end either, and a file without a language statement leaves the
    // language at 0.
    ASSERT_TRUE(Parse("FERRYLANG 1", out, strReason)) << strReason;
    EXPECT_EQ(out.GetStringCount(), 0u);
    EXPECT_EQ(out.GetLanguage(), 0);
}

TEST(LanguageFileTest, ATextOfTheLimitIsAcceptedAndOneByteMoreIsNot) {
    CResourceModule out("x");
    CString strReason;
    // Exactly the longest permitted text, 4096 bytes; the quotes around it do not count.
    std::string strLimit(kMaxLanguageText, 'a');
    ASSERT_TRUE(Parse(WithHeader("string 1 \"" + strLimit + "\"\n"), out, strReason));
    EXPECT_EQ(out.FindOwnString(1)->GetLength(), kMaxLanguageText);
    // Escapes count as the bytes they give.
    std::string strEscaped;
    // Each round adds a backslash and an 'n', which decode to one byte. The line holds 8192 bytes
    // between the quotes but gives a text of 4096, so a limit on the raw bytes would wrongly
    // reject it.
    for (int i = 0; i < kMaxLanguageText; ++i) {
        strEscaped += "\\n";
    }
    ASSERT_TRUE(Parse(WithHeader("string 2 \"" + strEscaped + "\"\n"), out, strReason));
    EXPECT_FALSE(Parse(WithHeader("string 3 \"" + strLimit + "b\"\n"), out, strReason));
    EXPECT_EQ(strReason, "line 2: a quoted text is longer than 4096 bytes");
}

// One rejected input. The text is a std::string because some cases hold NUL bytes, at which a
// plain C string would end.
struct BadCase {
    const char* pszName;
    std::string text;
    const char* pszReason;  // the whole reason
};

// The reasons are compared in full, so changing a message in the reader means changing it here
// too. Faults tied to a line begin with its number. A missing header in a file without statements
// has no such line, and a dialog still open at the end of the file is reported with the line that
// opened it.
TEST(LanguageFileTest, MalformedFilesAreRejectedWithTheLineAndTheFault) {
    // Texts with a NUL inside pass their length explicitly, and it has to be recounted when the
    // text changes: "string 1", a space, the quoted a, the NUL and the line end make 14 bytes.
    // Some literals are split in two because a C++ hex escape takes in every hex digit that
    // follows; "\x7F" run together with "ELF" would swallow the E as well.
    const BadCase cases[] = {
        // Structure.
        {"empty file", "", "the file must begin with \"FERRYLANG 1\""},
        {"comments only", "# nothing\n\n", "the file must begin with \"FERRYLANG 1\""},
        {"no header", "string 1 \"a\"\n", "line 1: the file must begin with \"FERRYLANG 1\""},
        {"header lower case", "ferrylang 1\n", "line 1: the file must begin with \"FERRYLANG 1\""},
        {"other version", "FERRYLANG 2\n",
         "line 1: format version 2 is not supported (this reader knows 1)"},
        {"second header", WithHeader("FERRYLANG 1\n"), "line 2: a second FERRYLANG header"},
        {"unknown statement", WithHeader("strings 1 \"a\"\n"),
         "line 2: unknown statement 'strings'"},
        {"keyword case", WithHeader("String 1 \"a\"\n"), "line 2: unknown statement 'String'"},
        {"missing text", WithHeader("string 1\n"), "line 2: expected string <id> \"<text>\""},
        {"extra word", WithHeader("string 1 \"a\" b\n"), "line 2: expected string <id> \"<text>\""},
        {"text before id", WithHeader("string \"a\" 1\n"),
         "line 2: expected string <id> \"<text>\""},
        {"statement is a number", WithHeader("12 \"a\"\n"),
         "line 2: a statement must begin with a word"},
        {"string twice", WithHeader("string 7 \"a\"\nstring 7 \"b\"\n"),
         "line 3: string 7 is given twice (first on line 2)"},
        {"language twice", WithHeader("language 1031\nlanguage 1036\n"),
         "line 3: the language is given twice"},
        {"dialog twice", WithHeader("dialog 5\nend\ndialog 5\nend\n"),
         "line 4: dialog 5 is given twice (first on line 2)"},
        {"dialog without end", WithHeader("dialog 5\ncaption \"a\"\n"),
         "dialog 5 (line 2) has no end"},
        {"nested dialog", WithHeader("dialog 5\ndialog 6\nend\nend\n"),
         "line 3: 'dialog' inside dialog 5: close the dialog with end first"},
        {"string inside dialog", WithHeader("dialog 5\nstring 1 \"a\"\nend\n"),
         "line 3: 'string' inside dialog 5: close the dialog with end first"},
        {"end outside", WithHeader("end\n"), "line 2: end without a dialog"},
        {"caption outside", WithHeader("caption \"a\"\n"), "line 2: 'caption' outside a dialog"},
        {"caption twice", WithHeader("dialog 5\ncaption \"a\"\ncaption \"b\"\nend\n"),
         "line 4: dialog 5 has a second caption (the first is on line 3)"},
        {"control twice", WithHeader("dialog 5\ncontrol 1 \"a\"\ncontrol 1 \"b\"\nend\n"),
         "line 4: this control of dialog 5 already has a text on line 3"},
        {"place twice", WithHeader("dialog 5\ncontrol @1 \"a\"\ncontrol @1 \"b\"\nend\n"),
         "line 4: this control of dialog 5 already has a text on line 3"},
        {"items twice", WithHeader("dialog 5\nitems 3 \"a\"\nitems 3 \"b\"\nend\n"),
         "line 4: control 3 of dialog 5 already has items on line 3"},
        {"items without texts", WithHeader("dialog 5\nitems 3\nend\n"),
         "line 3: expected items <id> \"<text>\" ..."},
        {"items with a number", WithHeader("dialog 5\nitems 3 \"a\" 4\nend\n"),
         "line 3: items must be quoted texts"},
        {"control without text", WithHeader("dialog 5\ncontrol 1\nend\n"),
         "line 3: expected control <id> \"<text>\" or control @<place> \"<text>\""},
        {"words after end", WithHeader("dialog 5\nend now\n"),
         "line 3: expected nothing after end"},
        {"unknown in dialog", WithHeader("dialog 5\ntitle \"a\"\nend\n"),
         "line 3: unknown statement 'title' in a dialog"},
        // Numbers.
        {"hex number", WithHeader("string 0x10 \"a\"\n"), "line 2: '0x10' is not a decimal number"},
        {"negative number", WithHeader("string -1 \"a\"\n"),
         "line 2: '-1' is not a decimal number"},
        {"plus sign", WithHeader("string +1 \"a\"\n"), "line 2: '+1' is not a decimal number"},
        {"letters after digits", WithHeader("string 12a \"a\"\n"),
         "line 2: '12a' is not a decimal number"},
        {"out of range", WithHeader("string 65536 \"a\"\n"),
         "line 2: 65536 is out of range (0 to 65535)"},
        {"huge number", WithHeader("string 99999999999999999999999 \"a\"\n"),
         "line 2: 99999999999999999999999 is out of range (0 to 65535)"},
        {"place without digits", WithHeader("dialog 5\ncontrol @ \"a\"\nend\n"),
         "line 3: a number is missing"},
        {"bad place", WithHeader("dialog 5\ncontrol @x \"a\"\nend\n"),
         "line 3: 'x' is not a decimal number"},
        // Quoting and escapes.
        {"unclosed text", WithHeader("string 1 \"abc\n"),
         "line 2: a quoted text is not closed on its line"},
        {"unclosed at end of file", WithHeader("string 1 \"abc"),
         "line 2: a quoted text is not closed on its line"},
        {"text glued to a word", WithHeader("string 1 \"a\"b\n"),
         "line 2: a space must follow the closing quote of a text"},
        {"unknown escape", WithHeader("string 1 \"a\\qb\"\n"),
         "line 2: unknown escape \\q in a quoted text"},
        {"escape of a high byte", WithHeader("string 1 \"a\\\xE9\"\n"),
         "line 2: unknown escape: a backslash before byte 0xE9"},
        {"backslash ends the line", WithHeader("string 1 \"a\\"),
         "line 2: a backslash ends the line inside a quoted text"},
        {"short hex escape", WithHeader("string 1 \"\\x4\"\n"),
         "line 2: \\x must be followed by two hex digits"},
        {"bad hex escape", WithHeader("string 1 \"\\xG1\"\n"),
         "line 2: \\x must be followed by two hex digits"},
        {"NUL escape", WithHeader("string 1 \"a\\x00b\"\n"),
         "line 2: \\x00: a text cannot hold a NUL byte"},
        {"raw tab in text", WithHeader("string 1 \"a\tb\"\n"),
         "line 2: control byte 0x09 in a quoted text (write it as an escape)"},
        {"raw DEL in text", WithHeader("string 1 \"a\x7F\"\n"),
         "line 2: control byte 0x7F in a quoted text (write it as an escape)"},
        // Junk bytes.
        {"NUL in a text", WithHeader(std::string("string 1 \"a\0b\"\n", 15)),
         "line 2: control byte 0x00 in a quoted text (write it as an escape)"},
        {"NUL outside", WithHeader(std::string("string 1 \"a\"\0\n", 14)),
         "line 2: control byte 0x00 outside a quoted text"},
        {"NUL in a word", WithHeader(std::string("str\0ing 1 \"a\"\n", 14)),
         "line 2: control byte 0x00 outside a quoted text"},
        {"lone CR", WithHeader("string 1 \"a\"\r string 2 \"b\"\n"),
         "line 2: control byte 0x0D outside a quoted text"},
        {"CR inside a text", WithHeader("string 1 \"a\rb\"\n"),
         "line 2: control byte 0x0D in a quoted text (write it as an escape)"},
        {"escape byte", WithHeader("\x1B[0m string 1 \"a\"\n"),
         "line 2: control byte 0x1B outside a quoted text"},
        {"high byte outside", WithHeader("string 1 \xE9\n"),
         "line 2: byte 0xE9 outside a quoted text"},
        {"control byte in comment", WithHeader("# bell \x07\n"),
         "line 2: control byte 0x07 in a comment"},
        {"punctuation word", WithHeader("string 1 = \"a\"\n"), "line 2: unexpected '='"},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "FERRYLANG 1\n",
         "line 1: the file begins with a UTF-8 byte-order mark; texts are bytes of the ANSI code "
         "page"},
        {"binary junk",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "line 1: control byte 0x7F outside a quoted text"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CResourceModule out("x");
        // Many of the cases give string 1 a new text before or at their fault, so this value would
        // be lost if the reader stored anything while still parsing.
        out.SetString(1, "kept");
        CString strReason;
        EXPECT_FALSE(Parse(c.text, out, strReason));
        EXPECT_EQ(strReason, c.pszReason);
        // Nothing of a rejected file is applied.
        EXPECT_EQ(*out.FindOwnString(1), "kept");
        // Together with the language below, this catches additions that leave string 1 alone, such
        // as string 7 in "string twice" or the 1031 accepted before the second language line.
        EXPECT_EQ(out.GetStringCount(), 1u);
        EXPECT_EQ(out.GetLanguage(), 0);
    }
}

TEST(LanguageFileTest, AFaultAfterGoodLinesAppliesNothing) {
    const std::string text = WithHeader(
        "language 1031\n"
        "string 1 \"eins\"\n"
        "dialog 5\n"
        "caption \"Titel\"\n"
        "end\n"
        "string 2 \"zwei\n");
    CResourceModule out("x");
    CString strReason;
    EXPECT_FALSE(Parse(text, out, strReason));
    EXPECT_EQ(strReason, "line 7: a quoted text is not closed on its line");
    EXPECT_EQ(out.GetStringCount(), 0u);
    EXPECT_EQ(out.FindOwnDialogTexts(5), nullptr);
    EXPECT_EQ(out.GetLanguage(), 0);
}

TEST(LanguageFileTest, ALongWordIsShortenedInTheReason) {
    CResourceModule out("x");
    CString strReason;
    // The word has 100 letters; the reason quotes the first 32 and marks the cut with three dots,
    // so junk input cannot blow up the message.
    EXPECT_FALSE(Parse(WithHeader(std::string(100, 'z') + "\n"), out, strReason));
    EXPECT_EQ(std::string(strReason.GetString()),
              "line 2: unknown statement '" + std::string(32, 'z') + "...'");
}

TEST(LanguageFileTest, AFileOverTheLimitIsRejectedWhole) {
    // The filler is a comment, which is otherwise valid and not bound by the limit on quoted
    // texts. Only the size of the whole file can cause the rejection.
    std::string text = WithHeader("# " + std::string(kMaxLanguageFile, 'x') + "\n");
    CResourceModule out("x");
    CString strReason;
    EXPECT_FALSE(Parse(text, out, strReason));
    EXPECT_EQ(strReason, "the file is larger than 1048576 bytes");
}

TEST(LanguageFileTest, ANullBufferIsAnEmptyFile) {
    CResourceModule out("x");
    CString strReason;
    // The length of 10 is deliberately untrue: with a null pointer it must be ignored and nothing
    // read. The reason is the one an empty file gets.
    EXPECT_FALSE(ParseLanguageFile(nullptr, 10, out, strReason));
    EXPECT_EQ(strReason, "the file must begin with \"FERRYLANG 1\"");
}

TEST_F(LanguageFileBaseTest, ReferencesThatTheBaseHasAreAccepted) {
    // Each reference fits the base: control 1 has a unique id, @1 picks the first of the two
    // labels, @3 is the last control, and the item list has three texts like the one it replaces.
    // Control 1 is at place 0, so none of the lines name the same control twice.
    const std::string text = WithHeader(
        "string 450 \"Lesung\"\n"  // strings need not exist in the base
        "dialog 100\n"
        "caption \"Einfuhr\"\n"
        "control 1 \"Gut\"\n"
        "control @1 \"Erstes\"\n"
        "control @3 \"Kombi\"\n"
        "items 30 \"Windows (ANSI)\" \"DOS\" \"Macintosh\"\n"
        "end\n");
    CResourceModule out("german");
    CString strReason;
    ASSERT_TRUE(Parse(text, out, strReason, &m_base)) << strReason;
    // The module holds only the changed texts. The template they apply to comes from the base, so
    // the fallback must be set before the dialog is looked up.
    out.SetFallback(&m_base);
    const CDialogTemplate* pTpl = out.FindDialogTemplate(100);
    ASSERT_NE(pTpl, nullptr);
    EXPECT_EQ(pTpl->m_strCaption, "Einfuhr");
    EXPECT_EQ(pTpl->m_items[0].m_strText, "Gut");
    EXPECT_EQ(pTpl->m_items[1].m_strText, "Erstes");
    // The second label was not named in the file and keeps the base text, although it shares its
    // id with the one that changed.
    EXPECT_EQ(pTpl->m_items[2].m_strText, "Label");
}

TEST_F(LanguageFileBaseTest, ReferencesThatTheBaseLacksAreRejected) {
    // These files are well formed, and the faults show only against the base. With four controls
    // the last place is @3, so @4 is one too far. "control 1" and "control @0" look different but
    // both mean the OK button, which the reader can tell only by finding the id in the base
    // template.
    const BadCase cases[] = {
        {"unknown dialog", WithHeader("dialog 101\nend\n"),
         "line 2: dialog 101 is not one of the module's dialogs"},
        {"unknown control", WithHeader("dialog 100\ncontrol 2 \"a\"\nend\n"),
         "line 3: dialog 100 has no control 2"},
        {"shared id", WithHeader("dialog 100\ncontrol 65535 \"a\"\nend\n"),
         "line 3: dialog 100 has 2 controls with id 65535; name the one meant by its place "
         "(@<index>)"},
        {"place past the end", WithHeader("dialog 100\ncontrol @4 \"a\"\nend\n"),
         "line 3: dialog 100 has no control at place @4 (it has 4)"},
        {"items of a control without items", WithHeader("dialog 100\nitems 1 \"a\"\nend\n"),
         "line 3: control 1 of dialog 100 has no items to translate"},
        {"fewer items", WithHeader("dialog 100\nitems 30 \"a\" \"b\"\nend\n"),
         "line 3: control 30 of dialog 100 has 3 items, not 2"},
        {"more items", WithHeader("dialog 100\nitems 30 \"a\" \"b\" \"c\" \"d\"\nend\n"),
         "line 3: control 30 of dialog 100 has 3 items, not 4"},
        {"one control by id and by place",
         WithHeader("dialog 100\ncontrol 1 \"a\"\ncontrol @0 \"b\"\nend\n"),
         "line 4: this control of dialog 100 already has a text on line 3"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CResourceModule out("x");
        CString strReason;
        EXPECT_FALSE(Parse(c.text, out, strReason, &m_base));
        EXPECT_EQ(strReason, c.pszReason);
        // In the last case the first control line is valid by itself, so its text must be dropped
        // along with the faulty one.
        EXPECT_EQ(out.FindOwnDialogTexts(100), nullptr);
        EXPECT_EQ(out.FindOwnDialogInit(100), nullptr);
    }
}

}  // namespace
