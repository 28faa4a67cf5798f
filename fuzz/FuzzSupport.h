// What the fuzz targets share: a checked assertion that stops the run with a
// message, a per-process scratch folder for the APIs that take a path, and
// small reference models of the text-mode stream and of the field reader,
// written straight from the format's rules, that the targets compare the
// module's results with.
//
// Everything here is header-only so that fuzz/CMakeLists.txt can make one
// executable of each .cpp file. One thread.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/CStringArray.h"
#include "textio/ControlCharSet.h"

// Stops the run as a finding: libFuzzer keeps the input that got here.
#define FUZZ_CHECK(cond, ...)                                                                   \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            std::fprintf(stderr, "invariant failed at %s:%d: %s\n", __FILE__, __LINE__, #cond); \
            std::fprintf(stderr, "  " __VA_ARGS__);                                             \
            std::fprintf(stderr, "\n");                                                         \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

namespace fuzz {

typedef std::vector<std::string> Record;
typedef std::vector<Record> Records;

inline std::string ToStd(const CString& str) {
    return std::string(str.GetString(), static_cast<size_t>(str.GetLength()));
}

inline CString ToC(const std::string& str) {
    return CString(str.data(), static_cast<int>(str.size()));
}

inline Record ToRecord(const CStringArray& array) {
    Record record;
    for (int i = 0; i < array.GetSize(); ++i) {
        record.push_back(ToStd(array.GetAt(i)));
    }
    return record;
}

// A folder of this process's own under /tmp, made at first use. Files in it
// are rewritten for every input; the folder is left behind on purpose (it is
// small, and a crash would leave it anyway).
inline const std::string& ScratchDir() {
    static const std::string s_strDir = [] {
        std::string strDir = "/tmp/ferry-fuzz-" + std::to_string(getpid());
        mkdir(strDir.c_str(), 0700);
        return strDir;
    }();
    return s_strDir;
}

inline std::string ScratchPath(const char* pszName) {
    return ScratchDir() + "/" + pszName;
}

// Writes the bytes to strPath, replacing it. A failure is the machine's, not
// a finding: the run stops with a message.
inline void WriteFileBytes(const std::string& strPath, const std::string& bytes) {
    FILE* pFile = std::fopen(strPath.c_str(), "wb");
    FUZZ_CHECK(pFile != nullptr, "cannot create %s", strPath.c_str());
    if (!bytes.empty()) {
        FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size(),
                   "cannot write %s", strPath.c_str());
    }
    FUZZ_CHECK(std::fclose(pFile) == 0, "cannot close %s", strPath.c_str());
}

// What a text-mode read of the bytes gives: each CR LF pair becomes LF, every
// other byte passes.
inline std::string TextModeRead(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            continue;  // the LF that follows is kept
        }
        out.push_back(bytes[i]);
    }
    return out;
}

inline bool HasDroppedByte(const std::string& str) {
    for (unsigned char c : str) {
        if (IsDroppedByte(c)) {
            return true;
        }
    }
    return false;
}

inline bool HasDroppedByte(const CString& str) {
    for (int i = 0; i < str.GetLength(); ++i) {
        if (IsDroppedByte(static_cast<unsigned char>(str[i]))) {
            return true;
        }
    }
    return false;
}

// The field reader, as the format describes it, over bytes held in memory.
class CModelReader {
public:
    CModelReader(const std::string& bytes, char chSeparator)
        : m_bytes(bytes), m_nSeparator(static_cast<unsigned char>(chSeparator)) {}

    // 1 with a field, 0 at the end of a record, -1 at the end of the input.
    int Next(std::string& strField) {
        strField.clear();
        int c;
        do {
            c = Get();
        } while (c == ' ');
        if (c == EOF) {
            return -1;
        }
        if (c == '\n' || c == '\r') {
            do {
                c = Get();
            } while (c == '\n' || c == '\r' || c == ' ');
            if (c == EOF) {
                return -1;
            }
            --m_nPos;
            return 0;
        }
        if (c == '"') {
            for (;;) {
                c = Get();
                if (c == EOF) {
                    return 1;
                }
                if (c == '"') {
                    if (Peek() == '"') {
                        ++m_nPos;
                        strField.push_back('"');
                        continue;
                    }
                    break;
                }
                if (!IsDroppedByte(static_cast<unsigned char>(c))) {
                    strField.push_back(static_cast<char>(c));
                }
            }
            for (;;) {
                c = Get();
                if (c == m_nSeparator || c == EOF) {
                    return 1;
                }
                if (c == '\n' || c == '\r') {
                    --m_nPos;
                    return 1;
                }
            }
        }
        if (c == m_nSeparator) {
            return 1;
        }
        for (;;) {
            if (!IsDroppedByte(static_cast<unsigned char>(c))) {
                strField.push_back(static_cast<char>(c));
            }
            c = Get();
            if (c == m_nSeparator || c == EOF) {
                return 1;
            }
            if (c == '\n' || c == '\r') {
                --m_nPos;
                return 1;
            }
        }
    }

    size_t Position() const { return m_nPos; }

private:
    int Get() {
        if (m_nPos >= m_bytes.size()) {
            return EOF;
        }
        return static_cast<unsigned char>(m_bytes[m_nPos++]);
    }
    int Peek() const {
        return m_nPos < m_bytes.size() ? static_cast<unsigned char>(m_bytes[m_nPos]) : EOF;
    }

    const std::string& m_bytes;
    int m_nSeparator;
    size_t m_nPos = 0;
};

// The records of the bytes, read with the model: the fields of each record
// that holds at least one, in order.
inline Records ModelRecords(const std::string& bytes, char chSeparator) {
    Records records;
    CModelReader reader(bytes, chSeparator);
    Record line;
    std::string strField;
    for (;;) {
        const int nStatus = reader.Next(strField);
        if (nStatus == 1) {
            line.push_back(strField);
            continue;
        }
        if (!line.empty()) {
            records.push_back(line);
            line.clear();
        }
        if (nStatus == -1) {
            return records;
        }
    }
}

// Every lone CR, lone LF and vertical tab becomes CR LF; a CR LF pair stays.
inline std::string ModelExpandCRs(const std::string& str) {
    std::string out;
    for (size_t i = 0; i < str.size(); ++i) {
        const char ch = str[i];
        if (ch == '\r' && i + 1 < str.size() && str[i + 1] == '\n') {
            out += "\r\n";
            ++i;
        } else if (ch == '\r' || ch == '\n' || ch == '\v') {
            out += "\r\n";
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

// True when every CR is followed by an LF and every LF follows a CR, and no
// vertical tab is left.
inline bool LineBreaksArePairs(const std::string& str) {
    for (size_t i = 0; i < str.size(); ++i) {
        if (str[i] == '\v') {
            return false;
        }
        if (str[i] == '\r' && (i + 1 >= str.size() || str[i + 1] != '\n')) {
            return false;
        }
        if (str[i] == '\n' && (i == 0 || str[i - 1] != '\r')) {
            return false;
        }
    }
    return true;
}

// A printable form of bytes for failure messages, cut to a readable length.
inline std::string Visible(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (out.size() > 200) {
            out += "...";
            break;
        }
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace fuzz
