#include "import/DuplicateKeys.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/CodePage.h"
#include "platform/text/UnicodeCase.h"

namespace {

constexpr size_t kPhoneIndexDigits = 6;
constexpr size_t kMaxCountryCodeDigits = 3;

// The folded form of a byte of the Windows-1252 page from 0x80 up: the base
// letter in lower case, a ligature spelt out; null keeps the byte. Capitals
// 0xC0 to 0xDE stand 0x20 below their small letters (but for 0xD7, the
// multiplication sign).
const char* Fold1252(unsigned char ch) {
    // clang-format off
    static const char* const s_rgszSmall[32] = {
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",     // 0xE0
        "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", "th", "y", // 0xF0
    };
    // clang-format on
    switch (ch) {
        case 0x8A:  // S caron
        case 0x9A:
            return "s";
        case 0x8C:  // OE
        case 0x9C:
            return "oe";
        case 0x8E:  // Z caron
        case 0x9E:
            return "z";
        case 0x9F:  // Y diaeresis
            return "y";
        case 0xDF:  // sharp s
            return "ss";
        default:
            break;
    }
    if (ch >= 0xC0 && ch <= 0xDE) {
        ch = static_cast<unsigned char>(ch + 0x20);
    }
    return ch >= 0xE0 ? s_rgszSmall[ch - 0xE0] : nullptr;
}

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

char LowerAscii(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// The text between its surrounding blanks.
std::string_view Trimmed(const CString& strText) {
    std::string_view text(strText.GetString(), strText.GetLength());
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The folds of the names a thread met last, by a hash of their bytes: an
// address book repeats its names, and folding one that is not plain ASCII
// through ICU costs a microsecond or two. One cache per thread, since the
// store folds names on threads of its own.
struct CFoldCache {
    static constexpr size_t kEntries = 512;
    std::string strText[kEntries];
    std::string strFolded[kEntries];
    std::string strScratch;
};

void AppendFoldedUtf8(std::string& out, std::string_view text) {
    bool bAscii = true;
    for (const char ch : text) {
        bAscii = bAscii && static_cast<unsigned char>(ch) < 0x80;
    }
    if (bAscii) {
        for (const char ch : text) {
            out.push_back(LowerAscii(ch));
        }
        return;
    }
    thread_local CFoldCache cache;
    const size_t nSlot = std::hash<std::string_view>()(text) % CFoldCache::kEntries;
    if (cache.strText[nSlot] != text) {
        MatchingFormUtf8(text.data(), text.size(), cache.strScratch);
        cache.strText[nSlot].assign(text);
        cache.strFolded[nSlot].swap(cache.strScratch);
    }
    out += cache.strFolded[nSlot];
}

void AppendFolded(std::string& out, const CString& strText) {
    const std::string_view text = Trimmed(strText);
    if (IsUtf8AnsiPage()) {
        // Every letter folds, and accents go, in any alphabet.
        AppendFoldedUtf8(out, text);
        return;
    }
    const bool b1252 = GetAnsiCodePage() == 1252;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch < 0x80) {
            out.push_back(LowerAscii(static_cast<char>(ch)));
        } else if (b1252) {
            const char* pszFold = Fold1252(ch);
            if (pszFold != nullptr) {
                out += pszFold;
            } else {
                out.push_back(static_cast<char>(ch));
            }
        } else if (IsDBCSLeadByte(ch) && i + 1 < text.size()) {
            // A double-byte character is compared as it is; its trail byte
            // may look like an ASCII letter and must not be folded.
            out.push_back(static_cast<char>(ch));
            out.push_back(text[++i]);
        } else {
            out.push_back(static_cast<char>(ch));
        }
    }
}

}  // namespace

bool CPersonKeys::IsAnonymous() const {
    return !HasContact() && strCompany.empty() && strName.size() == 1;  // the separator alone
}

std::string FoldName(const CString& strText) {
    std::string out;
    AppendFolded(out, strText);
    return out;
}

namespace {

// PhoneDigits into out, keeping its buffer.
void PhoneDigitsInto(std::string& out, const CString& strText) {
    out.clear();
    bool bPlus = false;
    const std::string_view text = Trimmed(strText);
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch >= '0' && ch <= '9') {
            out.push_back(ch);
        } else if (ch == '+' && out.empty()) {
            bPlus = true;
        } else if (bPlus && text.substr(i, 3) == "(0)") {
            i += 2;  // "+44 (0)20": the trunk 0 is not dialled after a country code
        }
    }
    if (out.empty()) {
        return;
    }
    if (!bPlus && out.size() > 2 && out[0] == '0' && out[1] == '0') {
        out[1] = '+';  // the international prefix 00 stands for '+'
        out.erase(0, 1);
    } else if (bPlus) {
        out.insert(out.begin(), '+');
    }
}

// NormaliseEmail into out, keeping its buffer.
void NormaliseEmailInto(std::string& out, const CString& strText) {
    const std::string_view text = Trimmed(strText);
    out.clear();
    if (text.find('@') == std::string_view::npos) {
        return;
    }
    out.assign(text);
    std::transform(out.begin(), out.end(), out.begin(), LowerAscii);
}

}  // namespace

