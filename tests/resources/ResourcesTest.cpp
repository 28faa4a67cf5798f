#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/CodePage.h"
#include "resources/EnglishResources.h"
#include "resources/ResourceIds.h"
#include "tests/support/TestSupport.h"

namespace {

// The module is built once per suite, not per test. A test that changed it would alter what the
// later tests see.
class ResourcesTest : public testing::Test {
protected:
    // The factory's result belongs to the suite, which deletes it in TearDownTestSuite.
    static void SetUpTestSuite() { s_pEnglish = FerryCreateEnglishResources(); }
    static void TearDownTestSuite() {
        delete s_pEnglish;
        // Cleared so that no stale pointer is left should the suite be set up again, as with
        // repeated runs in one process.
        s_pEnglish = nullptr;
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use the pointer
    // without checking it again.
    void SetUp() override { ASSERT_NE(s_pEnglish, nullptr); }

    // The check is EXPECT because the ASSERT macros return without a value and so cannot stand in
    // a function that returns a reference.
    static const CDialogTemplate& Dialog(UINT nID) {
        const CDialogTemplate* pTpl = s_pEnglish->FindDialogTemplate(nID);
        EXPECT_NE(pTpl, nullptr) << "dialog " << nID;
        // Static because the function returns a reference: a local template would be gone by the
        // time the caller read it.
        static const CDialogTemplate s_empty;
        return pTpl != nullptr ? *pTpl : s_empty;
    }
    // The kind is part of the lookup because numbers repeat across kinds: 124 is both a cursor and
    // an icon here, and 123 both a cursor and a bitmap.
    static const CImageResource& Image(ImageResourceKind nKind, UINT nID) {
        const CImageResource* pImage = s_pEnglish->FindImage(nKind, nID);
        EXPECT_NE(pImage, nullptr) << "image " << nID;
        static const CImageResource s_empty;
        return pImage != nullptr ? *pImage : s_empty;
    }

    static CResourceModule* s_pEnglish;
};

// A static data member declared without inline needs this one definition outside the class. It
// stays null until SetUpTestSuite runs.
CResourceModule* ResourcesTest::s_pEnglish = nullptr;

// A new, removed or reworded English string needs the same change in this table, or the test
// fails. The table must list a number once only, since its size is compared with the module's
// string count at the end.
TEST_F(ResourcesTest, EveryStringHasItsExactText) {
    const struct {
        UINT nID;
        const char* pszText;
    } expected[] = {
        {192, "Last Name"},
        {193, "First Name"},
        {194, "Title"},
        {195, "Company"},
        {196, "Work"},
        {197, "Home"},
        {198, "Fax"},
        {199, "E-Mail"},
        {200, "Category"},
        {201, "Address"},
        {202, "City"},
        {203, "State"},
        {204, "Zip"},
        {205, "Country"},
        {206, "Note"},
        {207, "Custom 1"},
        {208, "Custom 2"},
        {209, "Custom 3"},
        {210, "Custom 4"},
        {211, "Private"},
        {212, "Phone 1"},
        {213, "Phone 2"},
        {214, "Phone 3"},
        {215, "Phone 4"},
        {217, "Memo"},
        {279, "Unfiled"},
        {302, "Phone 5"},
        {303, "Mobile"},
        {314, "Record "},
        {355, "Province"},
        {356, "Postal Code"},
        {357, "Town"},
        {358, "County"},
        {359, "Post Code"},
        {4001, "Comma Separated (*.csv; *.txt)|*.csv;*.txt|"},
        {4002, "Tab Separated Values (*.tab; *.tsv; *.txt)|*.tab;*.tsv;*.txt|"},
        {4004, "Text (*.txt)|*.txt|"},
        {4005, "Tab Separated Values (*.tab; *.txt)|*.tab|"},
        {4006, "Address Archive (*.aba)|*.aba|"},
        {4007, "Memo Pad Archive (*.mpa)|*.mpa|"},
        {4008, "Date Book Archive (*.dba)|*.dba|"},
        {4009, "To Do Archive (*.tda)|*.tda|"},
        {4010,
         "Additional records could not be imported because the maximum number of\x0A"
         "records has been reached. In order to import additional records, you\x0A"
         "must first delete or archive some records and perform a Tidewell\xAE operation."},
        {4011, "Export complete."},
        {4012, "Export Error: Unable to open file for export."},
        {4013, "ImportOrder"},
        {4014, "Comma Separated (*.csv; *.txt)|*.csv|"},
        {4015,
         "The text you have chosen to import into the Memo Pad will not fit into a single "
         "memo.\x0AInstead the text will be broken up into %d separate memos. Press OK to "
         "continue."},
        {4016, "Export error: "},
        {4017,
         "One of the custom labels in the template file is longer\x0A"
         "than the maximum length and has been truncated."},
        {4018, "&First record holds column names"},
        {4019, "&Duplicates:"},
        {4045, "&Create the categories the table lacks"},
        {4071, "Stopping the import; nothing is saved"},
        {4040, "Last Name Reading"},
        {4041, "First Name Reading"},
        {4042, "Company Reading"},
        {4043,
         "One of the custom labels taken from the file's column names is longer\x0A"
         "than the maximum length and has been truncated."},
        {4044,
         "One of the custom labels in the vCard file is longer\x0A"
         "than the maximum length and has been truncated."},
        {4050, "vCard File (*.vcf)|*.vcf|"},
        {4070,
         "Your saved field order was made for a file with more columns than this one.\x0A"
         "The fields it placed on columns that this file does not have are back in\x0A"
         "the table's order."},
        {4051, "vCal File (*.vcs)|*.vcs|"},
        {30022, "Preferences"},
        {30023, "Private"},
    };
    for (const auto& row : expected) {
        // The texts can look alike, so the trace puts the string's number into the failure
        // message.
        SCOPED_TRACE(row.nID);
        const CString* pText = s_pEnglish->FindOwnString(row.nID);
        // Fatal, as the next line dereferences the pointer. The first missing string therefore
        // ends the test, while a wrong text lets the loop go on.
        ASSERT_NE(pText, nullptr);
        // Bytes keeps the full length, so a stray NUL or trailing byte in the resource counts as a
        // difference too.
        EXPECT_EQ(Bytes(*pText), row.pszText);
    }
    // Nothing else: a stray number would shadow a language library's text.
    EXPECT_EQ(s_pEnglish->GetStringCount(), std::size(expected));
    EXPECT_EQ(s_pEnglish->GetLanguage(), 1033);
}

// The English texts are Windows-1252; a host running in UTF-8 must get the
// registered sign of the table-full message as UTF-8, not a stray byte.
TEST_F(ResourcesTest, AUtf8HostGetsTheEnglishTextsInUtf8) {
    // The sign is the single byte AE in Windows-1252 and the two bytes C2 AE in UTF-8. The space
    // after it also ends the hex escape, which would otherwise take in further hex digits.
    const char* pszTail = "perform a Tidewell\xC2\xAE operation.";
    ASSERT_TRUE(SetCodePagePair(65001, 850));
    // Looked up after the switch: the text is expected in the code page in force at the lookup,
    // which is why 4010 is fetched anew once the pair changes below.
    const CString* pText = s_pEnglish->FindOwnString(4010);
    ASSERT_NE(pText, nullptr);
    EXPECT_NE(Bytes(*pText).find(pszTail), std::string::npos) << Bytes(*pText);
    // Plain ASCII has the same bytes in both encodings, so this text must come through unchanged.
    EXPECT_EQ(Bytes(*s_pEnglish->FindOwnString(4011)), "Export complete.");
    ASSERT_TRUE(SetCodePagePair(1252, 850));
    // Going back to 1252 must give the single byte again, which shows that the UTF-8 form did not
    // replace the original for good.
    EXPECT_NE(Bytes(*s_pEnglish->FindOwnString(4010)).find("Tidewell\xAE operation."),
              std::string::npos);
    // The pair is not part of the fixture, so it would otherwise carry over into tests that run
    // later in the same process.
    ResetCodePagePairForTesting();
}

TEST_F(ResourcesTest, ThePhoneticReadingsAreNotEnglishStrings) {
    // The English module has its reading labels at 4040 to 4042, as the string table above shows.
    // These three numbers must find nothing in it.
    for (UINT nID : {450u, 451u, 452u}) {
        EXPECT_EQ(s_pEnglish->FindString(nID), nullptr) << nID;
    }
}

// One expected dialog item, in template order. The number 65535 occurs several times in one
// dialog, so a row is matched by its position and not by its number.
struct ItemExpectation {
    UINT nID;
    DialogItemKind nKind;
    const char* pszText;
    int x, y, cx, cy;
};

// Compares index by index, so the order of the items is checked along with their content. Order
// matters in a dialog template: it sets the order in which Tab moves through the controls.
void ExpectItems(const CDialogTemplate& tpl, const std::vector<ItemExpectation>& items) {
    // Fatal, so that the loop below cannot index past the end of the shorter list.
    ASSERT_EQ(tpl.m_items.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        const CDialogItemTemplate& item = tpl.m_items[i];
        EXPECT_EQ(item.m_nID, items[i].nID);
        EXPECT_EQ(item.m_nKind, items[i].nKind);
        EXPECT_EQ(Bytes(item.m_strText), items[i].pszText);
        EXPECT_EQ(item.m_nX, items[i].x);
        EXPECT_EQ(item.m_nY, items[i].y);
        EXPECT_EQ(item.m_nWidth, items[i].cx);
        EXPECT_EQ(item.m_nHeight, items[i].cy);
        // Masking and comparing demands both bits. A bare test of the masked value would also pass
        // with just one of them set.
        EXPECT_TRUE((item.m_dwStyle & (WS_CHILD | WS_VISIBLE)) == (WS_CHILD | WS_VISIBLE));
    }
}

TEST_F(ResourcesTest, TheExportFieldsDialog) {
    const CDialogTemplate& tpl = Dialog(4015);
    EXPECT_EQ(Bytes(tpl.m_strCaption), "Specify Export Fields");
    EXPECT_EQ(tpl.m_nWidth, 199);
    EXPECT_EQ(tpl.m_nHeight, 170);
    EXPECT_EQ(Bytes(tpl.m_strFontName), "MS Sans Serif");
    EXPECT_EQ(tpl.m_nPointSize, 8);
    // Only these three styles are pinned; others may be present. The comparison has to be for
    // equality because WS_CAPTION is itself two bits, WS_BORDER and WS_DLGFRAME.
    EXPECT_EQ(tpl.m_dwStyle & (DS_MODALFRAME | WS_CAPTION | WS_SYSMENU),
              DS_MODALFRAME | WS_CAPTION | WS_SYSMENU);
    ExpectItems(tpl, {
                         {1, DlgItemDefPushButton, "OK", 140, 5, 50, 14},
                         {2, DlgItemPushButton, "Cancel", 140, 22, 50, 14},
                         {57670, DlgItemPushButton, "&Help", 140, 44, 50, 15},
                         {4021, DlgItemListBox, "", 6, 6, 123, 114},
                         {65535, DlgItemGroupBox, "Tip", 7, 125, 123, 42},
                         {65535, DlgItemStatic,
                          "To change the field order, click on a field and drag it up or down "
                          "the list.",
                          37, 134, 86, 25},
                         {65535, DlgItemIcon, "", 13, 136, 18, 20},
                     });
    // Index 3 is the list box 4021 in the rows above. Inserting an item before it shifts this
    // index and the icon's index 6 below.
    DWORD dwList = tpl.m_items[3].m_dwStyle;
    EXPECT_TRUE(dwList & LBS_OWNERDRAWFIXED);
    EXPECT_FALSE(dwList & LBS_HASSTRINGS);  // the item data is all a row holds
    EXPECT_TRUE(dwList & LBS_NOTIFY);
    // Without this style Windows shrinks a list box to a whole number of rows, and the height in
    // the template would not be the one on screen.
    EXPECT_TRUE(dwList & LBS_NOINTEGRALHEIGHT);
    // Keeps the scroll bar in view, greyed, when the rows fit, so the width left for a row does
    // not change with their number.
    EXPECT_TRUE(dwList & LBS_DISABLENOSCROLL);
    EXPECT_TRUE(dwList & WS_VSCROLL);
    EXPECT_TRUE(dwList & WS_TABSTOP);
    // The icon item has the shared number 65535 and is reached by index. Its picture is icon 124,
    // which TheTipIcon checks.
    EXPECT_EQ(tpl.m_items[6].m_nImageID, 124u);
}

TEST_F(ResourcesTest, TheImportFieldsDialog) {
    const CDialogTemplate& tpl = Dialog(4016);
    EXPECT_EQ(Bytes(tpl.m_strCaption), "Specify Import Fields");
    EXPECT_EQ(tpl.m_nWidth, 275);
    EXPECT_EQ(tpl.m_nHeight, 269);
    EXPECT_EQ(Bytes(tpl.m_strFontName), "MS Sans Serif");
    EXPECT_EQ(tpl.m_dwStyle & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
    ExpectItems(
        tpl,
        {
            {65535, DlgItemStatic, "&Kestrel Fields", 5, 5, 65, 8},
            {4026, DlgItemListBox, "", 5, 15, 69, 110},
            {4023, DlgItemStatic, "Data in ", 75, 5, 26, 8},
            {4027, DlgItemListBox, "", 75, 15, 130, 110},
            {4019, DlgItemStatic, "\"FILE\"", 101, 5, 101, 8},
            {4024, DlgItemOwnerDrawButton, "PREVBTN", 75, 128, 11, 10},
            {65535, DlgItemStatic, "Scan Records", 89, 130, 47, 9},
            {4025, DlgItemOwnerDrawButton, "NEXTBTN", 139, 128, 11, 10},
            {4020, DlgItemStatic, "Record 0", 152, 130, 53, 9},
            {65535, DlgItemStatic,
             "To change the field order, click a field name on the left and drag it up or down "
             "the list to match the data on the right.",
             35, 155, 163, 27},
            {65535, DlgItemStatic,
             "If the 'ALL' category is selected before importing records,  the category field "
             "will be available in the field list.  Drag the category field to match the data "
             "position on the right.  ",
             35, 184, 163, 34},
            {65535, DlgItemStatic,
             "Only existing categories will be matched.  Unmatched categories will be placed in "
             "'Unfiled'.",
             35, 223, 163, 19},
            {65535, DlgItemStatic, "&Source file character set:", 7, 254, 85, 8},
            {65535, DlgItemGroupBox, "Tip", 5, 145, 201, 101},
            {124, DlgItemIcon, "", 11, 156, 21, 20},
            {4022, DlgItemComboBox, "", 97, 252, 75, 54},
            {1, DlgItemDefPushButton, "OK", 215, 15, 50, 14},
            {2, DlgItemPushButton, "Cancel", 215, 33, 50, 14},
            {4032, DlgItemPushButton, "&Reset", 215, 51, 50, 14},
            {57670, DlgItemPushButton, "&Help", 215, 77, 50, 14},
            // Added in the template's free space; its text is string 4018.
            {4035, DlgItemCheckBox, "", 212, 100, 60, 28},
            {4038, DlgItemCheckBox, "", 212, 132, 60, 36},
            // Added beside the character set; the label's text is string 4019.
            {4037, DlgItemStatic, "", 176, 254, 37, 8},
            {4036, DlgItemComboBox, "", 213, 252, 58, 48},
        });
    // The field list and the data list have the same top, 15, and the same height, 110, so that
    // their rows can stand side by side. Their styles differ, as the checks below spell out.
    DWORD dwFields = tpl.FindItem(4026)->m_dwStyle;
    EXPECT_TRUE(dwFields & LBS_OWNERDRAWFIXED);
    EXPECT_FALSE(dwFields & LBS_HASSTRINGS);
    // With this style the list box passes key presses to its owner as WM_VKEYTOITEM, so the dialog
    // can act on them.
    EXPECT_TRUE(dwFields & LBS_WANTKEYBOARDINPUT);
    EXPECT_FALSE(dwFields & WS_VSCROLL);  // the field list follows the data list
    DWORD dwData = tpl.FindItem(4027)->m_dwStyle;
    EXPECT_TRUE(dwData & LBS_OWNERDRAWFIXED);
    // Unlike the field list, this owner-drawn list keeps its own copy of the row texts.
    EXPECT_TRUE(dwData & LBS_HASSTRINGS);
    EXPECT_TRUE(dwData & WS_VSCROLL);
    // The kinds of static control are numbers in the low bits, not separate flags, so the field is
    // masked out and compared as a whole.
    EXPECT_EQ(tpl.FindItem(4020)->m_dwStyle & SS_TYPEMASK, SS_RIGHT);
    // The low two bits hold the combo box type: 1 is simple, 2 is drop-down and 3 is drop-down
    // list. Testing for nonzero would let the editable types pass.
    EXPECT_EQ(tpl.FindItem(4022)->m_dwStyle & 0x3u, CBS_DROPDOWNLIST);
    EXPECT_EQ(tpl.FindItem(4024)->m_dwStyle & BS_TYPEMASK, BS_OWNERDRAW);
    // Here the icon item has a number of its own, which happens to equal its image number; in the
    // export dialog it has 65535.
    EXPECT_EQ(tpl.FindItem(124)->m_nImageID, 124u);

    // The combo boxes' rows are not in the template. They sit in a separate resource under the
    // dialog's number, with one entry per control number.
    const CDialogInit* pInit = s_pEnglish->FindDialogInit(4016);
    ASSERT_NE(pInit, nullptr);
    const CDialogInitEntry* pCharSets = pInit->FindEntry(4022);
    ASSERT_NE(pCharSets, nullptr);
    // The count is checked first so that the indexes below are in range. The order of the rows is
    // fixed as well as their texts.
    ASSERT_EQ(pCharSets->m_items.size(), 4u);
    EXPECT_EQ(Bytes(pCharSets->m_items[0]), "Windows (ANSI)");
    EXPECT_EQ(Bytes(pCharSets->m_items[1]), "DOS");
    EXPECT_EQ(Bytes(pCharSets->m_items[2]), "Macintosh");
    EXPECT_EQ(Bytes(pCharSets->m_items[3]), "UTF-8");
    const CDialogInitEntry* pPolicies = pInit->FindEntry(4036);
    ASSERT_NE(pPolicies, nullptr);
    ASSERT_EQ(pPolicies->m_items.size(), 3u);
    EXPECT_EQ(Bytes(pPolicies->m_items[0]), "Add");
    EXPECT_EQ(Bytes(pPolicies->m_items[1]), "Skip");
    EXPECT_EQ(Bytes(pPolicies->m_items[2]), "Merge");
    EXPECT_EQ(tpl.FindItem(4036)->m_dwStyle & 0x3u, CBS_DROPDOWNLIST);
}

// Every labelled control of a dialog has a letter of its own for Alt; the
// import dialog's texts set at run time (strings 4018, 4019, 4045) count too.
TEST_F(ResourcesTest, NoTwoControlsOfADialogShareAMnemonic) {
    // Returns the upper-case letter after the first single ampersand, or NUL when there is none:
    // "E&xport" gives X and "Cancel" gives NUL. A doubled ampersand is the way to write a plain
    // one, so it marks no letter.
    auto fnLetter = [](const CString& strText) {
        const char* psz = strText.GetString();
        for (const char* p = psz; *p != '\0'; ++p) {
            if (*p == '&' && p[1] != '&' && p[1] != '\0') {
                // Upper case makes "&n" and "&N" the same key, as they are for Alt. The cast is
                // needed because toupper is undefined for negative values, which bytes above 7F
                // become where char is signed.
                return static_cast<char>(toupper(static_cast<unsigned char>(p[1])));
            }
            if (*p == '&') {
                ++p;
            }
        }
        return '\0';
    };
    const struct {
        UINT nDialog;
        std::vector<UINT> strings;
        // A floor on the letters found, so that the test cannot pass by finding none. For 4016 the
        // template gives K, S, R and H and the three strings give F, D and C, which makes 7.
        size_t nAtLeast;
    } dialogs[] = {
        {4015, {}, 1},
        {4016, {4018, 4019, 4045}, 7},
        {4028, {}, 8},
        {4030, {}, 6},
    };
    for (const auto& d : dialogs) {
        std::vector<CString> texts;
        for (const CDialogItemTemplate& item : Dialog(d.nDialog).m_items) {
            texts.push_back(item.m_strText);
        }
        // These controls have an empty text in the template, so their letters would go unnoticed
        // if only the items were read.
        for (UINT nString : d.strings) {
            const CString* pText = s_pEnglish->FindString(nString);
            ASSERT_NE(pText, nullptr) << nString;
            texts.push_back(*pText);
        }
        // Started afresh for each dialog, since letters need to differ only within one: "&Help"
        // occurs in several.
        std::set<char> letters;
        for (const CString& strText : texts) {
            const char chLetter = fnLetter(strText);
            if (chLetter != '\0') {
                // insert reports false in second when the letter is already there, which is the
                // clash being looked for.
                EXPECT_TRUE(letters.insert(chLetter).second)
                    << "dialog " << d.nDialog << ": " << chLetter << " twice (" << strText << ")";
            }
        }
        EXPECT_GE(letters.size(), d.nAtLeast) << "dialog " << d.nDialog;
    }
}

TEST_F(ResourcesTest, TheProgressWindow) {
    const CDialogTemplate& tpl = Dialog(4017);
    EXPECT_EQ(Bytes(tpl.m_strCaption), "Import");
    ASSERT_EQ(tpl.m_items.size(), 3u);
    EXPECT_EQ(tpl.m_items[0].m_nID, 4034u);
    EXPECT_EQ(Bytes(tpl.m_items[0].m_strText), "Importing record number");
    EXPECT_EQ(tpl.m_items[1].m_nID, 4033u);
    // The item is empty in the template; its text is the number that is filled in at run time.
    EXPECT_TRUE(tpl.m_items[1].m_strText.IsEmpty());
    EXPECT_GT(tpl.m_items[1].m_nY, tpl.m_items[0].m_nY);  // the number stands below
    // Cancel stops the import; the close box does the same.
    EXPECT_EQ(tpl.m_items[2].m_nID, 2u);
    EXPECT_EQ(Bytes(tpl.m_items[2].m_strText), "Cancel");
    EXPECT_GT(tpl.m_items[2].m_nY, tpl.m_items[1].m_nY);
    // WS_SYSMENU is what gives the title bar its close box.
    EXPECT_TRUE(tpl.m_dwStyle & WS_SYSMENU);
}

TEST_F(ResourcesTest, TheExportToFileDialog) {
    const CDialogTemplate& tpl = Dialog(4028);
    EXPECT_EQ(Bytes(tpl.m_strCaption), "Export To File");
    EXPECT_EQ(tpl.m_nX, 36);
    EXPECT_EQ(tpl.m_nY, 24);
    EXPECT_EQ(tpl.m_nWidth, 268);
    EXPECT_EQ(tpl.m_nHeight, 188);
    EXPECT_EQ(Bytes(tpl.m_strFontName), "Helv");
    EXPECT_TRUE(tpl.m_dwStyle & WS_POPUP);
    ExpectItems(tpl,
                {
                    {1090, DlgItemStatic, "File &name:", 6, 6, 76, 9},
                    {1152, DlgItemEdit, "", 6, 16, 90, 12},
                    {1120, DlgItemListBox, "", 6, 30, 90, 100},
                    {65535, DlgItemStatic, "&Folders:", 110, 6, 96, 9},
                    {1088, DlgItemStatic, "", 110, 18, 96, 9},
                    {1121, DlgItemListBox, "", 110, 32, 96, 68},
                    {1091, DlgItemStatic, "Dri&ves:", 110, 104, 96, 9},
                    {1137, DlgItemComboBox, "", 110, 114, 96, 68},
                    {1089, DlgItemStatic, "Expor&t as:", 7, 135, 90, 9},
                    {1136, DlgItemComboBox, "", 7, 145, 198, 45},
                    {65535, DlgItemStatic, "Range:", 5, 170, 30, 10},
                    {4029, DlgItemRadioButton, "&All", 50, 170, 34, 10},
                    {4031, DlgItemRadioButton, "&Currently selected records", 90, 170, 100, 10},
                    {1, DlgItemDefPushButton, "E&xport", 212, 6, 50, 14},
                    {2, DlgItemPushButton, "Cancel", 212, 24, 50, 14},
                    {57670, DlgItemPushButton, "&Help", 212, 46, 50, 14},
                });
    // WS_GROUP opens a group that runs up to the next item with the style. Set on 4029, absent on
    // 4031 and set again on the Export button, it makes the two radio buttons one group in which
    // choosing either clears the other.
    EXPECT_TRUE(tpl.FindItem(4029)->m_dwStyle & WS_GROUP);
    EXPECT_FALSE(tpl.FindItem(4031)->m_dwStyle & WS_GROUP);
    EXPECT_TRUE(tpl.FindItem(1)->m_dwStyle & WS_GROUP);
    // Makes the edit control convert typed text to the OEM character set and back, so characters
    // the OEM set lacks are replaced as they are typed.
    EXPECT_TRUE(tpl.FindItem(1152)->m_dwStyle & ES_OEMCONVERT);
    // Without this style an ampersand in text placed here would vanish and underline the character
    // after it.
    EXPECT_TRUE(tpl.FindItem(1088)->m_dwStyle & SS_NOPREFIX);
    EXPECT_TRUE(tpl.FindItem(1120)->m_dwStyle & LBS_SORT);
    EXPECT_TRUE(tpl.FindItem(1120)->m_dwStyle & LBS_DISABLENOSCROLL);
}

// Looser than the other dialog tests: it pins a few texts and the presence of the controls, but
// not their positions or order.
TEST_F(ResourcesTest, TheUnusedImportFileDialog) {
    const CDialogTemplate& tpl = Dialog(4030);
    EXPECT_EQ(Bytes(tpl.m_strCaption), "Import");
    ASSERT_NE(tpl.FindItem(1089), nullptr);
    EXPECT_EQ(Bytes(tpl.FindItem(1089)->m_strText), "Files of &type:");
    ASSERT_NE(tpl.FindItem(1), nullptr);
    EXPECT_EQ(Bytes(tpl.FindItem(1)->m_strText), "&Import");
    for (UINT nID : {1088u, 1090u, 1091u, 1120u, 1121u, 1136u, 1137u, 1152u, 2u}) {
        // Exactly one of each, so that a lookup by number has a single possible result.
        EXPECT_EQ(tpl.CountItems(nID), 1) << nID;
    }
    // The radio button for the range of records belongs to the export dialog alone.
    EXPECT_EQ(tpl.FindItem(4029), nullptr);
}

// The sixteen colours of the standard palette.
bool IsPaletteColour(COLORREF cr) {
    // Static, so the set is built on the first call and not again for each pixel tested.
    static const std::set<COLORREF> s_colours = {
        RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
        RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
        RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
    return s_colours.count(cr) != 0;
}

void ExpectPaletteOnly(const CImageResource& image) {
    for (int y = 0; y < image.m_nHeight; ++y) {
        for (int x = 0; x < image.m_nWidth; ++x) {
            // The colour stored under a transparent pixel is left out, since it is not part of the
            // visible picture.
            if (!image.IsTransparent(x, y)) {
                // ASSERT leaves the helper at the first wrong pixel, so a bad image gives one
                // message and not hundreds.
                ASSERT_TRUE(IsPaletteColour(image.GetPixel(x, y))) << x << "," << y;
            }
        }
    }
}

// RGB puts red in the lowest byte, so kRed is 0x0000FF as a number, not 0xFF0000.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

TEST_F(ResourcesTest, TheCheckBoxStrip) {
    const CImageResource& strip = Image(ImgBitmap, 312);
    // The size checks are fatal because the loops below read pixels at fixed coordinates.
    ASSERT_EQ(strip.m_nWidth, 32);
    ASSERT_EQ(strip.m_nHeight, 16);
    EXPECT_FALSE(strip.HasMask());  // red is the key colour, not a mask
    ExpectPaletteOnly(strip);
    for (int nImage = 0; nImage < 2; ++nImage) {
        SCOPED_TRACE(nImage);
        // Two cells of 16 by 16 lie side by side: cell 0 starts at x 0 and cell 1 at x 16.
        int x0 = nImage * 16;
        // The frame runs from (2, 2) to (13, 13); outside it all is red.
        for (int i = 2; i <= 13; ++i) {
            EXPECT_EQ(strip.GetPixel(x0 + i, 2), kBlack);
            EXPECT_EQ(strip.GetPixel(x0 + i, 13), kBlack);
            EXPECT_EQ(strip.GetPixel(x0 + 2, i), kBlack);
            EXPECT_EQ(strip.GetPixel(x0 + 13, i), kBlack);
        }
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                bool bOutside = x < 2 || x > 13 || y < 2 || y > 13;
                if (bOutside) {
                    EXPECT_EQ(strip.GetPixel(x0 + x, y), kRed) << x << "," << y;
                }
            }
        }
    }
    // Inside, image 0 is empty and image 1 holds a black tick.
    int nTick = 0;
    // The frame's inner side is 3 to 12 both ways, a field of 10 by 10 pixels. The same point in
    // the ticked cell lies 16 further right, so (3, 3) is read at (19, 3).
    for (int y = 3; y <= 12; ++y) {
        for (int x = 3; x <= 12; ++x) {
            EXPECT_EQ(strip.GetPixel(x, y), kWhite);
            if (strip.GetPixel(16 + x, y) == kBlack) {
                ++nTick;
            } else {
                EXPECT_EQ(strip.GetPixel(16 + x, y), kWhite);
            }
        }
    }
    // A lower bound only: the tick may be redrawn as long as it has ten black pixels or more and
    // no other colour but white.
    EXPECT_GE(nTick, 10);
}

TEST_F(ResourcesTest, TheCursors) {
    const CImageResource& check = Image(ImgCursor, 124);
    const CImageResource& move = Image(ImgCursor, 123);
    for (const CImageResource* p : {&check, &move}) {
        ASSERT_EQ(p->m_nWidth, 32);
        ASSERT_EQ(p->m_nHeight, 32);
        ASSERT_TRUE(p->HasMask());
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                if (!p->IsTransparent(x, y)) {  // monochrome
                    COLORREF cr = p->GetPixel(x, y);
                    EXPECT_TRUE(cr == kBlack || cr == kWhite);
                }
            }
        }
    }
    EXPECT_EQ(check.m_nHotSpotX, 9);
    EXPECT_EQ(check.m_nHotSpotY, 22);
    // Colour alone does not show that a pixel is drawn, so the mask is checked as well. The hot
    // spot has to fall on a visible part of the tick.
    EXPECT_FALSE(check.IsTransparent(9, 22));
    EXPECT_EQ(check.GetPixel(9, 22), kBlack);
    EXPECT_EQ(move.m_nHotSpotX, 15);
    EXPECT_EQ(move.m_nHotSpotY, 15);
    EXPECT_EQ(move.GetPixel(15, 15), kBlack);
    // The arrow has a white outline: no black pixel touches a transparent one.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (move.IsTransparent(x, y) || move.GetPixel(x, y) != kBlack) {
                continue;
            }
            // Looks at the 3 by 3 block around a black pixel: for (15, 15) that is 14 to 16 both
            // ways. The centre is included, which does no harm because it is known to be opaque.
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int xx = x + dx;
                    int yy = y + dy;
                    // Neighbours beyond the edge of the image are passed over, so black may touch
                    // the border.
                    if (xx >= 0 && xx < 32 && yy >= 0 && yy < 32) {
                        EXPECT_FALSE(move.IsTransparent(xx, yy)) << xx << "," << yy;
                    }
                }
            }
        }
    }
    // The arrow is symmetric about its hot spot's row: a double-headed arrow.
    for (int dy = 1; dy < 15; ++dy) {
        for (int x = 0; x < 32; ++x) {
            // Compares rows 14 and 16, then 13 and 17, out to 1 and 29. Only the outline is
            // compared, not the colours, and rows 0, 30 and 31 have no partner here.
            EXPECT_EQ(move.IsTransparent(x, 15 - dy), move.IsTransparent(x, 15 + dy));
        }
    }
}

