#include "app/TypeResolution.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandSupport.h"
#include "app/cli/OptionTable.h"
#include "ldif/LdifTypes.h"

namespace {

// The types of one table whose patterns list an extension.
struct CExtensionMatch {
    int nPrimary = -1;           // the first type whose first pattern is the extension
    CString strPrimaryDesc;      // that type's filter
    std::vector<int> formats;    // every type that lists it, in catalogue order, once each
    std::vector<CString> descs;  // their filters
};

// TRUE when the pattern ("*.csv") names the extension ("CSV"), without
// regard to case.
bool PatternNames(CString strPattern, const CString& strExtension) {
    strPattern.TrimLeft();
    strPattern.TrimRight();
    if (strPattern.GetLength() < 3 || strPattern.Left(2) != "*.") {
        return false;
    }
    return strPattern.Mid(2).CompareNoCase(strExtension) == 0;
}

CExtensionMatch MatchExtension(const CString& strExtension, bool bAddress, bool bExport) {
    CExtensionMatch match;
    CAllTemplates catalogue(bAddress ? AppMaskAddress : AppMaskMemo);
    // The built-in types only: no folder to scan, so nothing can fail.
    catalogue.ReadTemplates(CString(), CString(), bExport ? ReadExportTypes : ReadImportTypes);
    CFileTypes* pType = nullptr;
    for (int i = 0; catalogue.GetFileType(i, pType) == TplOK && pType != nullptr; ++i) {
        // "Title|*.a;*.b|": the patterns stand between the first two bars.
        const CString& strDesc = pType->GetDesc();
        const int nBar = strDesc.Find('|');
        if (nBar < 0) {
            continue;
        }
        int nEnd = strDesc.Find('|', nBar + 1);
        if (nEnd < 0) {
            nEnd = strDesc.GetLength();
        }
        const CString strPatterns = strDesc.Mid(nBar + 1, nEnd - nBar - 1);
        int nStart = 0;
        for (int nPattern = 0; nStart <= strPatterns.GetLength(); ++nPattern) {
            int nSemicolon = strPatterns.Find(';', nStart);
            if (nSemicolon < 0) {
                nSemicolon = strPatterns.GetLength();
            }
            if (PatternNames(strPatterns.Mid(nStart, nSemicolon - nStart), strExtension)) {
                if (nPattern == 0 && match.nPrimary < 0) {
                    match.nPrimary = pType->Format();
                    match.strPrimaryDesc = strDesc;
                }
                bool bKnown = false;
                for (int nFormat : match.formats) {
                    bKnown = bKnown || nFormat == pType->Format();
                }
                if (!bKnown) {
                    match.formats.push_back(pType->Format());
                    match.descs.push_back(strDesc);
                }
                break;
            }
            nStart = nSemicolon + 1;
        }
    }
    return match;
}

// The one type the match settles on, or -1 when it names none or several;
// its filter goes to strDesc.
int SettledFormat(const CExtensionMatch& match, CString& strDesc) {
    if (match.nPrimary >= 0) {
        strDesc = match.strPrimaryDesc;
        return match.nPrimary;
    }
    if (match.formats.size() == 1) {
        strDesc = match.descs[0];
        return match.formats[0];
    }
    return -1;
}

// "--type csv" for the format, as the option table words it; empty for a
// format --type cannot name.
CString TypeOption(int nFormat, bool bExport) {
    const COptionRow* pRow = FindOption("--type", FindCommand(bExport ? "export" : "import"));
    for (const CValueWord& word : pRow != nullptr ? pRow->words : std::span<const CValueWord>()) {
        if (word.nCode == nFormat && word.bListed) {
            return CString("--type ") + word.pszWord;
        }
    }
    return CString();
}

// "--type csv or --type tsv" for the handled types among formats.
CString TypeOptions(const std::vector<int>& formats, int nAppMask, bool bExport) {
    std::vector<CString> options;
    for (int nFormat : formats) {
        const CString strOption = TypeOption(nFormat, bExport);
        if (HostHandlesFormat(nFormat, nAppMask, bExport) && !strOption.IsEmpty()) {
            options.push_back(strOption);
        }
    }
    CString str;
    for (size_t i = 0; i < options.size(); ++i) {
        str += i == 0 ? "" : (i + 1 == options.size() ? " or " : ", ");
        str += options[i];
    }
    return str;
}

const char* Verb(bool bExport) {
    return bExport ? "export" : "import";
}

}  // namespace

