// The ferry command: argument parsing, help texts and the exit status.
// Each job lives in Commands.cpp; this file only decides which one runs and
// with what.

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Commands.h"
#include "app/ConfigCommand.h"
#include "app/desktop/Desktop.h"
#include "app/terminal/Progress.h"
#include "platform/base/CodePage.h"

// The build sets the version (cmake/Install.cmake).
#ifndef FERRY_VERSION
#define FERRY_VERSION "unknown"
#endif

namespace {

struct CommandRow {
    const char* pszName;
    const char* pszValueOptions;  // space-separated, each taking a value
    const char* pszFlagOptions;   // space-separated
    int nMinFiles;
    int nMaxFiles;
    const char* pszHelp;
};

const char* const s_pszGlobalHelp =
    "Usage: ferry [--db PATH] [--user N] [--wait S] [--quiet|--progress] [--gui|--no-gui]\n"
    "             COMMAND [ARGS]\n"
    "\n"
    "Imports files into the organiser's address and memo tables and exports\n"
    "them again. The tables live in an SQLite database.\n"
    "\n"
    "Commands:\n"
    "  types    list the file types and templates for an application\n"
    "  import   import a comma-separated, tab-separated, text or vCard file\n"
    "  export   export a table to a comma-separated, tab-separated, text or vCard file\n"
    "  list     show the records of a table\n"
    "  check    read the whole database and report any damage\n"
    "  imports  list the imports, which 'ferry undo' can take back\n"
    "  undo     take back the last import (or a given one)\n"
    "  config   show or change the settings (the record limit, ...)\n"
    "\n"
    "Options for every command:\n"
    "  --db PATH   the database (default: $XDG_DATA_HOME/ferry/organiser.db, else\n"
    "              ~/.local/share/ferry/organiser.db; created on first use with\n"
    "              the default categories and phone labels)\n"
    "  --user N    the current user, whose import field order is read and saved\n"
    "              (default 1; 0 means no user: no order is read or saved)\n"
    "  --wait S    how long to wait for another ferry command that is saving\n"
    "              (default: the setting wait-seconds of 'ferry config', 60)\n"
    "  --quiet     show nothing but errors: no progress, notices or summaries\n"
    "  --progress  show progress even when stderr is not a terminal (on a\n"
    "              terminal a progress bar is shown for any step that lasts)\n"
    "  --gui       show the dialogs in windows on the desktop (the default when\n"
    "              standard input is a terminal and DISPLAY or WAYLAND_DISPLAY\n"
    "              names a display); import and export then need no FILE: a\n"
    "              file dialog asks for it\n"
    "  --no-gui    drive the dialogs from the command line, in the terminal\n"
    "  --help      describe the command\n"
    "  --version   print the version and exit\n"
    "\n"
    "Exit status: 0 success; 1 failure, nothing changed; 2 wrong command line;\n"
    "3 an import stopped early (table full, or a memo split was declined) and\n"
    "what it had added is saved.\n"
    "Run 'ferry COMMAND --help' for the options of a command.\n"
    "\n"
    "Files: the database as above; the language library FERRYLANG.lang in the\n"
    "folder FERRY_LANG_DIR names (or the setting language-dir).\n";

const CommandRow s_commands[] = {
    {"types", "--app --templates", "--export", 0, 0,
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
     "\n"
     "  --app APP        address (default), memo, datebook or todo\n"
     "  --export         the export direction instead of import\n"
     "  --templates DIR  the template folder to scan\n"},
    {"import", "--table --type --template --charset --category --order --header --duplicates",
     "--yes --no --dry-run --strict", 0, 1,
     "Usage: ferry import FILE [--table address|memo] [--type csv|tsv|text|vcard]\n"
     "                         [--template FILE] [--charset ansi|dos|mac|utf-8]\n"
     "                         [--category all|NAME] [--order ORDER]\n"
     "                         [--header auto|yes|no] [--duplicates add|skip|merge]\n"
     "                         [--dry-run] [--yes|--no] [--strict]\n"
     "\n"
     "Imports every record of FILE into a table through the Specify Import\n"
     "Fields dialog, run headless with this command as its user: it arranges\n"
     "and ticks the fields as --order says, chooses the --charset and presses\n"
     "OK; the dialog saves the field order for the current user. The import is\n"
     "saved whole or not at all. On a desktop (--gui) the dialog opens in a\n"
     "window for you to arrange, and without FILE the Import dialog asks for it.\n"
     "\n"
     "  --table TABLE     address (default) or memo\n"
     "  --type TYPE       csv, tsv, text (memo table only) or vcard (address\n"
     "                    table only); without it the type comes from the\n"
     "                    template's first line or from the file's extension,\n"
     "                    as 'ferry types' lists them (.csv, .tab, .tsv, .vcf;\n"
     "                    .txt is plain text for memos);\n"
     "                    --type text, or a type only memos take, without\n"
     "                    --table imports into the memo table and says so\n"
     "  --template FILE   a template that maps the file's columns to fields; its\n"
     "                    arrangement replaces the saved order\n"
     "  --charset SET     the file's character set: ansi, dos, mac or utf-8;\n"
     "                    without it a file with a UTF-8 or UTF-16 byte-order\n"
     "                    mark, or of valid UTF-8 text, is read as UTF-8, any\n"
     "                    other as ansi. Characters the code page lacks become\n"
     "                    the closest ones (or '?'), and the import says which\n"
     "  --header WHEN     auto (default): a first record of column names (found\n"
     "                    by its look) is not imported, and without a template\n"
     "                    or --order the fields are matched to the columns by\n"
     "                    their names; yes or no decide it\n"
     "  --dry-run         run the whole import, then show how the columns were\n"
     "                    matched, the first five records and the counts, and\n"
     "                    save nothing (neither records nor field order)\n"
     "  --category CAT    all (default): the Category field is offered and\n"
     "                    matched by name; NAME: the records go into that\n"
     "                    category and the Category field is not offered\n"
     "  --order ORDER     the field arrangement, in the saved-order form: one\n"
     "                    COLUMN,SKIP item per field in table order, joined by |\n"
     "                    (e.g. 1,0|0,0|2,1); used instead of the saved order\n"
     "  --duplicates WHAT what to do with an address record of a person the table\n"
     "                    (or the file, further up) already has: add (default)\n"
     "                    adds it all the same, skip leaves it out, merge gives\n"
     "                    the record there the values it lacks and overwrites\n"
     "                    nothing; the same person has the same last and first\n"
     "                    name (case, accents and surrounding spaces aside) and\n"
     "                    a phone number or e-mail address in common, or, when\n"
     "                    neither has one, the same company\n"
     "  --yes, --no       answer OK or Cancel to every question (such as splitting\n"
     "                    a long text over several memos); without them a\n"
     "                    terminal is asked, and with no terminal the default\n"
     "                    answer is taken and said so\n"
     "\n"
     "\n"
     "A vCard file (2.1, 3.0 or 4.0) goes into the address table without the\n"
     "dialog, one record per card, the phones into the slots their types name;\n"
     "what no field holds is added to the note. --template, --order, --charset\n"
     "and --header do not apply; --dry-run does. A bad card is reported with its\n"
     "number and line and left out, and the count of skipped cards is said.\n"
     "  --strict          the first bad card ends the import; nothing is imported\n"},
    {"export", "--table --type --fields --selected --category --vcard --charset", "--bom --header",
     0, 1,
     "Usage: ferry export FILE [--table address|memo] [--type csv|tsv|text|vcard]\n"
     "                         [--fields LIST] [--selected NUMBERS|--category NAME]\n"
     "                         [--vcard 3.0|4.0] [--charset ansi|utf-8] [--bom] [--header]\n"
     "\n"
     "Exports the table to FILE through the Export To File and Specify Export\n"
     "Fields dialogs, the options filling them in (a vCard export writes every\n"
     "field without them). FILE is replaced only once the whole export is on\n"
     "disk; a failed or interrupted export leaves it as it was.\n"
     "Private records are left out when the setting Preferences/Private is 0.\n"
     "On a desktop (--gui) Specify Export Fields opens in a window, and without\n"
     "FILE the Export To File dialog asks for the file and its type.\n"
     "\n"
     "  --table TABLE   address (default) or memo\n"
     "  --type TYPE     csv, tsv, text (memo table only) or vcard (address table\n"
     "                  only); without it the type comes from the extension\n"
     "                  (.csv, .tab, .vcf; .txt is plain text, which without\n"
     "                  --table exports the memo table)\n"
     "  --fields LIST   the fields to export, in order, separated by commas (e.g.\n"
     "                  \"First Name,Last Name,Work\"); default: every field in\n"
     "                  table order. A field is named by its label or by its\n"
     "                  column name in the database (last_name_reading names a\n"
     "                  field whose label is empty), without regard to case.\n"
     "  --selected NUMBERS  export only these records, separated by commas (the\n"
     "                  Id column of 'ferry list --tsv'): the dialog's\n"
     "                  \"Currently selected records\"\n"
     "  --category NAME export only the records of category NAME, the same way\n"
     "  --vcard VERSION vCard 3.0 (default) or 4.0, for an address export to a\n"
     "                  vCard file (.vcf, or --type vcard): every field, the\n"
     "                  phone labels and slots, UTF-8; --fields does not apply\n"
     "  --charset SET   ansi (default: the code page, as ever) or utf-8, for\n"
     "                  today's programs\n"
     "  --bom           with utf-8: begin the file with a byte-order mark\n"
     "  --header        a csv or tsv file begins with a row of the fields' labels\n"
     "\n"
     "In the Export To File dialog, Help (or F1) says: run 'ferry export --help'.\n"},
    {"check", "", "", 0, 0,
     "Usage: ferry check\n"
     "\n"
     "Reads every page of the database and says whether it is intact. Exit\n"
     "status 0 when it is, 1 when it is damaged or cannot be read.\n"},
    {"config", "", "", 0, 3,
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
     "Example: ferry config set max-records 50000\n"},
    {"imports", "", "", 0, 0,
     "Usage: ferry imports\n"
     "\n"
     "Lists every import: its Id, when it ran (UTC), the table, how many records\n"
     "it added, the file, and whether it was undone.\n"},
    {"undo", "", "", 0, 1,
     "Usage: ferry undo [ID]\n"
     "\n"
     "Takes back the last import (or import ID, from 'ferry imports'): removes the\n"
     "records it added, in one transaction, when every one of them is still as the\n"
     "import stored it, and says how many it removed. When one has changed or\n"
     "gone since, nothing is removed (exit status 1).\n"},
    {"list", "--table", "--tsv", 0, 0,
     "Usage: ferry list [--table address|memo] [--tsv]\n"
     "\n"
     "Shows the records of a table (deleted ones left out).\n"
     "\n"
     "  --table TABLE   address (default) or memo\n"
     "  --tsv           every field, tab-separated, with a header line; tabs, line\n"
     "                  breaks and backslashes inside values written as \\t, \\n,\n"
     "                  \\r and \\\\; the bytes as stored (the ANSI code page)\n"},
};

bool IsInList(const char* pszList, const std::string& strName) {
    const size_t nLength = strName.size();
    const char* p = pszList;
    while ((p = strstr(p, strName.c_str())) != nullptr) {
        const bool bStart = p == pszList || p[-1] == ' ';
        const bool bEnd = p[nLength] == '\0' || p[nLength] == ' ';
        if (bStart && bEnd) {
            return true;
        }
        p += nLength;
    }
    return false;
}

const char* const s_pszVersion = "ferry " FERRY_VERSION "\n";

int UsageError(const char* pszCommand, const CString& strReason) {
    CString strLine;
    if (pszCommand != nullptr) {
        strLine.Format("%s (see 'ferry %s --help')", strReason.GetString(), pszCommand);
    } else {
        strLine.Format("%s (see 'ferry --help')", strReason.GetString());
    }
    ReportError(strLine);
    return ExitUsage;
}

}  // namespace

