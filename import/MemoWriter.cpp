// Writing the loaded records into the memo table, splitting long texts.
#include <cstring>

#include "host/LocaleKit.h"
#include "host/RecTable.h"
#include "import/GetImportFields.h"
#include "import/ImportText.h"
#include "import/LoadedRecordWalk.h"
#include "platform/base/CodePage.h"
#include "platform/base/TextConvert.h"
#include "platform/base/TextTemplate.h"
#include "platform/text/UnicodeCase.h"
#include "platform/ui/MessageBox.h"
#include "textio/CharSet.h"

namespace {

enum {
    kPosMemo = 0,
    kPosPrivate = 1,
    kPosCategory = 2,
};

// A memo holds this many characters, a CR LF pair counting as one.
constexpr int kMemoLimit = 4096;
// The room a heading may take, in characters.
constexpr int kHeadingRoom = 20;
constexpr UINT kIdsSplitPrompt = 4015;
// Marks the number field in a heading template.
constexpr char kNumberFieldChar = '#';

int DecimalDigits(int nValue) {
    int nDigits = 1;
    long long n = nValue < 0 ? -static_cast<long long>(nValue) : nValue;
    while (n >= 10) {
        n /= 10;
        ++nDigits;
    }
    return nDigits;
}

bool IsWordStart(const char* pch) {
    const unsigned char ch = static_cast<unsigned char>(*pch);
    if (ch >= 0x80 && IsUtf8AnsiPage()) {
        // Under UTF-8 a letter or digit of any script opens the words.
        unsigned int nCode = 0;
        const auto* p = reinterpret_cast<const unsigned char*>(pch);
        return DecodeUtf8(p, p + strnlen(pch, 4), nCode) > 0 && IsLetterOrDigit(nCode);
    }
    // Bytes above 127 that open no double-byte character do not count as
    // letters: in the host's code page they may be punctuation or symbols.
    return IsDBCSLeadByte(ch) || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') ||
           (ch >= 'a' && ch <= 'z');
}

// The next piece of nRemain bytes at pch: as BuildSegment, without reading
// the text past what the piece needs.
int SegmentLength(const char* pch, int nRemain, int nRoom) {
    if (nRoom < 0) {
        nRoom = 0;
    }
    if (nRemain <= nRoom) {
        return nRemain;
    }
    for (int i = nRoom - 1; i >= 0; --i) {
        if (pch[i] == ' ') {
            return i + 1;
        }
    }
    return nRoom;
}

}  // namespace

int CGetImportFields::GetVirtualCharCount(const char* pszText, int nLength) {
    if (nLength <= 0 || pszText == nullptr) {
        return nLength;
    }
    int nPairs = 0;
    const char* pch = pszText;
    const char* pchEnd = pszText + nLength - 1;  // a pair starts before the last byte
    while (pch < pchEnd) {
        const void* pCR = std::memchr(pch, '\r', static_cast<size_t>(pchEnd - pch));
        if (pCR == nullptr) {
            break;
        }
        pch = static_cast<const char*>(pCR);
        if (pch[1] == '\n') {
            ++nPairs;
            pch += 2;
        } else {
            ++pch;
        }
    }
    return nLength - nPairs;
}

int CGetImportFields::BuildSegment(const char* pszText, int nRoom) {
    if (pszText == nullptr) {
        return 0;
    }
    const int nBound = nRoom < 0 ? 0 : nRoom;
    // Only whether the text is longer than the room matters, so the text is
    // read no further than one byte past it.
    const int nLength = static_cast<int>(strnlen(pszText, static_cast<size_t>(nBound) + 1));
    return SegmentLength(pszText, nLength, nRoom);
}

