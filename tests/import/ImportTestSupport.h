// Helpers for the import engine's tests: the module's English strings for a
// test, and short ways to build engines and read their records.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "import/GetImportFields.h"
#include "tests/support/TestSupport.h"

// A test that needs the module's English strings (labels, messages): they
// are registered for the test and removed after it, so other tests see the
// resource chain as they left it.
class CImportResourcesTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The engine with its protected helpers in reach.
class CTestImportFields : public CGetImportFields {
public:
    using CGetImportFields::CGetImportFields;
    using CGetImportFields::FindFirstMap;
    using CGetImportFields::FindNextMap;
    using CGetImportFields::GetIndexOrString;
    using CGetImportFields::TranslateNewLine;
};

std::unique_ptr<CTestImportFields> MakeAddressEngine(int nFormat, const CString& strTemplate = "",
                                                     int nCategory = 16);
std::unique_ptr<CTestImportFields> MakeMemoEngine(int nFormat, const CString& strTemplate = "",
                                                  int nCategory = 16);

using Records = std::vector<std::vector<std::string>>;

// Every loaded record of the engine, field by field.
Records StoredRecords(const CGetImportFields& engine);
// nBytes of deterministic junk, rich in the bytes the format cares about
// (quotes, separators, line breaks, NUL, control and high bytes).
std::string JunkBytes(size_t nBytes, unsigned nSeed);
// Printable form of bytes for failure messages: control bytes as \xHH.
std::string Visible(const std::string& bytes);
