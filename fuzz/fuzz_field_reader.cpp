// The field reader over any bytes.
//
// The first byte chooses the separator and the checks; the rest is the text.
//   bit 0: TAB instead of comma;
//   bit 1: the separator is the second byte instead (any byte: only the
//          reader's own promises are checked then, not the model);
//   bit 2: also read the text-mode stream of a file whose first 64 KiB read
//          ends inside the text (bits 3 to 7 choose where) and compare its
//          bytes with the translation, so that a CR LF pair split there
//          still reads as one LF.
// Checked: the reader ends within one call per byte, its status and field
// agree, no field holds a dropped byte, the fields never outgrow the input,
// the model reader gives the same sequence, and so does the same stream read
// with a one-byte and with no stdio buffer.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/base/TextStream.h"
#include "textio/FieldReader.h"

namespace {

struct CStep {
    int nStatus;
    std::string strField;
    bool operator==(const CStep& other) const {
        return nStatus == other.nStatus && strField == other.strField;
    }
};

// Reads pFile to its end, checking what holds for every call. nLimit bounds
// the calls: more than one per byte, plus the last, means the reader is stuck.
std::vector<CStep> ReadAll(FILE* pFile, char chSeparator, size_t nInput) {
    std::vector<CStep> steps;
    CString strField;
    size_t nFieldBytes = 0;
    int nLast = 1;
    for (size_t nCalls = 0;; ++nCalls) {
        FUZZ_CHECK(nCalls <= nInput + 1, "the reader does not end: %zu calls for %zu bytes", nCalls,
                   nInput);
        const int nStatus = SVGetField(pFile, strField, chSeparator);
        FUZZ_CHECK(nStatus == 1 || nStatus == 0 || nStatus == -1, "status %d", nStatus);
        FUZZ_CHECK(nStatus == 1 || strField.IsEmpty(), "status %d with a field", nStatus);
        FUZZ_CHECK(!fuzz::HasDroppedByte(strField), "a dropped byte in \"%s\"",
                   fuzz::Visible(fuzz::ToStd(strField)).c_str());
        // An end of record leaves the next field's first byte to be read.
        FUZZ_CHECK(nLast != 0 || nStatus == 1, "status %d after an end of record", nStatus);
        nFieldBytes += static_cast<size_t>(strField.GetLength());
        FUZZ_CHECK(nFieldBytes <= nInput, "%zu field bytes from %zu bytes", nFieldBytes, nInput);
        steps.push_back({nStatus, fuzz::ToStd(strField)});
        nLast = nStatus;
        if (nStatus == -1) {
            // The end stays the end.
            FUZZ_CHECK(SVGetField(pFile, strField, chSeparator) == -1, "a field after the end");
            return steps;
        }
    }
}

std::vector<CStep> ReadMemory(const std::string& bytes, char chSeparator, int nBufferMode) {
    // fmemopen needs a writable buffer of at least one byte even for "r".
    std::string copy = bytes.empty() ? std::string(1, '\0') : bytes;
    FILE* pFile = fmemopen(copy.data(), bytes.size(), "r");
    FUZZ_CHECK(pFile != nullptr, "fmemopen failed");
    char achOne[1];
    if (nBufferMode == 1) {
        FUZZ_CHECK(setvbuf(pFile, achOne, _IOFBF, 1) == 0, "setvbuf failed");
    } else if (nBufferMode == 2) {
        FUZZ_CHECK(setvbuf(pFile, nullptr, _IONBF, 0) == 0, "setvbuf failed");
    }
    std::vector<CStep> steps = ReadAll(pFile, chSeparator, bytes.size());
    fclose(pFile);
    return steps;
}

std::vector<CStep> ReadModel(const std::string& bytes, char chSeparator) {
    std::vector<CStep> steps;
    fuzz::CModelReader reader(bytes, chSeparator);
    std::string strField;
    for (;;) {
        const int nStatus = reader.Next(strField);
        steps.push_back({nStatus, strField});
        if (nStatus == -1) {
            return steps;
        }
    }
}

std::vector<CStep> ReadTextStream(const std::string& bytes, char chSeparator) {
    const std::string strPath = fuzz::ScratchPath("reader.txt");
    fuzz::WriteFileBytes(strPath, bytes);
    FILE* pFile = OpenTextStream(strPath.c_str(), "r");
    FUZZ_CHECK(pFile != nullptr, "OpenTextStream failed");
    std::vector<CStep> steps = ReadAll(pFile, chSeparator, bytes.size());
    FUZZ_CHECK(!ferror(pFile), "read error on a plain file");
    fclose(pFile);
    return steps;
}

// The bytes a text-mode stream of a file holding bytes gives, read in pieces
// of odd sizes so that the stream's own buffer edges fall anywhere.
std::string ReadStreamBytes(const std::string& bytes) {
    const std::string strPath = fuzz::ScratchPath("stream.txt");
    fuzz::WriteFileBytes(strPath, bytes);
    FILE* pFile = OpenTextStream(strPath.c_str(), "r");
    FUZZ_CHECK(pFile != nullptr, "OpenTextStream failed");
    std::string out;
    char buf[4099];
    size_t nRead;
    while ((nRead = fread(buf, 1, sizeof buf, pFile)) > 0) {
        out.append(buf, nRead);
    }
    FUZZ_CHECK(!ferror(pFile), "read error on a plain file");
    fclose(pFile);
    return out;
}

void CheckSame(const std::vector<CStep>& a, const std::vector<CStep>& b, const char* pszWhat) {
    const size_t nCount = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < nCount; ++i) {
        FUZZ_CHECK(a[i] == b[i], "%s: call %zu gives %d \"%s\", expected %d \"%s\"", pszWhat, i,
                   b[i].nStatus, fuzz::Visible(b[i].strField).c_str(), a[i].nStatus,
                   fuzz::Visible(a[i].strField).c_str());
    }
    FUZZ_CHECK(a.size() == b.size(), "%s: %zu calls, expected %zu", pszWhat, b.size(), a.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    if (nSize == 0) {
        return 0;
    }
    const uint8_t nFlags = pData[0];
    std::string bytes(reinterpret_cast<const char*>(pData) + 1, nSize - 1);
    char chSeparator = (nFlags & 1) ? '\t' : ',';
    const bool bAnySeparator = (nFlags & 2) != 0;
    if (bAnySeparator) {
        if (bytes.empty()) {
            return 0;
        }
        chSeparator = bytes[0];
        bytes.erase(0, 1);
    }

    const std::vector<CStep> plain = ReadMemory(bytes, chSeparator, 0);
    CheckSame(plain, ReadMemory(bytes, chSeparator, 1), "one-byte buffer");
    CheckSame(plain, ReadMemory(bytes, chSeparator, 2), "unbuffered");
    if (!bAnySeparator) {
        CheckSame(ReadModel(bytes, chSeparator), plain, "model");
    }

    // Through a text-mode stream the reader sees CR LF as LF.
    const std::string translated = fuzz::TextModeRead(bytes);
    CheckSame(ReadMemory(translated, chSeparator, 0), ReadTextStream(bytes, chSeparator),
              "text stream");
    if ((nFlags & 4) != 0 && bytes.size() < 4096) {
        // The stream's buffer is 64 KiB: put its edge up to 31 bytes into the
        // text. The reader has been checked on translated bytes above, so the
        // stream's bytes alone are compared here.
        const size_t nInto = static_cast<size_t>(nFlags >> 3);
        const std::string padding(65536 - (nInto < bytes.size() ? nInto : bytes.size()), 'x');
        const std::string padded = padding + bytes;
        const std::string expected = padding + translated;
        FUZZ_CHECK(ReadStreamBytes(padded) == expected, "the text stream across its buffer edge");
    }
    return 0;
}
