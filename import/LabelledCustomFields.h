// The one rule by which both imports keep a birthday and a web address:
// the address table has no such fields, so each goes into a custom field
// that carries its name as the label ("Birthday", "Website", or the name a
// file's column gives it, such as "Geburtstag"). The CSV import places its
// Birthday and Website columns by it, the vCard import its BDAY and URL;
// the vCard export knows such a field by its label and writes it back as
// BDAY or URL.
//
// Free functions without state. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/CString.h"

enum LabelledKind {
    LabelledNone = -1,
    LabelledBirthday = 0,
    LabelledWebsite = 1,
};

// The label a field of the kind gets when the file gives it no name of its
// own: "Birthday" or "Website".
const char* DefaultLabelOf(LabelledKind nKind);

// The kind a custom label names, in any language the column-name table
// knows ("Birthday", "Date of Birth", "Geburtstag", "Web Page", "Website"),
// or LabelledNone. bUtf8: the label is UTF-8, else in the ANSI page.
LabelledKind LabelledKindOf(const CString& strLabel, bool bUtf8);

// True when strLabel is what custom field n (1 to 4) is called while nobody
// has named it: empty, or "Custom n".
bool IsDefaultCustomLabel(const CString& strLabel, int n);

// The custom field (1 to 4) that takes a value of nKind, given the four
// fields' labels as they stand (index 0 for field 1) and the fields the
// record fills already (rgbUsed): the field nHint (1 to 4; 0 for none) when
// it is free and its label is the default or names the kind; else the first
// free field whose label names the kind; else the first free field with its
// default label. Returns 0 when no field is left; the caller then keeps the
// value in the note.
int ChooseLabelledCustomField(LabelledKind nKind, const CString rgstrLabels[4],
                              const bool rgbUsed[4], bool bUtf8, int nHint = 0);

FERRY_END_EXPORTS
