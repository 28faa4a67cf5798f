// The delimited field reader and the two field writers.
//
// The reader is the inner loop of every import. It takes the bytes of a field
// in runs straight from the stream's buffer, where getc_unlocked would take
// them one by one, and calls into stdio only to refill the buffer (where the
// C library's buffer cannot be reached, CReadWindow is empty and every byte
// comes from getc_unlocked); it never calls through the locking stdio
// functions. Bytes come back from getc as
// 0..255, so the separator is compared as an unsigned char.
#include "textio/FieldReader.h"

#include <cstring>
#include <utility>

#include "platform/base/ReadWindow.h"
#include "platform/base/UnlockedWrite.h"
#include "textio/ByteScan.h"
#include "textio/ControlCharSet.h"

namespace {

constexpr bool IsLineBreak(int c) {
    return c == '\n' || c == '\r';
}

// Bytes that end a run of field text: those a field never holds (NUL and
// ControlCharSet, from its own table) and, outside quotes, the line breaks;
// inside quotes the double quote, and outside the separator, come on top.
constexpr CByteSet s_droppedBytes(g_droppedByteTable.m_abDropped);
constexpr CByteSet s_quotedStops = s_droppedBytes;
constexpr CByteSet s_unquotedStops = s_droppedBytes.With('\n').With('\r');
// The scan is exact for any set; these keep it fast, eight bytes at a time.
static_assert(s_quotedStops.IsWordScanned() && s_unquotedStops.IsWordScanned(),
              "the control bytes a field drops are looked for a word at a time");

// Reads the rest of a field whose opening quote has been consumed, up to and
// including the separator that ends the field. Returns false when the file
// ended before the closing quote.
bool ReadQuotedField(FILE* pFile, CString& strField, int nSeparator) {
    CReadWindow window(pFile);
    int c;
    for (;;) {
        const unsigned char* pch = window.Begin();
        const unsigned char* pchEnd = window.End();
        const unsigned char* pchStop = FindFirstOf(pch, pchEnd, s_quotedStops, '"');
        strField.Append(reinterpret_cast<const char*>(pch), static_cast<int>(pchStop - pch));
        window.ConsumeTo(pchStop);
        c = getc_unlocked(pFile);  // the byte that stopped the run, or a refill
        if (c == EOF) {
            return false;  // an unclosed quote keeps what was read
        }
        if (c == '"') {
            c = getc_unlocked(pFile);
            if (c != '"') {
                break;  // the closing quote; c is the byte after it
            }
            strField.AppendChar('"');
        } else if (!IsDroppedByte(static_cast<unsigned char>(c))) {
            strField.AppendChar(static_cast<char>(c));
        }
    }
    // Whatever stands between the closing quote and the end of the field is lost.
    while (c != nSeparator && c != EOF) {
        if (IsLineBreak(c)) {
            window.Unget(c);
            return true;
        }
        c = getc_unlocked(pFile);
    }
    return true;
}

// Reads an unquoted field whose first byte c has been consumed, up to and
// including the separator; a line break is left for the next call.
void ReadUnquotedField(FILE* pFile, CString& strField, int nSeparator, int c) {
    CReadWindow window(pFile);
    for (;;) {
        if (c == nSeparator || c == EOF) {
            return;
        }
        if (IsLineBreak(c)) {
            window.Unget(c);  // the next call reports the end of the record
            return;
        }
        if (!IsDroppedByte(static_cast<unsigned char>(c))) {
            strField.AppendChar(static_cast<char>(c));
        }
        const unsigned char* pch = window.Begin();
        const unsigned char* pchEnd = window.End();
        const unsigned char* pchStop =
            FindFirstOf(pch, pchEnd, s_unquotedStops, static_cast<unsigned char>(nSeparator));
        strField.Append(reinterpret_cast<const char*>(pch), static_cast<int>(pchStop - pch));
        window.ConsumeTo(pchStop);
        c = getc_unlocked(pFile);  // the byte that stopped the run, or a refill
    }
}

}  // namespace

int SVGetField(FILE* pFile, CString& strField, char chSeparator) {
    return SVGetField(pFile, strField, chSeparator, nullptr);
}

int SVGetField(FILE* pFile, CString& strField, char chSeparator, bool* pbUnclosedQuote) {
    if (pbUnclosedQuote != nullptr) {
        *pbUnclosedQuote = false;
    }
    // Emptied without freeing, so that a caller reading into one string
    // allocates only while its fields grow.
    if (strField.GetLength() > 0) {
        strField.GetBufferSetLength(0);
    }
    if (pFile == nullptr) {
        return SVFileEnded;
    }
    const int nSeparator = static_cast<unsigned char>(chSeparator);
    int c;
    do {
        c = getc_unlocked(pFile);
    } while (c == ' ');
    if (c == EOF) {
        return SVFileEnded;
    }
    if (IsLineBreak(c)) {
        // Blank lines and the spaces that open the next line go with this end.
        do {
            c = getc_unlocked(pFile);
        } while (IsLineBreak(c) || c == ' ');
        if (c == EOF) {
            return SVFileEnded;
        }
        CReadWindow(pFile).Unget(c);
        return SVRecordEnded;
    }
    if (c == '"') {
        if (!ReadQuotedField(pFile, strField, nSeparator) && pbUnclosedQuote != nullptr) {
            *pbUnclosedQuote = true;
        }
    } else if (c != nSeparator) {
        ReadUnquotedField(pFile, strField, nSeparator, c);
    }
    return SVFieldRead;
}

// The writers leave stream errors to the caller on purpose: stdio keeps the
// error indicator, and the export checks it once at the end.
int CSVSetField(FILE* pFile, CString& strField) {
    if (pFile == nullptr) {
        return 0;
    }
    const char* pch = strField.GetString();
    const char* pchEnd = pch + strField.GetLength();
    putc_unlocked('"', pFile);
    while (pch < pchEnd) {
        const char* pchQuote =
            static_cast<const char*>(std::memchr(pch, '"', static_cast<size_t>(pchEnd - pch)));
        if (pchQuote == nullptr) {
            WriteUnlocked(pch, static_cast<size_t>(pchEnd - pch), pFile);
            break;
        }
        WriteUnlocked(pch, static_cast<size_t>(pchQuote - pch) + 1, pFile);
        putc_unlocked('"', pFile);
        pch = pchQuote + 1;
    }
    putc_unlocked('"', pFile);
    return 0;
}

int TSVSetField(FILE* pFile, CString& strField) {
    const int nLength = strField.GetLength();
    if (nLength == 0) {
        return 0;
    }
    const char* pch = strField.GetString();
    CString strEscaped;
    strEscaped.Preallocate(nLength + 2);
    for (int i = 0; i < nLength; ++i) {
        char ch = pch[i];
        switch (ch) {
            case '\r':
                if (i + 1 < nLength && pch[i + 1] == '\n') {
                    ++i;
                }
                strEscaped.AppendChar('\r');
                break;
            case '\n':
                strEscaped.AppendChar('\r');
                break;
            case '\t':
                strEscaped.AppendChar(' ');
                break;
            case '"':
                strEscaped.AppendChar('"');
                strEscaped.AppendChar('"');
                break;
            default:
                strEscaped.AppendChar(ch);
                break;
        }
    }
    strField = std::move(strEscaped);
    if (pFile == nullptr) {
        return 0;
    }
    putc_unlocked('"', pFile);
    WriteUnlocked(strField.GetString(), static_cast<size_t>(strField.GetLength()), pFile);
    putc_unlocked('"', pFile);
    return 0;
}
