/*
 * Carries a command's messages and results to the terminal and, when one is set, to a listener
 * that gets the same text. Errors and cancels go to stderr through WriteReason, results to stdout
 * through PrintResult, and both end in TellReportListener.
 */
#include "app/CommandSupport.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "app/terminal/TerminalText.h"
#include "import/RecordKinds.h"

namespace {

// Borrowed, not owned: whoever sets it must put the previous one back before the listener goes
// away.
IReportListener* s_pReportListener = nullptr;

void WriteReason(IReportListener::Kind nKind, const char* pszReason) {
    // Only the terminal's copy is folded to one line and converted; the listener gets the reason
    // as it was given.
    CString strLine = MessageToTerminal(OneLine(CString(pszReason)));
    fprintf(stderr, "ferry: %s\n", strLine.GetString());
    TellReportListener(nKind, CString(pszReason));
}

}  // namespace

void ReportError(const char* pszReason) {
    WriteReason(IReportListener::ReportedError, pszReason);
}

void ReportCancel(const char* pszReason) {
    WriteReason(IReportListener::ReportedCancel, pszReason);
}

void PrintResult(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    va_list copy;
    // Measuring uses up an argument list, so it works on a copy and leaves args for the real
    // formatting.
    va_copy(copy, args);
    const int nLength = vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    std::string strText(nLength > 0 ? static_cast<size_t>(nLength) : 0, '\0');
    if (nLength > 0) {
        vsnprintf(strText.data(), strText.size() + 1, pszFormat, args);
    }
    va_end(args);
    fputs(strText.c_str(), stdout);
    // The line ends are for the terminal; the listener gets the text without them, and nothing if
    // no text remains.
    while (!strText.empty() && strText.back() == '\n') {
        strText.pop_back();
    }
    TellReportListener(IReportListener::ReportedResult, CString(strText.c_str()));
}

IReportListener* SetReportListener(IReportListener* pListener) {
    IReportListener* pPrevious = s_pReportListener;
    s_pReportListener = pListener;
    return pPrevious;
}

void TellReportListener(IReportListener::Kind nKind, const CString& strText) {
    if (s_pReportListener != nullptr && !strText.IsEmpty()) {
        s_pReportListener->OnReport(nKind, strText);
    }
}

CString FileExtension(const CString& strPath) {
    const int nSlash = strPath.ReverseFind('/');
    const CString strName = strPath.Mid(nSlash + 1);
    const int nDot = strName.ReverseFind('.');
    // A dot in first place does not count: "a/card.vcf" gives "vcf", but ".vcf" and "a.b/card"
    // give an empty string.
    return nDot > 0 ? strName.Mid(nDot + 1) : CString();
}

const char* CountedNoun(bool bAddress, int nCount) {
    if (bAddress) {
        return nCount == 1 ? AddressKind::kNoun : AddressKind::kNouns;
    }
    return nCount == 1 ? MemoKind::kNoun : MemoKind::kNouns;
}
