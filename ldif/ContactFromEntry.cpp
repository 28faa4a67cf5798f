// ContactFromEntry: how the attributes of an LDIF entry become a contact
// (the table of the mapping is in LdifContact.h).
#include <cstring>

#include "ldif/LdifContact.h"
#include "platform/base/TextConvert.h"

namespace {

// What an attribute is for the contact.
enum Role {
    RoleUnknown,
    RoleIgnored,
    RoleGivenName,
    RoleSurname,
    RoleCommonName,
    RoleNickname,
    RoleMail,
    RoleSecondMail,
    RolePhoneWork,
    RolePhoneHome,
    RolePhoneMobile,
    RolePhoneFax,
    RolePhonePager,
    RoleWorkStreet,
    RoleWorkStreet2,
    RoleWorkCity,
    RoleWorkState,
    RoleWorkZip,
    RoleWorkCountry,
    RoleHomeStreet,
    RoleHomeStreet2,
    RoleHomeCity,
    RoleHomeState,
    RoleHomeZip,
    RoleHomeCountry,
    RoleCompany,
    RoleDepartment,
    RoleTitle,
    RoleDescription,
    RoleCustom1,
    RoleCustom2,
    RoleCustom3,
    RoleCustom4,
    RoleBirthYear,
    RoleBirthMonth,
    RoleBirthDay,
    RoleWorkUrl,
    RoleHomeUrl,
    RoleCount
};

struct CRoleName {
    const char* pszKey;  // lower case
    Role nRole;
};

const CRoleName kRoles[] = {
    {"dn", RoleIgnored},
    {"objectclass", RoleIgnored},
    {"modifytimestamp", RoleIgnored},
    {"createtimestamp", RoleIgnored},
    {"mozillausehtmlmail", RoleIgnored},
    {"xmozillausehtmlmail", RoleIgnored},
    {"changetype", RoleIgnored},
    {"member", RoleIgnored},
    {"uniquemember", RoleIgnored},
    // Credentials, even hashed, are no text for a note.
    {"userpassword", RoleIgnored},
    {"authpassword", RoleIgnored},
    {"sambantpassword", RoleIgnored},
    {"sambalmpassword", RoleIgnored},
    {"krbprincipalkey", RoleIgnored},
    {"givenname", RoleGivenName},
    {"gn", RoleGivenName},
    {"sn", RoleSurname},
    {"surname", RoleSurname},
    {"cn", RoleCommonName},
    {"commonname", RoleCommonName},
    {"mozillanickname", RoleNickname},
    {"xmozillanickname", RoleNickname},
    {"mail", RoleMail},
    {"mozillasecondemail", RoleSecondMail},
    {"xmozillasecondemail", RoleSecondMail},
    {"telephonenumber", RolePhoneWork},
    {"homephone", RolePhoneHome},
    {"mobile", RolePhoneMobile},
    {"cellphone", RolePhoneMobile},
    {"mobiletelephonenumber", RolePhoneMobile},
    {"facsimiletelephonenumber", RolePhoneFax},
    {"fax", RolePhoneFax},
    {"pager", RolePhonePager},
    {"pagerphone", RolePhonePager},
    {"street", RoleWorkStreet},
    {"streetaddress", RoleWorkStreet},
    {"mozillaworkstreet2", RoleWorkStreet2},
    {"mozillapostaladdress2", RoleWorkStreet2},
    {"l", RoleWorkCity},
    {"localityname", RoleWorkCity},
    {"st", RoleWorkState},
    {"stateorprovincename", RoleWorkState},
    {"postalcode", RoleWorkZip},
    {"c", RoleWorkCountry},
    {"countryname", RoleWorkCountry},
    {"mozillahomestreet", RoleHomeStreet},
    {"mozillahomestreet2", RoleHomeStreet2},
    {"mozillahomepostaladdress2", RoleHomeStreet2},
    {"mozillahomelocalityname", RoleHomeCity},
    {"mozillahomestate", RoleHomeState},
    {"mozillahomepostalcode", RoleHomeZip},
    {"mozillahomecountryname", RoleHomeCountry},
    {"o", RoleCompany},
    {"organizationname", RoleCompany},
    {"company", RoleCompany},
    {"ou", RoleDepartment},
    {"organizationalunitname", RoleDepartment},
    {"department", RoleDepartment},
    {"title", RoleTitle},
    {"description", RoleDescription},
    {"mozillacustom1", RoleCustom1},
    {"mozillacustom2", RoleCustom2},
    {"mozillacustom3", RoleCustom3},
    {"mozillacustom4", RoleCustom4},
    {"custom1", RoleCustom1},
    {"custom2", RoleCustom2},
    {"custom3", RoleCustom3},
    {"custom4", RoleCustom4},
    {"birthyear", RoleBirthYear},
    {"birthmonth", RoleBirthMonth},
    {"birthday", RoleBirthDay},
    {"mozillaworkurl", RoleWorkUrl},
    {"workurl", RoleWorkUrl},
    {"mozillahomeurl", RoleHomeUrl},
    {"homeurl", RoleHomeUrl},
};

Role RoleOf(const std::string& strKey) {
    for (const CRoleName& entry : kRoles) {
        if (strKey == entry.pszKey) {
            return entry.nRole;
        }
    }
    return RoleUnknown;
}

// The label of an extra line that keeps a further value of a known
// attribute; a phone's is the name of the table's label for its kind, as
// the overflow of phones into the note is labelled.
const char* ExtraLabelOf(Role nRole) {
    switch (nRole) {
        case RoleGivenName:
            return "First name";
        case RoleSurname:
            return "Last name";
        case RoleCommonName:
            return "Display name";
        case RoleNickname:
            return "Nickname";
        case RoleMail:
        case RoleSecondMail:
            return "E-Mail";
        case RolePhoneWork:
            return "Work";
        case RolePhoneHome:
            return "Home";
        case RolePhoneMobile:
            return "Mobile";
        case RolePhoneFax:
            return "Fax";
        case RolePhonePager:
            return "Pager";
        case RoleCompany:
            return "Company";
        case RoleDepartment:
            return "Department";
        case RoleTitle:
            return "Title";
        case RoleCustom1:
            return "Custom 1";
        case RoleCustom2:
            return "Custom 2";
        case RoleCustom3:
            return "Custom 3";
        case RoleCustom4:
            return "Custom 4";
        case RoleBirthYear:
            return "Birth year";
        case RoleBirthMonth:
            return "Birth month";
        case RoleBirthDay:
            return "Birth day";
        case RoleWorkUrl:
            return "Web page (work)";
        case RoleHomeUrl:
            return "Web page (home)";
        default:
            return "Value";
    }
}

// A value as the contact's text: UTF-8 kept, anything else read as
// windows-1252; CR LF and a lone CR become LF; a NUL byte (which the reader
// lets through only for attributes without a field) is dropped.
std::string TextOf(const std::string& strValue) {
    std::string strUtf8;
    if (IsValidUtf8(strValue.data(), strValue.size())) {
        strUtf8 = strValue;
    } else {
        Windows1252ToUtf8(strValue.data(), strValue.size(), strUtf8);
    }
    std::string strOut;
    strOut.reserve(strUtf8.size());
    for (size_t i = 0; i < strUtf8.size(); ++i) {
        const char ch = strUtf8[i];
        if (ch == '\r') {
            if (i + 1 < strUtf8.size() && strUtf8[i + 1] == '\n') {
                continue;
            }
            strOut.push_back('\n');
        } else if (ch != '\0') {
            strOut.push_back(ch);
        }
    }
    return strOut;
}

// True when a value written in base64 is data rather than text: not UTF-8,
// or holding control characters other than tab and line breaks.
bool IsBinary(const CLdifAttribute& attr) {
    if (!attr.m_bBase64) {
        return false;
    }
    for (unsigned char ch : attr.m_strValue) {
        if (ch < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') {
            return true;
        }
    }
    return !IsValidUtf8(attr.m_strValue.data(), attr.m_strValue.size());
}

// "1" -> "01": a month or day of one digit gets the zero that a date has.
std::string TwoDigits(const std::string& str) {
    if (str.size() == 1 && str[0] >= '0' && str[0] <= '9') {
        return "0" + str;
    }
    return str;
}

// One address as the parts the entry gave.
struct CAddressParts {
    std::string m_strStreet;
    std::string m_strStreet2;
    std::string m_strCity;
    std::string m_strState;
    std::string m_strZip;
    std::string m_strCountry;

