// The language file parser.
#include "platform/base/LanguageFile.h"

#include <map>
#include <utility>
#include <vector>

namespace {

// Reads a language file in stages. CLanguageParser walks the bytes line by line, Tokenize splits a
// line into tokens, and Statement acts on them, passing them to DialogStatement while a dialog
// block is open. The results gather in a CParsedFile, with line numbers kept for later messages.
// If a base module is given, CheckBlock then compares each dialog block with that module's
// templates. ParseLanguageFile writes to the caller's module only after these stages have passed,
// and the first failure ends the work with one reason.
enum TokenKind {
    TokWord,    // letters: a keyword
    TokNumber,  // decimal digits
    TokPlace,   // '@' and decimal digits
    TokText,    // a quoted text, escapes resolved
};

// Numbers and places keep their source spelling in strText as well, so "@12" has strText "@12" and
// nValue 12. For words and texts nValue is 0.
struct CToken {
    TokenKind nKind;
    CString strText;  // the word, or the resolved text
    long nValue;      // numbers and places
};

// What one dialog block says, with the line of each statement for the checks
// against the English templates.
struct CDialogBlock {
    UINT nID = 0;
    int nLine = 0;
    CDialogTextOverrides texts;
    std::vector<int> changeLines;  // parallel to texts.m_changes
    CDialogInit init;
    std::vector<int> itemLines;  // parallel to init.m_entries
    int nCaptionLine = 0;
};

// Holds what was read until it has been checked. A failed parse may leave it half filled, so its
// contents count only after Parse has returned TRUE.
struct CParsedFile {
    BOOL bHasLanguage = FALSE;
    LANGID nLanguage = 0;
    std::map<UINT, CString> strings;
    std::vector<CDialogBlock> dialogs;
};

// A short, printable view of a bare word for messages; the word holds only
// printable ASCII, but may be long.
CString Shown(const CString& strWord) {
    // A word of 40 characters is shown as its first 32 followed by "...".
    if (strWord.GetLength() <= 32) {
        return strWord;
    }
    return strWord.Left(32) + "...";
}

// One object serves one call of Parse: the line count, the header flag and the duplicate maps are
// not reset. The bytes are not copied, so pData must stay valid until Parse returns.
class CLanguageParser {
public:
    CLanguageParser(const char* pData, size_t nSize) : m_pData(pData), m_nSize(nSize) {}

