#include "app/store/StoreNameKey.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "app/store/StoreStatement.h"
#include "host/Iterators.h"
#include "platform/base/CodePage.h"

namespace store_detail {

namespace {

constexpr UINT kUtf8Page = 65001;

// The locale whose collation orders names: the first of LC_ALL, LC_COLLATE
// and LANG that is set, without its character set and modifier ("de_DE"
// from "de_DE.UTF-8@euro"); empty, ICU's root order, for C and POSIX.
std::string CollationLocale() {
    const char* pszLocale = nullptr;
    for (const char* pszName : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* psz = getenv(pszName);
        if (psz != nullptr && psz[0] != '\0') {
            pszLocale = psz;
            break;
        }
    }
    std::string strLocale = pszLocale != nullptr ? pszLocale : "";
    strLocale = strLocale.substr(0, strLocale.find_first_of(".@"));
    if (strLocale == "C" || strLocale == "POSIX") {
        strLocale.clear();
    }
    return strLocale;
}

// The user's collator, opened at first use: secondary strength, so case
// does not count and accents only between names that are otherwise equal.
class CNameCollator {
public:
    CNameCollator() {
        UErrorCode nError = U_ZERO_ERROR;
        const std::string strLocale = CollationLocale();
        m_pCollator = ucol_open(strLocale.c_str(), &nError);
        if (U_FAILURE(nError)) {
            nError = U_ZERO_ERROR;
            m_pCollator = ucol_open("", &nError);
        }
        if (U_FAILURE(nError)) {
            m_pCollator = nullptr;
            m_strName = "bytes 65001";
            return;
        }
        ucol_setStrength(m_pCollator, UCOL_SECONDARY);
        nError = U_ZERO_ERROR;
        const char* pszActual = ucol_getLocaleByType(m_pCollator, ULOC_ACTUAL_LOCALE, &nError);
        UVersionInfo version;
        ucol_getVersion(m_pCollator, version);
        char szVersion[U_MAX_VERSION_STRING_LENGTH];
        u_versionToString(version, szVersion);
        m_strName = "icu ";
        m_strName +=
            U_SUCCESS(nError) && pszActual != nullptr && pszActual[0] != '\0' ? pszActual : "root";
        m_strName += ' ';
        m_strName += szVersion;
    }
    ~CNameCollator() {
        if (m_pCollator != nullptr) {
            ucol_close(m_pCollator);
        }
    }
    CNameCollator(const CNameCollator&) = delete;
    CNameCollator& operator=(const CNameCollator&) = delete;

    const std::string& Name() const { return m_strName; }

