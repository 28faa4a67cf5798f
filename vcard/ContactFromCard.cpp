// ContactFromCard: how the properties of a raw card become a contact (the
// table of the mapping is in VCardContact.h).
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "vcard/VCardContact.h"

namespace {

// Properties that carry nothing the model keeps, apart from what is read
// from them elsewhere (FN, X-ABLABEL).
const char* const kIgnored[] = {"BEGIN",      "END",    "VERSION", "PRODID",       "REV",
                                "UID",        "KIND",   "N",       "FN",           "SORT-STRING",
                                "X-ABLABEL",  "NAME",   "PROFILE", "CLIENTPIDMAP", "X-ABUID",
                                "X-ABSHOWAS", "X-ABADR"};

// One row of the table that turns a property name into the words a reader sees in a note line.
// Both pointers refer to string literals, so nothing here is owned or freed.
struct CExtraLabel {
    const char* pszName;
    const char* pszLabel;
};

// Searched from the top by ExtraLabel with an exact, case-sensitive comparison; a property without
// a row is shown under its own name. TITLE, BDAY, URL and the phonetic names have fields of their
// own, yet need a row because a repeated one ends up as an extra line.
const CExtraLabel kExtraLabels[] = {
    {"ADR", "Address"},
    {"LABEL", "Address label"},
    {"URL", "URL"},
    {"TITLE", "Title"},
    {"BDAY", "Birthday"},
    {"ANNIVERSARY", "Anniversary"},
    {"NICKNAME", "Nickname"},
    {"ROLE", "Role"},
    {"PHOTO", "Photo"},
    {"LOGO", "Logo"},
    {"SOUND", "Sound"},
    {"GEO", "Location"},
    {"TZ", "Time zone"},
    {"IMPP", "Instant messaging"},
    {"GENDER", "Gender"},
    {"LANG", "Language"},
    {"RELATED", "Related"},
    {"MEMBER", "Member"},
    {"KEY", "Key"},
    {"MAILER", "Mailer"},
    {"AGENT", "Agent"},
    {"FBURL", "Free/busy"},
    {"CALURI", "Calendar"},
    {"CALADRURI", "Calendar address"},
    {"SOURCE", "Source"},
    {"X-AIM", "AIM"},
    {"X-ICQ", "ICQ"},
    {"X-JABBER", "Jabber"},
    {"X-SKYPE", "Skype"},
    {"X-MSN", "MSN"},
    {"X-YAHOO", "Yahoo"},
    {"X-PHONETIC-LAST-NAME", "Phonetic last name"},
    {"X-PHONETIC-FIRST-NAME", "Phonetic first name"},
    {"X-PHONETIC-ORG", "Phonetic company"},
};

// TYPE values that say nothing worth a label.
const char* const kQuietTypes[] = {"pref", "internet", "voice", "x400"};

// Asked at the very end of the chain in Run, so a property found neither there nor in the list is
// kept as an extra line instead of being lost. The comparison is case-sensitive.
bool IsIgnored(const std::string& strName) {
    for (const char* psz : kIgnored) {
        if (strName == psz) {
            return true;
        }
    }
    return false;
}

// Empty parts keep their separators: "a", "" and "b" joined with "," give "a,,b". Callers that
// want no gaps filter the parts first or use AppendLine.
std::string Join(const std::vector<std::string>& parts, const char* pszSeparator) {
    std::string strOut;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            strOut += pszSeparator;
        }
        strOut += parts[i];
    }
    return strOut;
}

// Puts the separator only between two non-empty texts, so a missing component leaves no stray
// comma, space or blank line behind.
void AppendLine(std::string& strText, const std::string& strLine, const char* pszSeparator) {
    if (strLine.empty()) {
        return;
    }
    if (!strText.empty()) {
        strText += pszSeparator;
    }
    strText += strLine;
}

