/*
 * Converts text between named character sets and UTF-8 with ICU converters that stay open in one
 * shared cache. Each public function first asks the cache for its converter, which checks the name
 * and opens it if need be. Reading a set goes through a callback that counts bad sequences.
 * Writing one composes the text, copies what the set holds, respells the runs it lacks, and only
 * then encodes the result. Converters carry state from one use to the next, so both directions
 * reset theirs before converting.
 */
#include "platform/text/Charsets.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/uset.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Names longer than this are no character set anyone uses.
constexpr size_t kMaxCharsetName = 40;
// Open converters kept; an import or export rarely names more than two.
constexpr size_t kCacheSize = 8;

// Keeps out the comma among others, after which ICU would read converter options rather than a
// name.
bool IsPlainName(const char* pszName) {
    if (pszName == nullptr || *pszName == '\0' || std::strlen(pszName) > kMaxCharsetName) {
        return false;
    }
    for (const char* p = pszName; *p != '\0'; ++p) {
        const char ch = *p;
        const bool bOk = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                         (ch >= '0' && ch <= '9') || std::strchr("-_.:()", ch) != nullptr;
        if (!bOk) {
            return false;
        }
    }
    return true;
}

struct CCountContext {
    int m_nBad = 0;
};

// Counts each sequence that is no character and puts U+FFFD in its place
// (ICU's own callback gives U+001A for sets whose substitute is SUB, a
// control character no stored text should hold).
void U_CALLCONV CountingToUnicode(const void* pvContext, UConverterToUnicodeArgs* pArgs,
                                  const char* /*pchUnits*/, int32_t /*nUnits*/,
                                  UConverterCallbackReason reason, UErrorCode* pStatus) {
    if (reason > UCNV_IRREGULAR) {
        return;  // reset, close, clone: nothing to write
    }
    // ICU passes the context as const, but it is the CCountContext of the running
    // ConvertCharsetToUtf8 call. The status comes in holding the error that led here; unless it is
    // cleared, the conversion stops at this sequence.
    ++static_cast<CCountContext*>(const_cast<void*>(pvContext))->m_nBad;
    *pStatus = U_ZERO_ERROR;
    const UChar chReplacement = 0xFFFD;
    ucnv_cbToUWriteUChars(pArgs, &chReplacement, 1, 0, pStatus);
}

// Has no destructor that closes m_pConverter: the cache does that, so the vector can move entries
// about without closing a converter twice.
struct CConverter {
    std::string m_strName;  // as asked for
    UConverter* m_pConverter = nullptr;
    std::unique_ptr<icu::UnicodeSet> m_pHeld;  // what it writes back exactly; made when needed
};

// Owns the open converters, in the order they were opened. A pointer from Get points into the
// vector, so it holds only until a later Get opens another converter, which may move or evict the
// entry.
class CConverterCache {
public:
    ~CConverterCache() {
        for (CConverter& conv : m_converters) {
            ucnv_close(conv.m_pConverter);
        }
    }
    // The converter for strName, or null when ICU has none.
    CConverter* Get(const char* pszName) {
        if (!IsPlainName(pszName)) {
            return nullptr;
        }
        for (CConverter& conv : m_converters) {
            // The match is exact: "cp850" and "CP850" take two places.
            if (conv.m_strName == pszName) {
                return &conv;
            }
        }
        UErrorCode status = U_ZERO_ERROR;
        UConverter* pConverter = ucnv_open(pszName, &status);
        if (U_FAILURE(status) || pConverter == nullptr) {
            return nullptr;
        }
        if (status == U_AMBIGUOUS_ALIAS_WARNING) {
            status = U_ZERO_ERROR;  // the alias's usual table is the one meant
        }
        // The ninth name pushes out the converter opened first, even if it was used a moment ago.
        if (m_converters.size() == kCacheSize) {
            ucnv_close(m_converters.front().m_pConverter);
            m_converters.erase(m_converters.begin());
        }
        m_converters.push_back({pszName, pConverter, nullptr});
        return &m_converters.back();
    }

private:
    std::vector<CConverter> m_converters;
};

CConverterCache& Cache() {
    static CConverterCache s_cache;
    return s_cache;
}

// Finds the characters that survive the trip into the set and back; one with only a one-way
// mapping counts as lacking. The set is built once per cache entry. If ICU fails to list it, only
// ASCII counts as held, so everything else gets respelled.
const icu::UnicodeSet& HeldSet(CConverter& conv) {
    if (conv.m_pHeld == nullptr) {
        conv.m_pHeld = std::make_unique<icu::UnicodeSet>();
        UErrorCode status = U_ZERO_ERROR;
        ucnv_getUnicodeSet(conv.m_pConverter, conv.m_pHeld->toUSet(), UCNV_ROUNDTRIP_SET, &status);
        if (U_FAILURE(status)) {
            conv.m_pHeld->clear();
            conv.m_pHeld->add(0, 0x7F);
        }
    }
    return *conv.m_pHeld;
}

// Latin letters for every script, then ASCII for what Latin has beyond it.
icu::Transliterator* Closest() {
    static std::unique_ptr<icu::Transliterator> s_pTranslit = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> p(
            icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        // A failure is kept too: Closest then returns null at each call, and characters the set
        // lacks end as '?'.
        return U_SUCCESS(status) ? std::move(p) : nullptr;
    }();
    return s_pTranslit.get();
}

}  // namespace

