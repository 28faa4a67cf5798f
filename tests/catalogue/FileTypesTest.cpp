/*
 * Checks the catalogue of import and export file types: which built-in entries a mask and a
 * direction select, which template files in a folder add entries after them, and how an entry is
 * then found by index or by extension. Most cases make a CAllTemplates, fill it with ReadTemplates
 * and read it back through Entries, which turns its CFileTypes into values that can be compared.
 * ReadTemplates has to come first, since a lookup in an unread catalogue finds nothing. Template
 * cases write real files into a folder of their own, and the fixture clears an injected read fault
 * after each test.
 */
#include "catalogue/FileTypes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/TextStreamFaults.h"
#include "tests/support/TestSupport.h"

namespace {

// File dialog filters: a label, a bar, the patterns and a closing bar. The tests of GetExtType
// count on the exact length of the labels, because it returns the offset of the bar.
const char kAddressArchive[] = "Address Archive (*.aba)|*.aba|";
const char kMemoArchive[] = "Memo Pad Archive (*.mpa)|*.mpa|";
const char kDateBookArchive[] = "Date Book Archive (*.dba)|*.dba|";
const char kToDoArchive[] = "To Do Archive (*.tda)|*.tda|";
const char kCsvImport[] = "Comma Separated (*.csv; *.txt)|*.csv;*.txt|";
// Has the label of the import filter but a single pattern, so the two differ only behind the first
// bar.
const char kCsvExport[] = "Comma Separated (*.csv; *.txt)|*.csv|";
const char kTsvImport[] = "Tab Separated Values (*.tab; *.tsv; *.txt)|*.tab;*.tsv;*.txt|";
const char kTsvExport[] = "Tab Separated Values (*.tab; *.txt)|*.tab|";
const char kText[] = "Text (*.txt)|*.txt|";
const char kVCard[] = "vCard File (*.vcf)|*.vcf|";
const char kVCal[] = "vCal File (*.vcs)|*.vcs|";

// One entry as a test sees it.
struct Entry {
    // A built-in entry has an empty file name; a template's entry has the path of its file. The
    // defaulted comparison covers all three fields, so the lists are checked for content and order
    // at once.
    int nFormat;
    std::string strDesc;
    std::string strFilename;
    bool operator==(const Entry&) const = default;
};

// googletest finds this by its name and argument types and uses it to print the entries of a
// failed comparison.
void PrintTo(const Entry& e, std::ostream* os) {
    *os << "{" << e.nFormat << ", \"" << e.strDesc << "\", \"" << e.strFilename << "\"}";
}

// The entries GetFileType reaches, which must be the whole list.
std::vector<Entry> Entries(CAllTemplates& catalogue) {
    std::vector<Entry> entries;
    // Count and list must agree, or entries beyond the count would go unnoticed by the loop.
    EXPECT_EQ(catalogue.m_types.GetSize(), catalogue.m_nCount);
    for (int i = 0; i < catalogue.m_nCount; ++i) {
        // Starts as null for every index, so an entry that is refused is left out and does not
        // repeat the one before.
        CFileTypes* pType = nullptr;
        EXPECT_EQ(catalogue.GetFileType(i, pType), TplOK);
        if (pType != nullptr) {
            entries.push_back(
                {pType->Format(), Bytes(pType->GetDesc()), Bytes(pType->GetFilename())});
        }
    }
    return entries;
}

class FileTypesTest : public testing::Test {
protected:
    void TearDown() override { ClearTextStreamFaultForTesting(); }

    std::string Write(const std::string& strName, const std::string& strBytes) {
        // Written in binary so that the line ends in the file are exactly those of the test. The
        // path is returned because the catalogue is expected to give it back as the entry's file
        // name.
        std::string strPath = m_dir.Path(strName);
        FILE* f = fopen(strPath.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f != nullptr) {
            fwrite(strBytes.data(), 1, strBytes.size(), f);
            fclose(f);
        }
        return strPath;
    }

