// The template mapping loader, and the engine built on its mappings.
//
// The input is a template file. Checked: the loader returns OK or a bad row
// number, never a failure to read a file that is there; its mappings are
// exactly those that the rules give for the file (header line skipped, row
// numbers and columns from 0 to 99, every other piece a literal with its
// backslashes resolved); and an engine constructed on the template, for
// either table and either category choice, holds the table's fields with the
// labels that the template's label rows give.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/FileTypes.h"
#include "fuzz/FuzzSupport.h"
#include "import/DeviceMaps.h"
#include "import/GetImportFields.h"

namespace {

struct CPiece {
    int nColumn;
    std::string strText;
};

struct CMapping {
    int nRow;
    std::vector<CPiece> pieces;
};

struct CModelTemplate {
    int nResult = 0;  // 0 loaded, 2 a record without a row number
    std::vector<CMapping> maps;
};

// A number of one or two bytes, read as atoi reads it.
int SmallAtoi(const std::string& str) {
    size_t i = 0;
    while (i < str.size() && (str[i] == ' ' || (str[i] >= '\t' && str[i] <= '\r'))) {
        ++i;
    }
    bool bNegative = false;
    if (i < str.size() && (str[i] == '+' || str[i] == '-')) {
        bNegative = str[i] == '-';
        ++i;
    }
    int n = 0;
    while (i < str.size() && str[i] >= '0' && str[i] <= '9') {
        n = n * 10 + (str[i] - '0');
        ++i;
    }
    return bNegative ? -n : n;
}

// The number-or-text rule: a column or row number, or -1 with a literal.
void IndexOrString(const std::string& str, int& nNumber, std::string& strLiteral) {
    nNumber = -1;
    strLiteral.clear();
    if (str.empty()) {
        return;
    }
    if (str.size() > 2) {
        strLiteral = str;
        return;
    }
    if (str == "0" || str == "00") {
        nNumber = 0;
        return;
    }
    const int nValue = SmallAtoi(str);
    if (nValue > 0) {
        nNumber = nValue;
    } else {
        strLiteral = str;
    }
}

std::string TranslateNewLine(const std::string& str) {
    std::string out;
    for (size_t i = 0; i < str.size(); ++i) {
        if (str[i] != '\\') {
            out.push_back(str[i]);
        } else if (i + 1 < str.size() && str[i + 1] == 'n') {
            out += "\r\n";
            ++i;
        }
    }
    return out;
}

CModelTemplate ModelLoad(const std::string& bytes) {
    CModelTemplate model;
    const std::string text = fuzz::TextModeRead(bytes);
    // The header line: at most 254 bytes, up to and including its line end.
    size_t nStart = 0;
    while (nStart < text.size() && nStart < 254) {
        if (text[nStart++] == '\n') {
            break;
        }
    }
    const std::string rest = text.substr(nStart);
    fuzz::CModelReader reader(rest, ',');
    std::string strField;
    bool bOpen = false;
    CMapping map;
    for (;;) {
        const int nStatus = reader.Next(strField);
        if (nStatus == 1) {
            int nNumber;
            std::string strLiteral;
            IndexOrString(strField, nNumber, strLiteral);
            if (!bOpen) {
                if (nNumber < 0) {
                    model.nResult = 2;
                    return model;
                }
                map = CMapping{nNumber, {}};
                bOpen = true;
            } else {
                map.pieces.push_back({nNumber, TranslateNewLine(strLiteral)});
            }
            continue;
        }
        if (bOpen) {
            model.maps.push_back(map);
            bOpen = false;
        }
        if (nStatus == -1) {
            return model;
        }
    }
}

void CheckMappings(const CGetImportFields& engine, const CModelTemplate& model) {
    FUZZ_CHECK(engine.m_maps.GetSize() == static_cast<int>(model.maps.size()),
               "%d mappings, expected %zu", engine.m_maps.GetSize(), model.maps.size());
    for (size_t i = 0; i < model.maps.size(); ++i) {
        const CFieldMap* pMap = static_cast<const CFieldMap*>(engine.m_maps.GetAt(int(i)));
        const CMapping& expected = model.maps[i];
        FUZZ_CHECK(pMap != nullptr, "mapping %zu is null", i);
        FUZZ_CHECK(pMap->GetDeviceIndex() == expected.nRow, "mapping %zu: row %d, expected %d", i,
                   pMap->GetDeviceIndex(), expected.nRow);
        FUZZ_CHECK(expected.nRow >= 0 && expected.nRow <= 99, "row %d", expected.nRow);
        FUZZ_CHECK(pMap->GetCount() == static_cast<int>(expected.pieces.size()),
                   "mapping %zu: %d pieces, expected %zu", i, pMap->GetCount(),
                   expected.pieces.size());
        for (size_t k = 0; k < expected.pieces.size(); ++k) {
            int nColumn = -2;
            CString strText;
            pMap->GetImportMap(static_cast<int>(k), &nColumn, strText);
            FUZZ_CHECK(nColumn == expected.pieces[k].nColumn, "mapping %zu piece %zu: column %d", i,
                       k, nColumn);
            FUZZ_CHECK(fuzz::ToStd(strText) == expected.pieces[k].strText,
                       "mapping %zu piece %zu: \"%s\", expected \"%s\"", i, k,
                       fuzz::Visible(fuzz::ToStd(strText)).c_str(),
                       fuzz::Visible(expected.pieces[k].strText).c_str());
            FUZZ_CHECK(nColumn >= -1 && nColumn <= 99, "column %d", nColumn);
            FUZZ_CHECK(nColumn < 0 || strText.IsEmpty(), "a column piece with a text");
            FUZZ_CHECK(strText.Find('\\') < 0, "a backslash left in a literal");
            FUZZ_CHECK(!fuzz::HasDroppedByte(strText), "a dropped byte in a literal");
        }
    }
}

// The engine on the template, for one table and category, against the labels
// that the same table shows with a template of no mappings at all.
void CheckEngine(AppID appId, const DefaultMap* pTable, int nCategory, const CString& strTemplate,
                 const CString& strEmptyTemplate, const CModelTemplate& model) {
    const CString strNoFile;
    CGetImportFields base(appId, FmtCSV, pTable, strEmptyTemplate, strNoFile, nCategory);
    CGetImportFields engine(appId, FmtCSV, pTable, strTemplate, strNoFile, nCategory);
    FUZZ_CHECK(base.IsTemplateValid() == 1, "a header-only template is not valid");
    FUZZ_CHECK(engine.IsTemplateValid() == (model.nResult == 0 ? 1 : 0), "template valid: %d",
               engine.IsTemplateValid());
    CheckMappings(engine, model);
    const int nCount = base.GetFieldCount();
    FUZZ_CHECK(engine.GetFieldCount() == nCount, "%d fields, expected %d", engine.GetFieldCount(),
               nCount);

    std::vector<std::string> labels;
    for (int i = 0; i < nCount; ++i) {
        labels.push_back(fuzz::ToStd(base.GetField(i)->m_strLabel));
    }
    // A mapping for a label row relabels the field of the row before it.
    int nRows = 0;
    while (pTable[nRows].labelKind != 0) {
        ++nRows;
    }
    for (const CMapping& map : model.maps) {
        if (map.nRow <= 0 || map.nRow >= nRows || pTable[map.nRow].fieldIndex != -1 ||
            map.pieces.empty()) {
            continue;
        }
        const int nField = pTable[map.nRow - 1].fieldIndex;
        if (nField >= 0 && nField < nCount) {
            labels[size_t(nField)] = map.pieces[0].nColumn < 0 ? map.pieces[0].strText : "";
        }
    }
    for (int i = 0; i < nCount; ++i) {
        const ImportFlds* pField = engine.GetField(i);
        const ImportFlds* pBase = base.GetField(i);
        FUZZ_CHECK(fuzz::ToStd(pField->m_strLabel) == labels[size_t(i)],
                   "field %d: label \"%s\", expected \"%s\"", i,
                   fuzz::Visible(fuzz::ToStd(pField->m_strLabel)).c_str(),
                   fuzz::Visible(labels[size_t(i)]).c_str());
        FUZZ_CHECK(pField->m_nSortPosition == i && pField->m_nSkip == 0 &&
                       pField->m_nMaxLength == pBase->m_nMaxLength,
                   "field %d: position %d, skip %d, length %d", i, pField->m_nSortPosition,
                   pField->m_nSkip, pField->m_nMaxLength);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    const std::string bytes(reinterpret_cast<const char*>(pData), nSize);
    const std::string strPath = fuzz::ScratchPath("template.tpl");
    const std::string strEmptyPath = fuzz::ScratchPath("empty.tpl");
    fuzz::WriteFileBytes(strPath, bytes);
    static bool s_bEmptyWritten = false;
    if (!s_bEmptyWritten) {
        fuzz::WriteFileBytes(strEmptyPath, "CSV,No mappings\r\n");
        s_bEmptyWritten = true;
    }
    const CModelTemplate model = ModelLoad(bytes);

    // The loader alone, on an engine without fields.
    {
        const CString strNone;
        CGetImportFields engine(AppAddress, FmtCSV, nullptr, strNone, strNone, 16);
        const ImpError nResult = engine.LoadTemplateMappings(fuzz::ToC(strPath));
        FUZZ_CHECK(nResult == model.nResult, "result %d, expected %d", nResult, model.nResult);
        CheckMappings(engine, model);
    }

    const CString strTemplate = fuzz::ToC(strPath);
    const CString strEmpty = fuzz::ToC(strEmptyPath);
    const bool bMemo = nSize > 0 && (pData[nSize - 1] & 1) != 0;
    const int nCategory = nSize > 0 && (pData[nSize - 1] & 2) != 0 ? 3 : 16;
    if (bMemo) {
        CheckEngine(AppMemo, DeviceMPMap, nCategory, strTemplate, strEmpty, model);
    } else {
        CheckEngine(AppAddress, DeviceABMap, nCategory, strTemplate, strEmpty, model);
    }
    return 0;
}