TEST_F(ResourcesTest, TheTipIcon) {
    const CImageResource& icon = Image(ImgIcon, 124);
    EXPECT_EQ(icon.m_nWidth, 32);
    EXPECT_EQ(icon.m_nHeight, 32);
    EXPECT_TRUE(icon.HasMask());
    ExpectPaletteOnly(icon);
}

// Counts the black pixels of column x inside the button face.
int BlackInColumn(const CImageResource& image, int x) {
    int n = 0;
    // Leaves out two rows at the top and three at the bottom, so black in the button's edge is not
    // counted. In an image 18 high this covers rows 2 to 14.
    for (int y = 2; y < image.m_nHeight - 3; ++y) {
        n += image.GetPixel(x, y) == kBlack ? 1 : 0;
    }
    return n;
}

TEST_F(ResourcesTest, TheArrowButtonBitmaps) {
    const struct {
        UINT nID;
        int cx, cy;
        bool bLeft;
    } buttons[] = {
        {112, 17, 18, true},  {118, 18, 19, true},  {123, 17, 18, true},  {398, 17, 18, true},
        {114, 17, 18, false}, {116, 17, 18, false}, {122, 17, 18, false}, {397, 17, 18, false},
    };
    // Bitmap 118 is one pixel larger each way than the rest, so sizes are compared per row of the
    // table.
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.nID);
        const CImageResource& image = Image(ImgBitmap, b.nID);
        ASSERT_EQ(image.m_nWidth, b.cx);
        ASSERT_EQ(image.m_nHeight, b.cy);
        EXPECT_FALSE(image.HasMask());
        ExpectPaletteOnly(image);
    }
    // The normal images: a black triangle, its point one pixel, its base seven.
    for (UINT nID : {112u, 114u}) {
        SCOPED_TRACE(nID);
        const CImageResource& image = Image(ImgBitmap, nID);
        std::vector<int> columns;
        for (int x = 2; x < image.m_nWidth - 3; ++x) {
            // Columns without black are dropped, so the triangle may sit anywhere across the face.
            // What is left is its profile from left to right.
            if (int n = BlackInColumn(image, x)) {
                columns.push_back(n);
            }
        }
        ASSERT_EQ(columns.size(), 4u);
        if (nID == 112) {  // previous: the point is on the left
            EXPECT_EQ(columns.front(), 1);
            EXPECT_EQ(columns.back(), 7);
        } else {
            EXPECT_EQ(columns.front(), 7);
            EXPECT_EQ(columns.back(), 1);
        }
    }
    // Focused adds a black frame; disabled draws the triangle grey.
    const std::pair<UINT, UINT> focusPairs[] = {{112, 123}, {114, 122}};
    for (const auto& pair : focusPairs) {
        const CImageResource& normal = Image(ImgBitmap, pair.first);
        const CImageResource& focused = Image(ImgBitmap, pair.second);
        // The pixel at (2, 2) stands for the whole frame: black in the focused image, some other
        // colour in the normal one.
        EXPECT_EQ(focused.GetPixel(2, 2), kBlack);
        EXPECT_NE(normal.GetPixel(2, 2), kBlack);
    }
    for (UINT nID : {397u, 398u}) {
        const CImageResource& image = Image(ImgBitmap, nID);
        int nGreyInside = 0;
        for (int x = 2; x < image.m_nWidth - 3; ++x) {
            EXPECT_EQ(BlackInColumn(image, x), 0);
            for (int y = 2; y < image.m_nHeight - 3; ++y) {
                nGreyInside += image.GetPixel(x, y) == RGB(128, 128, 128) ? 1 : 0;
            }
        }
        // A triangle four columns wide that grows from 1 to 7 in steps of 2 has 1 + 3 + 5 + 7 = 16
        // pixels, so the grey one has the area of such a black one.
        EXPECT_EQ(nGreyInside, 16) << nID;
    }
}

}  // namespace