// Strips spaces and tabs only. Line breaks stay, which is why NamesFromFormatted trims a second
// time after it has turned them into spaces.
std::string Trim(const std::string& str) {
    size_t nStart = 0;
    size_t nEnd = str.size();
    while (nStart < nEnd && (str[nStart] == ' ' || str[nStart] == '\t')) {
        ++nStart;
    }
    while (nEnd > nStart && (str[nEnd - 1] == ' ' || str[nEnd - 1] == '\t')) {
        --nEnd;
    }
    return str.substr(nStart, nEnd - nStart);
}

// Changes only ASCII letters, whatever the locale, so the bytes of a multi-byte character pass
// through intact. The parameter is a copy; the caller's string keeps its case.
std::string Lower(std::string str) {
    for (char& ch : str) {
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
    }
    return str;
}

bool StartsWithNoCase(const std::string& str, const char* pszPrefix) {
    size_t n = std::strlen(pszPrefix);
    return str.size() >= n && EqualsNoCase(str.substr(0, n), pszPrefix);
}

// Binary data yields an empty string, so raw bytes never land in a text field and callers that
// test for emptiness treat such a property as having no text.
std::string TextOf(const CVCardProperty& prop, int nVersion) {
    return prop.m_bBinary ? std::string() : UnescapeText(prop.m_strValue, nVersion);
}

// Component i of a structured value, its list joined back with commas, as
// most writers meant an unescaped comma to be text.
std::string Component(const std::vector<std::vector<std::string>>& components, size_t i) {
    // An index past the end gives an empty string, so callers may ask for each component of a
    // value that was written short.
    return i < components.size() ? Join(components[i], ",") : std::string();
}

// "_$!<HomePage>!$_" is how one address book marks its own label names.
std::string CleanGroupLabel(const std::string& strLabel) {
    // The two markers take 4 characters each, so a label must be longer than 8 to have a name
    // between them. The example has 16 characters, and substr(4, 8) leaves "HomePage".
    if (strLabel.size() > 8 && strLabel.compare(0, 4, "_$!<") == 0 &&
        strLabel.compare(strLabel.size() - 4, 4, ">!$_") == 0) {
        return strLabel.substr(4, strLabel.size() - 8);
    }
    return strLabel;
}

// The state of reading one card into one contact. It holds references, so both must outlive it,
// and the "seen" flags and saved readings are never reset, so an object serves for a single Run on
// a contact that has just been cleared.
class CCardReading {
public:
    CCardReading(const CVCard& card, CVCardContact& contact) : m_card(card), m_contact(contact) {}

    void Run();

private:
    std::string GroupLabel(const CVCardProperty& prop) const;
    std::string ExtraLabel(const CVCardProperty& prop) const;
    void ReadName(const CVCardProperty& prop);
    void ReadOrg(const CVCardProperty& prop);
    void ReadPhone(const CVCardProperty& prop, bool bEmail);
    void ReadAddress(const CVCardProperty& prop, bool bChosen);
    void ReadCategories(const CVCardProperty& prop);
    void ReadCustom(const CVCardProperty& prop, int nField);
    void ReadExtra(const CVCardProperty& prop);
    void ReadLabelled(const CVCardProperty& prop, CVCardLabelled& value);
    void ReadPhonetic(const CVCardProperty& prop);
    void NameFromFormatted();
    size_t ChooseAddress() const;

    const CVCard& m_card;
    CVCardContact& m_contact;
    std::unordered_map<std::string, std::string> m_groupLabels;  // lower-case group: label
    // Names already stored, compared byte for byte: "Work" and "work" count as two categories. The
    // set finds duplicates, while the contact's list keeps the order of the card.
    std::unordered_set<std::string> m_categoriesSeen;
    // The first FN that is not empty. It is kept until all properties are read, because N and ORG,
    // which decide whether it is used, may come after it.
    std::string m_strFormatted;
    // The readings SOUND;X-IRMC-N and SORT-AS give, used where the
    // X-PHONETIC-* properties give none.
    std::string m_strSoundLast;
    std::string m_strSoundFirst;
    std::string m_strSortLast;
    std::string m_strSortFirst;
    std::string m_strSortCompany;
    bool m_bHaveName = false;
    // A flag and not a test of the company for emptiness: a first ORG of ";Sales" leaves the
    // company empty and still counts as the first.
    bool m_bHaveOrg = false;
    // Marks a custom field as taken even when its first value was empty, so that a later one goes
    // to the extra lines.
    bool m_bCustomSeen[kVCardCustomFields] = {};
};