    bool IsEmpty() const {
        return LdifTrim(m_strStreet).empty() && LdifTrim(m_strStreet2).empty() &&
               LdifTrim(m_strCity).empty() && LdifTrim(m_strState).empty() &&
               LdifTrim(m_strZip).empty() && LdifTrim(m_strCountry).empty();
    }
    CVCardAddress ToAddress() const {
        CVCardAddress address;
        address.m_strStreet = m_strStreet;
        if (!m_strStreet2.empty()) {
            address.m_strStreet += (address.m_strStreet.empty() ? "" : "\n") + m_strStreet2;
        }
        address.m_strCity = m_strCity;
        address.m_strRegion = m_strState;
        address.m_strPostalCode = m_strZip;
        address.m_strCountry = m_strCountry;
        return address;
    }
    // "4 Elm Street, Bellevue, WA, 98004, USA" for a note line.
    std::string OneLine() const {
        const CVCardAddress address = ToAddress();
        std::string strLine;
        for (const std::string* pPart :
             {&address.m_strStreet, &address.m_strCity, &address.m_strRegion,
              &address.m_strPostalCode, &address.m_strCountry}) {
            std::string strPart = *pPart;
            size_t nBreak;
            while ((nBreak = strPart.find('\n')) != std::string::npos) {
                strPart.replace(nBreak, 1, ", ");
            }
            if (!LdifTrim(strPart).empty()) {
                strLine += (strLine.empty() ? "" : ", ") + strPart;
            }
        }
        return strLine;
    }
};

void SetPart(std::string& strPart, const std::string& strValue) {
    // Further values of a street are further lines of it.
    strPart += (strPart.empty() ? "" : "\n") + strValue;
}

}  // namespace

