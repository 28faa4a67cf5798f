// What the fuzz targets of the contact readers (vCard, LDIF) check of every
// contact a reader gives: each text is UTF-8 without a CR or a NUL, each
// phone entry is of a known kind, no category is empty. A target adds the
// checks of the fields its format fills.
//
// Header-only, as FuzzSupport.h. One thread.
#pragma once

#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/base/TextConvert.h"
#include "vcard/VCardContact.h"

namespace fuzz {

// One text of a contact; pszWhat names it in the finding.
inline void CheckContactText(const std::string& str, const char* pszWhat) {
    FUZZ_CHECK(IsValidUtf8(str.data(), str.size()), "%s is not UTF-8: \"%s\"", pszWhat,
               fuzz::Visible(str).c_str());
    FUZZ_CHECK(str.find('\r') == std::string::npos, "%s holds a CR", pszWhat);
    FUZZ_CHECK(str.find('\0') == std::string::npos, "%s holds a NUL", pszWhat);
}

// The fields every contact reader fills.
inline void CheckContactTexts(const CVCardContact& contact) {
    CheckContactText(contact.m_strLastName, "last name");
    CheckContactText(contact.m_strFirstName, "first name");
    CheckContactText(contact.m_strTitle, "title");
    CheckContactText(contact.m_strCompany, "company");
    for (const CVCardPhone& phone : contact.m_phones) {
        FUZZ_CHECK(phone.m_nKind >= VCardKindWork && phone.m_nKind <= VCardKindEmail, "kind %d",
                   phone.m_nKind);
        CheckContactText(phone.m_strValue, "phone");
    }
    CheckContactText(contact.m_address.m_strStreet, "street");
    CheckContactText(contact.m_address.m_strCity, "city");
    CheckContactText(contact.m_address.m_strRegion, "region");
    CheckContactText(contact.m_address.m_strPostalCode, "postal code");
    CheckContactText(contact.m_address.m_strCountry, "country");
    CheckContactText(contact.m_strNote, "note");
    for (const std::string& strName : contact.m_categories) {
        CheckContactText(strName, "category");
        FUZZ_CHECK(!strName.empty(), "an empty category");
    }
    for (const CVCardCustom& custom : contact.m_custom) {
        CheckContactText(custom.m_strValue, "custom value");
    }
    for (const std::string& strLine : contact.m_extraLines) {
        CheckContactText(strLine, "extra line");
    }
}

}  // namespace fuzz