// Finds the label given by an X-ABLABEL of the same group, whatever the case of the group's name.
// Relies on the first loop of Run having filled the map.
std::string CCardReading::GroupLabel(const CVCardProperty& prop) const {
    if (prop.m_strGroup.empty()) {
        return std::string();
    }
    auto it = m_groupLabels.find(Lower(prop.m_strGroup));
    return it == m_groupLabels.end() ? std::string() : it->second;
}

// Builds the text before the colon of an extra line. A URL with the types HOME and pref and no
// group label gives "URL (home)": the type is lower-cased and the quiet one left out.
std::string CCardReading::ExtraLabel(const CVCardProperty& prop) const {
    std::string strLabel = prop.m_strName;
    for (const CExtraLabel& entry : kExtraLabels) {
        if (prop.m_strName == entry.pszName) {
            strLabel = entry.pszLabel;
            break;
        }
    }
    std::string strQualifier = GroupLabel(prop);
    // A label the user gave through the group says more than the types, so the types are looked at
    // only without one.
    if (strQualifier.empty()) {
        std::vector<std::string> types;
        for (const std::string& strType : prop.GetParamValues("TYPE")) {
            // A single TYPE value may itself hold a comma-separated list, so each value is split
            // again before its parts are compared.
            for (const std::string& strPart : SplitEscaped(strType, ',', kVCardMaxListItems)) {
                std::string strLower = Lower(Trim(strPart));
                bool bQuiet = strLower.empty();
                for (const char* psz : kQuietTypes) {
                    bQuiet = bQuiet || strLower == psz;
                }
                if (!bQuiet) {
                    types.push_back(strLower);
                }
            }
        }
        strQualifier = Join(types, ", ");
    }
    if (!strQualifier.empty()) {
        strLabel += " (" + strQualifier + ")";
    }
    return strLabel;
}

// The components are last name, first name, further names, prefix and suffix.
// "Yamada;Taro;Ken;Dr.;Jr." gives the last name "Yamada", the first name "Taro Ken", and the extra
// lines "Name prefix: Dr." and "Name suffix: Jr.".
void CCardReading::ReadName(const CVCardProperty& prop) {
    if (m_bHaveName) {
        return;  // a second N is no part of a well-formed card; the first one names
    }
    m_bHaveName = true;
    if (prop.m_bBinary) {
        return;
    }
    // SORT-AS="Yamada,Taro": one quoted list, or one value per name.
    std::vector<std::string> sortAs;
    for (const std::string& strValue : prop.GetParamValues("SORT-AS")) {
        for (const std::string& strPart : SplitEscaped(strValue, ',', kVCardMaxListItems)) {
            sortAs.push_back(strPart);
        }
    }
    // Only saved here; Run uses them at the end if no better reading turned up. A list of one item
    // gives a reading for the last name alone.
    m_strSortLast = sortAs.size() > 0 ? Trim(sortAs[0]) : std::string();
    m_strSortFirst = sortAs.size() > 1 ? Trim(sortAs[1]) : std::string();
    const auto components = SplitComponents(prop.m_strValue, m_card.m_nVersion);
    m_contact.m_strLastName = Component(components, 0);
    m_contact.m_strFirstName = Component(components, 1);
    AppendLine(m_contact.m_strFirstName, Component(components, 2), " ");
    std::string strPrefix = Component(components, 3);
    std::string strSuffix = Component(components, 4);
    // Components beyond the fifth belong to no field; they join the suffix so that their text is
    // kept.
    for (size_t i = 5; i < components.size(); ++i) {
        AppendLine(strSuffix, Component(components, i), " ");
    }
    if (!strPrefix.empty()) {
        m_contact.m_extraLines.push_back("Name prefix: " + strPrefix);
    }
    if (!strSuffix.empty()) {
        m_contact.m_extraLines.push_back("Name suffix: " + strSuffix);
    }
}