LdifEntryKind KindOfEntry(const CLdifEntry& entry) {
    for (const CLdifAttribute& attr : entry.m_attributes) {
        if (attr.m_strKey == "objectclass") {
            const std::string strClass = LdifLower(LdifTrim(attr.m_strValue));
            if (strClass == "groupofnames" || strClass == "groupofuniquenames") {
                return LdifEntryList;
            }
        }
    }
    return LdifEntryContact;
}

bool IsLdifTextAttribute(const std::string& strKey) {
    const Role nRole = RoleOf(strKey);
    return nRole != RoleUnknown && nRole != RoleIgnored;
}

bool NamesAPerson(const CLdifEntry& entry) {
    for (const CLdifAttribute& attr : entry.m_attributes) {
        if (attr.m_strKey != "objectclass") {
            continue;
        }
        const std::string strClass = LdifLower(LdifTrim(attr.m_strValue));
        for (const char* pszClass :
             {"person", "organizationalperson", "inetorgperson", "residentialperson",
              "mozillaabpersonalpha", "mozillaabpersonobsolete"}) {
            if (strClass == pszClass) {
                return true;
            }
        }
    }
    return false;
}

bool IsDirectoryEntry(const CLdifEntry& entry) {
    if (NamesAPerson(entry)) {
        return false;
    }
    for (const CLdifAttribute& attr : entry.m_attributes) {
        if (attr.m_strKey != "objectclass") {
            continue;
        }
        const std::string strClass = LdifLower(LdifTrim(attr.m_strValue));
        for (const char* pszClass :
             {"dcobject", "domain", "organizationalunit", "country", "locality", "dnsdomain"}) {
            if (strClass == pszClass) {
                return true;
            }
        }
    }
    return false;
}