    CTempDir m_dir;
};

TEST(BuiltInFileTypesTest, HoldsTheElevenRowsThenTheEnd) {
    // Direction 1 is import, 2 export and 3 both; the masks combine in the same way, so 3 in the
    // last column means addresses and memos. Comma and tab formats have one row for each direction
    // because their filters differ. The row of zeros marks the end and is compared too.
    const FileTypeRow expected[] = {
        {3, 4, 4006, 1}, {3, 5, 4007, 2}, {3, 6, 4008, 4}, {3, 7, 4009, 8},
        {1, 0, 4001, 3}, {2, 0, 4014, 3}, {1, 1, 4002, 3}, {2, 1, 4005, 3},
        {3, 3, 4004, 2}, {1, 8, 4050, 1}, {1, 9, 4051, 4}, {0, 0, 0, 0},
    };
    for (size_t i = 0; i < sizeof expected / sizeof expected[0]; ++i) {
        const FileTypeRow& row = BuiltInFileTypes[i];
        EXPECT_EQ(row.direction, expected[i].direction) << "row " << i;
        EXPECT_EQ(row.format, expected[i].format) << "row " << i;
        EXPECT_EQ(row.stringId, expected[i].stringId) << "row " << i;
        EXPECT_EQ(row.appMask, expected[i].appMask) << "row " << i;
    }
    static_assert(sizeof(FileTypeRow) == 16, "four 32-bit ints");
}

// Entries come in the order of the built-in rows, not grouped by mask. For addresses and memos
// together, the comma-separated row matches both bits and is still listed once. A mask of 0
// matches no row.
TEST(CAllTemplatesTest, ListsTheBuiltInTypesOfTheMaskAndDirection) {
    const struct {
        int nMask;
        int nDirection;  // ReadTemplates takes an int: any non-zero value means import
        std::vector<Entry> expected;
    } cases[] = {
        {AppMaskAddress,
         ReadImportTypes,
         {{4, kAddressArchive, ""}, {0, kCsvImport, ""}, {1, kTsvImport, ""}, {8, kVCard, ""}}},
        {AppMaskAddress,
         ReadExportTypes,
         {{4, kAddressArchive, ""}, {0, kCsvExport, ""}, {1, kTsvExport, ""}}},
        {AppMaskMemo,
         ReadImportTypes,
         {{5, kMemoArchive, ""}, {0, kCsvImport, ""}, {1, kTsvImport, ""}, {3, kText, ""}}},
        {AppMaskMemo,
         ReadExportTypes,
         {{5, kMemoArchive, ""}, {0, kCsvExport, ""}, {1, kTsvExport, ""}, {3, kText, ""}}},
        {AppMaskDateBook, ReadImportTypes, {{6, kDateBookArchive, ""}, {9, kVCal, ""}}},
        {AppMaskDateBook, ReadExportTypes, {{6, kDateBookArchive, ""}}},
        {AppMaskTaskList, ReadImportTypes, {{7, kToDoArchive, ""}}},
        {AppMaskTaskList, ReadExportTypes, {{7, kToDoArchive, ""}}},
        {AppMaskDateBook, 7, {{6, kDateBookArchive, ""}, {9, kVCal, ""}}},  // non-zero = import
        {AppMaskAddress | AppMaskMemo,
         ReadImportTypes,
         {{4, kAddressArchive, ""},
          {5, kMemoArchive, ""},
          {0, kCsvImport, ""},
          {1, kTsvImport, ""},
          {3, kText, ""},
          {8, kVCard, ""}}},
        {AppMaskAddress | AppMaskMemo,
         ReadExportTypes,
         {{4, kAddressArchive, ""},
          {5, kMemoArchive, ""},
          {0, kCsvExport, ""},
          {1, kTsvExport, ""},
          {3, kText, ""}}},
        {0, ReadImportTypes, {}},
        {0, ReadExportTypes, {}},
    };
    for (const auto& c : cases) {
        // With no folder or extension given, the list holds built-in entries alone.
        CAllTemplates catalogue(c.nMask);
        EXPECT_EQ(catalogue.ReadTemplates("", "", c.nDirection), TplOK);
        EXPECT_EQ(Entries(catalogue), c.expected)
            << "mask " << c.nMask << " direction " << c.nDirection;
    }
}

// ReadTemplates takes an int in which non-zero means import, while
// FileDirection numbers export 2: passing DirExport would list the import
// types. The named directions say what they list, and a FileDirection is not
// taken at all.
template <class TDirection>
concept ReadTemplatesTakes = requires(CAllTemplates& catalogue, TDirection nDirection) {
    // Nothing is called: the concept is true if this call would compile. A plain enum turns into
    // an int by itself, so the refusal of FileDirection is checked when the test is built.
    catalogue.ReadTemplates(CString(), CString(), nDirection);
};
static_assert(ReadTemplatesTakes<int>);
static_assert(ReadTemplatesTakes<TemplateDirection>);
static_assert(!ReadTemplatesTakes<FileDirection>);

// The header line of one template, read as the scan reads it.
TEST_F(FileTypesTest, ReadTemplateHeaderOfOneFile) {
    // One header shows several rules: the keyword's case does not matter, a quoted field may hold
    // a comma, and further fields and lines are ignored.
    const std::string strGood = Write("good.csv", "tsv,\"Tabs, mine\",more\n0,1\n");
    const std::string strOther = Write("other.csv", "XLS,Sheet\n");
    const std::string strEmpty = Write("empty.csv", "");
    CFileTypes type;
    ASSERT_EQ(CAllTemplates::ReadTemplateHeader(strGood.c_str(), type), TplOK);
    EXPECT_EQ(type.Format(), FmtTSV);
    EXPECT_EQ(Bytes(type.GetDesc()), "Tabs, mine");
    EXPECT_EQ(Bytes(type.GetFilename()), strGood);
    CFileTypes untouched;
    // A value no format has. It shows that a header which is refused leaves the caller's object as
    // it was.
    untouched.SetFormat(-7);
    EXPECT_EQ(CAllTemplates::ReadTemplateHeader(strOther.c_str(), untouched), TplNotFound);
    EXPECT_EQ(CAllTemplates::ReadTemplateHeader(strEmpty.c_str(), untouched), TplNotFound);
    EXPECT_EQ(untouched.Format(), -7);
    // A file that cannot be opened has its own result, apart from one that opens but is no
    // template.
    EXPECT_EQ(CAllTemplates::ReadTemplateHeader((m_dir.Dir() + "/missing.csv").c_str(), untouched),
              TplOpenFailed);
}

TEST_F(FileTypesTest, ReadsEachTemplatesHeaderLineInByteOrder) {
    // Written out of order, so that the expected list shows sorting by name and not the order of
    // creation. The extension is matched without regard to case.
    std::string strTab = Write("b.csv", "tsv,Tab file\n1,2\n");
    std::string strComma = Write("A.CSV", "CSV,\"Mine, with comma\",extra,more\n0,1\n");
    std::string strKeywordOnly = Write("c.Csv", "DBF");
    // This file and the next four add no entry: an unknown keyword, an empty file, an empty first
    // line, another extension and a line of blanks. They do not count as errors, so the scan still
    // ends with TplOK.
    Write("d.csv", "XLS,Not a template\n");
    Write("e.csv", "");
    Write("f.csv", "\nCSV,Starts with a line break\n");
    Write("g.txt", "CSV,Another extension\n");
    Write("h.csv", "   \n  \n");

    CAllTemplates catalogue(AppMaskTaskList);
    EXPECT_EQ(catalogue.ReadTemplates(m_dir.Dir().c_str(), "csv", ReadImportTypes), TplOK);
    const std::vector<Entry> expected = {
        {7, kToDoArchive, ""},
        {0, "Mine, with comma", strComma},
        {1, "Tab file", strTab},
        {2, "", strKeywordOnly},
    };
    EXPECT_EQ(Entries(catalogue), expected);
}

TEST_F(FileTypesTest, ReadsHeaderLinesWithWindowsLineEnds) {
    // The quoted field runs over a line break, so the header is more than the first line of the
    // file. The CR LF inside it arrives as a single line feed. The catalogue is made without a
    // mask and so lists no built-in types.
    std::string strPath = Write("crlf.csv", "Tsv,\"Two\r\nlines\"\r\n1,2\r\n");
    CAllTemplates catalogue;
    EXPECT_EQ(catalogue.ReadTemplates(m_dir.Dir().c_str(), "CSV", ReadExportTypes), TplOK);
    EXPECT_EQ(Entries(catalogue), (std::vector<Entry>{{1, "Two\nlines", strPath}}));
}

TEST_F(FileTypesTest, AnUnopenableTemplateEndsTheScanWithOpenFailed) {
    std::string strFirst = Write("a.csv", "CSV,First\n");
    Write("c.csv", "CSV,Never reached\n");
    // Two honest ways to make an open fail, even for root: a folder that
    // matches the pattern, and a link to nothing.
    const char* const blockers[] = {"folder", "dangling"};
    for (const char* pszKind : blockers) {
        std::string strBlocker = m_dir.Path("b.csv");
        // Clears the blocker of the turn before. It removes a link itself and not its target, and
        // does nothing when the name is not there.
        std::filesystem::remove_all(strBlocker);
        if (std::string(pszKind) == "folder") {
            ASSERT_EQ(mkdir(strBlocker.c_str(), 0755), 0);
        } else {
            ASSERT_EQ(symlink("nowhere.csv", strBlocker.c_str()), 0);
        }
        CAllTemplates catalogue(AppMaskDateBook);
        EXPECT_EQ(catalogue.ReadTemplates(m_dir.Dir().c_str(), "csv", ReadExportTypes),
                  TplOpenFailed)
            << pszKind;
        // The blocker's name sorts between the two templates: the entries found before it stay in
        // the list, and c.csv is not reached.
        EXPECT_EQ(Entries(catalogue),
                  (std::vector<Entry>{{6, kDateBookArchive, ""}, {0, "First", strFirst}}))
            << pszKind;
    }
}

TEST_F(FileTypesTest, AReadErrorInAHeaderEndsTheScanLikeAnOpenFailure) {
    Write("a.csv", "CSV,Cut short\n");
    // Here the file opens and the read fails. With no mask there are no built-in entries, so a
    // count of 0 shows that no half-read template was added.
    SetTextStreamFaultForTesting(TextStreamFaultRead, 0, EIO);
    CAllTemplates catalogue;
    EXPECT_EQ(catalogue.ReadTemplates(m_dir.Dir().c_str(), "csv", ReadImportTypes), TplOpenFailed);
    EXPECT_EQ(catalogue.m_nCount, 0);
}

TEST_F(FileTypesTest, AMissingOrUnnamedFolderListsTheBuiltInTypesAlone) {
    Write("a.csv", "CSV,Template\n");
    // A folder that does not exist, no folder, no extension, and an extension no file has. None of
    // these is an error, though a template lies in the folder throughout.
    const struct {
        std::string strDir;
        const char* pszExt;
    } cases[] = {
        {m_dir.Path("missing"), "csv"},
        {"", "csv"},
        {m_dir.Dir(), ""},
        {m_dir.Dir(), "tpl"},
    };
    for (const auto& c : cases) {
        CAllTemplates catalogue(AppMaskTaskList);
        EXPECT_EQ(catalogue.ReadTemplates(c.strDir.c_str(), c.pszExt, ReadImportTypes), TplOK)
            << c.strDir;
        EXPECT_EQ(Entries(catalogue), (std::vector<Entry>{{7, kToDoArchive, ""}})) << c.strDir;
    }
}

TEST_F(FileTypesTest, ASecondReadStartsAFreshList) {
    std::string strPath = Write("only.csv", "CSV,Template\n");
    CAllTemplates catalogue(AppMaskMemo);
    EXPECT_EQ(catalogue.ReadTemplates(m_dir.Dir().c_str(), "csv", ReadImportTypes), TplOK);
    // Four built-in memo types and the one template.
    EXPECT_EQ(catalogue.m_nCount, 5);
    EXPECT_EQ(catalogue.ReadTemplates("", "", ReadExportTypes), TplOK);
    EXPECT_EQ(
        Entries(catalogue),
        (std::vector<Entry>{
            {5, kMemoArchive, ""}, {0, kCsvExport, ""}, {1, kTsvExport, ""}, {3, kText, ""}}));
    CFileTypes* pType = nullptr;
    // Both comma-separated filters have their bar at offset 30, so the offset would be the same
    // for an entry of the first read. The description below tells them apart.
    EXPECT_EQ(catalogue.GetExtType("csv", pType), 30);
    EXPECT_EQ(Bytes(pType->GetDesc()), kCsvExport);  // not the first call's import entry
}

TEST(CAllTemplatesTest, GetFileTypeRefusesIndicesOutsideTheCount) {
    CAllTemplates catalogue(AppMaskAddress);
    ASSERT_EQ(catalogue.ReadTemplates("", "", ReadExportTypes), TplOK);
    ASSERT_EQ(catalogue.m_nCount, 3);
    CFileTypes sentinel;
    // Just below the range, the count itself, and beyond it. The valid indices here are 0 to 2.
    const int indices[] = {-1, 3, 4, 1000};
    for (int nIndex : indices) {
        // Pointing at a known object shows that a refused index leaves the caller's pointer alone.
        CFileTypes* pType = &sentinel;
        EXPECT_EQ(catalogue.GetFileType(nIndex, pType), TplNotFound) << nIndex;
        EXPECT_EQ(pType, &sentinel) << nIndex;
    }
    CFileTypes* pType = &sentinel;
    EXPECT_EQ(catalogue.GetFileType(2, pType), TplOK);
    EXPECT_EQ(pType->Format(), FmtTSV);

    CAllTemplates empty;
    EXPECT_EQ(empty.GetFileType(0, pType), TplNotFound);
}

// The search puts "|*." before the extension in lower case and returns where that stands in the
// description. "Text (*.txt)" has 12 characters, so its bar is at 12. "cs" matches as the start of
// "csv", while an extension that follows a semicolon is not found.
TEST(CAllTemplatesTest, GetExtTypeFindsTheFirstFilterOfAnEntry) {
    CAllTemplates memo(AppMaskMemo);
    ASSERT_EQ(memo.ReadTemplates("", "", ReadImportTypes), TplOK);
    const struct {
        const char* pszExt;
        int nOffset;
        int nIndex;  // of the entry the pointer ends on
    } cases[] = {
        {"TXT", 12, 3},  // "|*.txt" in the text type, not in the comma-separated one
        {"txt", 12, 3}, {"csv", 30, 1}, {"cs", 30, 1},   // a plain substring search
        {"Tab", 42, 2}, {"mpa", 24, 0}, {"tsv", -1, 3},  // only after a ';', so never matched
        {"xyz", -1, 3},  // no match: the pointer is on the last entry
    };
    for (const auto& c : cases) {
        CFileTypes* pType = nullptr;
        EXPECT_EQ(memo.GetExtType(c.pszExt, pType), c.nOffset) << c.pszExt;
        EXPECT_EQ(pType, memo.m_types.GetAt(c.nIndex)) << c.pszExt;
    }

    CAllTemplates address(AppMaskAddress);
    ASSERT_EQ(address.ReadTemplates("", "", ReadImportTypes), TplOK);
    CFileTypes* pType = nullptr;
    // "txt" is in the comma and tab filters of this list, but behind a semicolon, so neither
    // counts.
    EXPECT_EQ(address.GetExtType("txt", pType), -1);  // no text type for addresses

    CAllTemplates empty;
    CFileTypes sentinel;
    pType = &sentinel;
    // With no entry to visit the pointer is never set, unlike a failed search of a filled list,
    // which leaves it on the last entry.
    EXPECT_EQ(empty.GetExtType("csv", pType), -1);
    EXPECT_EQ(pType, &sentinel);
}

TEST_F(FileTypesTest, GetExtTypeSearchesTemplateDescriptionsRespectingCase) {
    std::string strLower = Write("a.csv", "CSV,Lower (*.abc)|*.abc|\n");
    Write("b.csv", "CSV,Upper (*.XYZ)|*.XYZ|\n");
    CAllTemplates catalogue;
    ASSERT_EQ(catalogue.ReadTemplates(m_dir.Dir().c_str(), "csv", ReadImportTypes), TplOK);
    CFileTypes* pType = nullptr;
    // The argument is put into lower case and the description is not. "ABC" therefore finds
    // "|*.abc" at 13, the length of "Lower (*.abc)", but no argument can match a pattern written
    // in capitals.
    EXPECT_EQ(catalogue.GetExtType("ABC", pType), 13);
    EXPECT_EQ(Bytes(pType->GetFilename()), strLower);
    EXPECT_EQ(catalogue.GetExtType("XYZ", pType), -1);  // looks for "|*.xyz"
}

TEST(CFileTypesTest, StartsEmptyAndCopiesWhatItIsGiven) {
    CFileTypes type;
    EXPECT_TRUE(type.GetDesc().IsEmpty());
    EXPECT_TRUE(type.GetFilename().IsEmpty());
    CString strDesc("desc");
    // The description is a copy: the change to strDesc that follows must not reach it.
    type.SetDesc(strDesc);
    strDesc = "changed";
    EXPECT_EQ(type.GetDesc(), "desc");
    type.GetFilename() = "/t/x.csv";  // the accessor hands out the member itself
    EXPECT_EQ(type.m_strFilename, "/t/x.csv");
    type.SetFormat(FmtVCal);
    EXPECT_EQ(type.Format(), 9);
}

}  // namespace
