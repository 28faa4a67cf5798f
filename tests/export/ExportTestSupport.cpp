/*
 * Gives the export tests their common ground: the state set up around each test, control over
 * which fields the dialog writes and in what order, and plain access to file bytes. Tests fill a
 * table with the Add helpers, run an export, then compare either the raw file from ReadBytes or
 * the records that LoadedRecords walks out of the import engine.
 */
#include "tests/export/ExportTestSupport.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "host/Settings.h"
#include "platform/base/CStringArray.h"
#include "platform/base/Resource.h"
#include "resources/EnglishResources.h"

namespace {

// Created on the first call and kept until the process ends, so SetUp and TearDown pass the same
// pointer when they add and remove the source.
CResourceModule* EnglishResources() {
    static std::unique_ptr<CResourceModule> s_pModule(FerryCreateEnglishResources());
    return s_pModule.get();
}

}  // namespace

// Every field is skipped first, so the result does not depend on earlier choices, and an empty
// list leaves no field to write.
void CTestExpFlds::ChooseOnly(const std::vector<int>& fields) {
    for (int i = 0; i < m_pImportFields->GetFieldCount(); ++i) {
        m_pImportFields->GetField(i)->m_nSkip = 1;
    }
    for (int nIndex : fields) {
        m_pImportFields->GetField(nIndex)->m_nSkip = 0;
    }
}

// Listed fields go in first, then GetRowFields supplies the rest, compared by pointer. With {13}
// the order becomes 13, 0 to 12, then 14 onward.
void CTestExpFlds::MoveToTop(const std::vector<int>& fields) {
    std::vector<ImportFlds*> rows;
    for (int nIndex : fields) {
        rows.push_back(m_pImportFields->GetField(nIndex));
    }
    std::vector<ImportFlds*> all;
    GetRowFields(all);
    for (ImportFlds* pField : all) {
        bool bMoved = false;
        for (ImportFlds* pTop : rows) {
            bMoved |= pTop == pField;
        }
        if (!bMoved) {
            rows.push_back(pField);
        }
    }
    ApplyRowOrder(rows);
}

void CExportTest::SetUp() {
    ASSERT_NE(EnglishResources(), nullptr);
    AfxAddResourceSource(EnglishResources());
    SetSettingsStore(nullptr);
    GetDefaultSettingsStore().Clear();
}

void CExportTest::TearDown() {
    GetDefaultSettingsStore().Clear();
    AfxRemoveResourceSource(EnglishResources());
}

void CExportTest::SetPrivatePreference(const char* pszValue) {
    ASSERT_EQ(1, WriteSettingString("Preferences", "Private", pszValue));
}

namespace exporttest {

// Binary mode keeps CR and LF apart as they are on disk, which the line-end checks rely on.
std::string ReadBytes(const CString& strPath) {
    FILE* pFile = fopen(strPath, "rb");
    if (!pFile) {
        return "<missing>";
    }
    std::string bytes;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pFile)) > 0) {
        bytes.append(buffer, n);
    }
    fclose(pFile);
    return bytes;
}

bool FileExists(const CString& strPath) {
    struct stat st;
    return stat(strPath, &st) == 0;
}

// A failed ASSERT leaves only this helper: the test is marked as failed but its next line still
// runs. The close is checked because buffered bytes may reach the disk only then.
void WriteBytes(const CString& strPath, const std::string& bytes) {
    FILE* pFile = fopen(strPath, "wb");
    ASSERT_NE(nullptr, pFile) << strPath.GetString();
    ASSERT_EQ(bytes.size(), fwrite(bytes.data(), 1, bytes.size(), pFile));
    ASSERT_EQ(0, fclose(pFile));
}

// The unsigned type matters: as a negative char, byte 0xE9 would be widened and print more than
// two digits. "a" CR LF comes out as a\x0D\x0A.
std::string Visible(const std::string& bytes) {
    std::string out;
    for (unsigned char ch : bytes) {
        if (ch < 0x20 || ch >= 0x7f) {
            char sz[8];
            snprintf(sz, sizeof(sz), "\\x%02X", ch);
            out += sz;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

void AddPerson(CAddressTable& table, const char* pszLast, const char* pszFirst,
               const char* pszCity) {
    AddressData data;
    data.m_strNameOnly = pszLast;
    data.m_strFirstOnly = pszFirst;
    data.m_strCity = pszCity;
    table.AddStored(data);
}

void AddMemo(CMemoTable& table, const char* pszMemo, BOOL bPrivate, int nCategory) {
    MemoData data;
    data.m_strMemo = pszMemo;
    data.m_bPrivate = bPrivate;
    data.m_nCategoryId = nCategory;
    table.AddStored(data);
}

std::vector<std::vector<std::string>> LoadedRecords(CGetImportFields& engine) {
    std::vector<std::vector<std::string>> records;
    CStringArray* pRecord = nullptr;
    for (engine.FindFirstRecord(pRecord); pRecord; engine.FindNextRecord(pRecord)) {
        std::vector<std::string> fields;
        for (int i = 0; i < pRecord->GetSize(); ++i) {
            fields.push_back(Bytes(pRecord->GetAt(i)));
        }
        records.push_back(fields);
    }
    return records;
}

}  // namespace exporttest

namespace exporttest {}  // namespace exporttest
