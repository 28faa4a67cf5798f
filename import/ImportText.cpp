#include "import/ImportText.h"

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

void ShowProgress(CDialog* pProgress, int nControlId, int nCount) {
    if (pProgress == nullptr) {
        return;
    }
    CString strCount;
    strCount.Format("%d", nCount);
    pProgress->SetDlgItemText(nControlId, strCount);
}