bool IsFerryCommand(const char* pszName) {
    for (const CommandRow& row : s_commands) {
        if (strcmp(row.pszName, pszName) == 0) {
            return true;
        }
    }
    return false;
}

int main(int argc, char** argv) {
    // Only the character type follows the user's locale (to print stored
    // text in the terminal's character set); numbers stay in the C locale.
    setlocale(LC_CTYPE, "");
    // The host's text is UTF-8 unless FERRY_ANSI_CODEPAGE names another page.
    SetDefaultAnsiCodePage(65001);

    CCommandArgs args;
    const CommandRow* pSpec = nullptr;
    bool bHelp = false;
    bool bEndOfOptions = false;
    for (int i = 1; i < argc; ++i) {
        std::string strArg = argv[i];
        if (bEndOfOptions || strArg.size() < 2 || strArg.compare(0, 2, "--") != 0 ||
            strArg == "--") {
            if (strArg == "--" && !bEndOfOptions) {
                bEndOfOptions = true;
                continue;
            }
            if (pSpec == nullptr) {
                for (const CommandRow& spec : s_commands) {
                    if (strArg == spec.pszName) {
                        pSpec = &spec;
                    }
                }
                if (pSpec == nullptr) {
                    CString strReason;
                    strReason.Format("unknown command '%s'", strArg.c_str());
                    return UsageError(nullptr, strReason);
                }
                args.strCommand = pSpec->pszName;
            } else {
                args.positionals.emplace_back(strArg.c_str());
            }
            continue;
        }
        std::string strValue;
        bool bHasValue = false;
        const size_t nEquals = strArg.find('=');
        if (nEquals != std::string::npos) {
            strValue = strArg.substr(nEquals + 1);
            strArg.resize(nEquals);
            bHasValue = true;
        }
        const char* pszCommand = pSpec != nullptr ? pSpec->pszName : nullptr;
        if (strArg == "--help") {
            bHelp = true;
            continue;
        }
        if (strArg == "--version") {
            fputs(s_pszVersion, stdout);
            return ExitOK;
        }
        if ((strArg == "--quiet" || strArg == "--progress") && !bHasValue) {
            (strArg == "--quiet" ? OutputOptions().bQuiet : OutputOptions().bProgress) = true;
            continue;
        }
        const bool bGlobal = strArg == "--db" || strArg == "--user" || strArg == "--wait";
        const bool bValue =
            bGlobal || (pSpec != nullptr && IsInList(pSpec->pszValueOptions, strArg));
        const bool bFlag = strArg == "--gui" || strArg == "--no-gui" ||
                           (pSpec != nullptr && IsInList(pSpec->pszFlagOptions, strArg));
        if (!bValue && !bFlag) {
            CString strReason;
            strReason.Format("unknown option %s", strArg.c_str());
            return UsageError(pszCommand, strReason);
        }
        if (bFlag) {
            if (bHasValue) {
                CString strReason;
                strReason.Format("option %s takes no value", strArg.c_str());
                return UsageError(pszCommand, strReason);
            }
            args.flags.insert(strArg);
            continue;
        }
        if (!bHasValue) {
            if (i + 1 >= argc) {
                CString strReason;
                strReason.Format("option %s needs a value", strArg.c_str());
                return UsageError(pszCommand, strReason);
            }
            strValue = argv[++i];
        }
        if (args.values.count(strArg) != 0) {
            CString strReason;
            strReason.Format("option %s is given twice", strArg.c_str());
            return UsageError(pszCommand, strReason);
        }
        args.values[strArg] = CString(strValue.c_str());
    }

    if (bHelp) {
        fputs(pSpec != nullptr ? pSpec->pszHelp : s_pszGlobalHelp, stdout);
        return ExitOK;
    }
    if (pSpec == nullptr) {
        fputs(s_pszGlobalHelp, stderr);
        return ExitUsage;
    }
    const int nFiles = static_cast<int>(args.positionals.size());
    if (args.HasFlag("--gui") && args.HasFlag("--no-gui")) {
        return UsageError(pSpec->pszName, "--gui and --no-gui exclude each other");
    }
    // On the desktop a file dialog asks for the file the command line leaves out.
    const CString& strCommand = args.strCommand;
    int nMinFiles = pSpec->nMinFiles;
    if ((strCommand == "import" || strCommand == "export") && !CDesktop::IsWanted(args)) {
        nMinFiles = 1;
    }
    if (nFiles < nMinFiles) {
        return UsageError(pSpec->pszName, "no FILE given");
    }
    if (nFiles > pSpec->nMaxFiles) {
        CString strReason;
        strReason.Format("unexpected argument '%s'",
                         args.positionals[pSpec->nMaxFiles].GetString());
        return UsageError(pSpec->pszName, strReason);
    }
    if (args.HasFlag("--yes") && args.HasFlag("--no")) {
        return UsageError(pSpec->pszName, "--yes and --no exclude each other");
    }

    if (OutputOptions().bQuiet && OutputOptions().bProgress) {
        return UsageError(pSpec->pszName, "--quiet and --progress exclude each other");
    }
    // A language library that was found and could not be used is named
    // before the command runs; one named by the setting is checked when the
    // command opens its database.
    ReportLanguageLibraryProblem();

    if (strCommand == "config") {
        return RunConfig(args);
    }
    if (strCommand == "types") {
        return RunTypes(args);
    }
    if (strCommand == "import") {
        return RunImport(args);
    }
    if (strCommand == "export") {
        return RunExport(args);
    }
    if (strCommand == "check") {
        return RunCheck(args);
    }
    if (strCommand == "imports") {
        return RunImports(args);
    }
    if (strCommand == "undo") {
        return RunUndo(args);
    }
    return RunList(args);
}
