#include "vcard/VCardReader.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include "vcard/VCardLineParser.h"
#include "vcard/VCardLineSource.h"

namespace {

// A physical line is cut just past the property limit, so that a cut line is
// always a property over the limit.
constexpr size_t kMaxPhysicalLine = kVCardMaxPropertyBytes + 1;

struct CLogicalLine {
    std::string m_strText;
    size_t m_nLine = 0;
};

// The lines of one card as the first pass gathers them.
struct CCardLines {
    size_t m_nNumber = 0;
    size_t m_nLine = 0;
    std::vector<CLogicalLine> m_lines;
    size_t m_nBytes = 0;
    bool m_bBad = false;
    size_t m_nBadLine = 0;
    std::string m_strError;
    size_t m_nSkippedProperties = 0;  // properties left out, each reported

    void MarkBad(size_t nLine, std::string strError) {
        if (m_bBad) {
            return;
        }
        m_bBad = true;
        m_nBadLine = nLine;
        m_strError = std::move(strError);
        m_lines.clear();
        m_lines.shrink_to_fit();
    }
};

bool IsBlankLine(const std::string& str) {
    for (char ch : str) {
        if (ch != ' ' && ch != '\t') {
            return false;
        }
    }
    return true;
}

// "BEGIN:VCARD" or "END:VCARD" without regard to case, blanks after allowed.
bool IsMarker(const std::string& strLine, const char* pszMarker) {
    size_t n = std::strlen(pszMarker);
    if (strLine.size() < n || !EqualsNoCase(strLine.substr(0, n), pszMarker)) {
        return false;
    }
    for (size_t i = n; i < strLine.size(); ++i) {
        if (strLine[i] != ' ' && strLine[i] != '\t') {
            return false;
        }
    }
    return true;
}

bool EndsWithSoftBreak(const std::string& str) {
    return !str.empty() && str.back() == '=';
}

// A value that ends in a backslash escaping nothing: some phones continue a
// 2.1 value on the next line that way, without folding it.
bool EndsWithLoneBackslash(const std::string& str) {
    size_t nCount = 0;
    for (size_t i = str.size(); i > 0 && str[i - 1] == '\\'; --i) {
        ++nCount;
    }
    return nCount % 2 == 1;
}

bool IsNameByte(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           ch == '-' || ch == '_';
}

// The name (upper case, without its group) that strLine starts with when it
// starts as a property does: [group.]name followed by ':' or by ';' with a
// colon later on (unless !bColon: a line known to be a property, cut short).
// Empty otherwise.
std::string PropertyNameOf(const std::string& strLine, bool bColon = true) {
    size_t nStart = 0;
    size_t i = 0;
    while (i < strLine.size() && (IsNameByte(strLine[i]) || strLine[i] == '.')) {
        if (strLine[i] == '.') {
            nStart = i + 1;
        }
        ++i;
    }
    if (i == nStart || i == strLine.size() || (strLine[i] != ':' && strLine[i] != ';') ||
        (bColon && strLine[i] == ';' && strLine.find(':', i) == std::string::npos)) {
        return std::string();
    }
    std::string strName = strLine.substr(nStart, i - nStart);
    for (char& ch : strName) {
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 'a' + 'A');
        }
    }
    return strName;
}

// True when a text value says something: more than blanks and separators.
bool HasContent(const CVCardProperty& prop) {
    if (prop.m_bBinary) {
        return !prop.m_strValue.empty();
    }
    for (char ch : prop.m_strValue) {
        if (ch != ' ' && ch != '\t' && ch != ';' && ch != ',' && ch != '\\' && ch != '\n') {
            return true;
        }
    }
    return false;
}

// A card holds a person while it has a name, an organisation, a phone, an
// e-mail address or a postal address.
bool HoldsAPerson(const CVCard& card) {
    for (const CVCardProperty& prop : card.m_properties) {
        const std::string& strName = prop.m_strName;
        if ((strName == "N" || strName == "FN" || strName == "ORG" || strName == "TEL" ||
             strName == "EMAIL" || strName == "ADR") &&
            HasContent(prop)) {
            return true;
        }
    }
    return false;
}

// What becomes of a card that was read: kept, or skipped as one without a
// person (it lost properties) or as an empty one.
enum { kCardKept = 0, kCardNoPerson = 1, kCardEmpty = 2 };

