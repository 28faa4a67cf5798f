// The mapping between LDIF entries, as a desktop mail client writes its
// address book, and the contact model of the vCard reader (VCardContact.h),
// so that an LDIF file goes into the address table by the same rules as a
// vCard file.
//
// Entry to contact (attribute names compared without regard to case; the
// generic directory names in brackets are read alike):
//   sn [surname], givenName [gn]        the last and the first name
//   cn [commonName]                     used only when neither gives a name, as
//                                       a card's FN; one that differs from the
//                                       names is kept as "Display name: ..."
//   mail, mozillaSecondEmail            e-mail addresses (kind e-mail)
//   telephoneNumber, homePhone, mobile [cellPhone], facsimileTelephoneNumber
//   [fax], pager                        phones of kind work, home, mobile,
//                                       fax and pager, in file order
//   street, mozillaWorkStreet2, l, st, postalCode, c      the work address
//   mozillaHomeStreet, mozillaHomeStreet2, mozillaHomeLocalityName,
//   mozillaHomeState, mozillaHomePostalCode, mozillaHomeCountryName
//                                       the home address; the work address is
//                                       the record's when it has any part,
//                                       else the home one; the other is kept
//                                       as "Address (home): ..." (or work)
//   o [company], title, description     company, title, note
//   ou [department], mozillaNickname    "Department: ...", "Nickname: ..."
//   mozillaCustom1 to 4                 the custom fields' values
//   birthyear, birthmonth, birthday     the birthday, "1970-01-31" (without a
//                                       year "--01-31")
//   mozillaWorkUrl, mozillaHomeUrl      the web address (work first); the
//                                       other one "Web page (home): ..."
//   objectclass, modifytimestamp, mozillaUseHtmlMail carry nothing; every
//   other attribute, and a second value of one that holds one, becomes an
//   extra line "name: value" (binary data: its size).
// An entry whose objectclass is groupOfNames (or groupOfUniqueNames) is a
// list: its cn names it and its member (uniqueMember) values are the dns of
// its contacts, which the reader gives the list's name as a category.
//
// Contact to entry: the same attributes, as that client reads them back; a
// phone whose kind has no attribute left (a second work phone, main, other)
// and a birthday that is no date are written as lines of the description,
// "Other: 555 0100", where an import keeps them in the note.
//
// Free functions over borrowed objects; an entry's reading is in
// ContactFromEntry.cpp, a contact's writing in LdifContact.cpp. UI thread
// only.
#pragma once

#include <string>
#include <vector>

#include "ldif/LdifEntry.h"
#include "vcard/VCardContact.h"

enum LdifEntryKind {
    LdifEntryContact = 0,
    LdifEntryList = 1,
};

// Whether entry is a list (groupOfNames) or stands for a contact.
LdifEntryKind KindOfEntry(const CLdifEntry& entry);

// True when the attribute, by its key (lower case), holds text that the
// contact keeps in a field of its own (such a value may hold no NUL byte).
bool IsLdifTextAttribute(const std::string& strKey);

// True when entry's objectclass values name a person (person, inetOrgPerson,
// ...), whatever values it holds.
bool NamesAPerson(const CLdifEntry& entry);

// True when entry is one of a directory's own (a domain, an organisational
// unit, a country or locality: objectclass dcObject, domain,
// organizationalUnit, country, locality, dNSDomain) and names no person: no
// contact, and no fault of the file either.
bool IsDirectoryEntry(const CLdifEntry& entry);

// Fills contact (replaced) from entry. Never fails: every attribute has a
// place. The categories stay empty (a list gives them).
void ContactFromEntry(const CLdifEntry& entry, CVCardContact& contact);

// A list's name (its first cn, trimmed; empty when it has none) and its
// members' dns with the lines they stand on.
struct CLdifList {
    std::string m_strName;
    std::vector<std::string> m_members;
    std::vector<size_t> m_memberLines;
};
void ListFromEntry(const CLdifEntry& entry, CLdifList& list);

// The cn an export gives contact: "First Last", else the company, else empty.
std::string CommonNameOf(const CVCardContact& contact);

// Fills entry (replaced) with the attributes of contact in the writer's
// fixed order, strDn as its dn.
void EntryFromContact(const CVCardContact& contact, const std::string& strDn, CLdifEntry& entry);

// Fills entry (replaced) with a list named strName of the members' dns.
void EntryFromList(const std::string& strName, const std::string& strDn,
                   const std::vector<std::string>& members, CLdifEntry& entry);
