/*
 * Holds the command line's vocabulary as constant tables and answers questions about it.
 * s_commands has a row per command and s_options a row per option and the commands that take it,
 * some rows pointing to a list of value words. FindCommand, FindOption and FindWord look up what
 * the user typed, while GlobalHelp and CommandHelp build the help from the same rows, so an option
 * accepted for a command and its description stay together. The tables do not change while the
 * program runs, and the pointers and spans handed out refer straight into them.
 */
#include "app/cli/OptionTable.h"

#include <cstring>

#include "catalogue/FileTypes.h"
#include "host/RecTableTypes.h"
#include "import/ImportDuplicates.h"
#include "ldif/LdifTypes.h"
#include "textio/CharSet.h"
#include "vcard/VCardTypes.h"

namespace {

// Short names for the masks in the "commands" column of s_options; rows combine them with |. The
// commands without a name here have no options of their own, only those marked kEveryCommand.
constexpr CommandMask kTypes = CommandBit(CmdTypes);
constexpr CommandMask kImport = CommandBit(CmdImport);
constexpr CommandMask kExport = CommandBit(CmdExport);
constexpr CommandMask kList = CommandBit(CmdList);

// The words of the values. A table word's code is 1 for the address table.
constexpr CValueWord s_tableWords[] = {{"address", 1}, {"memo", 0}};
// For --app of 'ferry types', the one command that also knows the date book and the to-do list;
// the --table words stop at address and memo.
constexpr CValueWord s_appWords[] = {{"address", AppMaskAddress},
                                     {"memo", AppMaskMemo},
                                     {"datebook", AppMaskDateBook},
                                     {"todo", AppMaskTaskList}};
// Shared by the --type rows of import and export. Both rows ignore case, so "CSV" and "csv" give
// the same code. That text is for memos and vcard and ldif for addresses is not expressed here,
// only in the help.
constexpr CValueWord s_typeWords[] = {
    {"csv", FmtCSV}, {"tsv", FmtTSV}, {"text", FmtText}, {"vcard", FmtVCard}, {"ldif", FmtLDIF}};
// A last member of false keeps a word out of the list TakesWords prints while FindWord still
// accepts it. So "utf8" works, but a message offers only "utf-8".
constexpr CValueWord s_importCharSetWords[] = {{"ansi", CharSetANSI},
                                               {"dos", CharSetDOS},
                                               {"mac", CharSetMac},
                                               {"utf-8", CharSetUTF8},
                                               {"utf8", CharSetUTF8, false}};
// Shorter than the import list: dos and mac are no words of an export. Both --charset rows have
// the kind ValueWordOr, under which a value outside the list may still be good, namely the name of
// another character set.
constexpr CValueWord s_exportCharSetWords[] = {
    {"ansi", CharSetANSI}, {"utf-8", CharSetUTF8}, {"utf8", CharSetUTF8, false}};
// Beside the words, --charset takes any character set ICU knows by name.
// -1: by the file's look.
constexpr CValueWord s_headerWords[] = {{"auto", -1}, {"yes", 1}, {"no", 0}};
// The order of the words is the order in which TakesWords names them: "--duplicates takes add,
// skip or merge".
constexpr CValueWord s_duplicateWords[] = {{"add", DupAdd}, {"skip", DupSkip}, {"merge", DupMerge}};
// The single special word of import's --category; other values are category names. That row
// compares with case, so "All" does not match here and counts as a name.
constexpr CValueWord s_categoryWords[] = {{"all", kAllCategories}};
// The code of each word is the separator character itself, so no second table is needed to
// translate it. The signs and "bar" are unlisted spellings: "semicolon" and ";" both give ';'.
constexpr CValueWord s_separatorWords[] = {{"comma", ','},    {"semicolon", ';'}, {"tab", '\t'},
                                           {"pipe", '|'},     {",", ',', false},  {";", ';', false},
                                           {"|", '|', false}, {"bar", '|', false}};
// The short forms "3" and "4" are accepted but not listed, so a message names just 3.0 and 4.0.
constexpr CValueWord s_vcardWords[] = {{"3.0", VCardVersion30},
                                       {"4.0", VCardVersion40},
                                       {"3", VCardVersion30, false},
                                       {"4", VCardVersion40, false}};

// clang-format off
const COptionRow s_options[] = {
    {"--table", kImport | kExport | kList, ValueWord, "TABLE", s_tableWords, false,
     "address (default) or memo"},

    {"--app", kTypes, ValueWord, "APP", s_appWords, false,
     "address (default), memo, datebook or todo"},
    {"--export", kTypes, ValueNone, nullptr, {}, false,
     "the export direction instead of import"},
    {"--templates", kTypes, ValueFolder, "DIR", {}, false,
     "the template folder to scan"},

    {"--type", kImport, ValueWord, "TYPE", s_typeWords, true,
     "csv, tsv, text (memo table only), vcard or ldif\n"
     "(address table only); without it the type comes from\n"
     "the template's first line or from the file's extension,\n"
     "as 'ferry types' lists them (.csv, .tab, .tsv, .vcf,\n"
     ".ldif; .txt is plain text for memos);\n"
     "--type text, or a type only memos take, without\n"
     "--table imports into the memo table and says so"},
    {"--template", kImport, ValueFile, "FILE", {}, false,
     "a template that maps the file's columns to fields; its\n"
     "arrangement replaces the saved order"},
    {"--charset", kImport, ValueWordOr, "SET", s_importCharSetWords, true,
     "the file's character set: ansi (Windows-1252), dos\n"
     "(850), mac (Mac Roman), utf-8, or any other by its\n"
     "name (windows-1251, shift_jis, gb18030, iso-8859-2);\n"
     "without it a file with a UTF-8 or UTF-16 byte-order\n"
     "mark, or of valid UTF-8 text, is read as UTF-8, one\n"
     "whose letters show another code page in that page\n"
     "(the import says which and how sure), any other as\n"
     "ansi. Characters the code page lacks become the\n"
     "closest ones (or '?'), and the import says which"},
    {"--header", kImport, ValueWord, "WHEN", s_headerWords, false,
     "auto (default): a first record of column names (found\n"
     "by its look) is not imported, and without a template\n"
     "or --order the fields are matched to the columns by\n"
     "their names; yes or no decide it"},
    {"--separator", kImport, ValueWord, "CHAR", s_separatorWords, false,
     "the separator of a comma-separated file: comma,\n"
     "semicolon, tab or pipe (or , ; |); without it the one\n"
     "its first records use is found and, when not a comma,\n"
     "said"},
    {"--dry-run", kImport, ValueNone, nullptr, {}, false,
     "run the whole import, then show how the columns were\n"
     "matched, the first five records and the counts, and\n"
     "save nothing (neither records nor field order)"},
    {"--category", kImport, ValueWordOr, "CAT", s_categoryWords, false,
     "all (default): the Category field is offered and\n"
     "matched by name; NAME: the records go into that\n"
     "category and the Category field is not offered"},
    {"--order", kImport, ValueText, "ORDER", {}, false,
     "the field arrangement, in the saved-order form: one\n"
     "COLUMN,SKIP item per field in table order, joined by |\n"
     "(e.g. 1,0|0,0|2,1); used instead of the saved order"},
    {"--duplicates", kImport, ValueWord, "WHAT", s_duplicateWords, false,
     "what to do with an address record of a person the table\n"
     "(or the file, further up) already has: add (default)\n"
     "adds it all the same, skip leaves it out, merge gives\n"
     "the record there the values it lacks and overwrites\n"
     "nothing; the same person has the same last and first\n"
     "name (case, accents and surrounding spaces aside) and\n"
     "a phone number or e-mail address in common, or, when\n"
     "neither has one, the same company"},
    {"--yes", kImport, ValueNone, nullptr, {}, false,
     "answer OK or Cancel to every question (such as splitting\n"
     "a long text over several memos); without them a\n"
     "terminal is asked, and with no terminal the default\n"
     "answer is taken and said so",
     "--yes, --no"},
    {"--no", kImport, ValueNone, nullptr, {}, false, nullptr},
    {"--strict", kImport, ValueNone, nullptr, {}, false,
     "a vCard or LDIF file: the first problem (an unreadable\n"
     "property or line, a card without END, an empty card\n"
     "or entry) ends the import; nothing is imported"},
    {"--new-categories", kImport, ValueNone, nullptr, {}, false,
     "with --category all, a category name that the table\n"
     "lacks becomes a new category while the table has room\n"
     "(15 besides Unfiled); without it such a record goes to\n"
     "Unfiled and keeps the name in its note"},

    {"--type", kExport, ValueWord, "TYPE", s_typeWords, true,
     "csv, tsv, text (memo table only), vcard or ldif (address\n"
     "table only); without it the type comes from the\n"
     "extension (.csv, .tab, .vcf, .ldif; .txt is plain text,\n"
     "which without --table exports the memo table)"},
    {"--fields", kExport, ValueText, "LIST", {}, false,
     "the fields to export, in order, separated by commas (e.g.\n"
     "\"First Name,Last Name,Work\"); default: every field in\n"
     "table order. A field is named by its label or by its\n"
     "column name in the database (last_name_reading names the\n"
     "last name's reading whatever a language library calls\n"
     "it), without regard to case."},
    {"--selected", kExport, ValueText, "NUMBERS", {}, false,
     "export only these records, separated by commas (the\n"
     "Id column of 'ferry list --tsv'): the dialog's\n"
     "\"Currently selected records\"; - reads them from\n"
     "standard input, one a line or separated by commas"},
    {"--category", kExport, ValueText, "NAME", {}, false,
     "export only the records of category NAME, the same way"},
    {"--vcard", kExport, ValueWord, "VERSION", s_vcardWords, false,
     "vCard 3.0 (default) or 4.0, for an address export to a\n"
     "vCard file (.vcf, or --type vcard): every field, the\n"
     "phone labels and slots, UTF-8; --fields does not apply"},
    {"--charset", kExport, ValueWordOr, "SET", s_exportCharSetWords, true,
     "the file's character set: by default the text as it\n"
     "is stored (UTF-8; FERRY_ANSI_CODEPAGE=1252: that\n"
     "page); utf-8; ansi or windows-1252 for the old bytes;\n"
     "or any other by its name (windows-1251, shift_jis).\n"
     "Characters the set lacks become the closest ones it\n"
     "has (or '?'), and the export says how many"},
    {"--bom", kExport, ValueNone, nullptr, {}, false,
     "with a UTF-8 file: begin it with a byte-order mark"},
    {"--header", kExport, ValueNone, nullptr, {}, false,
     "a csv or tsv file begins with a row of the fields' labels"},

    {"--tsv", kList, ValueNone, nullptr, {}, false,
     "every field, tab-separated, with a header line; tabs, line\n"
     "breaks and backslashes inside values written as \\t, \\n,\n"
     "\\r and \\\\; the bytes as stored (the ANSI code page)"},

    {"--addressbook", kImport | kExport, ValueText, "NAME", {}, false,
     "with an http:// or https:// address: the address book\n"
     "to use, by its name or the last part of its path, when\n"
     "the server has several"},
    {"--netrc-file", kImport | kExport, ValueFile, "FILE", {}, false,
     "with an address: the netrc file that holds the user name\n"
     "and password (default ~/.netrc; without an entry a\n"
     "terminal is asked, the password not shown); they are\n"
     "never taken from the command line"},
    {"--ca-file", kImport | kExport, ValueFile, "FILE", {}, false,
     "with an https:// address: trust the certificate\n"
     "authorities of FILE (PEM) instead of the system's; the\n"
     "server's certificate is always checked"},

    {"--db", kEveryCommand, ValueFile, "PATH", {}, false,
     "the database (default: $XDG_DATA_HOME/ferry/organiser.db, else\n"
     "~/.local/share/ferry/organiser.db; created on first use with\n"
     "the default categories and phone labels)"},
    {"--user", kEveryCommand, ValueText, "N", {}, false,
     "the current user, whose import field order is read and saved\n"
     "(default 1; 0 means no user: no order is read or saved)"},
    {"--wait", kEveryCommand, ValueText, "S", {}, false,
     "how long to wait for another ferry command that is saving\n"
     "(default: the setting wait-seconds of 'ferry config', 60)"},
    {"--quiet", kEveryCommand, ValueNone, nullptr, {}, false,
     "show nothing but errors: no progress, notices or summaries"},
    {"--progress", kEveryCommand, ValueNone, nullptr, {}, false,
     "show progress even when stderr is not a terminal (on a\n"
     "terminal a progress bar is shown for any step that lasts)"},
    {"--gui", kEveryCommand, ValueNone, nullptr, {}, false,
     "show the dialogs in windows on the desktop (the default when\n"
     "standard input is a terminal and DISPLAY or WAYLAND_DISPLAY\n"
     "names a display); import and export then need no FILE: a\n"
     "file dialog asks for it"},
    {"--no-gui", kEveryCommand, ValueNone, nullptr, {}, false,
     "drive the dialogs from the command line, in the terminal"},
    {"--help", kEveryCommand, ValueNone, nullptr, {}, false,
     "describe the command"},
    {"--version", kEveryCommand, ValueNone, nullptr, {}, false,
     "print the version and exit"},
};

// After the name and summary each row gives the least and most arguments, whether a file dialog
// may stand in for a missing FILE, and the column where the option descriptions start. 'config'
// allows 0 to 3, for "set KEY VALUE". The five commands without options of their own have column
// 0, which is not used. A synopsis followed by options ends in an empty line, because CommandHelp
// appends the options directly, and an epilogue with text begins with one. GlobalHelp lists the
// commands in this order.
const CCommandRow s_commands[] = {
    {CmdTypes, "types", "list the file types and templates for an application", 0, 0, false, 19,
     "Usage: ferry types [--app address|memo|datebook|todo] [--export] [--templates DIR]\n"
     "\n"
     "Lists the file types an application can import (or, with --export, export),\n"
     "followed by the template files found in DIR (files *.csv whose first line\n"
     "names CSV, TSV or DBF). One entry a line, tab-separated: index, format,\n"
     "description (a file-dialog filter), template path. The types ferry can run\n"
     "come first (with --export for addresses, also vCard, which ferry writes\n"
     "itself: index -); after them, under \"known types this host does not\n"
     "handle:\", the ones it only lists (archives, vCal, dBase templates).\n"
     "\n"
     "Every template file of DIR that is not listed is named on stderr. Exit\n"
     "status 1 when DIR does not exist or is no folder, or a template file in it\n"
     "cannot be read (the list of templates stops before the first such file).\n"
     "\n",
     ""},
    {CmdImport, "import", "import a comma-separated, tab-separated, text, vCard or LDIF file", 1, 1,
     true, 20,
     "Usage: ferry import FILE [--table address|memo] [--type csv|tsv|text|vcard|ldif]\n"
     "                         [--template FILE] [--charset ansi|dos|mac|utf-8|SET]\n"
     "                         [--category all|NAME] [--order ORDER]\n"
     "                         [--header auto|yes|no] [--duplicates add|skip|merge]\n"
     "                         [--separator CHAR] [--dry-run] [--yes|--no] [--strict]\n"
     "                         [--new-categories]\n"
     "       ferry import URL [--addressbook NAME] [--netrc-file FILE] [--ca-file FILE]\n"
     "                        [--category all|NAME] [--duplicates add|skip|merge]\n"
     "                        [--dry-run] [--strict] [--new-categories]\n"
     "\n"
     "Imports every record of FILE into a table through the Specify Import\n"
     "Fields dialog, run headless with this command as its user: it arranges\n"
     "and ticks the fields as --order says, chooses the --charset and presses\n"
     "OK; the dialog saves the field order for the current user. The import is\n"
     "saved whole or not at all. On a desktop (--gui) the dialog opens in a\n"
     "window for you to arrange, and without FILE the Import dialog asks for it.\n"
     "\n",
     "\n"
     "A vCard file (2.1, 3.0 or 4.0) goes into the address table without the\n"
     "dialog, one record per card, the phones into the slots their types name;\n"
     "what no field holds is added to the note. --template, --order, --charset\n"
     "and --header do not apply; --dry-run does. A property that cannot be read\n"
     "is reported (card, line, property, why) and left out, the card kept; a\n"
     "card goes only when nothing of a person is left, and the counts are said.\n"
     "A file with no card fails (exit status 1).\n"
     "\n"
     "An LDIF file (an address book's export) goes the same way, one record per\n"
     "entry; its lists (groupOfNames) give their members categories.\n"
     "\n"
     "URL, an http:// or https:// address, is a CardDAV address book, or a server\n"
     "whose address book is found (/.well-known/carddav, the user's principal, its\n"
     "address-book home); its cards are imported as a vCard file's are. The user\n"
     "name and password come from ~/.netrc (or --netrc-file), else a terminal is\n"
     "asked (the password not shown); never from the command line.\n"},
    {CmdExport, "export",
     "export a table to a comma-separated, tab-separated, text, vCard or LDIF file", 1, 1, true, 18,
     "Usage: ferry export FILE [--table address|memo] [--type csv|tsv|text|vcard|ldif]\n"
     "                         [--fields LIST] [--selected NUMBERS|--category NAME]\n"
     "                         [--vcard 3.0|4.0] [--charset ansi|utf-8|SET] [--bom] [--header]\n"
     "       ferry export URL [--selected NUMBERS|--category NAME] [--vcard 3.0|4.0]\n"
     "                        [--addressbook NAME] [--netrc-file FILE] [--ca-file FILE]\n"
     "\n"
     "Exports the table to FILE through the Export To File and Specify Export\n"
     "Fields dialogs, the options filling them in (a vCard or LDIF export\n"
     "writes every field without them). FILE is replaced only once the whole\n"
     "export is on disk; a failed or interrupted export leaves it as it was.\n"
     "Private records are left out when the setting Preferences/Private is 0.\n"
     "On a desktop (--gui) Specify Export Fields opens in a window, and without\n"
     "FILE the Export To File dialog asks for the file and its type (--type\n"
     "chooses the type it opens with).\n"
     "\n",
     "\n"
     "In the Export To File dialog, Help (or F1) says: run 'ferry export --help'.\n"
     "\n"
     "URL, an http:// or https:// address of a CardDAV address book (or of its\n"
     "server), gets one card a record. A card written before is replaced only\n"
     "while it is as that export left it; one changed on the server since is\n"
     "reported and left alone (exit status 3).\n"},
    {CmdList, "list", "show the records of a table", 0, 0, false, 18,
     "Usage: ferry list [--table address|memo] [--tsv]\n"
     "\n"
     "Shows the records of a table (deleted ones left out).\n"
     "\n",
     ""},
    {CmdCheck, "check", "read the whole database and report any damage", 0, 0, false, 0,
     "Usage: ferry check\n"
     "\n"
     "Reads every page of the database and says whether it is intact. Exit\n"
     "status 0 when it is, 1 when it is damaged or cannot be read.\n",
     ""},
    {CmdImports, "imports", "list the imports, which 'ferry undo' can take back", 0, 0, false, 0,
     "Usage: ferry imports\n"
     "\n"
     "Lists every import: its Id, when it ran (UTC), the table, how many records\n"
     "it added, the file, and whether it was undone.\n",
     ""},
    {CmdUndo, "undo", "take back the last import (or a given one)", 0, 1, false, 0,
     "Usage: ferry undo [ID]\n"
     "\n"
     "Takes back the last import (or import ID, from 'ferry imports'): removes the\n"
     "records it added, in one transaction, when every one of them is still as the\n"
     "import stored it, and says how many it removed. When one has changed or\n"
     "gone since, nothing is removed (exit status 1).\n",
     ""},
    {CmdConfig, "config", "show or change the settings (the record limit, ...)", 0, 3, false, 0,
     "Usage: ferry config [list | get KEY | set KEY VALUE]\n"
     "\n"
     "Shows or changes the settings kept in the database (which is created when\n"
     "it does not exist yet). 'list' (the default) shows every setting with its\n"
     "value, its place in the setting table and what it does; 'get' prints one\n"
     "value; 'set' checks a value and stores it.\n"
     "\n"
     "Settings:\n"
     "  max-records N       the most records one table may hold (default 10000;\n"
     "                      -1: no limit)\n"
     "  wait-seconds N      how long to wait for another ferry command that is\n"
     "                      saving (default 60; --wait S wins)\n"
     "  private-records 0|1 1 (default): exports include private records;\n"
     "                      0: they are left out\n"
     "  language-dir DIR    the folder of the language library FERRYLANG.lang\n"
     "                      (\"\" for none: English); FERRY_LANG_DIR wins\n"
     "\n"
     "The code pages are not settings: FERRY_ANSI_CODEPAGE and FERRY_OEM_CODEPAGE\n"
     "set them for a run.\n"
     "\n"
     "Example: ferry config set max-records 50000\n",
     ""},
    {CmdGui, "gui", "open the main window: the address book and the memo pad", 0, 0, false, 0,
     "Usage: ferry gui\n"
     "\n"
     "Opens the organiser's main window on the desktop (what 'ferry' with no\n"
     "command does there): the address book or the memo pad, a category filter,\n"
     "and the menus. Select records with the mouse or the keys (Shift and Ctrl\n"
     "for more than one, Ctrl+A for all; typing letters selects the first name\n"
     "that begins with them); File > Export... (Ctrl+E) offers \"Currently\n"
     "selected records\", File > Import... (Ctrl+I) imports into the table on\n"
     "view and selects what it brought, Edit > Delete flags the selected records\n"
     "deleted. The list shows another ferry command's changes as they are saved.\n"
     "Exit status 1 when no display can be opened.\n",
     ""},
};
// clang-format on

const char* const s_pszGlobalSynopsis =
    "Usage: ferry [--db PATH] [--user N] [--wait S] [--quiet|--progress] [--gui|--no-gui]\n"
    "             COMMAND [ARGS]\n"
    "\n"
    "Imports files into the organiser's address and memo tables and exports\n"
    "them again. The tables live in an SQLite database.\n"
    "\n"
    "Commands:\n";
// Column of the command summaries in the global help. The longest name, "imports", takes 9
// characters with its indent, which leaves two spaces before the text; a longer name needs a
// larger number here.
constexpr int kSummaryColumn = 11;
// Column of the descriptions under "Options for every command". The widest entry, "--progress",
// takes 12 characters with its indent, which again leaves two spaces.
constexpr int kGlobalHelpColumn = 14;
// Starts with a line break to set it off from the last option, since GlobalHelp appends it as it
// is.
const char* const s_pszGlobalEpilogue =
    "\n"
    "Exit status: 0 success; 1 failure, nothing changed; 2 wrong command line;\n"
    "3 an import stopped early (table full, or a memo split was declined) and\n"
    "what it had added is saved.\n"
    "Run 'ferry COMMAND --help' for the options of a command.\n"
    "\n"
    "Files: the database as above; the language library FERRYLANG.lang in the\n"
    "folder FERRY_LANG_DIR names (or the setting language-dir).\n";

// "  NAME" padded to nColumn (two spaces when it reaches it), then the
// description, its later lines indented to nColumn.
CString HelpEntry(const CString& strName, const char* pszText, int nColumn) {
    // With column 20, "  --table TABLE" has 15 characters and gets 5 spaces. "  --addressbook
    // NAME" has exactly 20, so it gets two spaces and its first line starts at 22, while its later
    // lines start at 20.
    CString strEntry = "  " + strName;
    if (strEntry.GetLength() < nColumn) {
        strEntry += CString(' ', nColumn - strEntry.GetLength());
    } else {
        strEntry += "  ";
    }
    // pszText must not be null. Nothing is wrapped here: the texts carry their own line breaks,
    // and each line ends up nColumn characters wider than it looks in the table.
    for (const char* p = pszText; *p != '\0'; ++p) {
        strEntry.AppendChar(*p);
        // The indent follows every line break, so a text should not end in one: that would leave a
        // last line of spaces. The closing line break is added after the loop.
        if (*p == '\n') {
            strEntry += CString(' ', nColumn);
        }
    }
    strEntry += '\n';
    return strEntry;
}

// Builds the left side of an entry from the row and leaves the layout to HelpEntry. Rows with a
// null pszHelp must be kept out by the caller, because HelpEntry reads the text without a check.
CString OptionHelp(const COptionRow& row, int nColumn) {
    CString strName = row.pszHelpName != nullptr ? CString(row.pszHelpName) : CString(row.pszName);
    // A row with a help name of its own is shown exactly so, without a value name. That is how
    // --yes and --no share one entry: the --yes row is shown as "--yes, --no", and the --no row
    // has no help text and is skipped.
    if (row.pszHelpName == nullptr && row.pszValue != nullptr) {
        strName += ' ';
        strName += row.pszValue;
    }
    return HelpEntry(strName, row.pszHelp, nColumn);
}

}  // namespace

