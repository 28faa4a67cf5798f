// The catalogue's scan of a template folder.
//
// The first byte chooses the application mask (bits 0-3), the direction
// (bit 4) and whether the file's extension is written in mixed case (bit 5);
// the rest is the one template file of the folder. Checked: the scan
// returns OK; the built-in types come first, unchanged by the file; the file
// is listed exactly when its first record's first field is CSV, TSV or DBF in
// any case, with that format, the record's second field (or nothing) as its
// description and its full path; a look-up by index past the count finds
// nothing; a look-up by an extension taken from the file finds a description
// that holds its filter text at the offset it reports.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/FileTypes.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool SameNoCase(const std::string& a, const char* pszB) {
    const std::string b(pszB);
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        char ch = a[i];
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 'a' + 'A');
        }
        if (ch != b[i]) {
            return false;
        }
    }
    return true;
}

struct CExpectedEntry {
    bool bListed = false;
    int nFormat = -1;
    std::string strDesc;
};

CExpectedEntry ModelHeader(const std::string& bytes) {
    CExpectedEntry entry;
    const std::string text = fuzz::TextModeRead(bytes);
    fuzz::CModelReader reader(text, ',');
    std::vector<std::string> fields;
    std::string strField;
    while (reader.Next(strField) == 1) {
        fields.push_back(strField);
    }
    if (fields.empty()) {
        return entry;
    }
    if (SameNoCase(fields[0], "CSV")) {
        entry.nFormat = FmtCSV;
    } else if (SameNoCase(fields[0], "TSV")) {
        entry.nFormat = FmtTSV;
    } else if (SameNoCase(fields[0], "DBF")) {
        entry.nFormat = FmtDBF;
    } else {
        return entry;
    }
    entry.bListed = true;
    entry.strDesc = fields.size() > 1 ? fields[1] : "";
    return entry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    if (nSize == 0) {
        return 0;
    }
    const int nMask = pData[0] & 15;
    const int nDirection = (pData[0] & 16) != 0 ? 1 : 0;
    const std::string bytes(reinterpret_cast<const char*>(pData) + 1, nSize - 1);
    const std::string strDir = fuzz::ScratchPath("templates");
    static bool s_bMade = false;
    if (!s_bMade) {
        mkdir(strDir.c_str(), 0700);
        s_bMade = true;
    }
    // The extension matches without regard to case; only one of the two
    // names exists at a time.
    const bool bMixedCase = (pData[0] & 32) != 0;
    const std::string strFile = strDir + (bMixedCase ? "/scan.TpL" : "/scan.tpl");
    std::remove((strDir + (bMixedCase ? "/scan.tpl" : "/scan.TpL")).c_str());
    fuzz::WriteFileBytes(strFile, bytes);

    CAllTemplates builtIn(nMask);
    FUZZ_CHECK(builtIn.ReadTemplates("", "", nDirection) == TplOK, "built-in types fail");
    const int nBuiltIn = builtIn.m_nCount;

    CAllTemplates catalogue(nMask);
    const int nResult = catalogue.ReadTemplates(fuzz::ToC(strDir), "tpl", nDirection);
    FUZZ_CHECK(nResult == TplOK, "the scan returns %d", nResult);
    const CExpectedEntry expected = ModelHeader(bytes);
    FUZZ_CHECK(catalogue.m_nCount == nBuiltIn + (expected.bListed ? 1 : 0),
               "%d entries, expected %d and %s", catalogue.m_nCount, nBuiltIn,
               expected.bListed ? "the template" : "no template");
    FUZZ_CHECK(catalogue.m_types.GetSize() == catalogue.m_nCount, "%d entries held, %d counted",
               catalogue.m_types.GetSize(), catalogue.m_nCount);
    for (int i = 0; i < nBuiltIn; ++i) {
        CFileTypes* pGot = nullptr;
        CFileTypes* pBuiltIn = nullptr;
        FUZZ_CHECK(
            catalogue.GetFileType(i, pGot) == TplOK && builtIn.GetFileType(i, pBuiltIn) == TplOK,
            "entry %d missing", i);
        FUZZ_CHECK(pGot->Format() == pBuiltIn->Format() && pGot->GetDesc() == pBuiltIn->GetDesc() &&
                       pGot->GetFilename().IsEmpty(),
                   "built-in entry %d differs", i);
    }
    if (expected.bListed) {
        CFileTypes* pEntry = nullptr;
        FUZZ_CHECK(catalogue.GetFileType(nBuiltIn, pEntry) == TplOK, "the template's entry");
        FUZZ_CHECK(pEntry->Format() == expected.nFormat, "format %d, expected %d", pEntry->Format(),
                   expected.nFormat);
        FUZZ_CHECK(fuzz::ToStd(pEntry->GetDesc()) == expected.strDesc,
                   "description \"%s\", expected \"%s\"",
                   fuzz::Visible(fuzz::ToStd(pEntry->GetDesc())).c_str(),
                   fuzz::Visible(expected.strDesc).c_str());
        FUZZ_CHECK(fuzz::ToStd(pEntry->GetFilename()) == strFile, "path \"%s\"",
                   pEntry->GetFilename().GetString());
        FUZZ_CHECK(!fuzz::HasDroppedByte(pEntry->GetDesc()), "a dropped byte in the description");
    }
    CFileTypes* pUnchanged = nullptr;
    FUZZ_CHECK(catalogue.GetFileType(catalogue.m_nCount, pUnchanged) == TplNotFound &&
                   pUnchanged == nullptr,
               "an entry past the count");
    FUZZ_CHECK(catalogue.GetFileType(-1, pUnchanged) == TplNotFound && pUnchanged == nullptr,
               "an entry at -1");

    // An extension made of the file's first bytes, as a user might type one.
    std::string strExt;
    for (char ch : bytes) {
        if (ch == '\0' || strExt.size() >= 8) {
            break;
        }
        strExt.push_back(ch);
    }
    CFileTypes* pFound = nullptr;
    const int nOffset = catalogue.GetExtType(fuzz::ToC(strExt), pFound);
    if (nOffset >= 0) {
        FUZZ_CHECK(pFound != nullptr, "a match without an entry");
        std::string strFilter = "|*.";
        for (char ch : strExt) {
            strFilter.push_back(ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch);
        }
        const std::string desc = fuzz::ToStd(pFound->GetDesc());
        FUZZ_CHECK(desc.compare(static_cast<size_t>(nOffset), strFilter.size(), strFilter) == 0,
                   "offset %d of \"%s\" does not hold \"%s\"", nOffset, fuzz::Visible(desc).c_str(),
                   fuzz::Visible(strFilter).c_str());
    } else {
        FUZZ_CHECK(nOffset == -1, "GetExtType returns %d", nOffset);
        FUZZ_CHECK(catalogue.m_types.GetSize() == 0 ||
                       pFound == catalogue.m_types.GetAt(catalogue.m_types.GetSize() - 1),
                   "no match, and not on the last entry");
    }
    return 0;
}