std::string StandardCharsetName(const char* pszName) {
    CConverter* pConv = Cache().Get(pszName);
    if (pConv == nullptr) {
        return std::string();
    }
    UErrorCode status = U_ZERO_ERROR;
    const char* pszIcu = ucnv_getName(pConv->m_pConverter, &status);
    if (U_FAILURE(status) || pszIcu == nullptr) {
        return std::string(pszName);
    }
    for (const char* pszStandard : {"MIME", "IANA"}) {
        // ICU functions do nothing when handed a failed status, so the miss for MIME must be
        // cleared before IANA is tried.
        status = U_ZERO_ERROR;
        const char* psz = ucnv_getStandardName(pszIcu, pszStandard, &status);
        if (U_SUCCESS(status) && psz != nullptr) {
            return std::string(psz);
        }
    }
    return std::string(pszIcu);
}

int ConvertCharsetToUtf8(const char* pszCharset, const char* pch, size_t nLength,
                         std::string& strOut) {
    strOut.clear();
    CConverter* pConv = Cache().Get(pszCharset);
    if (pConv == nullptr) {
        return -1;
    }
    // Tested after the lookup, so an unknown set gives -1 even for empty text.
    if (nLength == 0) {
        return 0;
    }
    UConverter* pConverter = pConv->m_pConverter;
    ucnv_reset(pConverter);
    CCountContext context;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(pConverter, CountingToUnicode, &context, nullptr, nullptr, &status);
    icu::UnicodeString text(pch, static_cast<int32_t>(nLength), pConverter, status);
    ucnv_setToUCallBack(pConverter, UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr,
                        &status);
    if (U_FAILURE(status)) {
        return -1;
    }
    text.toUTF8String(strOut);
    return context.m_nBad;
}

int ConvertUtf8ToCharset(const char* pszCharset, const char* pch, size_t nLength,
                         std::string& strOut,
                         std::vector<std::pair<std::string, std::string>>* pExamples,
                         size_t nMaxExamples) {
    strOut.clear();
    CConverter* pConv = Cache().Get(pszCharset);
    if (pConv == nullptr) {
        return -1;
    }
    int nChanged = 0;
    // Ill-formed bytes become U+FFFD here, which no page holds: each is one '?'.
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(pch, static_cast<int32_t>(nLength)));
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* pNfc = icu::Normalizer2::getNFCInstance(status);
    if (U_SUCCESS(status)) {
        // Composing first lets "e" plus U+0301 become the single U+00E9, which Western pages hold.
        // Left apart, the mark would count as a lacking character. If composing fails, the text
        // goes on as it came.
        icu::UnicodeString composed = pNfc->normalize(text, status);
        if (U_SUCCESS(status)) {
            text = composed;
        }
    }
    const icu::UnicodeSet& held = HeldSet(*pConv);
    icu::UnicodeString kept;
    for (int32_t i = 0; i < text.length();) {
        UChar32 c = text.char32At(i);
        if (c < 0x80 || held.contains(c)) {
            kept.append(c);
            i += U16_LENGTH(c);
            continue;
        }
        // A run of characters the set lacks goes through the transliterator
        // whole, since a script's spelling may depend on its neighbours.
        const int32_t nStart = i;
        int nRun = 0;
        while (i < text.length()) {
            c = text.char32At(i);
            if (c < 0x80 || held.contains(c)) {
                break;
            }
            i += U16_LENGTH(c);
            ++nRun;
        }
        // Counts code points, not UTF-16 units, and includes those that end as nothing.
        nChanged += nRun;
        icu::UnicodeString run(text, nStart, i - nStart);
        icu::UnicodeString plain;
        // Invisible characters go before the respelling, or they would end as '?' below. A run of
        // just U+200B becomes empty text but still counts as one change.
        for (int32_t j = 0; j < run.length();) {
            const UChar32 d = run.char32At(j);
            j += U16_LENGTH(d);
            if (!u_hasBinaryProperty(d, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) {
                plain.append(d);
            }
        }
        if (icu::Transliterator* pTranslit = Closest()) {
            pTranslit->transliterate(plain);
        }
        icu::UnicodeString written;
        for (int32_t j = 0; j < plain.length();) {
            const UChar32 d = plain.char32At(j);
            j += U16_LENGTH(d);
            // For windows-1252, the run "Жук" comes back from the transliterator as "Zuk", all
            // ASCII, and adds 3 to nChanged. What is still outside the set after that becomes one
            // '?' per character.
            written.append(d < 0x80 || held.contains(d) ? d : static_cast<UChar32>('?'));
        }
        kept.append(written);
        if (pExamples != nullptr && pExamples->size() < nMaxExamples) {
            std::pair<std::string, std::string> example;
            run.toUTF8String(example.first);
            written.toUTF8String(example.second);
            pExamples->push_back(std::move(example));
        }
    }
    UConverter* pConverter = pConv->m_pConverter;
    ucnv_reset(pConverter);
    status = U_ZERO_ERROR;
    const int32_t nNeeded = kept.extract(nullptr, 0, pConverter, status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return -1;
    }
    // The first extract only measured. For Shift_JIS, "日本A" needs 5 bytes, and the second call
    // fills exactly those, with no room for a terminator; ICU reports that as a warning, not a
    // failure.
    strOut.resize(static_cast<size_t>(nNeeded));
    status = U_ZERO_ERROR;
    ucnv_reset(pConverter);
    kept.extract(strOut.data(), nNeeded, pConverter, status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) {
        strOut.clear();
        return -1;
    }
    return nChanged;
}