    BOOL Parse(CParsedFile& file, CString& strReason);

private:
    // The implicit this is argument 1 to the format attribute, which makes the format string 2 and
    // the first variable argument 3.
    BOOL Fail(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    BOOL Tokenize(size_t nBegin, size_t nEnd, std::vector<CToken>& tokens);
    BOOL ReadText(size_t& i, size_t nEnd, CString& strText);
    BOOL ReadNumber(const CString& strDigits, long& nValue);
    BOOL Statement(std::vector<CToken>& tokens, CParsedFile& file);
    BOOL DialogStatement(std::vector<CToken>& tokens, CDialogBlock& block);
    BOOL ExpectCount(const std::vector<CToken>& tokens, size_t nCount, const char* pszUsage);

    const char* m_pData;
    size_t m_nSize;
    // Counts from 1 while lines are read; 0 makes Fail leave out the "line N: " prefix.
    int m_nLine = 0;
    BOOL m_bHeader = FALSE;
    // Points into CParsedFile::dialogs. It stays valid because that vector grows only in the
    // dialog statement, which Statement cannot reach while a block is open.
    CDialogBlock* m_pOpen = nullptr;  // the dialog block being read, if any
    // The line that first gave each id, so that a duplicate can be reported with the place of the
    // first.
    std::map<UINT, int> m_stringLines;
    std::map<UINT, int> m_dialogLines;
    CString m_strReason;
};

// Returns FALSE in every case, so a caller can write "return Fail(...)" to record the reason and
// stop in one step. The reason waits in m_strReason until Parse hands it out.
BOOL CLanguageParser::Fail(const char* pszFormat, ...) {
    CString strWhat;
    va_list args;
    va_start(args, pszFormat);
    strWhat.FormatV(pszFormat, args);
    va_end(args);
    if (m_nLine > 0) {
        m_strReason.Format("line %d: %s", m_nLine, strWhat.GetString());
    } else {
        m_strReason = strWhat;
    }
    return FALSE;
}

// Accepts digits only, so a sign is rejected here. Leading zeros are allowed: "007" gives 7.
// nValue is written only on success.
BOOL CLanguageParser::ReadNumber(const CString& strDigits, long& nValue) {
    long n = 0;
    for (int i = 0; i < strDigits.GetLength(); ++i) {
        char ch = strDigits[i];
        if (ch < '0' || ch > '9') {
            return Fail("'%s' is not a decimal number", Shown(strDigits).GetString());
        }
        n = n * 10 + (ch - '0');
        // Testing after each digit keeps n from overflowing however long the word is: the largest
        // value it can reach is 65535 * 10 + 9 = 655359.
        if (n > 65535) {
            return Fail("%s is out of range (0 to 65535)", Shown(strDigits).GetString());
        }
    }
    // This happens for a lone "@", whose digits are what follows the sign. A word that begins as a
    // number has at least one character.
    if (strDigits.IsEmpty()) {
        return Fail("a number is missing");
    }
    nValue = n;
    return TRUE;
}

// Reads a quoted text whose opening quote is at i; on success i is just past
// the closing quote.
BOOL CLanguageParser::ReadText(size_t& i, size_t nEnd, CString& strText) {
    strText.Empty();
    ++i;  // the opening quote
    while (i < nEnd) {
        unsigned char ch = static_cast<unsigned char>(m_pData[i]);
        if (ch == '"') {
            ++i;
            return TRUE;
        }
        // Tab is a control byte too and must be written as \t. Bytes from 0x80 up pass unchanged,
        // because texts are in the ANSI code page.
        if (ch < 0x20 || ch == 0x7F) {
            return Fail("control byte 0x%02X in a quoted text (write it as an escape)", ch);
        }
        if (ch == '\\') {
            // nEnd is the end of the line, so this test keeps the escape from being read out of
            // the next line or past the data.
            if (i + 1 >= nEnd) {
                return Fail("a backslash ends the line inside a quoted text");
            }
            char chEscape = m_pData[i + 1];
            i += 2;
            switch (chEscape) {
                case 'n':
                    strText.AppendChar('\n');
                    break;
                case 'r':
                    strText.AppendChar('\r');
                    break;
                case 't':
                    strText.AppendChar('\t');
                    break;
                case '\\':
                    strText.AppendChar('\\');
                    break;
                case '"':
                    strText.AppendChar('"');
                    break;
                // Exactly two digits are taken: \xE9 gives 14 * 16 + 9 = 233, and \x41B gives the
                // byte 0x41 followed by a plain B.
                case 'x': {
                    int nByte = 0;
                    for (int k = 0; k < 2; ++k) {
                        // At the end of the line a NUL stands in for the missing digit. It is not
                        // a hex digit, so the escape fails without a read past the line.
                        char chHex = i < nEnd ? m_pData[i] : '\0';
                        int nDigit = -1;
                        if (chHex >= '0' && chHex <= '9') {
                            nDigit = chHex - '0';
                        } else if (chHex >= 'a' && chHex <= 'f') {
                            nDigit = chHex - 'a' + 10;
                        } else if (chHex >= 'A' && chHex <= 'F') {
                            nDigit = chHex - 'A' + 10;
                        }
                        if (nDigit < 0) {
                            return Fail("\\x must be followed by two hex digits");
                        }
                        nByte = nByte * 16 + nDigit;
                        ++i;
                    }
                    if (nByte == 0) {
                        return Fail("\\x00: a text cannot hold a NUL byte");
                    }
                    strText.AppendChar(static_cast<char>(nByte));
                    break;
                }
                default:
                    // A printable character is shown as itself; any other byte is shown in hex,
                    // which keeps the message readable.
                    if (static_cast<unsigned char>(chEscape) >= 0x21 &&
                        static_cast<unsigned char>(chEscape) <= 0x7E) {
                        return Fail("unknown escape \\%c in a quoted text", chEscape);
                    }
                    return Fail("unknown escape: a backslash before byte 0x%02X",
                                static_cast<unsigned char>(chEscape));
            }
        } else {
            strText.AppendChar(static_cast<char>(ch));
            ++i;
        }
        // The length is that of the resolved text, so \xE9 counts as one byte. A text of exactly
        // kMaxLanguageText bytes is accepted, and the first byte beyond it fails.
        if (strText.GetLength() > kMaxLanguageText) {
            return Fail("a quoted text is longer than %d bytes", kMaxLanguageText);
        }
    }
    // The line ran out before a closing quote. A text cannot continue on the next line; a line
    // break inside it is written as \n.
    return Fail("a quoted text is not closed on its line");
}

// Works on the bytes from nBegin up to but not including nEnd, with the line end already removed.
// A blank line or one with only a comment succeeds with no tokens, which Parse takes as nothing to
// do.
BOOL CLanguageParser::Tokenize(size_t nBegin, size_t nEnd, std::vector<CToken>& tokens) {
    tokens.clear();
    size_t i = nBegin;
    while (i < nEnd) {
        unsigned char ch = static_cast<unsigned char>(m_pData[i]);
        if (ch == ' ' || ch == '\t') {
            ++i;
            continue;
        }
        // A comment starts only where a token could start. Inside quotes '#' is ordinary text, and
        // in "5#x" it belongs to the word, which then fails as a number.
        if (ch == '#') {
            // A comment may hold any text, but no control byte.
            for (size_t k = i; k < nEnd; ++k) {
                unsigned char chComment = static_cast<unsigned char>(m_pData[k]);
                if ((chComment < 0x20 && chComment != '\t') || chComment == 0x7F) {
                    return Fail("control byte 0x%02X in a comment", chComment);
                }
            }
            return TRUE;
        }
        if (ch == '"') {
            CToken token{TokText, CString(), 0};
            if (!ReadText(i, nEnd, token.strText)) {
                return FALSE;
            }
            // Two texts must be separated, so "a""b" is an error and cannot be mistaken for one
            // text with a quote in it. A comment directly after the closing quote is refused too.
            if (i < nEnd && m_pData[i] != ' ' && m_pData[i] != '\t') {
                unsigned char chNext = static_cast<unsigned char>(m_pData[i]);
                if (chNext < 0x20 || chNext == 0x7F) {
                    return Fail("control byte 0x%02X outside a quoted text", chNext);
                }
                return Fail("a space must follow the closing quote of a text");
            }
            tokens.push_back(std::move(token));
            continue;
        }
        // A bare word: up to the next space, tab or quote.
        size_t nStart = i;
        // A quote also ends a word, so a text may follow a number directly: 5"OK" gives the number
        // 5 and then the text OK.
        while (i < nEnd && m_pData[i] != ' ' && m_pData[i] != '\t' && m_pData[i] != '"') {
            unsigned char chWord = static_cast<unsigned char>(m_pData[i]);
            if (chWord < 0x21 || chWord > 0x7E) {
                if (chWord >= 0x80) {
                    return Fail("byte 0x%02X outside a quoted text", chWord);
                }
                return Fail("control byte 0x%02X outside a quoted text", chWord);
            }
            ++i;
        }
        // The word has at least one byte, because blanks, '#' and quotes were handled above and an
        // unprintable byte has already failed. That makes strWord[0] valid below.
        CString strWord(m_pData + nStart, static_cast<int>(i - nStart));
        CToken token{TokWord, strWord, 0};
        // Signs are sent to ReadNumber although it refuses them, so "-5" is reported as not a
        // decimal number instead of as an unexpected word.
        if ((strWord[0] >= '0' && strWord[0] <= '9') || strWord[0] == '-' || strWord[0] == '+') {
            token.nKind = TokNumber;
            if (!ReadNumber(strWord, token.nValue)) {
                return FALSE;
            }
        } else if (strWord[0] == '@') {
            token.nKind = TokPlace;
            if (!ReadNumber(strWord.Mid(1), token.nValue)) {
                return FALSE;
            }
        } else {
            for (int k = 0; k < strWord.GetLength(); ++k) {
                char chLetter = strWord[k];
                if (!((chLetter >= 'a' && chLetter <= 'z') ||
                      (chLetter >= 'A' && chLetter <= 'Z'))) {
                    return Fail("unexpected '%s'", Shown(strWord).GetString());
                }
            }
        }
        tokens.push_back(std::move(token));
    }
    return TRUE;
}

BOOL CLanguageParser::ExpectCount(const std::vector<CToken>& tokens, size_t nCount,
                                  const char* pszUsage) {
    if (tokens.size() != nCount) {
        return Fail("expected %s", pszUsage);
    }
    return TRUE;
}

// Statement has already made sure that tokens[0] is a word. Each branch checks the number and
// kinds of the tokens before it uses them, and adds to the block only when the whole statement is
// good.
BOOL CLanguageParser::DialogStatement(std::vector<CToken>& tokens, CDialogBlock& block) {
    const CString& strWord = tokens[0].strText;
    if (strWord == "caption") {
        if (tokens.size() != 2 || tokens[1].nKind != TokText) {
            return Fail("expected caption \"<text>\"");
        }
        if (block.texts.m_bHasCaption) {
            return Fail("dialog %u has a second caption (the first is on line %d)", block.nID,
                        block.nCaptionLine);
        }
        block.texts.m_bHasCaption = TRUE;
        block.texts.m_strCaption = tokens[1].strText;
        block.nCaptionLine = m_nLine;
        return TRUE;
    }
    if (strWord == "control") {
        // The count is tested first, so tokens[1] and tokens[2] are looked at only when they
        // exist.
        if (tokens.size() != 3 || (tokens[1].nKind != TokNumber && tokens[1].nKind != TokPlace) ||
            tokens[2].nKind != TokText) {
            return Fail("expected control <id> \"<text>\" or control @<place> \"<text>\"");
        }
        CDialogTextChange change;
        // Only one of the two fields is set. Later code takes m_nIndex >= 0 to mean a place, and
        // otherwise goes by the control id.
        if (tokens[1].nKind == TokPlace) {
            change.m_nIndex = static_cast<int>(tokens[1].nValue);
        } else {
            change.m_nControlID = static_cast<UINT>(tokens[1].nValue);
        }
        for (size_t k = 0; k < block.texts.m_changes.size(); ++k) {
            const CDialogTextChange& other = block.texts.m_changes[k];
            // Two places clash when their indexes are equal. Two controls named by id share the
            // same negative index, so there the ids decide. One control named by id and again by
            // place is left to CheckBlock, because matching them needs the template.
            if (other.m_nIndex == change.m_nIndex &&
                (change.m_nIndex >= 0 || other.m_nControlID == change.m_nControlID)) {
                return Fail("this control of dialog %u already has a text on line %d", block.nID,
                            block.changeLines[k]);
            }
        }
        change.m_strText = tokens[2].strText;
        block.texts.m_changes.push_back(change);
        block.changeLines.push_back(m_nLine);
        return TRUE;
    }
    if (strWord == "items") {
        if (tokens.size() < 3 || tokens[1].nKind != TokNumber) {
            return Fail("expected items <id> \"<text>\" ...");
        }
        CDialogInitEntry entry;
        entry.m_nControlID = static_cast<UINT>(tokens[1].nValue);
        for (size_t k = 0; k < block.init.m_entries.size(); ++k) {
            if (block.init.m_entries[k].m_nControlID == entry.m_nControlID) {
                return Fail("control %u of dialog %u already has items on line %d",
                            entry.m_nControlID, block.nID, block.itemLines[k]);
            }
        }
        // The first two tokens are the keyword and the control id. The count was checked to be at
        // least 3, so the unsigned subtraction cannot wrap.
        if (tokens.size() - 2 > static_cast<size_t>(kMaxLanguageItems)) {
            return Fail("more than %d items", kMaxLanguageItems);
        }
        for (size_t k = 2; k < tokens.size(); ++k) {
            if (tokens[k].nKind != TokText) {
                return Fail("items must be quoted texts");
            }
            entry.m_items.push_back(tokens[k].strText);
        }
        block.init.m_entries.push_back(std::move(entry));
        block.itemLines.push_back(m_nLine);
        return TRUE;
    }
    if (strWord == "end") {
        if (!ExpectCount(tokens, 1, "nothing after end")) {
            return FALSE;
        }
        // The next statement is read as a top-level one again. The block itself stays in
        // CParsedFile::dialogs, even if it held no statements.
        m_pOpen = nullptr;
        return TRUE;
    }
    // These words are valid only outside a block, so meeting one here points to a missing end, and
    // the message says so.
    if (strWord == "string" || strWord == "dialog" || strWord == "language") {
        return Fail("'%s' inside dialog %u: close the dialog with end first", strWord.GetString(),
                    block.nID);
    }
    return Fail("unknown statement '%s' in a dialog", Shown(strWord).GetString());
}

// Needs at least one token, which Parse ensures. The order of the tests matters: the header comes
// before everything, and an open dialog takes its statements before the top-level words are tried.
BOOL CLanguageParser::Statement(std::vector<CToken>& tokens, CParsedFile& file) {
    if (tokens[0].nKind != TokWord) {
        return Fail("a statement must begin with a word");
    }
    const CString& strWord = tokens[0].strText;
    // Blank lines and comments may come before the header, since they never reach this method, but
    // no other statement may.
    if (!m_bHeader) {
        if (strWord != "FERRYLANG" || tokens.size() != 2 || tokens[1].nKind != TokNumber) {
            return Fail("the file must begin with \"FERRYLANG 1\"");
        }
        if (tokens[1].nValue != 1) {
            return Fail("format version %ld is not supported (this reader knows 1)",
                        tokens[1].nValue);
        }
        m_bHeader = TRUE;
        return TRUE;
    }
    // Until end is read, every statement goes to the open block, so dialogs cannot nest.
    if (m_pOpen != nullptr) {
        return DialogStatement(tokens, *m_pOpen);
    }
    if (strWord == "string") {
        if (tokens.size() != 3 || tokens[1].nKind != TokNumber || tokens[2].nKind != TokText) {
            return Fail("expected string <id> \"<text>\"");
        }
        UINT nID = static_cast<UINT>(tokens[1].nValue);
        auto it = m_stringLines.find(nID);
        if (it != m_stringLines.end()) {
            return Fail("string %u is given twice (first on line %d)", nID, it->second);
        }
        m_stringLines[nID] = m_nLine;
        file.strings[nID] = tokens[2].strText;
        return TRUE;
    }
    if (strWord == "dialog") {
        if (tokens.size() != 2 || tokens[1].nKind != TokNumber) {
            return Fail("expected dialog <id>");
        }
        UINT nID = static_cast<UINT>(tokens[1].nValue);
        auto it = m_dialogLines.find(nID);
        if (it != m_dialogLines.end()) {
            return Fail("dialog %u is given twice (first on line %d)", nID, it->second);
        }
        m_dialogLines[nID] = m_nLine;
        file.dialogs.emplace_back();
        // The address is taken after the new block is added, because growing the vector may move
        // the blocks already in it.
        m_pOpen = &file.dialogs.back();
        m_pOpen->nID = nID;
        m_pOpen->nLine = m_nLine;
        return TRUE;
    }
    if (strWord == "language") {
        if (tokens.size() != 2 || tokens[1].nKind != TokNumber) {
            return Fail("expected language <number>");
        }
        if (file.bHasLanguage) {
            return Fail("the language is given twice");
        }
        file.bHasLanguage = TRUE;
        // ReadNumber has held the value to 65535, so it fits the 16 bits of a LANGID.
        file.nLanguage = static_cast<LANGID>(tokens[1].nValue);
        return TRUE;
    }
    if (strWord == "end") {
        return Fail("end without a dialog");
    }
    if (strWord == "caption" || strWord == "control" || strWord == "items") {
        return Fail("'%s' outside a dialog", strWord.GetString());
    }
    if (strWord == "FERRYLANG") {
        return Fail("a second FERRYLANG header");
    }
    return Fail("unknown statement '%s'", Shown(strWord).GetString());
}

BOOL CLanguageParser::Parse(CParsedFile& file, CString& strReason) {
    // No line has been read yet, so the reason is set directly and carries no line number.
    if (m_nSize > kMaxLanguageFile) {
        m_strReason.Format("the file is larger than %zu bytes", kMaxLanguageFile);
        strReason = m_strReason;
        return FALSE;
    }
    // The casts matter where char is signed: there the byte 0xEF would compare as -17 and the mark
    // would go unnoticed.
    if (m_nSize >= 3 && static_cast<unsigned char>(m_pData[0]) == 0xEF &&
        static_cast<unsigned char>(m_pData[1]) == 0xBB &&
        static_cast<unsigned char>(m_pData[2]) == 0xBF) {
        // Fail takes the line from m_nLine, and the loop that counts lines has not started.
        m_nLine = 1;
        Fail("the file begins with a UTF-8 byte-order mark; texts are bytes of the ANSI code page");
        strReason = m_strReason;
        return FALSE;
    }
    std::vector<CToken> tokens;
    size_t nLineStart = 0;
    BOOL bOk = TRUE;
    // A newline at the end of the data does not start another line: "a\nb\n" is read as two lines,
    // starting at 0 and 2, and the loop stops at 4.
    while (bOk && nLineStart < m_nSize) {
        ++m_nLine;
        size_t nLineEnd = nLineStart;
        while (nLineEnd < m_nSize && m_pData[nLineEnd] != '\n') {
            ++nLineEnd;
        }
        // Must be worked out before a CR is trimmed, because nLineEnd then moves back and no
        // longer marks the newline.
        size_t nNext = nLineEnd < m_nSize ? nLineEnd + 1 : nLineEnd;
        // CR LF line ends: the CR belongs to the line end, not to the line.
        if (nLineEnd < m_nSize && nLineEnd > nLineStart && m_pData[nLineEnd - 1] == '\r') {
            // Only a CR directly before a newline is dropped. One elsewhere, or at the end of data
            // without a newline, stays in the line and is refused as a control byte.
            --nLineEnd;
        }
        bOk = Tokenize(nLineStart, nLineEnd, tokens);
        if (bOk && !tokens.empty()) {
            bOk = Statement(tokens, file);
        }
        nLineStart = nNext;
    }
    // Any other first statement would have failed already, so this is reached by data that is
    // empty or holds only blank lines and comments. No single line is at fault, hence the 0.
    if (bOk && !m_bHeader) {
        m_nLine = 0;
        bOk = Fail("the file must begin with \"FERRYLANG 1\"");
    }
    // The message names the line where the dialog was opened, as the end of the data says little
    // about where the end is missing.
    if (bOk && m_pOpen != nullptr) {
        m_nLine = 0;
        bOk = Fail("dialog %u (line %d) has no end", m_pOpen->nID, m_pOpen->nLine);
    }
    strReason = bOk ? CString() : m_strReason;
    return bOk;
}

// Checks what a dialog block refers to against the English templates.
BOOL CheckBlock(const CDialogBlock& block, const CResourceModule& base, CString& strReason) {
    const CDialogTemplate* pTemplate = base.FindDialogTemplate(block.nID);
    if (pTemplate == nullptr) {
        strReason.Format("line %d: dialog %u is not one of the module's dialogs", block.nLine,
                         block.nID);
        return FALSE;
    }
    // The line that gave each control its text, by place, to catch one control
    // named twice (once by id and once by place).
    std::map<size_t, int> placeLines;
    for (size_t k = 0; k < block.texts.m_changes.size(); ++k) {
        const CDialogTextChange& change = block.texts.m_changes[k];
        int nLine = block.changeLines[k];
        size_t nPlace = 0;
        // Places count from 0: a dialog with 12 controls has @0 to @11, and @12 is refused.
        if (change.m_nIndex >= 0) {
            nPlace = static_cast<size_t>(change.m_nIndex);
            if (nPlace >= pTemplate->m_items.size()) {
                strReason.Format("line %d: dialog %u has no control at place @%d (it has %zu)",
                                 nLine, block.nID, change.m_nIndex, pTemplate->m_items.size());
                return FALSE;
            }
        } else {
            // An id must name exactly one control. With none there is nothing to change, and with
            // several the choice would be arbitrary, so the file has to use a place.
            int nCount = pTemplate->CountItems(change.m_nControlID);
            if (nCount == 0) {
                strReason.Format("line %d: dialog %u has no control %u", nLine, block.nID,
                                 change.m_nControlID);
                return FALSE;
            }
            if (nCount > 1) {
                strReason.Format(
                    "line %d: dialog %u has %d controls with id %u; name the one meant "
                    "by its place (@<index>)",
                    nLine, block.nID, nCount, change.m_nControlID);
                return FALSE;
            }
            // The distance of the found item from the start of m_items is its place, so both ways
            // of naming a control end in the same kind of key.
            nPlace = static_cast<size_t>(pTemplate->FindItem(change.m_nControlID) -
                                         pTemplate->m_items.data());
        }
        // If control 1005 sits at place 4, "control 1005" and "control @4" both arrive here with
        // key 4, and the second is refused.
        auto it = placeLines.find(nPlace);
        if (it != placeLines.end()) {
            strReason.Format("line %d: this control of dialog %u already has a text on line %d",
                             nLine, block.nID, it->second);
            return FALSE;
        }
        placeLines[nPlace] = nLine;
    }
    // Null when the base has no initial items for this dialog; any items statement in the block
    // then fails below.
    const CDialogInit* pBaseInit = base.FindDialogInit(block.nID);
    for (size_t k = 0; k < block.init.m_entries.size(); ++k) {
        const CDialogInitEntry& entry = block.init.m_entries[k];
        const CDialogInitEntry* pBaseEntry =
            pBaseInit != nullptr ? pBaseInit->FindEntry(entry.m_nControlID) : nullptr;
        if (pBaseEntry == nullptr) {
            strReason.Format("line %d: control %u of dialog %u has no items to translate",
                             block.itemLines[k], entry.m_nControlID, block.nID);
            return FALSE;
        }
        // The place of an item is its meaning (the character-set code of the
        // import dialog), so a translation must keep every item.
        if (pBaseEntry->m_items.size() != entry.m_items.size()) {
            strReason.Format("line %d: control %u of dialog %u has %zu items, not %zu",
                             block.itemLines[k], entry.m_nControlID, block.nID,
                             pBaseEntry->m_items.size(), entry.m_items.size());
            return FALSE;
        }
    }
    return TRUE;
}

}  // namespace

// With no base module only the form of the file is checked, not whether its dialogs and controls
// exist.
BOOL ParseLanguageFile(const char* pData, size_t nSize, CResourceModule& out, CString& strReason) {
    return ParseLanguageFile(pData, nSize, nullptr, out, strReason);
}

BOOL ParseLanguageFile(const char* pData, size_t nSize, const CResourceModule* pBase,
                       CResourceModule& out, CString& strReason) {
    // Null data is treated as an empty file, so it fails with the missing-header message.
    if (pData == nullptr) {
        nSize = 0;
        pData = "";
    }
    CParsedFile file;
    CLanguageParser parser(pData, nSize);
    if (!parser.Parse(file, strReason)) {
        return FALSE;
    }
    if (pBase != nullptr) {
        for (const CDialogBlock& block : file.dialogs) {
            if (!CheckBlock(block, *pBase, strReason)) {
                return FALSE;
            }
        }
    }
    // Everything is checked: only now does out change.
    if (file.bHasLanguage) {
        // Without a language statement out keeps the language it had.
        out.SetLanguage(file.nLanguage);
    }
    // Only the ids given in the file are set; this loop leaves the module's other strings alone.
    for (const auto& [nID, strText] : file.strings) {
        out.SetString(nID, strText);
    }
    for (const CDialogBlock& block : file.dialogs) {
        // A block with neither caption nor control texts is not passed on, so an empty block, or
        // one with only items, sets no dialog texts in out.
        if (block.texts.m_bHasCaption || !block.texts.m_changes.empty()) {
            out.SetDialogTexts(block.nID, block.texts);
        }
        if (!block.init.m_entries.empty()) {
            out.SetDialogInit(block.nID, block.init);
        }
    }
    strReason.Empty();
    return TRUE;
}
