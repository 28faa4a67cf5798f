// A record's bound values made ahead: the insert queue's workers
// (app/store/StoreInsertQueue.h) bind each record into bytes (the texts as
// the store keeps them, the name key, the values' fingerprint and the
// duplicate hashes) and the store's thread binds those bytes to its INSERT
// by pointer and steps it. So the conversions, the name keys (ICU's
// collation) and the hashes run on other threads than SQLite's inserts.
//
// CPreparedWriter appends to the caller's bytes; ReadPrepared reads them.
// Stateless apart from the bytes, which are the caller's. Any thread.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "app/store/StoreText.h"

namespace store_detail {

// The most duplicate hashes a prepared record carries.
inline constexpr int kMaxPreparedHashes = 8;

// Records the values a BindRecord binds, in parameter order, as bytes.
// Takes the same calls as CStatement's binding, so that the values are the
// ones a statement bound directly would get.
class CPreparedWriter {
public:
    explicit CPreparedWriter(std::string& bytes) : m_bytes(bytes) {}

    void BindNull(int) { m_bytes.push_back(kNull); }
    void BindInt(int, long long n) {
        m_bytes.push_back(kInt);
        Plain(n);
    }
    void BindLastingText(int, const CStoredText& text) {
        Bytes(text.nType == SQLITE_TEXT ? kText : kBlob, text.p, text.n);
    }
    void BindBlob(int, const void* p, int n) { Bytes(kBlob, p, n); }

    // Ends the record: its fingerprint for the import log and its
    // duplicate hashes (at most kMaxPreparedHashes).
    void End(long long nPrint, const uint32_t* pHashes, int nHashes);

    enum : char { kNull, kInt, kText, kBlob };

private:
    template <class T>
    void Plain(const T& value) {
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void Bytes(char nTag, const void* p, int n);

    std::string& m_bytes;
};

// What the store's thread reads of a prepared record besides its values.
struct CPreparedTail {
    long long nPrint = 0;
    int nHashes = 0;
    uint32_t hashes[kMaxPreparedHashes];
};

// Binds the nParams values of the record prepared at p to pStmt by pointer
// (the bytes must stay unchanged until pStmt has been stepped and reset)
// and reads its tail. Returns the first byte after the record.
const char* ReadPrepared(const char* p, sqlite3_stmt* pStmt, int nParams, CPreparedTail& tail);

}  // namespace store_detail