CString CGetImportFields::BuildSegmentTitle(const char* pszText, int nTotal, int nRoom) {
    if (pszText == nullptr) {
        return CString();
    }
    const int nDigits = DecimalDigits(nTotal);
    const int nWordRoom = nRoom - nDigits - 2;
    if (nWordRoom < 0) {
        return CString();
    }
    const int nLength = static_cast<int>(strnlen(pszText, static_cast<size_t>(nWordRoom) + 1));
    if (nLength < nWordRoom) {
        return CString(pszText, nLength);
    }

    // The words start at the first letter, digit or double-byte character;
    // the search for them, like every search below, stops at the text's end.
    const char* pchWords = pszText;
    while (*pchWords != '\0' && !IsWordStart(pchWords)) {
        ++pchWords;
    }
    if (*pchWords == '\0') {
        return CString();
    }
    // A CR LF that starts at the room's last offset still ends the words.
    const int nAvail = static_cast<int>(strnlen(pchWords, static_cast<size_t>(nWordRoom) + 2));
    int nWords = -1;
    for (int i = 0; i + 1 < nAvail && i <= nWordRoom; ++i) {
        if (pchWords[i] == '\r' && pchWords[i + 1] == '\n') {
            nWords = i;
            break;
        }
    }
    if (nWords < 0) {
        const int nScan = nAvail < nWordRoom ? nAvail : nWordRoom;
        nWords = nScan;
        for (int i = nScan - 1; i >= 0; --i) {
            if (pchWords[i] == ' ') {
                nWords = i;
                break;
            }
        }
    }
    // The cut sees the text beyond the words, so that a double-byte
    // character across the end of the words is judged as it stands.
    const int nKeep = nWords > 0 ? ValidateNumberDec(pchWords, nWords) : 0;
    CString strWords(pchWords, nKeep > 0 ? nKeep : 0);
    strWords.Replace('\t', ' ');

    CString strTemplate;
    strTemplate.Preallocate(strWords.GetLength() + 1 + nDigits + 2);
    strTemplate += strWords;
    strTemplate.AppendChar(' ');
    for (int i = 0; i < nDigits; ++i) {
        strTemplate.AppendChar(kNumberFieldChar);
    }
    strTemplate.Append("\r\n", 2);
    return strTemplate;
}

CString CGetImportFields::SegmentHeading(const CString& strTemplate, int nTotal, int nPiece) {
    const int nDigits = DecimalDigits(nTotal);
    const int nLength = strTemplate.GetLength();
    const int nField = nLength - 2 - nDigits;  // where the number field starts
    if (nField < 1 || strTemplate[nField - 1] != ' ' || strTemplate[nLength - 2] != '\r' ||
        strTemplate[nLength - 1] != '\n') {
        return strTemplate;
    }
    for (int i = nField; i < nField + nDigits; ++i) {
        if (strTemplate[i] != kNumberFieldChar) {
            return strTemplate;
        }
    }
    CString strNumber;
    strNumber.Format("%*d", nDigits, nPiece);
    CString strHeading(strTemplate.GetString(), nField);
    strHeading += strNumber;
    strHeading.Append("\r\n", 2);
    return strHeading;
}

namespace {

// Makes one memo of strMemo with the Private and Category values of the
// loaded record. Returns false, adding nothing, when the table is full.
bool AddMemo(const CGetImportFields& engine, CMemoTable* pTable, CMemoRecord& record,
             const CStringArray& loaded, const CString& strMemo, int nCharSet) {
    bool bCreated = false;
    for (int nPos = 0; nPos < engine.GetFieldCount(); ++nPos) {
        const ImportFlds* pField = engine.GetField(nPos);
        if (pField->m_nSkip == 1) {
            continue;
        }
        if (!bCreated) {
            bCreated = true;
            if (pTable->CreateRecord(record) != 0) {
                return false;
            }
        }
        const int nColumn = pField->m_nSortPosition;
        if (nColumn < 0 || nColumn >= loaded.GetSize()) {
            continue;
        }
        if (nPos == kPosMemo) {
            // Already converted, and it fits: the limit counts a CR LF as
            // one character, so the text may be longer in bytes.
            record.SetMemo(strMemo);
            continue;
        }
        CString strText = loaded.GetAt(nColumn);
        if (ConversionKeepsLength(nCharSet)) {
            strText = CutToLength(strText, pField->m_nMaxLength);
            ConvertFromCharSet(nCharSet, engine.GetSourceCharSetName(), strText, nullptr);
        } else {
            ConvertFromCharSet(nCharSet, engine.GetSourceCharSetName(), strText, nullptr);
            strText = CutToLength(strText, pField->m_nMaxLength);
        }
        if (nPos == kPosPrivate) {
            record.SetPrivate(PrivateFlagOf(strText));
        } else if (nPos == kPosCategory) {
            record.SetCategoryId(CategoryIndexOf(strText, pTable->GetCategoryManager()));
        }
    }
    return true;
}

}  // namespace

