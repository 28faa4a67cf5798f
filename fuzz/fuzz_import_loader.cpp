// The whole-file loader, with and without a template.
//
// The first byte chooses:
//   bits 0-1: the file type: 0 comma-separated, 1 tab-separated, 2 and 3 text;
//   bit 2:    a template: the next byte is its length, and that many bytes
//             after it are the template file;
//   bit 3:    the memo table instead of the address table;
//   bit 4:    load the same file twice into one engine.
// The rest is the import file. Checked: the load succeeds; without a template
// the store holds exactly the records that the format gives, every record has
// a field, no field holds a dropped byte, every line break is CR LF, and the
// store holds no more bytes than the file plus one per line break it had to
// widen; with a template each record is what the mappings make of its line;
// a text file gives one record of one field, its lines joined by CR LF; a
// second load appends the same records again; and the cursor walks the store
// forward and back.
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/FileTypes.h"
#include "fuzz/FuzzSupport.h"
#include "import/DeviceMaps.h"
#include "import/GetImportFields.h"
#include "platform/base/AnsiFromUtf8.h"

namespace {

// The records that the engine's mappings build from the lines.
fuzz::Records TemplateRecords(const CGetImportFields& engine, const DefaultMap* pTable,
                              const fuzz::Records& lines) {
    const int nRows = GetDefaultMapRowCount(pTable);
    fuzz::Records records;
    for (const fuzz::Record& line : lines) {
        fuzz::Record record;
        for (int i = 0; i < engine.m_maps.GetSize(); ++i) {
            const CFieldMap* pMap = static_cast<const CFieldMap*>(engine.m_maps.GetAt(i));
            const int nRow = pMap->GetDeviceIndex();
            if (nRow < 0 || nRow >= nRows || pTable[nRow].fieldIndex < 0) {
                continue;
            }
            std::string strValue;
            for (int k = 0; k < pMap->GetCount(); ++k) {
                int nColumn = -1;
                CString strText;
                pMap->GetImportMap(k, &nColumn, strText);
                if (nColumn < 0) {
                    strValue += fuzz::ToStd(strText);
                } else if (static_cast<size_t>(nColumn) < line.size()) {
                    strValue += line[size_t(nColumn)];
                }
            }
            const size_t nField = static_cast<size_t>(pTable[nRow].fieldIndex);
            if (record.size() <= nField) {
                record.resize(nField + 1);
            }
            record[nField] = strValue;
        }
        records.push_back(record);
    }
    return records;
}

// A text file's single field: its lines, each without its line end (a CR
// just before it included), joined by CR LF, with NUL bytes left out.
std::string TextField(const std::string& bytes) {
    const std::string text = fuzz::TextModeRead(bytes);
    std::string out;
    size_t nStart = 0;
    while (nStart < text.size()) {
        size_t nEnd = text.find('\n', nStart);
        const size_t nNext = nEnd == std::string::npos ? text.size() : nEnd + 1;
        if (nEnd == std::string::npos) {
            nEnd = text.size();
        }
        if (nEnd > nStart && text[nEnd - 1] == '\r') {
            --nEnd;
        }
        if (nStart > 0) {
            out += "\r\n";
        }
        for (size_t i = nStart; i < nEnd; ++i) {
            if (text[i] != '\0') {
                out.push_back(text[i]);
            }
        }
        nStart = nNext;
    }
    return out;
}

fuzz::Records StoredRecords(CGetImportFields& engine) {
    fuzz::Records records;
    for (int i = 0; i < engine.GetRecordCount(); ++i) {
        const CStringArray* pRecord = static_cast<const CStringArray*>(engine.m_records.GetAt(i));
        FUZZ_CHECK(pRecord != nullptr, "record %d is null", i);
        records.push_back(fuzz::ToRecord(*pRecord));
    }
    return records;
}

void CheckCursor(CGetImportFields& engine) {
    const int nCount = engine.GetRecordCount();
    CStringArray* pRecord = nullptr;
    engine.FindFirstRecord(pRecord);
    int nSeen = 0;
    while (pRecord != nullptr) {
        const CStringArray* pStored = engine.m_records.GetAt(nSeen);
        FUZZ_CHECK(pStored != nullptr && fuzz::ToRecord(*pRecord) == fuzz::ToRecord(*pStored),
                   "record %d out of order", nSeen);
        ++nSeen;
        engine.FindNextRecord(pRecord);
    }
    FUZZ_CHECK(nSeen == nCount, "the cursor saw %d of %d records", nSeen, nCount);
    int nBack = 0;
    for (engine.FindPrevRecord(pRecord); pRecord != nullptr; engine.FindPrevRecord(pRecord)) {
        ++nBack;
        FUZZ_CHECK(nBack < nCount, "the cursor went back %d times over %d records", nBack, nCount);
    }
    FUZZ_CHECK(nCount == 0 || nBack == nCount - 1, "back %d times over %d records", nBack, nCount);
}

void CheckSame(const fuzz::Records& expected, const fuzz::Records& got) {
    FUZZ_CHECK(got.size() == expected.size(), "%zu records, expected %zu", got.size(),
               expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        FUZZ_CHECK(got[i].size() == expected[i].size(), "record %zu: %zu fields, expected %zu", i,
                   got[i].size(), expected[i].size());
        for (size_t k = 0; k < expected[i].size(); ++k) {
            FUZZ_CHECK(got[i][k] == expected[i][k], "record %zu field %zu: \"%s\", expected \"%s\"",
                       i, k, fuzz::Visible(got[i][k]).c_str(),
                       fuzz::Visible(expected[i][k]).c_str());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    if (nSize == 0) {
        return 0;
    }
    const uint8_t nFlags = pData[0];
    size_t nAt = 1;
    const int nType = (nFlags & 3) == 0 ? FmtCSV : (nFlags & 3) == 1 ? FmtTSV : FmtText;
    const bool bTemplate = (nFlags & 4) != 0;
    const bool bMemo = (nFlags & 8) != 0;
    const bool bTwice = (nFlags & 16) != 0;
    std::string templateBytes;
    if (bTemplate) {
        if (nAt >= nSize) {
            return 0;
        }
        size_t nLength = pData[nAt++];
        if (nLength > nSize - nAt) {
            nLength = nSize - nAt;
        }
        templateBytes.assign(reinterpret_cast<const char*>(pData) + nAt, nLength);
        nAt += nLength;
    }
    const std::string bytes(reinterpret_cast<const char*>(pData) + nAt, nSize - nAt);

    const std::string strData = fuzz::ScratchPath("import.txt");
    fuzz::WriteFileBytes(strData, bytes);
    CString strTemplate;
    if (bTemplate) {
        const std::string strPath = fuzz::ScratchPath("import.tpl");
        fuzz::WriteFileBytes(strPath, templateBytes);
        strTemplate = fuzz::ToC(strPath);
    }
    const AppID appId = bMemo ? AppMemo : AppAddress;
    const DefaultMap* pTable = bMemo ? DeviceMPMap : DeviceABMap;
    const CString strPath = fuzz::ToC(strData);
    CGetImportFields engine(appId, nType, pTable, strTemplate, strPath, 16);

    const int nLoads = bTwice ? 2 : 1;
    for (int i = 0; i < nLoads; ++i) {
        const ImpError nResult = engine.LoadImportData(nType, strPath);
        FUZZ_CHECK(nResult == ImpOK, "load %d returns %d", i, nResult);
    }
    const fuzz::Records stored = StoredRecords(engine);

    fuzz::Records expected;
    // A delimited file's byte-order mark is no part of its text, and a UTF-16
    // file (by its mark) is read as its UTF-8 text.
    std::string text = bytes;
    bool bWide = false;
    if (nType != FmtText) {
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            text.erase(0, 3);
        } else if (text.size() >= 2 &&
                   (text.compare(0, 2, "\xFF\xFE") == 0 || text.compare(0, 2, "\xFE\xFF") == 0)) {
            std::string strUtf8;
            Utf16ToUtf8(text.data() + 2, text.size() - 2, text[0] == '\xFE', strUtf8);
            text = strUtf8;
            bWide = true;
        }
    }
    if (nType == FmtText) {
        expected.push_back({TextField(bytes)});
    } else {
        // A comma-separated file is read with the separator its first
        // records use; the model reads with the one the engine chose.
        const char chSeparator = nType == FmtTSV ? '\t' : engine.GetSeparator();
        fuzz::Records lines = fuzz::ModelRecords(fuzz::TextModeRead(text), chSeparator);
        for (fuzz::Record& line : lines) {
            for (std::string& strField : line) {
                strField = fuzz::ModelExpandCRs(strField);
            }
        }
        expected = bTemplate ? TemplateRecords(engine, pTable, lines) : lines;
    }
    fuzz::Records twice = expected;
    if (bTwice) {
        twice.insert(twice.end(), expected.begin(), expected.end());
    }
    CheckSame(twice, stored);

    // UTF-16 text takes up to half again its size as UTF-8.
    if ((!bTemplate || nType == FmtText) && !bWide) {
        size_t nBreaks = 0;
        for (char ch : bytes) {
            nBreaks += (ch == '\r' || ch == '\n' || ch == '\v') ? 1 : 0;
        }
        size_t nStored = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            const fuzz::Record& record = stored[i];
            FUZZ_CHECK(!record.empty(), "record %zu has no field", i);
            for (const std::string& strField : record) {
                nStored += strField.size();
                // A text file's bytes are kept as they are, lone CRs included.
                if (nType != FmtText) {
                    FUZZ_CHECK(!fuzz::HasDroppedByte(strField), "record %zu: a dropped byte", i);
                    FUZZ_CHECK(fuzz::LineBreaksArePairs(strField), "record %zu: a lone line break",
                               i);
                }
            }
        }
        FUZZ_CHECK(nStored <= bytes.size() + nBreaks, "%zu bytes stored from %zu bytes", nStored,
                   bytes.size());
    }
    CheckCursor(engine);
    return 0;
}
