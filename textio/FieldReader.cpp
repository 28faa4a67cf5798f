// The delimited field reader and the two field writers.
//
// The reader is the inner loop of every import. It takes the bytes of a field
// in runs straight from the stream's buffer, where getc_unlocked would take
// them one by one, and calls into stdio only to refill the buffer; it never
// calls through the locking stdio functions. Bytes come back from getc as
// 0..255, so the separator is compared as an unsigned char.
#include "textio/FieldReader.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/base/ReadWindow.h"
#include "textio/ControlCharSet.h"

namespace {

constexpr bool IsLineBreak(int c) {
    return c == '\n' || c == '\r';
}

// Bytes that end a run: those a field never holds (NUL and ControlCharSet)
// and, outside quotes, the line breaks; inside quotes the double quote.
struct CStopTable {
    bool m_abUnquoted[256];
    bool m_abQuoted[256];
};

constexpr CStopTable MakeStopTable() {
    CStopTable table{};
    for (int c = 0; c < 256; ++c) {
        const bool bDropped = g_droppedByteTable.m_abDropped[c];
        table.m_abUnquoted[c] = bDropped || IsLineBreak(c);
        table.m_abQuoted[c] = bDropped || c == '"';
    }
    return table;
}

constexpr CStopTable s_stops = MakeStopTable();

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kLows = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// The high bit of each byte of nWord that may stop a run, and no other bit:
// the bytes below 27 (every dropped byte, the line breaks and TAB among them)
// and those equal to the byte of nStops. No sum carries from one byte into
// the next.
inline uint64_t StopCandidates(uint64_t nWord, uint64_t nStops) {
    const uint64_t nBelow27 = ~(((nWord & kLows) + kOnes * (0x80 - 27)) | nWord) & kHighs;
    const uint64_t nMatch = nWord ^ nStops;
    const uint64_t nEqual = ~(((nMatch & kLows) + kLows) | nMatch | kLows);
    return nBelow27 | nEqual;
}

// The first byte of [pch, pchEnd) that stops a run: one that abStops marks,
// or chStop. Eight bytes are looked at at a time; a candidate that turns out
// not to stop (a TAB, or a line break inside quotes) is passed over. Words
// are read in memory order, which on the little-endian machines we build for
// puts the first byte lowest.
inline const unsigned char* FindStop(const unsigned char* pch, const unsigned char* pchEnd,
                                     const bool (&abStops)[256], unsigned char chStop) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "bytes are found by their place");
    const uint64_t nStops = kOnes * chStop;
    for (; pchEnd - pch >= 8; pch += 8) {
        uint64_t nWord;
        std::memcpy(&nWord, pch, sizeof(nWord));
        for (uint64_t n = StopCandidates(nWord, nStops); n != 0; n &= n - 1) {
            const unsigned char* pchAt = pch + __builtin_ctzll(n) / 8;
            if (abStops[*pchAt] || *pchAt == chStop) {
                return pchAt;
            }
        }
    }
    while (pch < pchEnd && !abStops[*pch] && *pch != chStop) {
        ++pch;
    }
    return pch;
}

// Reads the rest of a field whose opening quote has been consumed, up to and
// including the separator that ends the field.
void ReadQuotedField(FILE* pFile, CString& strField, int nSeparator) {
    CReadWindow window(pFile);
    int c;
    for (;;) {
        const unsigned char* pch = window.Begin();
        const unsigned char* pchEnd = window.End();
        const unsigned char* pchStop = FindStop(pch, pchEnd, s_stops.m_abQuoted, '"');
        strField.Append(reinterpret_cast<const char*>(pch), static_cast<int>(pchStop - pch));
        window.ConsumeTo(pchStop);
        c = getc_unlocked(pFile);  // the byte that stopped the run, or a refill
        if (c == EOF) {
            return;  // an unclosed quote keeps what was read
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
            return;
        }
        c = getc_unlocked(pFile);
    }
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
            FindStop(pch, pchEnd, s_stops.m_abUnquoted, static_cast<unsigned char>(nSeparator));
        strField.Append(reinterpret_cast<const char*>(pch), static_cast<int>(pchStop - pch));
        window.ConsumeTo(pchStop);
        c = getc_unlocked(pFile);  // the byte that stopped the run, or a refill
    }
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
        CReadWindow(pFile).Unget(c);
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
