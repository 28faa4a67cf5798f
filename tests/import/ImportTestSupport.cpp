/*
 * Builds import engines for address and memo data, copies their stored records into plain nested
 * strings that a test can compare whole, and makes junk input and printable failure text. The
 * fixture adds the English resource module to the resource chain before a test and removes it
 * afterwards. Both steps need the same module object, so one is shared for the whole run.
 */
#include "tests/import/ImportTestSupport.h"

#include <cstdio>

#include "platform/base/CStringArray.h"
#include "platform/base/Resource.h"
#include "resources/EnglishResources.h"

namespace {

CResourceModule* EnglishResources() {
    // Made on the first call and kept until the program ends, so SetUp and TearDown get the same
    // pointer.
    static std::unique_ptr<CResourceModule> s_pModule(FerryCreateEnglishResources());
    return s_pModule.get();
}

}  // namespace

void CImportResourcesTest::SetUp() {
    ASSERT_NE(EnglishResources(), nullptr);
    AfxAddResourceSource(EnglishResources());
}

void CImportResourcesTest::TearDown() {
    AfxRemoveResourceSource(EnglishResources());
}

std::unique_ptr<CTestImportFields> MakeAddressEngine(int nFormat, const CString& strTemplate,
                                                     int nCategory) {
    return std::make_unique<CTestImportFields>(AppAddress, nFormat, DeviceABMap, strTemplate,
                                               CString(), nCategory);
}

std::unique_ptr<CTestImportFields> MakeMemoEngine(int nFormat, const CString& strTemplate,
                                                  int nCategory) {
    return std::make_unique<CTestImportFields>(AppMemo, nFormat, DeviceMPMap, strTemplate,
                                               CString(), nCategory);
}

Records StoredRecords(const CGetImportFields& engine) {
    Records records;
    // Reading by index leaves the engine's record cursor where it was.
    for (int i = 0; i < engine.m_records.GetSize(); ++i) {
        const CStringArray* pRecord = static_cast<const CStringArray*>(engine.m_records.GetAt(i));
        std::vector<std::string> fields;
        for (int j = 0; j < pRecord->GetSize(); ++j) {
            fields.push_back(Bytes(pRecord->GetAt(j)));
        }
        records.push_back(fields);
    }
    return records;
}

std::string Visible(const std::string& bytes) {
    std::string out;
    for (unsigned char ch : bytes) {
        // The backslash is escaped too, so a real one cannot be mistaken for the start of \xHH.
        if (ch < 32 || ch >= 127 || ch == '\\') {
            char buf[8];
            snprintf(buf, sizeof buf, "\\x%02X", ch);
            out += buf;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

std::string JunkBytes(size_t nBytes, unsigned nSeed) {
    static const char s_special[] = {'"',  ',', '\t', '\r', '\n', '\v',
                                     '\0', ' ', '\\', 26,   1,    0x7F};
    std::string out;
    out.reserve(nBytes);
    unsigned nState = nSeed * 2654435761u + 1;
    while (out.size() < nBytes) {
        nState = nState * 1103515245u + 12345u;
        const unsigned nPick = (nState >> 16) & 0xFF;
        // 96 of 256 picks go to the 12 special bytes, 8 picks for each; the others can give any
        // byte.
        if (nPick < 96) {
            out += s_special[nPick % sizeof s_special];
        } else {
            out += static_cast<char>((nState >> 8) & 0xFF);
        }
    }
    return out;
}
