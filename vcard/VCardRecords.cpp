#include "vcard/VCardRecords.h"

#include "import/CategoryRule.h"
#include "import/ImportText.h"
#include "import/LabelledCustomFields.h"
#include "import/RecordKinds.h"
#include "platform/base/AnsiFromUtf8.h"
#include "platform/base/AnsiText.h"
#include "platform/base/CodePage.h"

namespace {

// The phone kinds and the names of the table's labels that stand for them.
struct CKindLabel {
    VCardPhoneKind m_nKind;
    const char* m_pszLabel;
};

const CKindLabel kKindLabels[] = {
    {VCardKindWork, "Work"},   {VCardKindHome, "Home"},     {VCardKindFax, "Fax"},
    {VCardKindOther, "Other"}, {VCardKindEmail, "E-Mail"},  {VCardKindMain, "Main"},
    {VCardKindPager, "Pager"}, {VCardKindMobile, "Mobile"},
};

const char* LabelOfKind(VCardPhoneKind nKind) {
    for (const CKindLabel& entry : kKindLabels) {
        if (entry.m_nKind == nKind) {
            return entry.m_pszLabel;
        }
    }
    return "Other";
}

// A phone label's name: its text before the first colon, as the import
// matches labels.
CString LabelName(const CAddressTable& table, long nId) {
    CString strName = table.GetPhoneLabel(nId);
    const int nColon = strName.Find(':');
    return nColon >= 0 ? strName.Left(nColon) : strName;
}

// The id of the table's label named strName (ANSI), or -1.
long FindLabel(const CAddressTable& table, const CString& strName) {
    if (strName.IsEmpty()) {
        return -1;
    }
    for (long nId = 0; nId < table.GetPhoneLabelCount(); ++nId) {
        if (CompareNoCaseDBCS(LabelName(table, nId).GetString(), strName.GetString()) == 0) {
            return nId;
        }
    }
    return -1;
}

// The slot the record shows: the preferred phone, else the first phone in
// the card's order, else the preferred (else the first) e-mail address; a
// preferred e-mail address wins over phones only when a ferry export said
// so (its slot), as one desktop mail program marks every address preferred.
// slots: the slot each entry of the contact went to (0: none).
int DisplaySlotOf(const CVCardContact& contact, const std::vector<int>& slots) {
    int nFirstPhone = 0;
    int nPreferredPhone = 0;
    int nFirstEmail = 0;
    int nPreferredEmail = 0;
    int nFerryPreferred = 0;
    for (size_t i = 0; i < contact.m_phones.size(); ++i) {
        const CVCardPhone& phone = contact.m_phones[i];
        const int nSlot = slots[i];
        if (nSlot == 0) {
            continue;
        }
        const bool bEmail = phone.m_nKind == VCardKindEmail;
        int& nFirst = bEmail ? nFirstEmail : nFirstPhone;
        int& nPreferred = bEmail ? nPreferredEmail : nPreferredPhone;
        nFirst = nFirst == 0 ? nSlot : nFirst;
        if (phone.m_bPreferred && nPreferred == 0) {
            nPreferred = nSlot;
        }
        if (phone.m_bPreferred && phone.m_nSlot == nSlot && nFerryPreferred == 0) {
            nFerryPreferred = nSlot;
        }
    }
    for (int nSlot :
         {nFerryPreferred, nPreferredPhone, nFirstPhone, nPreferredEmail, nFirstEmail}) {
        if (nSlot != 0) {
            return nSlot;
        }
    }
    return 1;
}

// Takes the "Categories: A, B" line out of a note, if it has one, and
// returns its names.
std::vector<std::string> TakeCategoriesLine(std::string& strNote) {
    const std::string strLabel = kCategoriesNoteLabel;
    size_t nStart = 0;
    while (nStart < strNote.size() && strNote.compare(nStart, strLabel.size(), strLabel) != 0) {
        const size_t nBreak = strNote.find('\n', nStart);
        nStart = nBreak == std::string::npos ? strNote.size() : nBreak + 1;
    }
    std::vector<std::string> names;
    if (nStart >= strNote.size()) {
        return names;
    }
    const size_t nEnd = strNote.find('\n', nStart);
    const std::string strLine = strNote.substr(
        nStart + strLabel.size(),
        nEnd == std::string::npos ? std::string::npos : nEnd - nStart - strLabel.size());
    size_t nPos = 0;
    while (nPos <= strLine.size()) {
        const size_t nComma = strLine.find(", ", nPos);
        std::string strName =
            strLine.substr(nPos, nComma == std::string::npos ? std::string::npos : nComma - nPos);
        if (!strName.empty()) {
            names.push_back(std::move(strName));
        }
        if (nComma == std::string::npos) {
            break;
        }
        nPos = nComma + 2;
    }
    // The line goes with the break before it (or after it, when it is first).
    if (nEnd == std::string::npos) {
        strNote.erase(nStart == 0 ? 0 : nStart - 1);
    } else {
        strNote.erase(nStart, nEnd + 1 - nStart);
    }
    return names;
}

constexpr int kMaxLength = 255;
constexpr int kNoteLength = AddressKind::kFields[FirstFieldOf<AddressKind>(FieldNote)].maxLength;

}  // namespace

