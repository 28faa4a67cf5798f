/*
 * Turns a dialog's help topic number into the text its help box shows. The texts sit in a constant
 * table keyed by topic, and a lookup walks the table from the top until a key equals the number
 * asked for. A number with no entry gets a general text, so the caller has no failure to handle.
 */
#include "app/desktop/DialogHelp.h"

#include "export/ExpFileDialog.h"
#include "platform/ui/WinDef.h"
#include "resources/ResourceIds.h"

namespace {

struct CHelpTopic {
    // Must equal the number the dialog passes as its help topic: the base plus the template's
    // number, or for Export To File a constant of its own. An entry whose key differs is not
    // found, and the dialog shows the general text.
    DWORD_PTR dwTopic;
    const char* pszText;
};

// The first match wins, so a second entry for the same topic would not be reached.
const CHelpTopic s_aTopics[] = {
    {HID_BASE_RESOURCE + IDD_IMPORT_FIELDS,
     "Specify Import Fields\n\n"
     "Row by row, each field on the left receives the value beside it on the right. Drag a "
     "field's name onto another row to exchange the two; clear a field's box to leave it out. "
     "The arrow buttons (or the arrow keys on them) step through the file's records; Reset puts "
     "every field back in its own row. Choose the file's character set, and for the address "
     "table what to do with people the table already has (Duplicates). OK imports every record "
     "of the file; Cancel imports nothing.\n\n"
     "More: 'man ferry', 'ferry import --help', and the README's sections \"Usage\" and \"On a "
     "desktop\"."},
    {HID_BASE_RESOURCE + IDD_EXPORT_FIELDS,
     "Specify Export Fields\n\n"
     "Every ticked field is written, in the order of the list: drag a field's name onto "
     "another row to exchange the two, clear its box to leave it out. OK writes the file; "
     "Cancel writes nothing.\n\n"
     "More: 'man ferry', 'ferry export --help', and the README's sections \"Usage\" and \"On a "
     "desktop\"."},
    {HELP_TOPIC_EXPORT_FILE,
     "Export To File\n\n"
     "Name the file to write and choose its type under \"Export as:\" (a name ending in .csv, "
     ".tab, .vcf or .ldif chooses the type by itself), and whether all records or only the "
     "selected "
     "ones are written. Export goes on to the fields to write (a vCard file holds every "
     "field).\n\n"
     "More: 'man ferry', 'ferry export --help', and the README's sections \"Usage\" and "
     "\"vCard\"."},
    {HID_BASE_RESOURCE + IDD_IMPORT_FILE,
     "Import\n\n"
     "Choose the file to import and its type under \"Files of type:\" (a name ending in .csv, "
     ".tab, .tsv, .txt, .vcf or .ldif chooses the type by itself). A comma- or tab-separated "
     "file goes on to Specify Import Fields; a vCard or LDIF file is read as it is.\n\n"
     "More: 'man ferry', 'ferry import --help', and the README's sections \"Usage\" and "
     "\"vCard\"."},
};

}  // namespace

CString DialogHelpText(DWORD_PTR dwData) {
    for (const CHelpTopic& topic : s_aTopics) {
        if (topic.dwTopic == dwData) {
            return topic.pszText;
        }
    }
    // Reached when no key matched; a dialog added without an entry above shows this.
    return "ferry moves records between files and the organiser's tables.\n\n"
           "More: 'man ferry', 'ferry --help', and the README.";
}
