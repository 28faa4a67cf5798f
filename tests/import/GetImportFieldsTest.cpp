// The field model: fields built from the two tables, the labels a template
// gives, the look-ups, the country-dependent labels and CFieldMap's pieces.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/LanguageLibrary.h"
#include "import/GetImportFields.h"
#include "platform/base/Resource.h"
#include "resources/EnglishResources.h"
#include "tests/import/ImportTestSupport.h"

namespace {

// Each test builds an address or memo engine, reads its fields back by index and compares them
// with literal labels, limits and positions. An engine's labels depend on what is in force while
// it is built: the template name, the category argument and any resource library registered at
// that moment. The tests therefore set up those conditions first and inspect the fields
// afterwards. Country labels are different, as ApplyCountryLabels changes a finished engine under
// the current locale. CFieldMap is tested on its own at first hand and through the engine's map
// walk.
constexpr int kCSV = 0;

std::vector<std::string> Labels(const CGetImportFields& engine) {
    std::vector<std::string> labels;
    // Labels are collected in index order, so comparing the result with a list checks the number
    // and the order of the fields as well as their texts.
    for (int i = 0; i < engine.GetFieldCount(); ++i) {
        labels.push_back(Bytes(engine.GetField(i)->m_strLabel));
    }
    return labels;
}

// The text of "string nID" as the sample language library writes it, read
// from the file itself; "<absent>" when it has no such line.
std::string SampleLanguageText(UINT nID) {
    const std::string strPath = std::string(FERRY_SOURCE_DIR) + "/resources/FERRYLANG.lang";
    std::ifstream file(strPath, std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " << strPath;
    // The prefix takes in the space and the opening quote, so a search for 45 does not stop at the
    // line of string 450.
    const std::string strStart = "string " + std::to_string(nID) + " \"";
    std::string strLine;
    while (std::getline(file, strLine)) {
        if (strLine.compare(0, strStart.size(), strStart) == 0) {
            // The last quote on the line closes the text. Binary mode may leave a carriage return
            // after it, and cutting at the quote keeps that out of the result.
            const size_t nEnd = strLine.rfind('"');
            const std::string strText = strLine.substr(strStart.size(), nEnd - strStart.size());
            // Escapes would need the file's own reader; these labels have none.
            EXPECT_EQ(strText.find('\\'), std::string::npos) << strLine;
            return strText;
        }
    }
    return "<absent>";
}

class GetImportFieldsTest : public CImportResourcesTest {};

TEST_F(GetImportFieldsTest, AddressFieldsWithAllCategories) {
    auto pEngine = MakeAddressEngine(kCSV);
    ASSERT_EQ(pEngine->GetFieldCount(), 24);
    const std::vector<std::string> expected = {
        // Without a language library the readings have the module's own
        // English names.
        "Last Name",
        "Last Name Reading",
        "First Name",
        "First Name Reading",
        "Title",
        "Company",
        "Company Reading",
        "Work",
        "Home",
        "Fax",
        "E-Mail",
        "Mobile",
        "Address",
        "City",
        "State",
        "Zip",
        "Country",
        "Custom 1",
        "Custom 2",
        "Custom 3",
        "Custom 4",
        "Note",
        "Private",
        "Category"};
    EXPECT_EQ(Labels(*pEngine), expected);
    // With no template, a field's sort position equals its index. Only index 21, the note, takes
    // 4096 characters; the others take 255.
    for (int i = 0; i < 24; ++i) {
        const ImportFlds* pField = pEngine->GetField(i);
        EXPECT_EQ(pField->m_nSkip, 0);
        EXPECT_EQ(pField->m_nSortPosition, i);
        EXPECT_EQ(pField->m_nMaxLength, i == 21 ? 4096 : 255) << i;
    }
    // An engine given no template name counts as valid; TemplateInUseLabelsPhonesFromTheLabelRows
    // shows the opposite for a name that cannot be opened.
    EXPECT_EQ(pEngine->IsTemplateValid(), 1);
    EXPECT_EQ(pEngine->m_nTemplateLength, 0);
}

TEST_F(GetImportFieldsTest, ReadingFieldsTakeTheLanguageLibrarysLabels) {
    std::unique_ptr<CResourceModule> pEnglish(FerryCreateEnglishResources());
    ASSERT_NE(pEnglish, nullptr);
    SetLanguageDirectory((std::string(FERRY_SOURCE_DIR) + "/resources").c_str());
    HINSTANCE hLang = LoadLanguageLibrary("FERRYLANG.DLL", pEnglish.get(), nullptr);
    // The directory is reset before the assertion below, which may leave the test early and would
    // otherwise carry the setting into later tests.
    SetLanguageDirectory(nullptr);
    // Getting the English module back means that the language library was not loaded.
    ASSERT_NE(hLang, pEnglish.get()) << GetLanguageLibraryError().GetString();
    AfxAddResourceSource(hLang);
    // The engine has to be built between adding and removing the resource source. Its labels are
    // compared only after the library is freed, so the fields must hold their own text by then.
    auto pEngine = MakeAddressEngine(kCSV);
    AfxRemoveResourceSource(hLang);
    EXPECT_EQ(FreeLanguageLibrary(hLang, pEnglish.get()), 1);

    // Indexes 1, 3 and 6 are the three reading fields of the default order, each paired with the
    // string that labels it.
    const struct {
        int nField;
        UINT nID;
    } readings[] = {{1, 450}, {3, 451}, {6, 452}};
    for (const auto& r : readings) {
        const std::string strExpected = SampleLanguageText(r.nID);
        EXPECT_NE(strExpected, "<absent>") << r.nID;
        // An empty text in the file would match an empty label, so it is ruled out before the
        // comparison.
        EXPECT_FALSE(strExpected.empty()) << r.nID;
        EXPECT_EQ(Bytes(pEngine->GetField(r.nField)->m_strLabel), strExpected) << r.nID;
    }
}

TEST_F(GetImportFieldsTest, CategoryFieldOnlyWithAllCategories) {
    // With 3 in place of the default category argument, field 23 is gone and Private, at 22,
    // becomes the last one.
    auto pAddress = MakeAddressEngine(kCSV, "", 3);
    ASSERT_EQ(pAddress->GetFieldCount(), 23);
    EXPECT_EQ(Bytes(pAddress->GetField(22)->m_strLabel), "Private");
    EXPECT_EQ(Labels(*MakeMemoEngine(kCSV)),
              (std::vector<std::string>{"Memo", "Private", "Category"}));
    EXPECT_EQ(Labels(*MakeMemoEngine(kCSV, "", 0)), (std::vector<std::string>{"Memo", "Private"}));
    EXPECT_EQ(MakeMemoEngine(kCSV)->GetField(0)->m_nMaxLength, 4096);
}

TEST_F(GetImportFieldsTest, TemplateInUseLabelsPhonesFromTheLabelRows) {
    CTempDir dir;
    // A template is named but does not exist. The engine still has its 24 fields, yet it is not
    // valid and has no maps.
    auto pEngine = MakeAddressEngine(kCSV, dir.PathName("no-such-template.csv"));
    EXPECT_EQ(pEngine->IsTemplateValid(), 0);
    EXPECT_EQ(pEngine->m_maps.GetSize(), 0);
    const std::vector<std::string> labels = Labels(*pEngine);
    ASSERT_EQ(labels.size(), 24u);
    // The end of the range is exclusive: 7 up to 12 covers the five phone fields, 7 to 11.
    EXPECT_EQ(std::vector<std::string>(labels.begin() + 7, labels.begin() + 12),
              (std::vector<std::string>{"Phone 1", "Phone 2", "Phone 3", "Phone 4", "Phone 5"}));
    EXPECT_EQ(std::vector<std::string>(labels.begin() + 17, labels.begin() + 21),
              (std::vector<std::string>{"Custom 1", "Custom 2", "Custom 3", "Custom 4"}));
}

TEST_F(GetImportFieldsTest, NullTableGivesNoFields) {
    CTestImportFields engine(AppAddress, kCSV, nullptr, CString(), CString(), 16);
    EXPECT_EQ(engine.GetFieldCount(), 0);
    EXPECT_EQ(engine.GetField(0), nullptr);
}

TEST_F(GetImportFieldsTest, LabelOfAnotherKindComesFromTheLabelTexts) {
    const int32_t nText = AddDefaultMapLabelText("Birthday");
    // The all-zero row ends the table, so three rows give two fields. No text was added here for
    // 9999, and that field stays in the list with an empty label.
    const DefaultMap map[] = {{0, 2, nText, 255}, {1, 2, 9999, 255}, {0, 0, 0, 0}};
    CTestImportFields engine(AppAddress, kCSV, map, CString(), CString(), 16);
    EXPECT_EQ(Labels(engine), (std::vector<std::string>{"Birthday", ""}));
}

TEST_F(GetImportFieldsTest, FindBySortPosition) {
    auto pEngine = MakeAddressEngine(kCSV);
    pEngine->GetField(3)->m_nSortPosition = 9;  // now shared with field 9
    ImportFlds* pField = nullptr;
    int nIndex = -1;
    // Fields 3 and 9 both hold position 9 now, and the lower index wins.
    EXPECT_EQ(pEngine->FindBySortPosition(9, pField, &nIndex), ImpOK);
    EXPECT_EQ(pField, pEngine->GetField(3));
    EXPECT_EQ(nIndex, 3);
    EXPECT_EQ(pEngine->FindBySortPosition(23, pField), ImpOK);
    EXPECT_EQ(pField, pEngine->GetField(23));

    ImportFlds* pUnchanged = pEngine->GetField(0);
    nIndex = 77;
    // Position 3 was vacated above, 24 is one past the last, and the other two are far outside. A
    // failed search must leave both outputs alone, which the preset pointer and the 77 reveal.
    for (int nPosition : {3, 24, -1, 1000}) {
        pField = pUnchanged;
        EXPECT_EQ(pEngine->FindBySortPosition(nPosition, pField, &nIndex), ImpNotFound);
        EXPECT_EQ(pField, pUnchanged);
        EXPECT_EQ(nIndex, 77);
    }
}

TEST_F(GetImportFieldsTest, IndexOutsideTheFieldsGivesNull) {
    auto pEngine = MakeMemoEngine(kCSV);
    ImportFlds* pField = pEngine->GetField(0);
    for (int nIndex : {-1, 3, 100}) {
        EXPECT_EQ(pEngine->GetField(nIndex), nullptr);
        // Unlike FindBySortPosition, a failed FindByIndex overwrites the caller's pointer with
        // null.
        pEngine->FindByIndex(nIndex, pField);
        EXPECT_EQ(pField, nullptr);
    }
    pEngine->FindByIndex(2, pField);
    EXPECT_EQ(pField, pEngine->GetField(2));
}

TEST_F(GetImportFieldsTest, MapWalkEndsWithNullAndKeepsRising) {
    CTempDir dir;
    // After the heading line come two rows, and the first number of each, 0 and 2, is the device
    // index expected below.
    auto pEngine = MakeAddressEngine(kCSV, dir.Write("t.csv", "h\n0,1\n2,3\n"));
    CFieldMap* pMap = nullptr;
    pEngine->FindFirstMap(pMap);
    ASSERT_NE(pMap, nullptr);
    EXPECT_EQ(pMap->GetDeviceIndex(), 0);
    pEngine->FindNextMap(pMap);
    ASSERT_NE(pMap, nullptr);
    EXPECT_EQ(pMap->GetDeviceIndex(), 2);
    pEngine->FindNextMap(pMap);
    EXPECT_EQ(pMap, nullptr);
    pEngine->FindNextMap(pMap);
    EXPECT_EQ(pMap, nullptr);
    // Three FindNextMap calls over two maps leave the cursor at 3, so it goes on counting after
    // the walk has returned null.
    EXPECT_EQ(pEngine->m_nMapCursor, 3);
}

TEST(CFieldMapTest, PiecesAreSetAndReadByIndex) {
    CFieldMap map;
    map.SetDeviceIndex(17);
    map.SetImportMap(0, 4, "");
    map.SetImportMap(1, -1, "\r\n");
    map.SetImportMap(1, 5, "");  // replaces the piece there
    EXPECT_EQ(map.GetDeviceIndex(), 17);
    ASSERT_EQ(map.GetCount(), 2);
    int nColumn = 0;
    // The text starts as "x" so that an empty result proves the call wrote to it.
    CString strText = "x";
    map.GetImportMap(1, &nColumn, strText);
    EXPECT_EQ(nColumn, 5);
    EXPECT_TRUE(strText.IsEmpty());
    // No piece has index 7, and the column is then reported as -1 in place of the 5 read before.
    map.GetImportMap(7, &nColumn, strText);
    EXPECT_EQ(nColumn, -1);
    map.GetImportMap(-1, &nColumn, strText);
    EXPECT_EQ(nColumn, -1);
}

struct CountryCase {
    const char* pszLocale;
    int bHandle81;
    std::vector<std::string> labels;  // fields 13 to 15
};

TEST_F(GetImportFieldsTest, CountryLabels) {
    // The flag matters for Japan in these cases: 1 turns Zip into Post Code, while 0 keeps the
    // default labels.
    const CountryCase cases[] = {
        {"en_GB.UTF-8", 0, {"Town", "County", "Post Code"}},
        {"en_US.UTF-8", 1, {"City", "State", "Zip"}},
        {"en_CA.UTF-8", 0, {"City", "Province", "Postal Code"}},
        {"en_AU.UTF-8", 0, {"City", "State", "Post Code"}},
        {"ja_JP.UTF-8", 1, {"City", "State", "Post Code"}},
        {"ja_JP.UTF-8", 0, {"City", "State", "Zip"}},
        {"C", 1, {"City", "State", "Zip"}},
    };
    for (const CountryCase& c : cases) {
        // The locale has to be in place before ApplyCountryLabels runs, and the scope object lives
        // for one pass of the loop.
        CCountryScope locale(c.pszLocale);
        auto pEngine = MakeAddressEngine(kCSV);
        ApplyCountryLabels(pEngine.get(), c.bHandle81);
        const std::vector<std::string> labels = Labels(*pEngine);
        EXPECT_EQ(std::vector<std::string>(labels.begin() + 13, labels.begin() + 16), c.labels)
            << c.pszLocale << " " << c.bHandle81;
    }
    CCountryScope locale("en_GB.UTF-8");
    auto pMemo = MakeMemoEngine(kCSV);
    // A memo engine has no fields 13 to 15, so even a British locale leaves its labels as they
    // are.
    ApplyCountryLabels(pMemo.get(), 1);
    EXPECT_EQ(Labels(*pMemo), (std::vector<std::string>{"Memo", "Private", "Category"}));
    // A null engine must be accepted; returning normally is all that is tested.
    ApplyCountryLabels(nullptr, 1);
}

}  // namespace