// The span takes its length from the array, so a new row needs no count changed. It refers to
// static data and stays valid for the whole run.
std::span<const COptionRow> OptionRows() {
    return s_options;
}

std::span<const CCommandRow> CommandRows() {
    return s_commands;
}

// Matches the full name with its case, so "imp" and "Import" find nothing. There are no
// abbreviations, and "import" and "imports" are two separate commands. The result points into
// s_commands and must not be freed; null means the name is unknown.
const CCommandRow* FindCommand(const std::string& strName) {
    for (const CCommandRow& row : s_commands) {
        if (strName == row.pszName) {
            return &row;
        }
    }
    return nullptr;
}

// One name can have several rows, so the command decides which one counts. --header has a row for
// import that takes a word and a row for export that is a plain flag; --type, --charset and
// --category are split in the same way. Null means that no row fits, also when the option exists
// for another command only.
const COptionRow* FindOption(const std::string& strName, const CCommandRow* pCommand) {
    for (const COptionRow& row : s_options) {
        // A row with the right name but the wrong command does not end the search. For "--type"
        // with export, the import row comes first and fails the mask test, and the loop goes on to
        // the export row.
        if (strName != row.pszName) {
            continue;
        }
        // Options for every command are tested first and without a command, so "ferry --db PATH
        // list" is understood although --db is read before the command is known. The null test
        // guards the mask test, which reads the command's id.
        if (row.nCommands == kEveryCommand ||
            (pCommand != nullptr && (row.nCommands & CommandBit(pCommand->nId)) != 0)) {
            return &row;
        }
    }
    return nullptr;
}

