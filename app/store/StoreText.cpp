#include "app/store/StoreText.h"

#include <sqlite3.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <cstring>
#include <vector>

#include "platform/base/CodePage.h"

namespace store_detail {

namespace {

constexpr UINT kUtf8Page = 65001;

bool IsAscii(const char* pch, int nLength) {
    for (int i = 0; i < nLength; ++i) {
        if (static_cast<unsigned char>(pch[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

// One of ICU's converters for a legacy page, opened at first use. Into
// UTF-8 it stops at bytes the page does not define; out of UTF-8 a
// character the page lacks becomes '?', as everywhere in the host.
class CPageConverter {
public:
    explicit CPageConverter(const char* pszName) {
        UErrorCode nError = U_ZERO_ERROR;
        m_pConverter = ucnv_open(pszName, &nError);
        if (U_FAILURE(nError)) {
            m_pConverter = nullptr;
            return;
        }
        ucnv_setToUCallBack(m_pConverter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &nError);
        ucnv_setFromUCallBack(m_pConverter, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr,
                              nullptr, &nError);
        ucnv_setSubstChars(m_pConverter, "?", 1, &nError);
    }
    ~CPageConverter() {
        if (m_pConverter != nullptr) {
            ucnv_close(m_pConverter);
        }
    }
    CPageConverter(const CPageConverter&) = delete;
    CPageConverter& operator=(const CPageConverter&) = delete;

    // The page's bytes as UTF-8 in strOut. Returns false when a byte is no
    // text of the page (strOut is then undefined).
    bool ToUtf8(const char* pch, int nLength, std::string& strOut) {
        if (m_pConverter == nullptr) {
            return false;
        }
        // Each byte gives at most one UTF-16 unit on both pages.
        m_units.resize(static_cast<size_t>(nLength) + 1);
        UErrorCode nError = U_ZERO_ERROR;
        ucnv_resetToUnicode(m_pConverter);
        const int32_t nUnits =
            ucnv_toUChars(m_pConverter, m_units.data(), static_cast<int32_t>(m_units.size()), pch,
                          nLength, &nError);
        if (U_FAILURE(nError)) {
            return false;
        }
        strOut.resize(static_cast<size_t>(nUnits) * 3 + 1);
        int32_t nBytes = 0;
        u_strToUTF8(strOut.data(), static_cast<int32_t>(strOut.size()), &nBytes, m_units.data(),
                    nUnits, &nError);
        if (U_FAILURE(nError)) {
            return false;
        }
        strOut.resize(static_cast<size_t>(nBytes));
        return true;
    }

    // UTF-8 (invalid sequences as U+FFFD) in the page, into strOut.
    void FromUtf8(const char* pch, int nLength, std::string& strOut) {
        strOut.clear();
        if (m_pConverter == nullptr) {
            return;
        }
        m_units.resize(static_cast<size_t>(nLength) + 1);
        UErrorCode nError = U_ZERO_ERROR;
        int32_t nUnits = 0;
        u_strFromUTF8WithSub(m_units.data(), static_cast<int32_t>(m_units.size()), &nUnits, pch,
                             nLength, 0xFFFD, nullptr, &nError);
        if (U_FAILURE(nError)) {
            return;
        }
        // A unit gives at most two bytes on both pages.
        strOut.resize(static_cast<size_t>(nUnits) * 2 + 2);
        ucnv_resetFromUnicode(m_pConverter);
        const int32_t nBytes =
            ucnv_fromUChars(m_pConverter, strOut.data(), static_cast<int32_t>(strOut.size()),
                            m_units.data(), nUnits, &nError);
        strOut.resize(U_FAILURE(nError) ? 0 : static_cast<size_t>(nBytes));
    }

private:
    UConverter* m_pConverter = nullptr;
    std::vector<UChar> m_units;
};

CPageConverter& ConverterFor(UINT nPage) {
    // 1252 maps its five undefined bytes to the C1 controls of the same
    // number and back, so every byte of it survives; 932 is Windows' own
    // Shift-JIS.
    // One a thread (a converter keeps state): the insert queue's workers
    // convert while the UI thread may too.
    static thread_local CPageConverter s_western("windows-1252");
    static thread_local CPageConverter s_japanese("windows-31j");
    return nPage == 932 ? s_japanese : s_western;
}

bool IsUtf8(const char* pch, int nLength) {
    UErrorCode nError = U_ZERO_ERROR;
    int32_t nUnits = 0;
    u_strFromUTF8(nullptr, 0, &nUnits, pch, nLength, &nError);
    return nError == U_BUFFER_OVERFLOW_ERROR || nError == U_STRING_NOT_TERMINATED_WARNING ||
           U_SUCCESS(nError);
}

// Bytes of nPage as stored: UTF-8 TEXT when they are text of the page and
// come back the same way (932 has characters with two byte forms), else a
// BLOB of the bytes.
CStoredText PageToStored(UINT nPage, const char* pch, int nLength, std::string& strBuffer) {
    if (nLength <= 0 || IsAscii(pch, nLength)) {
        return {SQLITE_TEXT, pch, nLength > 0 ? nLength : 0};
    }
    if (nPage == kUtf8Page) {
        return {IsUtf8(pch, nLength) ? SQLITE_TEXT : SQLITE_BLOB, pch, nLength};
    }
    CPageConverter& converter = ConverterFor(nPage);
    if (!converter.ToUtf8(pch, nLength, strBuffer)) {
        return {SQLITE_BLOB, pch, nLength};
    }
    if (nPage != 1252) {
        std::string strBack;
        converter.FromUtf8(strBuffer.data(), static_cast<int>(strBuffer.size()), strBack);
        if (strBack.size() != static_cast<size_t>(nLength) ||
            memcmp(strBack.data(), pch, strBack.size()) != 0) {
            return {SQLITE_BLOB, pch, nLength};
        }
    }
    return {SQLITE_TEXT, strBuffer.data(), static_cast<int>(strBuffer.size())};
}

void AssignBytes(CString& str, const char* p, int n) {
    if (n <= 0 || p == nullptr) {
        if (!str.IsEmpty()) {
            str.GetBufferSetLength(0);
        }
        return;
    }
    memcpy(str.GetBufferSetLength(n), p, static_cast<size_t>(n));
}

}  // namespace

UINT LegacyCodePage() {
    return GetAnsiCodePage() == 932 ? 932 : 1252;
}

CStoredText ToStoredText(const char* pch, int nLength, std::string& strBuffer) {
    return PageToStored(GetAnsiCodePage(), pch, nLength, strBuffer);
}

CStoredText FromLegacyText(UINT nPage, const char* pch, int nLength, std::string& strBuffer) {
    return PageToStored(nPage, pch, nLength, strBuffer);
}

void FromStoredText(int nType, const void* p, int n, CString& str) {
    const char* pch = static_cast<const char*>(p);
    const UINT nPage = GetAnsiCodePage();
    if (nType != SQLITE_TEXT || n <= 0 || nPage == kUtf8Page || IsAscii(pch, n)) {
        AssignBytes(str, pch, n);
        return;
    }
    static thread_local std::string s_strBuffer;
    ConverterFor(nPage).FromUtf8(pch, n, s_strBuffer);
    AssignBytes(str, s_strBuffer.data(), static_cast<int>(s_strBuffer.size()));
}

}  // namespace store_detail