std::string AnsiToContactText(const CString& strText, CVCardTextCounts& counts) {
    std::string strBreaks;
    strBreaks.reserve(static_cast<size_t>(strText.GetLength()));
    bool bChanged = false;
    const char* p = strText.GetString();
    const int nLength = strText.GetLength();
    for (int i = 0; i < nLength; ++i) {
        if (p[i] != '\r') {
            strBreaks.push_back(p[i]);
        } else if (i + 1 < nLength && p[i + 1] == '\n') {
            // CR LF is one break; the LF follows.
        } else {
            strBreaks.push_back('\n');  // a card's text holds no CR
            bChanged = true;
        }
    }
    std::string strOut;
    if (!AnsiTextToUtf8(strBreaks.data(), strBreaks.size(), strOut)) {
        bChanged = true;
    }
    counts.m_nChanged += bChanged ? 1 : 0;
    return strOut;
}

CString ContactTextToAnsi(const std::string& strText, int nMaxLength, CVCardTextCounts& counts) {
    // The closest character where the page lacks one, as the UTF-8 import of
    // delimited files does.
    std::string strAnsi;
    if (Utf8ToAnsi(strText.data(), strText.size(), strAnsi) > 0) {
        ++counts.m_nChanged;
    }
    CString strOut;
    if (strAnsi.find('\n') == std::string::npos) {
        strOut = CString(strAnsi.data(), static_cast<int>(strAnsi.size()));
    } else {
        strOut.Preallocate(static_cast<int>(strAnsi.size() + strAnsi.size() / 16));
        for (char ch : strAnsi) {
            if (ch == '\n') {
                strOut.AppendChar('\r');
            }
            strOut.AppendChar(ch);
        }
    }
    if (nMaxLength >= 0 && strOut.GetLength() > nMaxLength) {
        strOut = CutToLength(strOut, nMaxLength);
        ++counts.m_nCut;
    }
    return strOut;
}