BOOL HostHandlesFormat(int nFormat, int nAppMask, bool bExport) {
    (void)bExport;  // the same types both ways
    const bool bAddress = (nAppMask & AppMaskAddress) != 0;
    const bool bMemo = (nAppMask & AppMaskMemo) != 0;
    switch (nFormat) {
        case FmtCSV:
        case FmtTSV:
            return bAddress || bMemo;
        case FmtText:
            return bMemo;
        case FmtVCard:
            return bAddress;  // the host's own reader and writer (app/VCardCommand.h)
        case FmtLDIF:
            return bAddress;  // the same, for LDIF (app/LdifCommand.h)
        default:
            return FALSE;
    }
}

BOOL LooksLikeVCard(const CString& strFile) {
    FILE* pFile = fopen(strFile, "rb");
    if (pFile == nullptr) {
        return FALSE;
    }
    char buffer[512];
    const size_t nRead = fread(buffer, 1, sizeof buffer, pFile);
    fclose(pFile);
    // UTF-16 (with its mark) keeps the low byte of each ASCII letter.
    size_t nAt = 0;
    size_t nStep = 1;
    size_t nLow = 0;
    const auto* pBytes = reinterpret_cast<const unsigned char*>(buffer);
    if (nRead >= 3 && pBytes[0] == 0xEF && pBytes[1] == 0xBB && pBytes[2] == 0xBF) {
        nAt = 3;
    } else if (nRead >= 2 && pBytes[0] == 0xFF && pBytes[1] == 0xFE) {
        nAt = 2;
        nStep = 2;
    } else if (nRead >= 2 && pBytes[0] == 0xFE && pBytes[1] == 0xFF) {
        nAt = 2;
        nStep = 2;
        nLow = 1;
    }
    std::string strStart;
    for (size_t i = nAt; i + nLow < nRead && strStart.size() < 11; i += nStep) {
        const unsigned char ch = pBytes[i + nLow];
        if (nStep == 2 && pBytes[i + 1 - nLow] != 0) {
            return FALSE;  // not an ASCII character
        }
        if (strStart.empty() && (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n')) {
            continue;
        }
        strStart += static_cast<char>(std::toupper(ch));
    }
    return strStart == "BEGIN:VCARD" ? TRUE : FALSE;
}

CString FilterTitle(const CString& strDesc) {
    const int nBar = strDesc.Find('|');
    return nBar >= 0 ? strDesc.Left(nBar) : strDesc;
}

namespace {

// With --type given only the table may change: plain text goes to the memo
// table. Returns FALSE with the reason when --table asks for the address table.
BOOL SettleGivenType(bool bExport, CTypeChoice& choice, CString& strError) {
    if (choice.nFormat != FmtText) {
        return TRUE;
    }
    if (choice.bTableGiven && choice.bAddress) {
        strError = bExport ? "plain text can be exported only from the memo table (--table memo)"
                           : "plain text can be imported only into the memo table (--table memo)";
        return FALSE;
    }
    if (!choice.bTableGiven) {
        choice.bAddress = false;
        choice.strNotice = bExport ? "plain text: exporting the memo table"
                                   : "plain text: importing into the memo table";
    }
    return TRUE;
}

// The type the extension names for the table --table gives or, without it,
// for the address table, else the memo table when only that one lists it.
// Returns the format (-1 when it settles on none) and sets bAddress and strDesc.
int SettleByExtension(const CTypeChoice& choice, const CExtensionMatch& address,
                      const CExtensionMatch& memo, bool& bAddress, CString& strDesc) {
    bAddress = choice.bAddress;
    if (choice.bTableGiven) {
        return SettledFormat(bAddress ? address : memo, strDesc);
    }
    bAddress = true;
    int nFormat = SettledFormat(address, strDesc);
    if (nFormat < 0 && address.formats.empty()) {
        // A type that only the memo table knows takes the file there.
        nFormat = SettledFormat(memo, strDesc);
        bAddress = false;
    }
    return nFormat;
}

// Why the extension settles on no type: several list it, or none does.
CString UnsettledReason(const CString& strFile, const CString& strExtension, bool bExport,
                        const CTypeChoice& choice, const CExtensionMatch& memo, bool bAddress,
                        const CExtensionMatch& match) {
    const int nMask = bAddress ? AppMaskAddress : AppMaskMemo;
    CString strError;
    if (match.formats.empty() && (choice.bTableGiven || memo.formats.empty())) {
        strError.Format(
            "cannot tell the type of %s: no type of the %s table lists .%s; give "
            "--type csv, --type tsv%s",
            strFile.GetString(), bAddress ? "address" : "memo", strExtension.GetString(),
            bAddress ? " or, for plain text into the memo table, --table memo --type text"
                     : " or --type text");
        return strError;
    }
    const CString strOptions = TypeOptions(match.formats, nMask, bExport);
    strError.Format("cannot tell the type of %s: .%s is listed for more than one type",
                    strFile.GetString(), strExtension.GetString());
    if (!strOptions.IsEmpty()) {
        strError += "; give ";
        strError += strOptions;
    }
    CString strMemoDesc;
    if (bAddress && !choice.bTableGiven && SettledFormat(memo, strMemoDesc) == FmtText) {
        strError += strOptions.IsEmpty() ? "; give " : ", or ";
        strError += "--table memo to ";
        strError += Verb(bExport);
        strError +=
            bExport ? " the memo table as plain text" : " it as plain text into the memo table";
    }
    return strError;
}

}  // namespace

BOOL ResolveFileType(const CString& strFile, bool bExport, CTypeChoice& choice, CString& strError) {
    if (choice.nFormat >= 0) {
        return SettleGivenType(bExport, choice, strError);
    }
    const CString strExtension = FileExtension(strFile);
    if (strExtension.IsEmpty()) {
        strError.Format(
            "cannot tell the type of %s: its name has no extension; give --type csv, "
            "--type tsv or (memo table) --type text",
            strFile.GetString());
        return FALSE;
    }
    const CExtensionMatch address = MatchExtension(strExtension, true, bExport);
    const CExtensionMatch memo = MatchExtension(strExtension, false, bExport);
    CString strDesc;
    bool bAddress = true;
    const int nFormat = SettleByExtension(choice, address, memo, bAddress, strDesc);
    if (nFormat < 0) {
        strError = UnsettledReason(strFile, strExtension, bExport, choice, memo, bAddress,
                                   bAddress ? address : memo);
        return FALSE;
    }
    if (!HostHandlesFormat(nFormat, bAddress ? AppMaskAddress : AppMaskMemo, bExport)) {
        strError.Format(
            "%s is a file of type %s, which ferry cannot %s; give --type csv or --type "
            "tsv if it is in fact comma- or tab-separated",
            strFile.GetString(), FilterTitle(strDesc).GetString(), Verb(bExport));
        return FALSE;
    }
    choice.nFormat = nFormat;
    if (!choice.bTableGiven && !bAddress) {
        choice.strNotice.Format("%s is %s, which only the memo table takes: %s the memo table",
                                strFile.GetString(), FilterTitle(strDesc).GetString(),
                                bExport ? "exporting" : "importing into");
    }
    choice.bAddress = bAddress;
    return TRUE;
}
