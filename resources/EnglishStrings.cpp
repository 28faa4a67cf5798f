// The English string table.
//
// Texts are bytes of ANSI code page 1252: "\n" is a line break inside the
// text (the message boxes show it as one), "\xAE" is the registered sign.
#include "resources/EnglishResources.h"
#include "resources/ResourceIds.h"

namespace {

// One entry of the built-in table. It holds only a number and a pointer to a string literal, so
// the table is constant data that owns nothing and needs no cleanup.
struct CStringRow {
    // String numbers are separate from dialog numbers: 4015 here is the memo-split prompt, while
    // the dialog template 4015 is Specify Export Fields.
    UINT nID;
    // Ends at its NUL, because no length goes with it; a text with a NUL inside would be cut short
    // there.
    const char* pszText;
};

// Row order does not matter as long as each number appears once. A filter is a description and its
// patterns, each closed by a bar: IDS_FILTER_CSV_EXPORT shows "*.csv; *.txt" but matches only
// *.csv. An ampersand marks the access key, and F, D and C here must stay distinct from K, S, R
// and H in the import dialog's template. A hex escape takes in every hex digit after it, so the
// space after \xAE is needed: a letter from a to f directly behind it would become part of the
// number.
const CStringRow s_aStrings[] = {
    {IDS_LAST_NAME, "Last Name"},
    {IDS_FIRST_NAME, "First Name"},
    {IDS_TITLE, "Title"},
    {IDS_COMPANY, "Company"},
    {IDS_WORK, "Work"},
    {IDS_HOME, "Home"},
    {IDS_FAX, "Fax"},
    {IDS_EMAIL, "E-Mail"},
    {IDS_CATEGORY, "Category"},
    {IDS_ADDRESS, "Address"},
    {IDS_CITY, "City"},
    {IDS_STATE, "State"},
    {IDS_ZIP, "Zip"},
    {IDS_COUNTRY, "Country"},
    {IDS_NOTE, "Note"},
    {IDS_CUSTOM1, "Custom 1"},
    {IDS_CUSTOM2, "Custom 2"},
    {IDS_CUSTOM3, "Custom 3"},
    {IDS_CUSTOM4, "Custom 4"},
    {IDS_PRIVATE, "Private"},
    {IDS_PHONE1, "Phone 1"},
    {IDS_PHONE2, "Phone 2"},
    {IDS_PHONE3, "Phone 3"},
    {IDS_PHONE4, "Phone 4"},
    {IDS_MEMO, "Memo"},
    {IDS_UNFILED, "Unfiled"},
    {IDS_PHONE5, "Phone 5"},
    {IDS_MOBILE, "Mobile"},
    {IDS_RECORD, "Record "},
    {IDS_PROVINCE, "Province"},
    {IDS_POSTAL_CODE, "Postal Code"},
    {IDS_TOWN, "Town"},
    {IDS_COUNTY, "County"},
    {IDS_POST_CODE, "Post Code"},

    {IDS_FILTER_CSV_IMPORT, "Comma Separated (*.csv; *.txt)|*.csv;*.txt|"},
    {IDS_FILTER_TSV_IMPORT, "Tab Separated Values (*.tab; *.tsv; *.txt)|*.tab;*.tsv;*.txt|"},
    {IDS_FILTER_TEXT, "Text (*.txt)|*.txt|"},
    {IDS_FILTER_TSV_EXPORT, "Tab Separated Values (*.tab; *.txt)|*.tab|"},
    {IDS_FILTER_ADDRESS_ARCHIVE, "Address Archive (*.aba)|*.aba|"},
    {IDS_FILTER_MEMO_ARCHIVE, "Memo Pad Archive (*.mpa)|*.mpa|"},
    {IDS_FILTER_DATEBOOK_ARCHIVE, "Date Book Archive (*.dba)|*.dba|"},
    {IDS_FILTER_TODO_ARCHIVE, "To Do Archive (*.tda)|*.tda|"},
    {IDS_FILTER_CSV_EXPORT, "Comma Separated (*.csv; *.txt)|*.csv|"},
    {IDS_FILTER_VCARD, "vCard File (*.vcf)|*.vcf|"},
    {IDS_FILTER_VCAL, "vCal File (*.vcs)|*.vcs|"},

    {IDS_TABLE_FULL,
     "Additional records could not be imported because the maximum number of\n"
     "records has been reached. In order to import additional records, you\n"
     "must first delete or archive some records and perform a Tidewell\xAE operation."},
    {IDS_EXPORT_COMPLETE, "Export complete."},
    {IDS_EXPORT_OPEN_ERROR, "Export Error: Unable to open file for export."},
    {IDS_IMPORT_ORDER_KEY, "ImportOrder"},
    {IDS_MEMO_SPLIT_PROMPT,
     "The text you have chosen to import into the Memo Pad will not fit into a single memo.\n"
     "Instead the text will be broken up into %d separate memos. Press OK to continue."},
    {IDS_EXPORT_ERROR_PREFIX, "Export error: "},
    {IDS_LABEL_TRUNCATED,
     "One of the custom labels in the template file is longer\n"
     "than the maximum length and has been truncated."},
    {IDS_HEADER_LABEL_TRUNCATED,
     "One of the custom labels taken from the file's column names is longer\n"
     "than the maximum length and has been truncated."},
    {IDS_VCARD_LABEL_TRUNCATED,
     "One of the custom labels in the vCard file is longer\n"
     "than the maximum length and has been truncated."},
    {IDS_LAST_READING_ENGLISH, "Last Name Reading"},
    {IDS_FIRST_READING_ENGLISH, "First Name Reading"},
    {IDS_COMPANY_READING_ENGLISH, "Company Reading"},
    {IDS_HEADER_ROW, "&First record holds column names"},
    {IDS_DUPLICATES, "&Duplicates:"},
    {IDS_IMPORT_STOPPING, "Stopping the import; nothing is saved"},
    {IDS_NEW_CATEGORIES, "&Create the categories the table lacks"},
    {IDS_ORDER_FELL_BACK,
     "Your saved field order was made for a file with more columns than this one.\n"
     "The fields it placed on columns that this file does not have are back in\n"
     "the table's order."},
    {IDS_PREFERENCES_SECTION, "Preferences"},
    {IDS_PRIVATE_KEY, "Private"},
};

}  // namespace

// Runs after FerryCreateEnglishResources has set code page 1252, which these bytes are written in.
// It has no result to check: a std::bad_alloc passes through to that function, which drops the
// partly filled module and returns null.
void FerryAddEnglishStrings(CResourceModule& module) {
    for (const CStringRow& row : s_aStrings) {
        // Setting a number again replaces its text, so if two rows shared a number the later one
        // would win without any error.
        module.SetString(row.nID, row.pszText);
    }
}