bool ContactFromRecord(const CAddressRecord& record, CAddressTable& table, CVCardContact& contact,
                       CVCardTextCounts& counts) {
    contact = CVCardContact();
    const AddressData* pData = record.GetData();
    if (pData == nullptr) {
        return false;
    }
    const AddressData& data = *pData;
    auto text = [&counts](const CString& str) { return AnsiToContactText(str, counts); };
    contact.m_strLastName = text(data.m_strNameOnly);
    contact.m_strLastNameReading = text(data.m_strNameYomi);
    contact.m_strFirstName = text(data.m_strFirstOnly);
    contact.m_strFirstNameReading = text(data.m_strFirstYomi);
    contact.m_strTitle = text(data.m_strTitle);
    contact.m_strCompany = text(data.m_strCompanyOnly);
    contact.m_strCompanyReading = text(data.m_strCompanyYomi);
    for (int nSlot = 1; nSlot <= RecPhoneCount; ++nSlot) {
        const CString& strPhone = data.m_strPhone[nSlot - 1];
        if (strPhone.IsEmpty()) {
            continue;  // an empty slot has nothing to carry but its label
        }
        CVCardPhone phone;
        phone.m_strValue = text(strPhone);
        phone.m_nSlot = nSlot;
        phone.m_bPreferred = data.m_nDisplayPhone == nSlot;
        const CString strLabel = LabelName(table, data.m_nPhoneLabelID[nSlot - 1]);
        phone.m_nKind = VCardKindOther;
        bool bNamed = false;
        for (const CKindLabel& entry : kKindLabels) {
            if (CompareNoCaseDBCS(strLabel.GetString(), entry.m_pszLabel) == 0) {
                phone.m_nKind = entry.m_nKind;
                bNamed = true;
                break;
            }
        }
        if (!bNamed) {
            phone.m_strLabel = text(strLabel);
        }
        contact.m_phones.push_back(std::move(phone));
    }
    contact.m_address.m_strStreet = text(data.m_strAddress);
    contact.m_address.m_strCity = text(data.m_strCity);
    contact.m_address.m_strRegion = text(data.m_strState);
    contact.m_address.m_strPostalCode = text(data.m_strZipCode);
    contact.m_address.m_strCountry = text(data.m_strCountry);
    contact.m_strNote = text(data.m_strNote);
    // The line in which an import kept the category names the table lacked
    // becomes CATEGORIES again.
    std::vector<std::string> noted = TakeCategoriesLine(contact.m_strNote);
    CCategory* pCategory = nullptr;
    if (data.m_nCategoryId != RecCategoryUnfiled &&
        table.GetCategoryManager()->FindIndex(data.m_nCategoryId, pCategory) == CatOK &&
        pCategory != nullptr) {
        std::string strName = text(pCategory->GetName());
        bool bNoted = false;
        for (const std::string& strNoted : noted) {
            bNoted = bNoted || EqualsNoCase(strNoted, strName.c_str());
        }
        if (!bNoted) {
            contact.m_categories.push_back(std::move(strName));
        }
    }
    for (std::string& strName : noted) {
        contact.m_categories.push_back(std::move(strName));
    }
    contact.m_bPrivate = data.m_bPrivate != FALSE;
    for (int n = 1; n <= RecCustomCount; ++n) {
        const CString& strValue = data.m_strCustom[n - 1];
        if (strValue.IsEmpty()) {
            continue;
        }
        const CString strLabel = table.GetCustomLabel(n);
        // A birthday or a web address kept in a custom field goes out as
        // BDAY or URL, with the field it came from.
        const LabelledKind nKind = LabelledKindOf(strLabel, false);
        CVCardLabelled* pLabelled = nKind == LabelledBirthday  ? &contact.m_birthday
                                    : nKind == LabelledWebsite ? &contact.m_website
                                                               : nullptr;
        if (pLabelled != nullptr && pLabelled->m_strValue.empty()) {
            pLabelled->m_strValue = text(strValue);
            pLabelled->m_nSlot = n;
            if (strLabel != DefaultLabelOf(nKind)) {
                pLabelled->m_strLabel = text(strLabel);
            }
            continue;
        }
        contact.m_custom[n - 1].m_strValue = text(strValue);
        contact.m_custom[n - 1].m_strLabel = text(strLabel);
    }
    return true;
}

CString CustomLabelOf(const CVCardContact& contact, int n, CVCardTextCounts& counts) {
    if (n < 1 || n > kVCardCustomFields) {
        return CString();
    }
    return ContactTextToAnsi(contact.m_custom[n - 1].m_strLabel, -1, counts);
}

