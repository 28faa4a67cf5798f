// CImportOutcome: what one import did, whichever reader it came through (the
// delimited writers behind the Specify Import Fields dialog, the vCard
// import). The host reports and chooses its exit status from it alone,
// never from which message the user was shown.
//
// A plain value, filled by the job that ran and read by its caller. The
// messages the job showed (table full, split prompt, label cut) are shown as
// ever; this says what they were about.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <string>
#include <vector>

#include "import/ImportTypes.h"
#include "platform/base/CString.h"

// A value whose characters the ANSI page could not all hold, as the write
// met it: the 1-based number of its loaded record, the field's index, the
// text in the file and the text stored.
struct CChangedValue {
    int nRecord;
    int nField;
    CString strFrom;
    CString strTo;
};

// A value cut to its field's length, as the write met it: the 1-based
// number of its loaded record, the field's index, the column it came from
// (-1: none) and its length in bytes before and after.
struct CCutValue {
    int nRecord;
    int nField;
    int nColumn;
    int nFrom;
    int nTo;
};

// A value of a named column that did not fit into the note: its record and
// its column.
struct CNoteLeftOut {
    int nRecord;
    int nColumn;
};

struct CImportOutcome {
    // How many values of m_changedValues keep their texts.
    static constexpr int kMaxChangedReported = 5;

    // The writer's result: ImpOK, ImpLabelTruncated or ImpCancelled.
    ImpError m_nResult = ImpOK;
    int m_nCards = 0;              // records met in the file (cards of a vCard file)
    int m_nAdded = 0;              // records added (not the duplicates skipped or merged)
    int m_nSkipped = 0;            // records of the file left out as bad
    int m_nPropertiesSkipped = 0;  // unreadable properties left out of the cards kept or skipped
    int m_nChanged = 0;            // values with characters the ANSI code page lacks
    int m_nCut = 0;                // values longer than their field, cut
    // The first kMaxChangedReported changed values, with their texts (the
    // delimited writers keep them; the vCard import counts only).
    std::vector<CChangedValue> m_changedValues;
    std::vector<CCutValue> m_cutValues;  // the first kMaxChangedReported cuts
    // Values of named columns that no field took and that went into the
    // note, labelled by their columns; those that did not fit, and the first
    // kMaxChangedReported of them.
    int m_nNoteValues = 0;
    int m_nNoteLeftOut = 0;
    // Values in columns that no field took, where the note does not keep
    // them (a file without column names, a template, an order of the
    // user's), and the first of those columns, 0-based, in order.
    int m_nColumnValuesLeftOut = 0;
    std::vector<int> m_leftOutColumns;
    std::vector<CNoteLeftOut> m_noteLeftOut;
    bool m_bTableFull = false;       // records were left out: the table is full
    bool m_bSplitDeclined = false;   // the user refused to split a long memo
    bool m_bLabelTruncated = false;  // a custom label was cut to 15 bytes
    // The person stopped the write (the progress window's Cancel or close
    // box); what it added must not be saved.
    bool m_bCancelled = false;
    // Why records or their values were left out ("Card 3 (line 17): no colon
    // in the line; the line is left out."),
    // in file order, and how many reasons there were (some may be left out).
    std::vector<std::string> m_issues;
    int m_nIssueCount = 0;
    // What the category rule says (CCategoryRule::FormatReport), and the
    // indices of the categories the import created.
    std::vector<std::string> m_categoryReport;
    std::vector<int> m_createdCategories;

    // True when the import stopped before the end of the file.
    bool StoppedEarly() const { return m_bTableFull || m_bSplitDeclined; }
};

FERRY_END_EXPORTS
