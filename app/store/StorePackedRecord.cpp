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

template <class T>
void PackPlain(const T& value, std::string& bytes) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
const char* UnpackPlain(const char* p, T& value) {
    std::memcpy(&value, p, sizeof value);
    return p + sizeof value;
}

void PackText(const CString& str, std::string& bytes) {
    const uint32_t n = static_cast<uint32_t>(str.GetLength());
    PackPlain(n, bytes);
    bytes.append(str.GetString(), n);
}

const char* UnpackText(const char* p, CString& str) {
    uint32_t n = 0;
    p = UnpackPlain(p, n);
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

void PackRecord(const AddressData& data, std::string& bytes) {
    PackPlain(static_cast<const BaseData&>(data), bytes);
    PackPlain(data.m_nPhoneLabelID, bytes);
    PackPlain(data.m_nDisplayPhone, bytes);
    ForEachText(data, [&](const CString& str) { PackText(str, bytes); });
}

void PackRecord(const MemoData& data, std::string& bytes) {
    PackPlain(static_cast<const BaseData&>(data), bytes);
    PackText(data.m_strMemo, bytes);
}

const char* UnpackRecord(const char* p, AddressData& data) {
    p = UnpackPlain(p, static_cast<BaseData&>(data));
    p = UnpackPlain(p, data.m_nPhoneLabelID);
    p = UnpackPlain(p, data.m_nDisplayPhone);
    ForEachText(data, [&](CString& str) { p = UnpackText(p, str); });
    return p;
}

const char* UnpackRecord(const char* p, MemoData& data) {
    p = UnpackPlain(p, static_cast<BaseData&>(data));
    return UnpackText(p, data.m_strMemo);
}

}  // namespace store_detail
