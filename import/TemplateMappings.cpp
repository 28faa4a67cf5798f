// Reading a template's mapping records into CFieldMap objects.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "import/GetImportFields.h"
#include "platform/base/TextStream.h"
#include "textio/FieldReader.h"

namespace {

// The header line is skipped the way a 255-byte line buffer reads it: at most
// 254 bytes, up to and including the first line end.
constexpr int kHeaderSkipBytes = 254;

void SkipHeaderLine(FILE* pFile) {
    for (int i = 0; i < kHeaderSkipBytes; ++i) {
        const int ch = getc(pFile);
        if (ch == EOF || ch == '\n') {
            break;
        }
    }
}

}  // namespace

ImpError CGetImportFields::LoadTemplateMappings(const CString& strPath) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(OpenTextStream(strPath, "r"), &fclose);
    if (file == nullptr) {
        return ImpOpenFailed;
    }
    SkipHeaderLine(file.get());

    std::unique_ptr<CFieldMap> pMap;
    CString strField;
    CString strLiteral;
    for (;;) {
        const int nStatus = SVGetField(file.get(), strField, ',');
        if (nStatus == 1) {
            int nNumber = -1;
            GetIndexOrString(strField, &nNumber, strLiteral);
            if (pMap == nullptr) {
                if (nNumber < 0) {
                    return ImpBadFormat;
                }
                pMap = std::make_unique<CFieldMap>();
                pMap->SetDeviceIndex(nNumber);
            } else {
                TranslateNewLine(strLiteral);
                pMap->SetImportMap(pMap->GetCount(), nNumber, strLiteral);
            }
            continue;
        }
        if (pMap != nullptr) {
            m_maps.Add(pMap.release());
        }
        if (nStatus != 0) {
            break;
        }
    }
    // The reader ends at a read error as at the end of the file; a template
    // cut short that way is not a loaded template.
    if (ferror(file.get())) {
        return ImpOpenFailed;
    }
    return ImpOK;
}

void CGetImportFields::GetIndexOrString(const CString& strText, int* pnNumber,
                                        CString& strLiteral) {
    int nNumber = -1;
    strLiteral.Empty();
    const int nLength = strText.GetLength();
    if (nLength == 0) {
        // Neither a number nor a literal.
    } else if (nLength > 2) {
        strLiteral = strText;
    } else if (strText == "0" || strText == "00") {
        nNumber = 0;
    } else {
        const int nValue = atoi(strText.GetString());
        if (nValue > 0) {
            nNumber = nValue;
        } else {
            strLiteral = strText;
        }
    }
    if (pnNumber != nullptr) {
        *pnNumber = nNumber;
    }
}

void CGetImportFields::TranslateNewLine(CString& strText) {
    if (strText.Find('\\') < 0) {
        return;
    }
    const int nLength = strText.GetLength();
    CString strOut;
    strOut.Preallocate(nLength + nLength / 2);
    for (int i = 0; i < nLength; ++i) {
        const char ch = strText[i];
        if (ch != '\\') {
            strOut.AppendChar(ch);
        } else if (i + 1 < nLength && strText[i + 1] == 'n') {
            strOut.Append("\r\n", 2);
            ++i;
        }
        // Any other backslash is dropped; the byte after it is copied next.
    }
    strText = strOut;
}