bool HoldsAnything(const CVCard& card) {
    for (const CVCardProperty& prop : card.m_properties) {
        const std::string& strName = prop.m_strName;
        if (strName != "VERSION" && strName != "PRODID" && strName != "REV" && strName != "UID" &&
            HasContent(prop)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// One read: the state of both passes over one input.
class CVCardReadRun {
public:
    CVCardReadRun(CVCardReader& reader, CVCardLineSource& source,
                  std::function<int(CVCard&&, bool)> deliver)
        : m_reader(reader), m_source(source), m_deliver(std::move(deliver)) {}

    // Returns VCardOK, VCardMalformed (strict mode or UTF-16) or VCardReadFailed.
    int Run();

private:
    void AddIssue(size_t nCard, size_t nLine, const std::string& strText);
    void OnLine(std::string& strLine, bool bCut, size_t nLine);
    void OnCardLine(std::string& strLine, bool bCut, size_t nLine);
    void StartCard(size_t nLine);
    void EndLogical();
    void Finish(CCardLines& card);
    bool ParseCard(CCardLines& card, CVCard& out);
    void DecideNested(bool bNested, size_t nLine);
    bool LogicalIsQuotedPrintable();
    // Reports a property (the one strText starts, if any) that is left out
    // of card, and counts it; in strict mode the read ends here.
    void SkipProperty(CCardLines& card, size_t nLine, const std::string& strText,
                      const std::string& strWhy);
    // Reports a card that ended without END:VCARD (at a BEGIN on line nLine,
    // or, for 0, at the end of the input); in strict mode the read ends here.
    void ReportNoEnd(const CCardLines& card, size_t nLine);
    // Drops the property being gathered as unreadable, with its folded lines.
    void SkipLogical(const std::string& strWhy);
    void OnPhysicalLine(std::string& strLine, bool bCut, size_t nLine);

    CVCardReader& m_reader;
    CVCardLineSource& m_source;
    std::function<int(CVCard&&, bool)> m_deliver;
    bool m_bStop = false;  // strict mode met a bad card

    bool m_bInCard = false;
    CCardLines m_card;
    std::string m_strLogical;
    size_t m_nLogicalLine = 0;
    size_t m_nFolds = 0;
    int m_nQuotedPrintable = -1;  // of m_strLogical: -1 not yet known, 0 no, 1 yes
    bool m_bSkipFolds = false;    // the folded lines that follow belong to a property left out

    // A card that a BEGIN interrupted, kept until it is known whether the
    // card begun there was inside it (its END is followed by another END).
    bool m_bHavePending = false;
    CCardLines m_pending;
    size_t m_nPendingBegin = 0;
    // The card after m_pending, ended, while the line after its END is awaited.
    bool m_bHaveEnded = false;
    CCardLines m_ended;

    bool m_bJunkReported = false;
};

void CVCardReadRun::AddIssue(size_t nCard, size_t nLine, const std::string& strText) {
    ++m_reader.m_nIssueCount;
    if (m_reader.m_issues.size() >= kVCardMaxIssues) {
        return;
    }
    CVCardIssue issue;
    issue.m_nCard = nCard;
    issue.m_nLine = nLine;
    if (nCard == 0) {
        issue.m_strMessage = "Line " + std::to_string(nLine) + ": " + strText + ".";
    } else {
        issue.m_strMessage = "Card " + std::to_string(nCard) + " (line " + std::to_string(nLine) +
                             "): " + strText + ".";
    }
    m_reader.m_issues.push_back(std::move(issue));
}

void CVCardReadRun::StartCard(size_t nLine) {
    m_bInCard = true;
    m_card = CCardLines();
    m_card.m_nNumber = ++m_reader.m_nCardCount;
    m_card.m_nLine = nLine;
    m_strLogical.clear();
    m_nQuotedPrintable = -1;
    m_bSkipFolds = false;
    m_bJunkReported = false;
}

void CVCardReadRun::SkipProperty(CCardLines& card, size_t nLine, const std::string& strText,
                                 const std::string& strWhy) {
    const std::string strName = PropertyNameOf(strText, false);
    AddIssue(
        card.m_nNumber, nLine,
        strWhy + (strName.empty() ? "; the line is left out" : "; " + strName + " is left out"));
    ++card.m_nSkippedProperties;
    ++m_reader.m_nSkippedProperties;
    if (m_reader.m_options.m_bStrict) {
        m_bStop = true;
    }
}

void CVCardReadRun::SkipLogical(const std::string& strWhy) {
    if (!m_strLogical.empty()) {
        SkipProperty(m_card, m_nLogicalLine, m_strLogical, strWhy);
    }
    m_strLogical.clear();
    m_nQuotedPrintable = -1;
    m_bSkipFolds = true;
}

void CVCardReadRun::ReportNoEnd(const CCardLines& card, size_t nLine) {
    if (card.m_bBad || m_bStop) {
        return;  // said already
    }
    AddIssue(card.m_nNumber, card.m_nLine,
             nLine == 0 ? "the card has no END:VCARD; it is read to the end of the file"
                        : "the card has no END:VCARD; it is read up to the BEGIN:VCARD on line " +
                              std::to_string(nLine));
    if (m_reader.m_options.m_bStrict) {
        m_bStop = true;
    }
}

void CVCardReadRun::EndLogical() {
    if (m_strLogical.empty()) {
        return;
    }
    if (!m_card.m_bBad) {
        if (m_card.m_lines.size() == kVCardMaxCardProperties) {
            m_card.MarkBad(m_nLogicalLine, "more than " + std::to_string(kVCardMaxCardProperties) +
                                               " properties in the card");
        } else {
            m_card.m_nBytes += m_strLogical.size();
            m_card.m_lines.push_back({std::move(m_strLogical), m_nLogicalLine});
        }
    }
    m_strLogical.clear();
    m_nQuotedPrintable = -1;
}

bool CVCardReadRun::ParseCard(CCardLines& card, CVCard& out) {
    out = CVCard();
    out.m_nLine = card.m_nLine;
    out.m_nNumber = static_cast<int>(card.m_nNumber);
    int nVersion = 0;
    for (const CLogicalLine& line : card.m_lines) {
        if (ReadVersionLine(line.m_strText, nVersion)) {
            if (nVersion == 0) {
                card.MarkBad(line.m_nLine, "the version is not 2.1, 3.0 or 4.0");
                return false;
            }
            break;
        }
    }
    out.m_nVersion = nVersion == 0 ? VCardVersion30 : nVersion;
    out.m_properties.reserve(card.m_lines.size());
    std::string strError;
    for (CLogicalLine& line : card.m_lines) {
        CVCardProperty prop;
        // The line is taken apart by the parse; its start names the property.
        const std::string strHead = line.m_strText.substr(0, 80);
        if (!ParseVCardLine(line.m_strText, out.m_nVersion, prop, strError)) {
            SkipProperty(card, line.m_nLine, strHead, strError);
            if (m_bStop) {
                return false;
            }
            continue;
        }
        prop.m_nLine = line.m_nLine;
        out.m_properties.push_back(std::move(prop));
    }
    return true;
}

void CVCardReadRun::Finish(CCardLines& card) {
    if (m_bStop) {
        return;
    }
    CVCard out;
    if (!card.m_bBad && ParseCard(card, out)) {
        // A card without a person is kept while nothing of it was lost (a
        // note alone, say), unless it says nothing at all.
        const int nVerdict = m_deliver(std::move(out), card.m_nSkippedProperties > 0);
        if (nVerdict == kCardKept) {
            return;
        }
        card.MarkBad(card.m_nLine,
                     nVerdict == kCardNoPerson
                         ? "nothing of a person is left (no name, organisation, phone, e-mail or "
                           "address); the card is skipped"
                         : "the card is empty; it is skipped");
    }
    if (m_bStop) {
        return;
    }
    AddIssue(card.m_nNumber, card.m_nBadLine, card.m_strError);
    ++m_reader.m_nSkippedCount;
    if (m_reader.m_options.m_bStrict) {
        m_bStop = true;
    }
}

// Settles m_pending and m_ended: a card inside a card spoils both; otherwise
// the interrupted card simply had no END.
void CVCardReadRun::DecideNested(bool bNested, size_t nLine) {
    if (bNested) {
        m_pending.MarkBad(m_nPendingBegin, "a card inside the card, from line " +
                                               std::to_string(m_nPendingBegin) + " to line " +
                                               std::to_string(nLine) + " (both are skipped)");
        Finish(m_pending);
        ++m_reader.m_nSkippedCount;  // the inner card goes with it
    } else {
        ReportNoEnd(m_pending, m_nPendingBegin);
        Finish(m_pending);
        Finish(m_ended);
    }
    m_bHavePending = false;
    m_bHaveEnded = false;
    m_pending = CCardLines();
    m_ended = CCardLines();
}

bool CVCardReadRun::LogicalIsQuotedPrintable() {
    if (m_nQuotedPrintable < 0) {
        m_nQuotedPrintable = IsQuotedPrintableLine(m_strLogical) ? 1 : 0;
    }
    return m_nQuotedPrintable == 1;
}

void CVCardReadRun::OnCardLine(std::string& strLine, bool bCut, size_t nLine) {
    const bool bContinuation = !strLine.empty() && (strLine[0] == ' ' || strLine[0] == '\t');
    const bool bBegin = !bContinuation && IsMarker(strLine, "BEGIN:VCARD");
    const bool bEnd = !bContinuation && IsMarker(strLine, "END:VCARD");
    const bool bBad = bCut || std::memchr(strLine.data(), '\0', strLine.size()) != nullptr;
    const char* pszBad = bCut ? nullptr : "a NUL byte in the line";
    const std::string strCut =
        "a line longer than " + std::to_string(kVCardMaxPropertyBytes) + " bytes";
    if (m_card.m_bBad) {
        m_strLogical.clear();
    } else if (!bBegin && !bEnd && !m_strLogical.empty() && EndsWithSoftBreak(m_strLogical) &&
               LogicalIsQuotedPrintable()) {
        // A quoted-printable soft break: the value goes on at the start of
        // this line, blanks and all.
        if (bBad) {
            SkipLogical(pszBad != nullptr ? pszBad : strCut);
        } else {
            m_strLogical.pop_back();
            m_strLogical += strLine;
            ++m_nFolds;
        }
    } else if (bContinuation && !m_strLogical.empty()) {
        if (bBad) {
            SkipLogical(pszBad != nullptr ? pszBad : strCut);
        } else {
            m_strLogical.append(strLine, 1, std::string::npos);
            ++m_nFolds;
        }
    } else if (bContinuation && m_bSkipFolds) {
        // The rest of a property left out.
    } else if (bContinuation && !IsBlankLine(strLine)) {
        std::string strEmpty;
        SkipProperty(m_card, nLine, strEmpty, "a folded line with no property before it");
    } else if (!bBegin && !bEnd && !m_strLogical.empty() && EndsWithLoneBackslash(m_strLogical) &&
               !IsBlankLine(strLine) && PropertyNameOf(strLine).empty()) {
        // A value continued after a backslash: the backslash stood for the
        // line break.
        if (bBad) {
            SkipLogical(pszBad != nullptr ? pszBad : strCut);
        } else {
            m_strLogical.back() = '\n';
            m_strLogical += strLine;
            ++m_nFolds;
        }
    } else {
        EndLogical();
        m_bSkipFolds = false;
        if (!bEnd && !bBegin && !IsBlankLine(strLine)) {
            m_strLogical.swap(strLine);
            m_nLogicalLine = nLine;
            m_nFolds = 0;
            m_nQuotedPrintable = -1;
            if (bBad) {
                SkipLogical(pszBad != nullptr ? pszBad : strCut);
            }
        }
    }
    if (!m_card.m_bBad && !m_strLogical.empty()) {
        if (m_strLogical.size() > kVCardMaxPropertyBytes) {
            SkipLogical("a property longer than " + std::to_string(kVCardMaxPropertyBytes) +
                        " bytes");
        } else if (m_nFolds >= kVCardMaxPropertyLines) {
            SkipLogical("a property folded over more than " +
                        std::to_string(kVCardMaxPropertyLines) + " lines");
        } else if (m_card.m_nBytes + m_strLogical.size() > kVCardMaxCardBytes) {
            m_card.MarkBad(m_nLogicalLine,
                           "a card longer than " + std::to_string(kVCardMaxCardBytes) + " bytes");
            m_strLogical.clear();
        }
    }
    if (bEnd) {
        m_bInCard = false;
        if (m_bHavePending) {
            m_ended = std::move(m_card);
            m_bHaveEnded = true;
        } else {
            Finish(m_card);
        }
    } else if (bBegin) {
        if (m_bHavePending) {
            // Two cards deep: the oldest simply had no END.
            ReportNoEnd(m_pending, m_nPendingBegin);
            Finish(m_pending);
        }
        m_pending = std::move(m_card);
        m_bHavePending = true;
        m_nPendingBegin = nLine;
        StartCard(nLine);
    }
}

void CVCardReadRun::OnLine(std::string& strLine, bool bCut, size_t nLine) {
    if (m_bHaveEnded) {
        if (IsBlankLine(strLine) && !bCut) {
            return;
        }
        DecideNested(!bCut && IsMarker(strLine, "END:VCARD"), nLine);
        if (!bCut && IsMarker(strLine, "END:VCARD")) {
            return;
        }
    }
    if (m_bInCard) {
        OnCardLine(strLine, bCut, nLine);
        return;
    }
    if (!bCut && IsMarker(strLine, "BEGIN:VCARD")) {
        StartCard(nLine);
        return;
    }
    if (!bCut && IsBlankLine(strLine)) {
        return;
    }
    if (!m_bJunkReported) {
        m_bJunkReported = true;
        bool bEnd = !bCut && IsMarker(strLine, "END:VCARD");
        AddIssue(0, nLine,
                 bEnd ? "END:VCARD without a card to end" : "text outside a card is left out");
        if (m_reader.m_options.m_bStrict) {
            m_bStop = true;
        }
    }
}

// A line with a lone CR in it, from a file whose lines end with LF: a CR
// that a property (or BEGIN or END) follows ended a line, as in a file whose
// line ends were mixed; any other CR is a line break inside a value.
void CVCardReadRun::OnPhysicalLine(std::string& strLine, bool bCut, size_t nLine) {
    if (bCut || std::memchr(strLine.data(), '\r', strLine.size()) == nullptr) {
        OnLine(strLine, bCut, nLine);
        return;
    }
    size_t nStart = 0;
    for (size_t nCR = strLine.find('\r'); nCR != std::string::npos && !m_bStop;
         nCR = strLine.find('\r', nCR + 1)) {
        const std::string strRest = strLine.substr(nCR + 1, 80);
        if (PropertyNameOf(strRest).empty()) {
            continue;
        }
        std::string strPart = strLine.substr(nStart, nCR - nStart);
        OnLine(strPart, false, nLine);
        nStart = nCR + 1;
    }
    if (!m_bStop) {
        std::string strPart = strLine.substr(nStart);
        OnLine(strPart, false, nLine);
    }
}

int CVCardReadRun::Run() {
    std::string strLine;
    bool bCut = false;
    bool bFirst = true;
    while (!m_bStop && m_source.Next(strLine, kMaxPhysicalLine, bCut)) {
        const size_t nLine = m_source.GetLineNumber();
        if (bFirst) {
            bFirst = false;
            if (strLine.compare(0, 3, "\xEF\xBB\xBF") == 0) {
                strLine.erase(0, 3);
            }
        }
        OnPhysicalLine(strLine, bCut, nLine);
    }
    if (!m_bStop) {
        if (m_bInCard) {
            EndLogical();
            m_bInCard = false;
            if (m_bHavePending) {
                ReportNoEnd(m_pending, m_nPendingBegin);
                Finish(m_pending);
                m_bHavePending = false;
            }
            ReportNoEnd(m_card, 0);
            Finish(m_card);
        } else if (m_bHaveEnded) {
            DecideNested(false, m_source.GetLineNumber());
        }
    }
    if (m_bStop) {
        return VCardMalformed;
    }
    return m_source.HadReadError() ? VCardReadFailed : VCardOK;
}

CVCardReader::CVCardReader(const CVCardReadOptions& options) : m_options(options) {}

int CVCardReader::Run(CVCardLineSource& source, const std::function<int(CVCard&&, bool)>& deliver) {
    m_issues.clear();
    m_nIssueCount = 0;
    m_nCardCount = 0;
    m_nSkippedCount = 0;
    m_nSkippedProperties = 0;
    try {
        CVCardReadRun run(*this, source, deliver);
        return run.Run();
    } catch (const std::bad_alloc&) {
        // Within the limits a card is small, but the whole input may not fit:
        // that must not escape the module.
        return VCardOutOfMemory;
    }
}

int CVCardReader::ReadContacts(CVCardLineSource& source, std::vector<CVCardContact>& contacts) {
    const size_t nBefore = contacts.size();
    m_contactCards.clear();
    int nResult = Run(source, [this, &contacts](CVCard&& card, bool bDamaged) {
        contacts.emplace_back();
        ContactFromCard(card, contacts.back());
        // Judged by what the contact holds, so that a card written from it
        // reads back the same.
        const int nVerdict = ContactHoldsAPerson(contacts.back()) ? kCardKept
                             : bDamaged                           ? kCardNoPerson
                             : !IsEmptyContact(contacts.back())   ? kCardKept
                                                                  : kCardEmpty;
        if (nVerdict != kCardKept) {
            contacts.pop_back();
            return nVerdict;
        }
        m_contactCards.push_back(card.m_nNumber);
        return nVerdict;
    });
    if (nResult == VCardMalformed || nResult == VCardOutOfMemory) {
        contacts.resize(nBefore);
        m_contactCards.clear();
    }
    return nResult;
}

int CVCardReader::ReadCards(CVCardLineSource& source, std::vector<CVCard>& cards) {
    const size_t nBefore = cards.size();
    int nResult = Run(source, [&cards](CVCard&& card, bool bDamaged) {
        const int nVerdict = HoldsAPerson(card)    ? kCardKept
                             : bDamaged            ? kCardNoPerson
                             : HoldsAnything(card) ? kCardKept
                                                   : kCardEmpty;
        if (nVerdict == kCardKept) {
            cards.push_back(std::move(card));
        }
        return nVerdict;
    });
    if (nResult == VCardMalformed || nResult == VCardOutOfMemory) {
        cards.resize(nBefore);
    }
    return nResult;
}

int CVCardReader::ReadBuffer(const char* pch, size_t nLength,
                             std::vector<CVCardContact>& contacts) {
    CVCardLineSource source(pch, nLength);
    return ReadContacts(source, contacts);
}

int CVCardReader::ReadBuffer(const char* pch, size_t nLength, std::vector<CVCard>& cards) {
    CVCardLineSource source(pch, nLength);
    return ReadCards(source, cards);
}

namespace {

// Opens pszPath for a read; the reader's counts are cleared when it fails.
FILE* OpenForReading(const char* pszPath) {
    return pszPath == nullptr ? nullptr : std::fopen(pszPath, "rb");
}

// The file's size and the options' progress sink, for the line source's
// reports.
struct CReadProgressContext {
    const CVCardReadOptions* pOptions;
    long long nSize;
};

void OnChunkRead(void* pContext, long long nRead) {
    const auto* pProgress = static_cast<const CReadProgressContext*>(pContext);
    pProgress->pOptions->m_pfnReadProgress(pProgress->pOptions->m_pReadContext, nRead,
                                           pProgress->nSize);
}

long long FileSizeOf(FILE* pFile) {
    struct stat st;
    return fstat(fileno(pFile), &st) == 0 && S_ISREG(st.st_mode)
               ? static_cast<long long>(st.st_size)
               : -1;
}

}  // namespace

int CVCardReader::ReadFile(const char* pszPath, std::vector<CVCardContact>& contacts) {
    FILE* pFile = OpenForReading(pszPath);
    if (pFile == nullptr) {
        *this = CVCardReader(m_options);
        return VCardOpenFailed;
    }
    CVCardLineSource source(pFile);
    CReadProgressContext progress{&m_options, FileSizeOf(pFile)};
    if (m_options.m_pfnReadProgress != nullptr) {
        source.SetReadProgress(&OnChunkRead, &progress);
    }
    int nResult = ReadContacts(source, contacts);
    std::fclose(pFile);  // read only: a failing close loses nothing
    return nResult;
}

int CVCardReader::ReadFile(const char* pszPath, std::vector<CVCard>& cards) {
    FILE* pFile = OpenForReading(pszPath);
    if (pFile == nullptr) {
        *this = CVCardReader(m_options);
        return VCardOpenFailed;
    }
    CVCardLineSource source(pFile);
    int nResult = ReadCards(source, cards);
    std::fclose(pFile);  // read only: a failing close loses nothing
    return nResult;
}

std::string CVCardReader::FormatIssues() const {
    std::string strText;
    for (const CVCardIssue& issue : m_issues) {
        strText += issue.m_strMessage;
        strText += '\n';
    }
    if (m_nIssueCount > m_issues.size()) {
        strText +=
            std::to_string(m_nIssueCount - m_issues.size()) + " more problems are not listed.\n";
    }
    return strText;
}
