// The mapping between the vCard contact model (UTF-8, LF line breaks) and the
// host's address records (the ANSI code page, CR LF line breaks): what an
// export makes of a record and what an import makes of a contact.
//
// Record to contact: every field; a filled phone slot becomes a TEL (or, with
// the E-Mail label, an EMAIL) whose kind its label names, with the slot it
// came from, the preferred mark on the display phone, and the label's text
// when no kind names it; the category (none for Unfiled); the custom fields
// that hold a value, with the table's label.
//
// Contact to record: the text cut to each field's length; a phone goes to
// the slot a ferry export gave it, else to a free slot whose default label is
// its kind's, else to the first free slot, with the label that its kind (or
// its own label) names among the table's, else the slot's default; phones past
// the fifth, and the lines the reader kept for properties without a field,
// are added to the note; the category by name as the address import matches
// it (16 means so; another index is taken as it is).
//
// Free functions over borrowed objects; nothing is kept between calls. UI
// thread only.
#pragma once

#include "host/RecTable.h"

class CCategoryRule;
#include "vcard/VCardContact.h"

// How many values a conversion changed, for the user's report.
struct CVCardTextCounts {
    int m_nChanged = 0;  // a character the target lacks became '?', or a lone CR became a break
    int m_nCut = 0;      // longer than its field: cut
};

// Fills contact (replaced) from the record that record designates on table.
// Returns false, with contact empty, when record designates none.
bool ContactFromRecord(const CAddressRecord& record, CAddressTable& table, CVCardContact& contact,
                       CVCardTextCounts& counts);

// Writes contact into the record that record designates (just created, so
// empty) on table, with category selection nCategory: 16 files it by the
// card's category names through pCategories (borrowed; null: a rule that
// creates nothing), which may add the line that keeps the names to the
// note; another index is taken as it is. Does not touch the table's custom
// labels (see CustomLabelOf). Returns false when record designates none.
bool RecordFromContact(const CVCardContact& contact, CAddressTable& table, int nCategory,
                       CCategoryRule* pCategories, CAddressRecord& record,
                       CVCardTextCounts& counts);

// Moves the birthday and the web address of contact into the custom fields
// that the imports' shared rule chooses (import/LabelledCustomFields.h) by
// the table's labels as they stand and the fields contact fills already,
// each labelled as that field is, or by its own label, or "Birthday" and
// "Website"; one that finds no field becomes an extra line for the note.
// The caller sets the table's labels (see CustomLabelOf).
void PlaceLabelledValues(CVCardContact& contact, const CAddressTable& table);

// The ANSI form of a custom label of contact, n from 1 to 4: empty when the
// card gives none.
CString CustomLabelOf(const CVCardContact& contact, int n, CVCardTextCounts& counts);

// The text conversions the mapping makes, for the mapping's tests and the
// report: ANSI bytes with CR LF (or lone CR or LF) breaks to UTF-8 with LF,
// and back, cut to nMaxLength bytes (negative: not cut).
std::string AnsiToContactText(const CString& strText, CVCardTextCounts& counts);
CString ContactTextToAnsi(const std::string& strText, int nMaxLength, CVCardTextCounts& counts);