bool RecordFromContact(const CVCardContact& contact, CAddressTable& table, int nCategory,
                       CCategoryRule* pCategories, CAddressRecord& record,
                       CVCardTextCounts& counts) {
    if (!record.IsBound()) {
        return false;
    }
    auto text = [&counts](const std::string& str, int nMax = kMaxLength) {
        return ContactTextToAnsi(str, nMax, counts);
    };
    record.SetNameOnly(text(contact.m_strLastName));
    record.SetNameYomi(text(contact.m_strLastNameReading));
    record.SetFirstOnly(text(contact.m_strFirstName));
    record.SetFirstYomi(text(contact.m_strFirstNameReading));
    record.SetTitle(text(contact.m_strTitle));
    record.SetCompanyOnly(text(contact.m_strCompany));
    record.SetCompanyYomi(text(contact.m_strCompanyReading));

    // Which phone goes to which slot: first the slots a ferry export named,
    // then a free slot whose default label is the phone's, then any free one.
    const size_t nPhones = contact.m_phones.size();
    std::vector<long> labels(nPhones, -1);
    std::vector<int> slots(nPhones, 0);
    bool bTaken[RecPhoneCount] = {};
    for (size_t i = 0; i < nPhones; ++i) {
        const CVCardPhone& phone = contact.m_phones[i];
        if (phone.m_strValue.empty()) {
            continue;
        }
        CVCardTextCounts labelCounts;  // a label only chooses; it is not stored as text
        labels[i] = FindLabel(table, ContactTextToAnsi(phone.m_strLabel, -1, labelCounts));
        if (labels[i] < 0) {
            labels[i] = FindLabel(table, LabelOfKind(phone.m_nKind));
        }
        if (phone.m_nSlot >= 1 && phone.m_nSlot <= RecPhoneCount && !bTaken[phone.m_nSlot - 1]) {
            slots[i] = phone.m_nSlot;
            bTaken[phone.m_nSlot - 1] = true;
        }
    }
    // The preferred phones and e-mail addresses choose first.
    std::vector<size_t> order;
    for (bool bPreferred : {true, false}) {
        for (size_t i = 0; i < nPhones; ++i) {
            if (contact.m_phones[i].m_bPreferred == bPreferred) {
                order.push_back(i);
            }
        }
    }
    for (size_t i : order) {
        if (slots[i] != 0 || contact.m_phones[i].m_strValue.empty() || labels[i] < 0) {
            continue;
        }
        for (int nSlot = 1; nSlot <= RecPhoneCount; ++nSlot) {
            if (!bTaken[nSlot - 1] && table.GetDefaultPhoneLabelID(nSlot) == labels[i]) {
                slots[i] = nSlot;
                bTaken[nSlot - 1] = true;
                break;
            }
        }
    }
    std::string strOverflow;
    for (size_t i : order) {
        const CVCardPhone& phone = contact.m_phones[i];
        if (phone.m_strValue.empty()) {
            continue;
        }
        for (int nSlot = 1; slots[i] == 0 && nSlot <= RecPhoneCount; ++nSlot) {
            if (!bTaken[nSlot - 1]) {
                slots[i] = nSlot;
                bTaken[nSlot - 1] = true;
            }
        }
        if (slots[i] == 0) {
            // No slot left: the note keeps it, so that nothing is lost.
            std::string strLabel =
                phone.m_strLabel.empty() ? LabelOfKind(phone.m_nKind) : phone.m_strLabel;
            if (!strOverflow.empty()) {
                strOverflow.push_back('\n');
            }
            strOverflow += strLabel + ": " + phone.m_strValue;
            continue;
        }
        const int nSlot = slots[i];
        record.SetPhone(nSlot, text(phone.m_strValue));
        record.SetPhoneLabelID(nSlot,
                               labels[i] >= 0 ? labels[i] : table.GetDefaultPhoneLabelID(nSlot));
    }
    record.SetDisplayPhone(DisplaySlotOf(contact, slots));

    const CVCardAddress& address = contact.m_address;
    record.SetAddress(text(address.m_strStreet));
    record.SetCity(text(address.m_strCity));
    record.SetState(text(address.m_strRegion));
    record.SetZipCode(text(address.m_strPostalCode));
    record.SetCountry(text(address.m_strCountry));
    for (int n = 1; n <= RecCustomCount; ++n) {
        record.SetCustom(n, text(contact.m_custom[n - 1].m_strValue));
    }

    std::string strNote = contact.m_strNote;
    auto addLine = [&strNote](const std::string& strLine) {
        if (!strLine.empty()) {
            strNote += strNote.empty() ? "" : "\n";
            strNote += strLine;
        }
    };
    addLine(strOverflow);
    for (const std::string& strLine : contact.m_extraLines) {
        addLine(strLine);
    }
    // A birthday or web address that no custom field took (PlaceLabelledValues).
    if (!contact.m_birthday.m_strValue.empty()) {
        addLine("Birthday: " + contact.m_birthday.m_strValue);
    }
    if (!contact.m_website.m_strValue.empty()) {
        addLine("URL: " + contact.m_website.m_strValue);
    }

    record.SetPrivate(contact.m_bPrivate ? 1 : 0);
    int nIndex = nCategory;
    if (nCategory == RecCategoryCount) {
        CVCardTextCounts nameCounts;  // a name only chooses; the note keeps it as text
        std::vector<CString> names;
        for (const std::string& strName : contact.m_categories) {
            names.push_back(ContactTextToAnsi(strName, kMaxLength, nameCounts));
        }
        CCategoryRule rule(table.GetCategoryManager(), false);
        CString strNoteLine;
        nIndex = (pCategories != nullptr ? *pCategories : rule).Resolve(names, strNoteLine);
        if (!strNoteLine.IsEmpty()) {
            // The names as the card wrote them, not as the code page has them.
            std::string strLine = kCategoriesNoteLabel;
            for (size_t i = 0; i < contact.m_categories.size(); ++i) {
                strLine += (i > 0 ? ", " : "") + contact.m_categories[i];
            }
            addLine(strLine);
        }
    }
    record.SetCategoryId(nIndex);
    CString strAnsiNote = text(strNote, kNoteLength);
    // As the address import does: a note of a bare line break is no note.
    if (strAnsiNote == "\r\n" || strAnsiNote == "  ") {
        strAnsiNote.Empty();
    }
    record.SetNote(strAnsiNote);

    return true;
}

