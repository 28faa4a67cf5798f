#include "app/CommandSupport.h"

#include <cstdio>

#include "app/terminal/TerminalText.h"
#include "import/RecordKinds.h"

void ReportError(const char* pszReason) {
    CString strLine = MessageToTerminal(OneLine(CString(pszReason)));
    fprintf(stderr, "ferry: %s\n", strLine.GetString());
}

CString FileExtension(const CString& strPath) {
    const int nSlash = strPath.ReverseFind('/');
    const CString strName = strPath.Mid(nSlash + 1);
    const int nDot = strName.ReverseFind('.');
    return nDot > 0 ? strName.Mid(nDot + 1) : CString();
}

const char* CountedNoun(bool bAddress, int nCount) {
    if (bAddress) {
        return nCount == 1 ? AddressKind::kNoun : AddressKind::kNouns;
    }
    return nCount == 1 ? MemoKind::kNoun : MemoKind::kNouns;
}
