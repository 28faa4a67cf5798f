// CHeadlessExport: the Specify Export Fields dialog run without a window, for
// a front end that has none. It is the dialog itself (same constructors, same
// field model, same labels and private-records preference); Run does what a
// user does before pressing OK: ticks the chosen fields, puts them in the
// chosen order above the cleared ones, and presses OK, which writes the file
// and shows the outcome. So the export and the dialog behave alike.
//
// Like the dialog, it owns its field model until Run and borrows the table,
// which must outlive it. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <vector>

#include "export/ExpFlds.h"

class CGetImportFields;

class CHeadlessExport : public CExpFlds {
public:
    using CExpFlds::CExpFlds;

    // The field model, to choose fields by label before Run; null once Run
    // has freed it.
    CGetImportFields* GetFields() const { return m_pImportFields; }
    // TRUE when private records are left out (the user's preference).
    BOOL HidesPrivate() const { return m_bHidePrivate == 1; }

    // OK with the fields whose indices chosen lists ticked, in that order,
    // and every other field cleared; an index that names no field, or one
    // given twice, is passed over. Shows the outcome ("Export complete." or
    // the open error) and returns the writer's result; ImpOpenFailed when the
    // field model is gone (Run was called before).
    ImpError Run(const std::vector<int>& chosen);

    // The number of record lines the writer wrote in Run.
    using CExpFlds::GetWrittenCount;
};

FERRY_END_EXPORTS