    // Appends the collation key of the UTF-8 text (without the key's
    // closing 0 byte); the bytes as they are when there is no collator.
    void AppendKey(const CString& strName, std::vector<unsigned char>& key) {
        const char* pch = strName.GetString();
        const int nLength = strName.GetLength();
        if (m_pCollator == nullptr) {
            key.insert(key.end(), pch, pch + nLength);
            return;
        }
        m_units.resize(static_cast<size_t>(nLength) + 1);
        UErrorCode nError = U_ZERO_ERROR;
        int32_t nUnits = 0;
        u_strFromUTF8WithSub(m_units.data(), static_cast<int32_t>(m_units.size()), &nUnits, pch,
                             nLength, 0xFFFD, nullptr, &nError);
        if (U_FAILURE(nError)) {
            nUnits = 0;
        }
        const size_t nStart = key.size();
        size_t nRoom = static_cast<size_t>(nUnits) * 4 + 16;
        for (;;) {
            key.resize(nStart + nRoom);
            const int32_t nKey = ucol_getSortKey(m_pCollator, m_units.data(), nUnits,
                                                 key.data() + nStart, static_cast<int32_t>(nRoom));
            if (nKey <= static_cast<int32_t>(nRoom)) {
                key.resize(nStart + (nKey > 0 ? static_cast<size_t>(nKey) - 1 : 0));
                return;
            }
            nRoom = static_cast<size_t>(nKey);
        }
    }

private:
    UCollator* m_pCollator = nullptr;
    std::string m_strName;
    std::vector<UChar> m_units;
};

// One a thread: a collator's sort keys may be made by one thread at a time,
// and the insert queue's workers make them while the UI thread may too.
CNameCollator& Collator() {
    static thread_local CNameCollator s_collator;
    return s_collator;
}

void CollationKey(const CString& strName, std::vector<unsigned char>& key) {
    Collator().AppendKey(strName, key);
}

}  // namespace

void UseNameOrder() {
    SetNameKeyFunction(GetAnsiCodePage() == kUtf8Page ? &CollationKey : nullptr);
}

CString NameOrderName() {
    if (GetAnsiCodePage() == kUtf8Page) {
        return CString(Collator().Name().c_str());
    }
    CString strName;
    strName.Format("bytes %u", GetAnsiCodePage());
    return strName;
}

void NameKeyOf(const CString& strLast, const CString& strFirst, const CString& strCompany,
               std::vector<unsigned char>& key) {
    UseNameOrder();
    AppendLastNameKey(strLast, strFirst, strCompany, key);
}

bool NameKeysCurrent(sqlite3* pDb, bool& bOrderDiffers) {
    CStatement order(pDb, "SELECT collation FROM name_order");
    bOrderDiffers = order.Step() != SQLITE_ROW || order.ColumnString(0) != NameOrderName();
    if (bOrderDiffers) {
        return false;
    }
    CStatement missing(pDb, "SELECT 1 FROM address_record WHERE name_key IS NULL LIMIT 1");
    return missing.Step() == SQLITE_DONE;
}

bool ComputeNameKeys(sqlite3* pDb, bool bAll, CString& strError) {
    // The keys are made for a batch of rows, read first, and then written:
    // no statement reads a table while the same connection changes it.
    // Every row goes by rowid, a batch at a time; the rows without a key
    // are found through the index, in one batch (they are few).
    constexpr int kBatch = 1024;
    CStatement select(pDb, bAll ? "SELECT id, last_name, first_name, company FROM address_record "
                                  "WHERE id > ? ORDER BY id LIMIT 1024"
                                : "SELECT id, last_name, first_name, company FROM address_record "
                                  "WHERE name_key IS NULL");
    CStatement update(pDb, "UPDATE address_record SET name_key = ? WHERE id = ?");
    std::vector<std::pair<long long, std::vector<unsigned char>>> batch;
    long long nAfter = -1;
    for (;;) {
        batch.clear();
        if (bAll) {
            select.BindInt(1, nAfter);
        }
        int nStep;
        while ((nStep = select.Step()) == SQLITE_ROW) {
            batch.emplace_back(select.ColumnInt(0), std::vector<unsigned char>());
            NameKeyOf(select.ColumnText(1), select.ColumnText(2), select.ColumnText(3),
                      batch.back().second);
        }
        select.Reset();
        if (nStep != SQLITE_DONE) {
            strError = sqlite3_errmsg(pDb);
            return false;
        }
        for (const auto& row : batch) {
            update.BindBlob(1, row.second.data(), static_cast<int>(row.second.size()));
            update.BindInt(2, row.first);
            const int nUpdate = update.Step();
            update.Reset();
            if (nUpdate != SQLITE_DONE) {
                strError = sqlite3_errmsg(pDb);
                return false;
            }
        }
        if (!bAll || static_cast<int>(batch.size()) < kBatch) {
            break;
        }
        nAfter = batch.back().first;
    }
    if (!bAll) {
        return true;
    }
    CStatement clear(pDb, "DELETE FROM name_order");
    CStatement record(pDb, "INSERT INTO name_order (collation) VALUES (?)");
    record.BindSettingText(1, NameOrderName());
    if (clear.Step() != SQLITE_DONE || record.Step() != SQLITE_DONE) {
        strError = sqlite3_errmsg(pDb);
        return false;
    }
    return true;
}

}  // namespace store_detail
