/*
 * Turns a record into one flat run of bytes and back: the base part and the numbers as raw memory,
 * then each text as a 32-bit length followed by its characters. Both directions walk the texts in
 * the same order, since the bytes carry no field names and no mark of the record's kind. A caller
 * must therefore unpack with the type that was packed.
 */
#include "app/store/StorePackedRecord.h"

#include <cstdint>
#include <cstring>

namespace store_detail {

namespace {

// Every member of AddressData is packed: one added there must be packed here.
static_assert(sizeof(AddressData) == sizeof(BaseData) + 22 * sizeof(CString) +
                                         sizeof(AddressData::m_nPhoneLabelID) + sizeof(int) + 4,
              "AddressData changed: pack its new members here");
static_assert(sizeof(MemoData) == sizeof(BaseData) + sizeof(CString),
              "MemoData changed: pack its new members here");

// The texts of an address record, in the order they are packed.
template <class TData, class F>
void ForEachText(TData& data, F f) {
    f(data.m_strNameOnly);
    f(data.m_strNameYomi);
    f(data.m_strFirstOnly);
    f(data.m_strFirstYomi);
    f(data.m_strTitle);
    f(data.m_strCompanyOnly);
    f(data.m_strCompanyYomi);
    for (auto& str : data.m_strPhone) {
        f(str);
    }
    f(data.m_strAddress);
    f(data.m_strCity);
    f(data.m_strState);
    f(data.m_strZipCode);
    f(data.m_strCountry);
    for (auto& str : data.m_strCustom) {
        f(str);
    }
    f(data.m_strNote);
}

// Copies instead of casting the pointer, because texts of any length leave the values after them
// at unaligned addresses.
template <class T>
const char* UnpackPlain(const char* p, T& value) {
    std::memcpy(&value, p, sizeof value);
    return p + sizeof value;
}

// Writes value at p; returns the byte after it.
template <class T>
char* PutPlain(char* p, const T& value) {
    std::memcpy(p, &value, sizeof value);
    return p + sizeof value;
}

char* PutText(char* p, const CString& str, uint32_t n) {
    p = PutPlain(p, n);
    std::memcpy(p, str.GetString(), n);
    return p + n;
}

const char* UnpackText(const char* p, CString& str) {
    uint32_t n = 0;
    p = UnpackPlain(p, n);
    // str may still hold the previous record's text, so an empty value has to clear it.
    if (n == 0) {
        if (!str.IsEmpty()) {
            str.GetBufferSetLength(0);  // keeps the buffer
        }
        return p;
    }
    std::memcpy(str.GetBufferSetLength(static_cast<int>(n)), p, n);
    return p + n;
}

}  // namespace

// The record is measured first and its bytes written with one cursor: an
// append a value cost the writer's thread a tenth of its work.
void PackRecord(const AddressData& data, std::string& bytes) {
    // Has to equal the number of texts ForEachText visits: a further one would write past the end
    // of lengths.
    constexpr int kTexts = 22;
    uint32_t lengths[kTexts];
    size_t nSize = sizeof(BaseData) + sizeof data.m_nPhoneLabelID + sizeof data.m_nDisplayPhone;
    int i = 0;
    ForEachText(data, [&](const CString& str) {
        lengths[i] = static_cast<uint32_t>(str.GetLength());
        // A record whose only text is "Ann" adds 22 * 4 + 3 = 91 bytes to the fixed part.
        nSize += sizeof(uint32_t) + lengths[i++];
    });
    const size_t nStart = bytes.size();
    // bytes may already hold earlier records, and growing it can move them, so the cursor is taken
    // only afterwards.
    bytes.resize(nStart + nSize);
    char* p = bytes.data() + nStart;
    // Without the cast the whole AddressData would be copied, with the insides of its CString
    // objects instead of their characters.
    p = PutPlain(p, static_cast<const BaseData&>(data));
    p = PutPlain(p, data.m_nPhoneLabelID);
    p = PutPlain(p, data.m_nDisplayPhone);
    i = 0;
    ForEachText(data, [&](const CString& str) {
        p = PutText(p, str, lengths[i]);
        ++i;
    });
}

void PackRecord(const MemoData& data, std::string& bytes) {
    const uint32_t n = static_cast<uint32_t>(data.m_strMemo.GetLength());
    const size_t nStart = bytes.size();
    bytes.resize(nStart + sizeof(BaseData) + sizeof n + n);
    char* p = PutPlain(bytes.data() + nStart, static_cast<const BaseData&>(data));
    PutText(p, data.m_strMemo, n);
}

const char* UnpackRecord(const char* p, AddressData& data) {
    p = UnpackPlain(p, static_cast<BaseData&>(data));
    p = UnpackPlain(p, data.m_nPhoneLabelID);
    p = UnpackPlain(p, data.m_nDisplayPhone);
    ForEachText(data, [&](CString& str) { p = UnpackText(p, str); });
    return p;
}

const char* UnpackRecord(const char* p, MemoData& data) {
    // The cast keeps the raw copy off m_strMemo, which must stay a valid CString for UnpackText to
    // fill.
    p = UnpackPlain(p, static_cast<BaseData&>(data));
    return UnpackText(p, data.m_strMemo);
}

}  // namespace store_detail
