// A record's values packed into bytes, and unpacked again: how the insert
// queue (app/store/StoreInsertQueue.h) carries records from the UI thread to
// the store's thread. Packing copies each value once into one run of bytes,
// which the store's thread reads front to back; a record made of separate
// buffers, written by one thread and read by the other, cost a cache miss a
// value.
//
// Stateless; the bytes and records are the caller's. Any thread.
#pragma once

#include <string>

#include "host/RecTableTypes.h"

namespace store_detail {

// Appends every value of data (its texts and its numbers) to bytes.
void PackRecord(const AddressData& data, std::string& bytes);
void PackRecord(const MemoData& data, std::string& bytes);

// Makes data the record packed at p, its texts reusing their buffers.
// Returns the first byte after it.
const char* UnpackRecord(const char* p, AddressData& data);
const char* UnpackRecord(const char* p, MemoData& data);

}  // namespace store_detail