// The first ORG that is not binary fills the company and the later ones become lines.
// "Firm;Sales;East" gives the company "Firm" and "Department: Sales, East"; the same value in a
// second ORG gives "Company: Firm, Sales, East".
void CCardReading::ReadOrg(const CVCardProperty& prop) {
    if (prop.m_bBinary) {
        return;
    }
    const auto components = SplitComponents(prop.m_strValue, m_card.m_nVersion);
    std::string strUnits;
    for (size_t i = 1; i < components.size(); ++i) {
        AppendLine(strUnits, Component(components, i), ", ");
    }
    if (!m_bHaveOrg) {
        m_bHaveOrg = true;
        m_contact.m_strCompany = Component(components, 0);
        m_strSortCompany = Trim(prop.GetParam("SORT-AS"));
        if (!strUnits.empty()) {
            m_contact.m_extraLines.push_back("Department: " + strUnits);
        }
        return;
    }
    std::string strAll = Component(components, 0);
    AppendLine(strAll, strUnits, ", ");
    if (!strAll.empty()) {
        m_contact.m_extraLines.push_back("Company: " + strAll);
    }
}

// Matches the whole label after trimming and lower-casing, so "Work Fax" is a fax but "work phone"
// is VCardKindOther.
VCardPhoneKind KindFromLabel(const std::string& strLabel) {
    std::string strLower = Lower(Trim(strLabel));
    if (strLower == "fax" || strLower == "work fax" || strLower == "home fax") {
        return VCardKindFax;
    }
    if (strLower == "mobile" || strLower == "cell" || strLower == "iphone") {
        return VCardKindMobile;
    }
    if (strLower == "pager") {
        return VCardKindPager;
    }
    if (strLower == "main") {
        return VCardKindMain;
    }
    if (strLower == "work") {
        return VCardKindWork;
    }
    if (strLower == "home") {
        return VCardKindHome;
    }
    return VCardKindOther;
}

// Serves both TEL and EMAIL. Each one is appended to the same list in card order, with its label
// and slot; choosing among them is not done here.
void CCardReading::ReadPhone(const CVCardProperty& prop, bool bEmail) {
    CVCardPhone phone;
    phone.m_strValue = TextOf(prop, m_card.m_nVersion);
    phone.m_bPreferred = prop.HasType("pref") || prop.HasParam("PREF");
    const std::string strSlot = Trim(prop.GetParam(kSlotParam));
    // Accepts exactly one digit from 1 to 5. Other text, such as "0" or "12", leaves m_nSlot at
    // its initial value.
    if (strSlot.size() == 1 && strSlot[0] >= '1' && strSlot[0] <= '5') {
        phone.m_nSlot = strSlot[0] - '0';
    }
    phone.m_strLabel = Join(prop.GetParamValues(kLabelParam), ",");
    // Returns before the types are tested, so an e-mail address marked "work" or "home" keeps the
    // kind VCardKindEmail.
    if (bEmail) {
        phone.m_nKind = VCardKindEmail;
        m_contact.m_phones.push_back(std::move(phone));
        return;
    }
    // In version 4.0 a TEL may be a URI, whose 4-character scheme "tel:" is no part of the number.
    // With VALUE=text the value is plain text and stays whole.
    if (m_card.m_nVersion == VCardVersion40 && !EqualsNoCase(prop.GetParam("VALUE"), "text") &&
        StartsWithNoCase(phone.m_strValue, "tel:")) {
        phone.m_strValue.erase(0, 4);
    }
    // The order decides when a number has several types: the device comes before the place, so
    // "work" with "fax" is a fax and "home" with "cell" a mobile. Moving the work or home test up
    // would hide the device.
    if (prop.HasType("fax")) {
        phone.m_nKind = VCardKindFax;
    } else if (prop.HasType("cell") || prop.HasType("mobile") || prop.HasType("iphone")) {
        phone.m_nKind = VCardKindMobile;
    } else if (prop.HasType("pager")) {
        phone.m_nKind = VCardKindPager;
    } else if (prop.HasType("main") || prop.HasType("x-main")) {
        phone.m_nKind = VCardKindMain;
    } else if (prop.HasType("work")) {
        phone.m_nKind = VCardKindWork;
    } else if (prop.HasType("home")) {
        phone.m_nKind = VCardKindHome;
    } else {
        // No type settled the kind, so the group's own label is tried; without one the empty text
        // gives VCardKindOther.
        phone.m_nKind = KindFromLabel(GroupLabel(prop));
    }
    m_contact.m_phones.push_back(std::move(phone));
}

