/*
 * Reduces imported text to what gets stored (a shortened string, a 0/1 flag or a category index)
 * and formats a running count for a dialog. Both category functions accept a FindName match only
 * when it returns 0 and also sets the pointer.
 */
#include "import/ImportText.h"

#include <cstdio>
#include <cstring>

#include "host/LocaleKit.h"
#include "host/RecTable.h"
#include "platform/ui/CDialog.h"

CString CutToLength(const CString& strText, int nLimit) {
    const int nKeep = ValidateNumberDec(strText.GetString(), nLimit);
    if (nKeep >= strText.GetLength()) {
        return strText;
    }
    // A zero or negative count leaves nothing to copy.
    if (nKeep <= 0) {
        return CString();
    }
    return CString(strText.GetString(), nKeep);
}

int PrivateFlagOf(const CString& strText) {
    return strText == "1" ? 1 : 0;
}

int CategoryIndexOf(const CString& strText, CCategoryMgr* pCategories) {
    if (strText.IsEmpty() || pCategories == nullptr) {
        return 0;
    }
    CCategory* pCategory = nullptr;
    if (pCategories->FindName(strText, pCategory) != 0 || pCategory == nullptr) {
        return 0;
    }
    return pCategory->GetIndex();
}

// CategoryIndexOf gives 0 for an unknown name too, so its result alone cannot tell whether the
// name exists.
bool IsCategoryName(const CString& strText, CCategoryMgr* pCategories) {
    CCategory* pCategory = nullptr;
    return pCategories != nullptr && pCategories->FindName(strText, pCategory) == 0 &&
           pCategory != nullptr;
}

namespace {

// Writes nNumber at p with its thousands grouped ("41,200"); returns the end.
// Into a buffer of the caller's: the progress shows a number for every
// record written, and a string made for each cost more than the writing.
char* WriteGroupedNumber(char* p, int nNumber) {
    // Widened before negating, as the lowest int has no positive int counterpart.
    long long nMagnitude = nNumber < 0 ? -static_cast<long long>(nNumber) : nNumber;
    char szDigits[20];  // lowest first
    int nDigits = 0;
    // Runs at least once, so 0 still yields a digit.
    do {
        szDigits[nDigits++] = static_cast<char>('0' + nMagnitude % 10);
        nMagnitude /= 10;
    } while (nMagnitude > 0);
    if (nNumber < 0) {
        *p++ = '-';
    }
    for (int i = nDigits - 1; i >= 0; --i) {
        *p++ = szDigits[i];
        // i digits remain: 41200 gets its comma at i = 3, after 41.
        if (i > 0 && i % 3 == 0) {
            *p++ = ',';
        }
    }
    return p;
}

}  // namespace

void ShowProgress(CDialog* pProgress, int nControlId, int nCount, int nTotal) {
    if (pProgress == nullptr) {
        return;
    }
    // The longest text, with two ten-digit numbers, needs 32 bytes including the NUL.
    char szText[64];
    char* p = WriteGroupedNumber(szText, nCount);
    if (nTotal > 0) {
        static constexpr char s_szOf[] = " of ";
        std::memcpy(p, s_szOf, sizeof s_szOf - 1);
        p = WriteGroupedNumber(p + sizeof s_szOf - 1, nTotal);
    }
    *p = '\0';
    pProgress->SetDlgItemText(nControlId, szText);
}
