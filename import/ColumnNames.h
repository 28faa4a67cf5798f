// The column names that address books and mail programs write in the first
// line of their CSV exports, and the arrangement of the import's fields by
// them.
//
// The names table knows the exports of the common programs (Google Contacts,
// Outlook, Thunderbird, Apple Contacts, Yahoo and the like) in English,
// German, French, Spanish, Italian, Dutch, Portuguese and Japanese, and the
// labels this module writes itself. Names are compared in a normal form:
// case, spaces, punctuation, digits and accents do not count ("E-mail 2
// Address", "e-mail address" and "Email Address" are one name; "Straße" and
// "strasse" too). Digits do not count because programs number repeated
// columns ("Phone 1 - Value", "Phone 2 - Value"), which then fill the
// field's several slots in order, or give a single field its first one.
//
// The table is constant and built on first use; the arrangement borrows the
// engine and the table. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/CStringArray.h"

class CAddressTable;
class CGetImportFields;

// What a column holds.
enum ColumnTarget {
    ColUnknown = 0,  // no name of the table
    ColKnownUnused,  // a name programs write that no field takes (Middle Name)
    ColLastName,
    ColLastReading,
    ColFirstName,
    ColFirstReading,
    ColTitle,
    ColCompany,
    ColCompanyReading,
    ColPhone,      // a phone number of the kind in nPhoneKind
    ColEmail,      // an e-mail address: a phone slot labelled E-Mail
    ColPhoneType,  // the kind of the phone in the next column, record by record
    ColStreet,
    ColCity,
    ColState,
    ColZip,
    ColCountry,
    ColCustom,    // a custom field as such ("Custom 1", "User 2")
    ColBirthday,  // a custom field, labelled by the column
    ColWebPage,   // a custom field, labelled by the column
    ColNote,
    ColPrivate,
    ColCategory,
    ColMemo,
    ColFullName,  // the whole name ("Name", "Display Name"): split when no column gives its parts
};

// The address a column belongs to, where programs write several.
enum ColumnGroup { GroupPlain = 0, GroupHome = 1, GroupWork = 2, GroupOther = 3 };

// Phone kinds: the ids of the address table's default phone labels.
enum PhoneKind {
    PhoneWork = 0,
    PhoneHome = 1,
    PhoneFax = 2,
    PhoneOther = 3,
    PhoneEMail = 4,
    PhoneMain = 5,
    PhonePager = 6,
    PhoneMobile = 7,
};

struct CColumnMeaning {
    ColumnTarget nTarget = ColUnknown;
    ColumnGroup nGroup = GroupPlain;
    PhoneKind nPhoneKind = PhoneOther;
    int nRank = 0;  // of two columns for one field, the lower rank wins
};

// While one lives, the functions below read a text that is not UTF-8
// (bUtf8 false) in the set called strCharset (a name ICU knows: the one
// detected in the file) instead of the ANSI page's; an empty name keeps the
// ANSI page. Scopes nest. UI thread only.
class CColumnNameCharset {
public:
    explicit CColumnNameCharset(const CString& strCharset);
    ~CColumnNameCharset();
    CColumnNameCharset(const CColumnNameCharset&) = delete;
    CColumnNameCharset& operator=(const CColumnNameCharset&) = delete;

private:
    std::string m_strBefore;
};

// The normal form of a name given as UTF-8 (bUtf8) or in the ANSI page:
// lower-case ASCII letters and the non-Latin characters as UTF-8, without
// accents, digits, spaces or punctuation.
std::string NormaliseColumnName(const CString& strName, bool bUtf8);

// A value of the file (UTF-8 when bUtf8, else in the ANSI page) as UTF-8.
std::string ColumnTextToUtf8(const CString& strText, bool bUtf8);

// What the table says of a column name; nTarget ColUnknown when it does not
// know it. Beyond the names as programs spell them, two rules: a kind of
// address or phone in brackets is read as such ("市町村 (自宅)", "Telefon
// (privat)", "国 (自宅)/地域"), and so is one before or after the name of a
// phone, an e-mail address or an address part ("Email Home", "Home Email",
// "Phone Work", "Street Business").
CColumnMeaning LookUpColumnName(const CString& strName, bool bUtf8);

// What a normalised name (NormaliseColumnName) means by the table and those
// two rules; for callers that normalise once.
CColumnMeaning LookUpNormalisedName(const std::string& strKey);

// The phone kind that a phone-type value names ("Mobile", "* Work", "Home
// Fax", "Handy"), or -1 when it names none.
int PhoneKindOfTypeValue(const CString& strValue, bool bUtf8);

// One line of the arrangement, for the preview: the column, its name and the
// field index it went to (-1: left out).
struct CColumnMatch {
    int nColumn;
    CString strName;
    int nField;
};

// Arranges the engine's fields by the header row's names: each field that a
// column names gets that column and is ticked; every other field is cleared
// and put after the file's columns, so a column that matches no field stands
// on an empty row. Phone and e-mail columns fill the five phone slots, each
// labelled with its kind (pTable's label text), the columns with data first;
// of several street, city ... columns the address with the most data wins.
// pTable is null for the memo table. Returns the matches, column by column.
std::vector<CColumnMatch> ArrangeByColumnNames(CGetImportFields& engine, const CStringArray& header,
                                               CAddressTable* pTable, bool bUtf8);

FERRY_END_EXPORTS