ImpError CGetImportFields::WriteImportData(int nCharSet, CMemoTable* pTable, CDialog* pProgress,
                                           int nProgressId) {
    CImportOutcome outcome;
    return WriteImportData(nCharSet, pTable, CImportWriteContext{pProgress, nProgressId}, outcome);
}

ImpError CGetImportFields::WriteImportData(int nCharSet, CMemoTable* pTable,
                                           const CImportWriteContext& context,
                                           CImportOutcome& outcome) {
    outcome = CImportOutcome();
    // The window shows the number of records done.
    CLoadedRecordWalk<CMemoRecord> walk(*this, pTable, context, 0, outcome);
    if (walk.Loaded() == nullptr) {
        return ImpOK;
    }
    outcome.m_nCards = GetRecordCount();
    const int nAddedBefore = pTable->GetAddedCount();
    // Whatever way the walk ends, the outcome counts the memos it made.
    struct CCountAdded {
        CImportOutcome& outcome;
        CMemoTable* pTable;
        int nBefore;
        ~CCountAdded() { outcome.m_nAdded = pTable->GetAddedCount() - nBefore; }
    } countAdded{outcome, pTable, nAddedBefore};
    CMemoRecord& record = walk.Record();
    // A skipped Memo field, or one that takes no column, imports nothing.
    const ImportFlds* pMemoField = GetField(kPosMemo);
    if (pMemoField == nullptr || pMemoField->m_nSkip == 1 || pMemoField->m_nSortPosition < 0) {
        return ImpOK;
    }
    const int nMemoColumn = pMemoField->m_nSortPosition;

    bool bFull = false;
    int nCounter = 0;
    while (CStringArray* pLoaded = walk.Loaded()) {
        CString strMemo;
        if (nMemoColumn < pLoaded->GetSize()) {
            strMemo = pLoaded->GetAt(nMemoColumn);
        }
        // Memos are split, not cut: only the conversion is counted.
        PrepareValue(nCharSet, CString(strMemo), -1, nCounter + 1, kPosMemo, strMemo, outcome);
        const int nCount = GetVirtualCharCount(strMemo.GetString(), strMemo.GetLength());

        // A record without memo text makes no memo; the import goes on.
        if (nCount > 0 && nCount <= kMemoLimit) {
            bFull = !AddMemo(*this, pTable, record, *pLoaded, strMemo, nCharSet);
        } else if (nCount > kMemoLimit) {
            const int nMemos = nCount / kMemoLimit + 1;
            CString strPrompt;
            strPrompt.LoadString(kIdsSplitPrompt);
            if (AfxMessageBox(FillNumber(strPrompt, nMemos), MB_OKCANCEL) != IDOK) {
                outcome.m_bSplitDeclined = true;
                outcome.m_nResult = ImpCancelled;
                return ImpCancelled;
            }
            const CString strTemplate =
                BuildSegmentTitle(strMemo.GetString(), nMemos, kHeadingRoom);
            const char* pch = strMemo.GetString();
            int nRemain = strMemo.GetLength();
            for (int nPiece = 1; nRemain > 0; ++nPiece) {
                const CString strHeading = SegmentHeading(strTemplate, nMemos, nPiece);
                const int nRoom = kMemoLimit - GetVirtualCharCount(strHeading.GetString(),
                                                                   strHeading.GetLength());
                const int nSegment = SegmentLength(pch, nRemain, nRoom);
                int nTake = ValidateNumberDec(pch, nSegment);
                if (nTake <= 0) {
                    // Never leave text behind: a byte the cut refuses (a lead
                    // byte without its trail) still belongs to the text.
                    nTake = nSegment > 0 ? nSegment : nRemain;
                }
                CString strPiece;
                strPiece.Preallocate(strHeading.GetLength() + nTake);
                strPiece += strHeading;
                strPiece.Append(pch, nTake);
                if (!AddMemo(*this, pTable, record, *pLoaded, strPiece, nCharSet)) {
                    bFull = true;
                    break;
                }
                pch += nTake;
                nRemain -= nTake;
            }
        }
        if (bFull) {
            break;
        }
        ++nCounter;
        walk.Next(nCounter);
    }
    if (bFull) {
        walk.ReportFull();
    }
    return ImpOK;
}
