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

bool IsCategoryName(const CString& strText, CCategoryMgr* pCategories) {
    CCategory* pCategory = nullptr;
    return pCategories != nullptr && pCategories->FindName(strText, pCategory) == 0 &&
           pCategory != nullptr;
}

namespace {

// nNumber with its thousands grouped: "41,200".
CString GroupedNumber(int nNumber) {
    char szDigits[16];
    const long long nMagnitude = nNumber < 0 ? -static_cast<long long>(nNumber) : nNumber;
    snprintf(szDigits, sizeof szDigits, "%lld", nMagnitude);
    CString str = nNumber < 0 ? "-" : "";
    const int nDigits = static_cast<int>(strlen(szDigits));
    for (int i = 0; i < nDigits; ++i) {
        if (i > 0 && (nDigits - i) % 3 == 0) {
            str += ',';
        }
        str += szDigits[i];
    }
    return str;
}

}  // namespace

void ShowProgress(CDialog* pProgress, int nControlId, int nCount, int nTotal) {
    if (pProgress == nullptr) {
        return;
    }
    CString strCount = GroupedNumber(nCount);
    if (nTotal > 0) {
        strCount += " of ";
        strCount += GroupedNumber(nTotal);
    }
    pProgress->SetDlgItemText(nControlId, strCount);
}