bool IsEmptyAddress(const std::vector<std::vector<std::string>>& components) {
    for (size_t i = 0; i < components.size(); ++i) {
        if (!Component(components, i).empty()) {
            return false;
        }
    }
    return true;
}

// bChosen is true for the single ADR that ChooseAddress picked and that fills the address fields.
// Any other non-empty ADR becomes one extra line.
void CCardReading::ReadAddress(const CVCardProperty& prop, bool bChosen) {
    if (prop.m_bBinary) {
        return;
    }
    const auto components = SplitComponents(prop.m_strValue, m_card.m_nVersion);
    if (IsEmptyAddress(components)) {
        return;
    }
    if (!bChosen) {
        // Empty components are left out here, since Join would otherwise write a separator for
        // each of them.
        std::vector<std::string> parts;
        for (size_t i = 0; i < components.size(); ++i) {
            std::string strPart = Component(components, i);
            if (!strPart.empty()) {
                parts.push_back(strPart);
            }
        }
        m_contact.m_extraLines.push_back(ExtraLabel(prop) + ": " + Join(parts, ", "));
        return;
    }
    CVCardAddress& address = m_contact.m_address;
    // The value has the post office box first, then the extended address, then the street; the
    // field wants the street on top. "PO Box 7;Floor 2;Long Road" becomes the three lines "Long
    // Road", "Floor 2" and "PO Box 7".
    address.m_strStreet = Component(components, 2);
    AppendLine(address.m_strStreet, Component(components, 1), "\n");
    AppendLine(address.m_strStreet, Component(components, 0), "\n");
    address.m_strCity = Component(components, 3);
    address.m_strRegion = Component(components, 4);
    address.m_strPostalCode = Component(components, 5);
    address.m_strCountry = Component(components, 6);
    // Anything after the seventh component is added to the country, so a stray semicolon in the
    // card loses no text.
    for (size_t i = 7; i < components.size(); ++i) {
        AppendLine(address.m_strCountry, Component(components, i), ", ");
    }
}

// The index of the ADR that becomes the address: the first marked preferred,
// else the first that is not empty; the size of the list when there is none.
size_t CCardReading::ChooseAddress() const {
    const auto& props = m_card.m_properties;
    size_t nFirst = props.size();
    for (size_t i = 0; i < props.size(); ++i) {
        const CVCardProperty& prop = props[i];
        // Skips what ReadAddress would skip too, so the chosen index always fills the address. An
        // empty ADR marked preferred therefore cannot displace a filled one.
        if (prop.m_strName != "ADR" || prop.m_bBinary ||
            IsEmptyAddress(SplitComponents(prop.m_strValue, m_card.m_nVersion))) {
            continue;
        }
        if (prop.HasType("pref") || prop.HasParam("PREF")) {
            return i;
        }
        // nFirst still equal to the size means that none was found yet; later ones do not replace
        // the first.
        if (nFirst == props.size()) {
            nFirst = i;
        }
    }
    return nFirst;
}