// Translates a typed value into its code, unlisted spellings included. On FALSE nCode is left as
// it was, so a caller may set a default first. A row without words gives FALSE for every value.
// For the kind ValueWordOr a FALSE need not be an error, as the value can be a name.
BOOL FindWord(const COptionRow& row, const CString& strValue, int& nCode) {
    for (const CValueWord& word : row.words) {
        // Whether case counts is set per row, not per word: "UTF-8" is found for --charset, while
        // "Memo" is not found for --table.
        const bool bSame =
            row.bCaseless ? strValue.CompareNoCase(word.pszWord) == 0 : strValue == word.pszWord;
        if (bSame) {
            nCode = word.nCode;
            return TRUE;
        }
    }
    return FALSE;
}

// Makes the sentence that tells which words an option accepts, for example "--separator takes
// comma, semicolon, tab or pipe". It is built from the same list FindWord searches, so a new
// listed word shows up in the message by itself.
CString TakesWords(const COptionRow& row) {
    std::vector<const char*> listed;
    // The listed words are collected first, because the loop below has to know which one is last.
    // Counting the unlisted ones, which stand at the end of several lists, would put the "or" in
    // the wrong place or leave it out.
    for (const CValueWord& word : row.words) {
        if (word.bListed) {
            listed.push_back(word.pszWord);
        }
    }
    CString str = row.pszName;
    str += " takes ";
    for (size_t i = 0; i < listed.size(); ++i) {
        if (i > 0) {
            // The last word is joined by "or", the ones before it by commas. With two words, i = 1
            // is already the last, which gives "--table takes address or memo"; with a single word
            // nothing is joined.
            str += i + 1 == listed.size() ? " or " : ", ";
        }
        str += listed[i];
    }
    return str;
}

