/*
 * Writes a record's bound values as tagged bytes and replays them onto a statement. A value's
 * position is its parameter number, so the writer has to be called once for each parameter, in
 * order, and then End. NULL, the integer 5 and the text "abc" take 1 + 9 + 8 bytes, followed by
 * the fingerprint, the hash count and the hashes.
 */
#include "app/store/StorePreparedRecord.h"

#include <cstring>

namespace store_detail {

namespace {

template <class T>
const char* ReadPlain(const char* p, T& value) {
    std::memcpy(&value, p, sizeof value);
    return p + sizeof value;
}

}  // namespace

void CPreparedWriter::Bytes(char nTag, const void* p, int n) {
    // A null pointer or a length of zero or less is written as length 0 under its own tag, so it
    // stays distinct from kNull.
    const uint32_t nLength = n > 0 && p != nullptr ? static_cast<uint32_t>(n) : 0;
    m_bytes.push_back(nTag);
    Plain(nLength);
    m_bytes.append(static_cast<const char*>(p), nLength);
}

void CPreparedWriter::End(long long nPrint, const uint32_t* pHashes, int nHashes) {
    Plain(nPrint);
    // The count takes one byte, and ReadPrepared copies that many hashes into a fixed array, hence
    // the limit of kMaxPreparedHashes.
    m_bytes.push_back(static_cast<char>(nHashes));
    if (nHashes > 0) {
        m_bytes.append(reinterpret_cast<const char*>(pHashes),
                       static_cast<size_t>(nHashes) * sizeof *pHashes);
    }
}

const char* ReadPrepared(const char* p, sqlite3_stmt* pStmt, int nParams, CPreparedTail& tail) {
    for (int i = 1; i <= nParams; ++i) {
        const char nTag = *p++;
        if (nTag == CPreparedWriter::kNull) {
            sqlite3_bind_null(pStmt, i);
            continue;
        }
        if (nTag == CPreparedWriter::kInt) {
            long long n = 0;
            p = ReadPlain(p, n);
            sqlite3_bind_int64(pStmt, i, n);
            continue;
        }
        uint32_t nLength = 0;
        p = ReadPlain(p, nLength);
        // An empty value is an empty TEXT or BLOB, never NULL: SQLite takes a
        // null pointer for NULL.
        const char* pValue = nLength > 0 ? p : "";
        if (nTag == CPreparedWriter::kText) {
            sqlite3_bind_text(pStmt, i, pValue, static_cast<int>(nLength), SQLITE_STATIC);
        } else {
            sqlite3_bind_blob(pStmt, i, pValue, static_cast<int>(nLength), SQLITE_STATIC);
        }
        p += nLength;
    }
    p = ReadPlain(p, tail.nPrint);
    tail.nHashes = static_cast<unsigned char>(*p++);
    // Entries past nHashes keep whatever tail held before.
    std::memcpy(tail.hashes, p, static_cast<size_t>(tail.nHashes) * sizeof(uint32_t));
    return p + static_cast<size_t>(tail.nHashes) * sizeof(uint32_t);
}

}  // namespace store_detail