void CCardReading::ReadCategories(const CVCardProperty& prop) {
    if (prop.m_bBinary) {
        return;
    }
    // 2.1 has no lists; its writers separate names with either.
    const char chOther = m_card.m_nVersion == VCardVersion21 ? ';' : ',';
    // The parts are cut from the raw value and unescaped only afterwards; unescaping first would
    // make an escaped comma look like a separator.
    std::string strRaw;
    size_t nPos = 0;
    while (nPos != std::string::npos) {
        nPos = NextEscapedPart(prop.m_strValue, nPos, ',', chOther, strRaw);
        std::string strName = Trim(UnescapeText(strRaw, m_card.m_nVersion));
        // insert copies the name into the set and reports whether it was new; only then is the
        // string moved into the list.
        if (!strName.empty() && m_categoriesSeen.insert(strName).second) {
            m_contact.m_categories.push_back(std::move(strName));
        }
    }
}

// nField counts from 0 and indexes both arrays unchecked, so it must stay below
// kVCardCustomFields. A repeated field becomes an extra line: a second one for nField 1, without a
// label and with the value "blue", gives "Custom 2: blue".
void CCardReading::ReadCustom(const CVCardProperty& prop, int nField) {
    std::string strLabel = Join(prop.GetParamValues(kLabelParam), ",");
    std::string strValue = TextOf(prop, m_card.m_nVersion);
    if (!m_bCustomSeen[nField]) {
        m_bCustomSeen[nField] = true;
        m_contact.m_custom[nField].m_strLabel = strLabel;
        m_contact.m_custom[nField].m_strValue = strValue;
        return;
    }
    if (strLabel.empty()) {
        strLabel = "Custom " + std::to_string(nField + 1);
    }
    m_contact.m_extraLines.push_back(strLabel + ": " + strValue);
}

// Turns a property without a field of its own into one "label: text" line. Data is described by
// its size instead of being copied, and an empty text adds no line.
void CCardReading::ReadExtra(const CVCardProperty& prop) {
    std::string strText;
    if (prop.m_bBinary) {
        strText = std::to_string(prop.m_strValue.size()) + " bytes of data";
    } else {
        strText = UnescapeText(prop.m_strValue, m_card.m_nVersion);
        if (StartsWithNoCase(strText, "data:")) {
            // An inline data URI is no text for a note; say what it was.
            size_t nEnd = strText.find_first_of(";,", 5);
            // "data:image/png;base64,AAAA" has its first delimiter at 14, so 9 characters from 5
            // give "image/png" and the line reads "embedded image/png data, 26 characters".
            // Without a delimiter the count is 0 and the media type is left out.
            std::string strMedia = strText.substr(5, nEnd == std::string::npos ? 0 : nEnd - 5);
            strText = "embedded " + (strMedia.empty() ? std::string("data") : strMedia + " data") +
                      ", " + std::to_string(strText.size()) + " characters";
        }
    }
    if (strText.empty()) {
        return;
    }
    m_contact.m_extraLines.push_back(ExtraLabel(prop) + ": " + strText);
}

// The first property with usable text fills value, and a filled value is never overwritten. Binary
// data has no text here and so reaches ReadExtra, which notes its size.
void CCardReading::ReadLabelled(const CVCardProperty& prop, CVCardLabelled& value) {
    std::string strText = Trim(TextOf(prop, m_card.m_nVersion));
    if (!value.m_strValue.empty() || strText.empty() || StartsWithNoCase(strText, "data:")) {
        ReadExtra(prop);  // a second one, or no text for a field: the note keeps it
        return;
    }
    value.m_strValue = std::move(strText);
    value.m_strLabel = Join(prop.GetParamValues(kLabelParam), ",");
    const std::string strSlot = Trim(prop.GetParam(kSlotParam));
    // The slots of these fields run from 1 to 4, one fewer than those of phones.
    if (strSlot.size() == 1 && strSlot[0] >= '1' && strSlot[0] <= '4') {
        value.m_nSlot = strSlot[0] - '0';
    }
}

