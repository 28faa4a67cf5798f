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

struct CImportOutcome {
    // How many values of m_changedValues keep their texts.
    static constexpr int kMaxChangedReported = 5;

    // The writer's result: ImpOK, ImpLabelTruncated or ImpCancelled.
    ImpError m_nResult = ImpOK;
    int m_nCards = 0;    // records met in the file (cards of a vCard file)
    int m_nAdded = 0;    // records added (not the duplicates skipped or merged)
    int m_nSkipped = 0;  // records of the file left out as bad
    int m_nChanged = 0;  // values with characters the ANSI code page lacks
    int m_nCut = 0;      // values longer than their field, cut
    // The first kMaxChangedReported changed values, with their texts (the
    // delimited writers keep them; the vCard import counts only).
    std::vector<CChangedValue> m_changedValues;
    bool m_bTableFull = false;       // records were left out: the table is full
    bool m_bSplitDeclined = false;   // the user refused to split a long memo
    bool m_bLabelTruncated = false;  // a custom label was cut to 15 bytes
    // Why records were skipped ("Card 3 (line 17): no colon in the line."),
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