// Puts the global help together in reading order: synopsis, a line for each command, the common
// options, epilogue. The synopsis ends with "Commands:" and a line break, so the entries can
// follow it directly.
CString GlobalHelp() {
    CString strHelp = s_pszGlobalSynopsis;
    for (const CCommandRow& command : s_commands) {
        strHelp += HelpEntry(command.pszName, command.pszSummary, kSummaryColumn);
    }
    strHelp += "\nOptions for every command:\n";
    // The rows of --help and --version serve this list: ParseCommandLine acts on those two words
    // itself, before it looks up any option.
    for (const COptionRow& row : s_options) {
        if (row.nCommands == kEveryCommand && row.pszHelp != nullptr) {
            strHelp += OptionHelp(row, kGlobalHelpColumn);
        }
    }
    strHelp += s_pszGlobalEpilogue;
    return strHelp;
}

// Puts the help of one command together: synopsis, its own options in table order, epilogue. A
// command without options of its own gets just the two texts.
CString CommandHelp(const CCommandRow& command) {
    CString strHelp = command.pszSynopsis;
    for (const COptionRow& row : s_options) {
        // Options for every command are left to GlobalHelp, so a command's help stays short. Of an
        // option with several rows, only the row for this command passes the mask test: 'ferry
        // export --help' shows --header as a flag, 'ferry import --help' shows it with WHEN. The
        // test of pszHelp also keeps a null text away from HelpEntry.
        if (row.nCommands != kEveryCommand && (row.nCommands & CommandBit(command.nId)) != 0 &&
            row.pszHelp != nullptr) {
            // The column comes from the command's row, because the option names differ in width:
            // 19 for types, whose widest entry "  --templates DIR" has 17 characters, and 20 for
            // import.
            strHelp += OptionHelp(row, command.nHelpColumn);
        }
    }
    strHelp += command.pszEpilogue;
    return strHelp;
}