// SOUND;X-IRMC-N: how the name is read aloud, as phones set to Japanese
// write it (family;given, like N).
void CCardReading::ReadPhonetic(const CVCardProperty& prop) {
    const auto components = SplitComponents(prop.m_strValue, m_card.m_nVersion);
    // Both halves must be empty before they are filled, so the readings of two SOUND properties
    // never mix.
    if (m_strSoundLast.empty() && m_strSoundFirst.empty()) {
        m_strSoundLast = Trim(Component(components, 0));
        m_strSoundFirst = Trim(Component(components, 1));
    }
}

void CCardReading::NameFromFormatted() {
    NamesFromFormatted(m_strFormatted, m_contact);
}

// Works in three stages: group labels and the address choice, which need the whole card, then each
// property in card order, then the fallbacks for names and readings. The labels come first because
// an X-ABLABEL may stand after the property it names.
void CCardReading::Run() {
    const int nVersion = m_card.m_nVersion;
    for (const CVCardProperty& prop : m_card.m_properties) {
        if (prop.m_strName == "X-ABLABEL" && !prop.m_strGroup.empty()) {
            // The first label of a group names it.
            m_groupLabels.emplace(Lower(prop.m_strGroup),
                                  CleanGroupLabel(Trim(TextOf(prop, nVersion))));
        }
    }
    const size_t nAddress = ChooseAddress();
    // LABEL is the printed form of an ADR; only without one does it say more.
    const bool bHaveAddress = nAddress < m_card.m_properties.size();
    // sizeof counts the terminating null, hence the 1 taken off. This works only while
    // kCustomPrefix is an array; for a pointer it would give the pointer's size.
    const size_t nCustomPrefix = sizeof kCustomPrefix - 1;
    for (size_t i = 0; i < m_card.m_properties.size(); ++i) {
        const CVCardProperty& prop = m_card.m_properties[i];
        const std::string& strName = prop.m_strName;
        if (strName == "N") {
            ReadName(prop);
        } else if (strName == "FN") {
            if (m_strFormatted.empty()) {
                m_strFormatted = TextOf(prop, nVersion);
            }
        } else if (strName == "ORG") {
            ReadOrg(prop);
        } else if (strName == "X-PHONETIC-LAST-NAME" && m_contact.m_strLastNameReading.empty()) {
            // Once the reading is filled, the condition fails for a further one, which falls
            // through the chain to ReadExtra and is kept as a line. The two phonetic branches
            // below and TITLE work the same way.
            m_contact.m_strLastNameReading = TextOf(prop, nVersion);
        } else if (strName == "X-PHONETIC-FIRST-NAME" && m_contact.m_strFirstNameReading.empty()) {
            m_contact.m_strFirstNameReading = TextOf(prop, nVersion);
        } else if (strName == "X-PHONETIC-ORG" && m_contact.m_strCompanyReading.empty()) {
            m_contact.m_strCompanyReading = TextOf(prop, nVersion);
        } else if (strName == "TITLE" && m_contact.m_strTitle.empty()) {
            m_contact.m_strTitle = TextOf(prop, nVersion);  // a later one is an extra line
        } else if (strName == "TEL" || strName == "EMAIL") {
            ReadPhone(prop, strName == "EMAIL");
        } else if (strName == "ADR") {
            // Compares positions, not contents, so of two identical ADR properties only one fills
            // the address.
            ReadAddress(prop, i == nAddress);
        } else if (strName == "NOTE") {
            AppendLine(m_contact.m_strNote, TextOf(prop, nVersion), "\n");
        } else if (strName == "CATEGORIES") {
            ReadCategories(prop);
        } else if (strName == "CLASS") {
            std::string strClass = Trim(TextOf(prop, nVersion));
            // The flag is only ever set: a later CLASS with another value does not clear it.
            if (EqualsNoCase(strClass, "PRIVATE") || EqualsNoCase(strClass, "CONFIDENTIAL")) {
                m_contact.m_bPrivate = true;
            }
        } else if (strName == "LABEL" && bHaveAddress) {
            // Without a usable ADR this branch is not taken, and the LABEL becomes an "Address
            // label" line through ReadExtra.
            continue;
        } else if (strName == "BDAY") {
            ReadLabelled(prop, m_contact.m_birthday);
        } else if (strName == "URL") {
            ReadLabelled(prop, m_contact.m_website);
        } else if (strName == "SOUND" && !prop.m_bBinary &&
                   (prop.HasType("X-IRMC-N") || prop.HasParam("X-IRMC-N"))) {
            ReadPhonetic(prop);
        } else if (strName == kExtraName) {
            // Stored without a label in front, unlike the lines of ReadExtra: the text is already
            // a whole line.
            m_contact.m_extraLines.push_back(TextOf(prop, nVersion));
        } else if (strName.size() == nCustomPrefix + 1 &&
                   strName.compare(0, nCustomPrefix, kCustomPrefix) == 0 &&
                   strName[nCustomPrefix] >= '1' && strName[nCustomPrefix] <= '4') {
            // The digit after the prefix becomes an index from 0, so '3' selects field 2. A name
            // ending in any other character does not match and is treated as an ordinary property.
            ReadCustom(prop, strName[nCustomPrefix] - '1');
        } else if (!IsIgnored(strName)) {
            ReadExtra(prop);
        }
    }
    // Must follow the loop: the formatted name is compared with the company, and ORG may be the
    // last property of the card. If N gave either name, FN is not used.
    if (m_contact.m_strLastName.empty() && m_contact.m_strFirstName.empty()) {
        NameFromFormatted();
    }
    // The readings, where the X-PHONETIC-* properties gave none.
    if (m_contact.m_strLastNameReading.empty() && m_contact.m_strFirstNameReading.empty()) {
        // A source is taken as a pair: if SOUND gave only a last name, the first name's reading
        // stays empty and is not filled from SORT-AS, which might write the name differently.
        m_contact.m_strLastNameReading =
            !m_strSoundLast.empty() || !m_strSoundFirst.empty() ? m_strSoundLast : m_strSortLast;
        m_contact.m_strFirstNameReading =
            !m_strSoundLast.empty() || !m_strSoundFirst.empty() ? m_strSoundFirst : m_strSortFirst;
    }
    if (m_contact.m_strCompanyReading.empty()) {
        m_contact.m_strCompanyReading = m_strSortCompany;
    }
}

}  // namespace