void PlaceLabelledValues(CVCardContact& contact, const CAddressTable& table) {
    CString rgstrLabels[RecCustomCount];
    bool rgbUsed[RecCustomCount];
    for (int n = 1; n <= RecCustomCount; ++n) {
        rgstrLabels[n - 1] = table.GetCustomLabel(n);
        const CVCardCustom& custom = contact.m_custom[n - 1];
        rgbUsed[n - 1] = !custom.m_strValue.empty() || !custom.m_strLabel.empty();
    }
    const struct {
        LabelledKind nKind;
        CVCardLabelled& value;
        const char* pszNoteLabel;
    } entries[] = {{LabelledBirthday, contact.m_birthday, "Birthday"},
                   {LabelledWebsite, contact.m_website, "URL"}};
    for (const auto& entry : entries) {
        CVCardLabelled& value = entry.value;
        if (value.m_strValue.empty()) {
            continue;
        }
        const int n =
            ChooseLabelledCustomField(entry.nKind, rgstrLabels, rgbUsed, false, value.m_nSlot);
        if (n == 0) {
            contact.m_extraLines.push_back(entry.pszNoteLabel + std::string(": ") +
                                           value.m_strValue);
        } else {
            // A field that carries a name already keeps it.
            CVCardTextCounts counts;  // a label only names; counted where the import sets it
            CVCardCustom& custom = contact.m_custom[n - 1];
            custom.m_strLabel = !IsDefaultCustomLabel(rgstrLabels[n - 1], n)
                                    ? AnsiToContactText(rgstrLabels[n - 1], counts)
                                : !value.m_strLabel.empty() ? value.m_strLabel
                                                            : DefaultLabelOf(entry.nKind);
            custom.m_strValue = value.m_strValue;
            rgbUsed[n - 1] = true;
            rgstrLabels[n - 1] = ContactTextToAnsi(custom.m_strLabel, -1, counts);
        }
        value = CVCardLabelled();
    }
}
