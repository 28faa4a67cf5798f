// What makes two address records the same person, as an import that looks
// for duplicates decides it.
//
// Two records are the same person when their last and first names are the
// same, compared without case, accents (of the Windows-1252 page; on a
// double-byte page only ASCII letters fold) and surrounding spaces, and
//   - they share a phone number: the same digits, or the same digits but for
//     a leading country code (one to three digits) that one of them lacks,
//     with the trunk 0 the other may then begin with ("+44 20 7946 0958" and
//     "020 7946 0958"); the shorter number must have at least six digits; or
//   - they share an e-mail address, compared without case; or
//   - neither has a phone or an e-mail and their companies are the same
//     (when the names and the companies are all empty, nothing names the
//     person and no record is the same as another).
// When both names are empty the companies must be the same in every case.
// A phone slot's text with an '@' is an e-mail address, a text with digits
// is a phone number, any other text is neither. Two records of the same name
// whose contacts cannot be compared (one has only a phone, the other only an
// e-mail or nothing) are not taken for one person: a skipping import would
// otherwise drop a record on its name alone.
//
// Free functions and a value type; no state. UI thread only (the folding
// follows the platform's ANSI code page).
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <span>
#include <string>
#include <string_view>

#include "host/RecTableTypes.h"
#include "platform/base/CString.h"

// A record's identity as the comparison sees it. The texts keep their
// buffers when the keys are made again for another record, so an import
// that reuses one object allocates nothing per record.
struct CPersonKeys {
    std::string strName;     // last name, a 0x1F byte, first name; both folded
    std::string strCompany;  // folded like the names
    // PhoneDigits of each phone slot that holds a number, and NormaliseEmail
    // of each that holds an address: the first nPhones and nEmails.
    std::string phones[RecPhoneCount];
    std::string emails[RecPhoneCount];
    int nPhones = 0;
    int nEmails = 0;

    std::span<const std::string> Phones() const { return {phones, static_cast<size_t>(nPhones)}; }
    std::span<const std::string> Emails() const { return {emails, static_cast<size_t>(nEmails)}; }
    bool HasContact() const { return nPhones > 0 || nEmails > 0; }
    // True when nothing identifies the person: no name, no company, no contact.
    bool IsAnonymous() const;
};

// strText without surrounding spaces and tabs, letters in lower case and,
// on the Windows-1252 page, without accents (ß becomes ss, æ ae, œ oe, þ th).
std::string FoldName(const CString& strText);

// The digits of a phone number, with a leading '+' when the number is
// written with its country code ("+" or "00" before the first digit); a
// "(0)" after a '+' is left out. Empty when the text has no digit.
std::string PhoneDigits(const CString& strText);

// The address without surrounding spaces, in lower case; empty when the
// text holds no '@'.
std::string NormaliseEmail(const CString& strText);

// Whether two PhoneDigits results name the same number (see above).
bool SamePhone(std::string_view a, std::string_view b);

// The part of a PhoneDigits result that every number SamePhone takes for
// it shares: its last six digits (all of them when it has fewer).
std::string_view PhoneIndexPart(std::string_view phone);

// The keys of one address record.
void MakePersonKeys(const AddressData& data, CPersonKeys& keys);

// keys as one text (its fields apart by bytes 0x1E and 0x1F, which no key
// holds), and back; UnpackPersonKeys fills keys (replaced) from a text that
// PackPersonKeys made.
void PackPersonKeys(const CPersonKeys& keys, std::string& strPacked);
void UnpackPersonKeys(std::string_view packed, CPersonKeys& keys);

// Whether the two records are the same person (see above).
bool SamePerson(const CPersonKeys& a, const CPersonKeys& b);

FERRY_END_EXPORTS