std::string PhoneDigits(const CString& strText) {
    std::string digits;
    PhoneDigitsInto(digits, strText);
    return digits;
}

std::string NormaliseEmail(const CString& strText) {
    std::string out;
    NormaliseEmailInto(out, strText);
    return out;
}

bool SamePhone(std::string_view a, std::string_view b) {
    const bool bCodeA = !a.empty() && a.front() == '+';
    const bool bCodeB = !b.empty() && b.front() == '+';
    if (bCodeA) {
        a.remove_prefix(1);
    }
    if (bCodeB) {
        b.remove_prefix(1);
    }
    if (a.empty() || b.empty()) {
        return false;
    }
    if (a == b) {
        return true;
    }
    // The longer one may carry a country code the shorter lacks; the shorter
    // then lacks it, so it must not be written with one itself.
    std::string_view longer = a;
    std::string_view shorter = b;
    bool bShorterCoded = bCodeB;
    if (a.size() < b.size()) {
        std::swap(longer, shorter);
        bShorterCoded = bCodeA;
    }
    if (bShorterCoded) {
        return false;
    }
    if (shorter.front() == '0') {
        shorter.remove_prefix(1);  // the trunk prefix, dropped before a country code
    }
    if (shorter.size() < kPhoneIndexDigits || shorter.size() >= longer.size()) {
        return false;
    }
    const size_t nCode = longer.size() - shorter.size();
    return nCode <= kMaxCountryCodeDigits && longer.substr(nCode) == shorter;
}

std::string_view PhoneIndexPart(std::string_view phone) {
    if (!phone.empty() && phone.front() == '+') {
        phone.remove_prefix(1);
    }
    return phone.size() > kPhoneIndexDigits ? phone.substr(phone.size() - kPhoneIndexDigits)
                                            : phone;
}

void MakePersonKeys(const AddressData& data, CPersonKeys& keys) {
    keys.strName.clear();
    AppendFolded(keys.strName, data.m_strNameOnly);
    keys.strName.push_back('\x1f');
    AppendFolded(keys.strName, data.m_strFirstOnly);
    keys.strCompany.clear();
    AppendFolded(keys.strCompany, data.m_strCompanyOnly);
    keys.nPhones = 0;
    keys.nEmails = 0;
    for (const CString& strPhone : data.m_strPhone) {
        if (strPhone.IsEmpty()) {
            continue;
        }
        if (strPhone.Find('@') >= 0) {
            NormaliseEmailInto(keys.emails[keys.nEmails++], strPhone);
        } else {
            PhoneDigitsInto(keys.phones[keys.nPhones], strPhone);
            if (!keys.phones[keys.nPhones].empty()) {
                ++keys.nPhones;
            }
        }
    }
}

void PackPersonKeys(const CPersonKeys& keys, std::string& strPacked) {
    strPacked = keys.strName;  // holds a 0x1F between the names
    strPacked.push_back('\x1e');
    strPacked += keys.strCompany;
    for (const std::string& phone : keys.Phones()) {
        strPacked.push_back('\x1e');
        strPacked += phone;
    }
    strPacked.push_back('\x1e');
    for (const std::string& email : keys.Emails()) {
        strPacked.push_back('\x1e');
        strPacked += email;
    }
}

void UnpackPersonKeys(std::string_view packed, CPersonKeys& keys) {
    keys.strName.clear();
    keys.strCompany.clear();
    keys.nPhones = 0;
    keys.nEmails = 0;
    // name, company, the phones, an empty part, the e-mail addresses
    int nPart = 0;
    bool bEmails = false;
    for (;;) {
        const size_t nEnd = packed.find('\x1e');
        const std::string_view part = packed.substr(0, nEnd);
        if (nPart == 0) {
            keys.strName.assign(part);
        } else if (nPart == 1) {
            keys.strCompany.assign(part);
        } else if (!bEmails && part.empty()) {
            bEmails = true;
        } else if (bEmails && keys.nEmails < RecPhoneCount) {
            keys.emails[keys.nEmails++].assign(part);
        } else if (!bEmails && keys.nPhones < RecPhoneCount) {
            keys.phones[keys.nPhones++].assign(part);
        }
        ++nPart;
        if (nEnd == std::string_view::npos) {
            break;
        }
        packed.remove_prefix(nEnd + 1);
    }
}

bool SamePerson(const CPersonKeys& a, const CPersonKeys& b) {
    if (a.strName != b.strName) {
        return false;
    }
    // Without names a shared switchboard number would make one person of
    // two firms: the company then stands in for the name.
    if (a.strName.size() == 1 && a.strCompany != b.strCompany) {
        return false;
    }
    for (const std::string& phoneA : a.Phones()) {
        for (const std::string& phoneB : b.Phones()) {
            if (SamePhone(phoneA, phoneB)) {
                return true;
            }
        }
    }
    for (const std::string& emailA : a.Emails()) {
        for (const std::string& emailB : b.Emails()) {
            if (emailA == emailB) {
                return true;
            }
        }
    }
    if (a.HasContact() || b.HasContact()) {
        return false;
    }
    return a.strCompany == b.strCompany && !a.IsAnonymous();
}
