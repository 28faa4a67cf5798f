// Helpers for the export tests: the dialog with its protected writer in
// reach, a temporary folder, the module's English strings and a clean
// settings store for each test, and short ways to fill tables.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "export/ExpFlds.h"
#include "host/RecTable.h"
#include "import/GetImportFields.h"
#include "tests/support/TestSupport.h"

class CTestExpFlds : public CExpFlds {
public:
    using CExpFlds::ApplyRowOrder;
    using CExpFlds::BeginExportRecord;
    using CExpFlds::CExpFlds;
    using CExpFlds::CloseExportFile;
    using CExpFlds::EndExportRecord;
    using CExpFlds::GetRowFields;
    using CExpFlds::GetWrittenCount;
    using CExpFlds::m_bHidePrivate;
    using CExpFlds::m_nFileType;
    using CExpFlds::m_pImportFields;
    using CExpFlds::OnCancel;
    using CExpFlds::OnOK;
    using CExpFlds::OpenExportFile;
    using CExpFlds::WriteExportData;
    using CExpFlds::WriteExportField;

    // Ticks only the given fields (indices of the model), in model order.
    void ChooseOnly(const std::vector<int>& fields);
    // Gives the rows the order of the field indices listed, then the rest in
    // model order, and makes it the output order as OK does.
    void MoveToTop(const std::vector<int>& fields);
};

// Registers the module's English resources and empties the default settings
// store for each test, leaving both as they were after it.
class CExportTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores the host's private-records preference.
    static void SetPrivatePreference(const char* pszValue);

    CTempDir m_dir;
};

// Free helpers live in their own namespace: every test shares one binary.
namespace exporttest {

// The file's bytes, or "<missing>" when it cannot be read.
std::string ReadBytes(const CString& strPath);
bool FileExists(const CString& strPath);
void WriteBytes(const CString& strPath, const std::string& bytes);
// Printable form for failure messages: control bytes as \xHH.
std::string Visible(const std::string& bytes);

// Adds an address with the last name, first name and city given.
void AddPerson(CAddressTable& table, const char* pszLast, const char* pszFirst = "",
               const char* pszCity = "");
void AddMemo(CMemoTable& table, const char* pszMemo, BOOL bPrivate = FALSE, int nCategory = 0);

// The engine's loaded records, field by field.
std::vector<std::vector<std::string>> LoadedRecords(CGetImportFields& engine);

}  // namespace exporttest
