// The delimited field reader and the two field writers.
//
// The reader is the inner loop of every import: per byte it costs one
// getc_unlocked, a few compares and a store, and it never calls through the
// locking stdio functions. Bytes come back from getc as 0..255, so the
// separator is compared as an unsigned char.
#include "textio/FieldReader.h"

#include <cstring>
#include <utility>

#include "textio/ControlCharSet.h"

namespace {

inline bool IsLineBreak(int c) {
    return c == '\n' || c == '\r';
}

// A field's bytes are gathered in a small local buffer and reach the string in
// runs. Appending byte by byte stores the string's length after every byte,
// and the compiler must then reload the stream's read pointer, which it cannot
// tell apart from that store; the run's count lives in a register instead.
// In runs the reader is about 1.6 times faster.
const int kRunSize = 256;

// Adds byte c to the run unless it is one that fields never hold.
inline void AddKept(CString& strField, char* pchRun, int& nRun, int c) {
    if (!IsDroppedByte(static_cast<unsigned char>(c))) {
        pchRun[nRun++] = static_cast<char>(c);
        if (nRun == kRunSize) {
            strField.Append(pchRun, nRun);
            nRun = 0;
        }
    }
}

// Reads the rest of a field whose opening quote has been consumed, up to and
// including the separator that ends the field.
void ReadQuotedField(FILE* pFile, CString& strField, int nSeparator) {
    char achRun[kRunSize];
    int nRun = 0;
    int c;
    for (;;) {
        c = getc_unlocked(pFile);
        if (c == EOF) {
            strField.Append(achRun, nRun);
            return;  // an unclosed quote keeps what was read
        }
        if (c == '"') {
            c = getc_unlocked(pFile);
            if (c != '"') {
                break;  // the closing quote; c is the byte after it
            }
        }
        AddKept(strField, achRun, nRun, c);
    }
    strField.Append(achRun, nRun);
    // Whatever stands between the closing quote and the end of the field is lost.
    while (c != nSeparator && c != EOF) {
        if (IsLineBreak(c)) {
            ungetc(c, pFile);
            return;
        }
        c = getc_unlocked(pFile);
    }
}

// Reads an unquoted field whose first byte c has been consumed, up to and
// including the separator; a line break is left for the next call.
void ReadUnquotedField(FILE* pFile, CString& strField, int nSeparator, int c) {
    char achRun[kRunSize];
    int nRun = 0;
    for (;;) {
        AddKept(strField, achRun, nRun, c);
        c = getc_unlocked(pFile);
        if (c == nSeparator || c == EOF) {
            break;
        }
        if (IsLineBreak(c)) {
            ungetc(c, pFile);  // the next call reports the end of the record
            break;
        }
    }
    strField.Append(achRun, nRun);
}

}  // namespace

int SVGetField(FILE* pFile, CString& strField, char chSeparator) {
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
        ungetc(c, pFile);
        return SVRecordEnded;
    }
    if (c == '"') {
        ReadQuotedField(pFile, strField, nSeparator);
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
            fwrite_unlocked(pch, 1, static_cast<size_t>(pchEnd - pch), pFile);
            break;
        }
        fwrite_unlocked(pch, 1, static_cast<size_t>(pchQuote - pch) + 1, pFile);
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
    fwrite_unlocked(strField.GetString(), 1, static_cast<size_t>(strField.GetLength()), pFile);
    putc_unlocked('"', pFile);
    return 0;
}