// Clears contact before reading, so nothing of an earlier card remains in it and the caller need
// not reset it.
void ContactFromCard(const CVCard& card, CVCardContact& contact) {
    contact = CVCardContact();
    CCardReading reading(card, contact);
    reading.Run();
}

// Writes only the two name fields and reads the company, which must therefore be set before the
// call. "Yamada, Taro" is split at the comma; "Taro Ken Yamada" gives the last name "Yamada" and
// the first name "Taro Ken".
void NamesFromFormatted(const std::string& strFormatted, CVCardContact& contact) {
    if (Trim(strFormatted) == Trim(contact.m_strCompany)) {
        return;  // a company's card names no person
    }
    std::string strName = Trim(strFormatted);
    for (char& ch : strName) {
        if (ch == '\n') {
            ch = ' ';
        }
    }
    // A line break at either end has just become a space, which the first Trim could not remove.
    strName = Trim(strName);
    if (strName.empty()) {
        return;
    }
    // The first comma splits, so any later one stays in the first name.
    size_t nComma = strName.find(',');
    if (nComma != std::string::npos) {
        contact.m_strLastName = Trim(strName.substr(0, nComma));
        contact.m_strFirstName = Trim(strName.substr(nComma + 1));
        return;
    }
    // After trimming, the last character is no space or tab, so the part behind the last one is
    // never empty.
    size_t nSpace = strName.find_last_of(" \t");
    if (nSpace == std::string::npos) {
        // A single word counts as the last name; the first name is left as the caller had it.
        contact.m_strLastName = strName;
        return;
    }
    contact.m_strLastName = strName.substr(nSpace + 1);
    contact.m_strFirstName = Trim(strName.substr(0, nSpace));
}