void ContactFromEntry(const CLdifEntry& entry, CVCardContact& contact) {
    contact = CVCardContact();
    bool rgbSeen[RoleCount] = {};
    CAddressParts work;
    CAddressParts home;
    std::string strCommonName;
    std::string strYear;
    std::string strMonth;
    std::string strDay;
    std::string strWorkUrl;
    std::string strHomeUrl;
    std::string rgstrPhones[RoleCount];
    std::vector<std::string> derived;  // lines made of known attributes, before the others
    std::vector<std::string> extra;    // unknown attributes and further values, in file order
    for (const CLdifAttribute& attr : entry.m_attributes) {
        const Role nRole = RoleOf(attr.m_strKey);
        if (nRole == RoleIgnored) {
            continue;
        }
        if (nRole == RoleUnknown) {
            if (IsBinary(attr)) {
                extra.push_back(attr.m_strName + ": " + std::to_string(attr.m_strValue.size()) +
                                " bytes");
            } else if (!LdifTrim(TextOf(attr.m_strValue)).empty()) {
                extra.push_back(attr.m_strName + ": " + TextOf(attr.m_strValue));
            }
            continue;
        }
        const std::string strText =
            nRole == RoleDescription ? TextOf(attr.m_strValue) : LdifTrim(TextOf(attr.m_strValue));
        if (LdifTrim(strText).empty()) {
            continue;  // an empty value says nothing, as the client writes many
        }
        const bool bFirst = !rgbSeen[nRole];
        rgbSeen[nRole] = true;
        // The attributes of which a contact holds several values.
        switch (nRole) {
            case RoleDescription:
                contact.m_strNote += (contact.m_strNote.empty() ? "" : "\n") + strText;
                continue;
            case RoleWorkStreet:
                SetPart(work.m_strStreet, strText);
                continue;
            case RoleWorkStreet2:
                SetPart(work.m_strStreet2, strText);
                continue;
            case RoleHomeStreet:
                SetPart(home.m_strStreet, strText);
                continue;
            case RoleHomeStreet2:
                SetPart(home.m_strStreet2, strText);
                continue;
            default:
                break;
        }
        if (!bFirst) {
            extra.push_back(std::string(ExtraLabelOf(nRole)) + ": " + strText);
            continue;
        }
        switch (nRole) {
            case RoleGivenName:
                contact.m_strFirstName = strText;
                break;
            case RoleSurname:
                contact.m_strLastName = strText;
                break;
            case RoleCommonName:
                strCommonName = strText;
                break;
            case RoleNickname:
                derived.push_back("Nickname: " + strText);
                break;
            case RoleMail:
            case RoleSecondMail:
            case RolePhoneWork:
            case RolePhoneHome:
            case RolePhoneMobile:
            case RolePhoneFax:
            case RolePhonePager:
                rgstrPhones[nRole] = strText;
                break;
            case RoleWorkCity:
                work.m_strCity = strText;
                break;
            case RoleWorkState:
                work.m_strState = strText;
                break;
            case RoleWorkZip:
                work.m_strZip = strText;
                break;
            case RoleWorkCountry:
                work.m_strCountry = strText;
                break;
            case RoleHomeCity:
                home.m_strCity = strText;
                break;
            case RoleHomeState:
                home.m_strState = strText;
                break;
            case RoleHomeZip:
                home.m_strZip = strText;
                break;
            case RoleHomeCountry:
                home.m_strCountry = strText;
                break;
            case RoleCompany:
                contact.m_strCompany = strText;
                break;
            case RoleDepartment:
                derived.push_back("Department: " + strText);
                break;
            case RoleTitle:
                contact.m_strTitle = strText;
                break;
            case RoleCustom1:
            case RoleCustom2:
            case RoleCustom3:
            case RoleCustom4:
                contact.m_custom[nRole - RoleCustom1].m_strValue = strText;
                break;
            case RoleBirthYear:
                strYear = strText;
                break;
            case RoleBirthMonth:
                strMonth = TwoDigits(strText);
                break;
            case RoleBirthDay:
                strDay = TwoDigits(strText);
                break;
            case RoleWorkUrl:
                strWorkUrl = strText;
                break;
            case RoleHomeUrl:
                strHomeUrl = strText;
                break;
            default:
                break;
        }
    }

    // The phones in a fixed order whatever the file's, so that the slots and
    // the display phone (the first phone) do not depend on it: the phones
    // first, the mobile before the pager, then the e-mail addresses.
    for (const auto& [nRole, nKind] :
         {std::pair<Role, VCardPhoneKind>(RolePhoneWork, VCardKindWork),
          {RolePhoneHome, VCardKindHome},
          {RolePhoneFax, VCardKindFax},
          {RolePhoneMobile, VCardKindMobile},
          {RolePhonePager, VCardKindPager},
          {RoleMail, VCardKindEmail},
          {RoleSecondMail, VCardKindEmail}}) {
        if (!rgstrPhones[nRole].empty()) {
            contact.m_phones.emplace_back(nKind, rgstrPhones[nRole]);
        }
    }

    // The names: cn only when nothing else names the person.
    if (contact.m_strLastName.empty() && contact.m_strFirstName.empty()) {
        NamesFromFormatted(strCommonName, contact);
    } else if (!strCommonName.empty()) {
        const std::string& strFirst = contact.m_strFirstName;
        const std::string& strLast = contact.m_strLastName;
        bool bSame = false;
        for (const std::string& strForm :
             {LdifTrim(strFirst + " " + strLast), LdifTrim(strLast + " " + strFirst),
              strLast + ", " + strFirst}) {
            bSame = bSame || EqualsNoCase(strForm, strCommonName.c_str());
        }
        if (!bSame) {
            derived.insert(derived.begin(), "Display name: " + strCommonName);
        }
    }

    // The record has one address: the work one when it has any part.
    const bool bWork = !work.IsEmpty();
    contact.m_address = (bWork ? work : home).ToAddress();
    const CAddressParts& other = bWork ? home : work;
    if (!other.IsEmpty()) {
        derived.push_back(std::string(bWork ? "Address (home): " : "Address (work): ") +
                          other.OneLine());
    }

    contact.m_website.m_strValue = !strWorkUrl.empty() ? strWorkUrl : strHomeUrl;
    if (!strWorkUrl.empty() && !strHomeUrl.empty()) {
        derived.push_back("Web page (home): " + strHomeUrl);
    }

    // The birthday as a date where its parts make one.
    if (!strMonth.empty() && !strDay.empty()) {
        contact.m_birthday.m_strValue =
            (strYear.empty() ? "-" : strYear) + "-" + strMonth + "-" + strDay;
    } else if (!strYear.empty() && !strMonth.empty()) {
        contact.m_birthday.m_strValue = strYear + "-" + strMonth;
    } else if (!strYear.empty() && strDay.empty()) {
        contact.m_birthday.m_strValue = strYear;
    } else {
        for (const auto& [nRole, pstrPart] :
             {std::pair<Role, const std::string*>(RoleBirthYear, &strYear),
              {RoleBirthMonth, &strMonth},
              {RoleBirthDay, &strDay}}) {
            if (!pstrPart->empty()) {
                derived.push_back(std::string(ExtraLabelOf(nRole)) + ": " + *pstrPart);
            }
        }
    }

    contact.m_extraLines = std::move(derived);
    for (std::string& strLine : extra) {
        contact.m_extraLines.push_back(std::move(strLine));
    }
}

void ListFromEntry(const CLdifEntry& entry, CLdifList& list) {
    list = CLdifList();
    for (const CLdifAttribute& attr : entry.m_attributes) {
        if (attr.m_strKey == "cn" && list.m_strName.empty()) {
            list.m_strName = LdifTrim(TextOf(attr.m_strValue));
        } else if (attr.m_strKey == "member" || attr.m_strKey == "uniquemember") {
            list.m_members.push_back(attr.m_strValue);
            list.m_memberLines.push_back(attr.m_nLine);
        }
    }
}
