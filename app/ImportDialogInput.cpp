/*
 * Carries the command line's choices into the fields dialog in two stages. The constructor sets
 * the header box, character set and duplicate policy at once and registers a callback. When the
 * dialog calls it, OnShown arranges the rows if asked, then posts Cancel on failure or OK when the
 * caller wants it pressed. The result stays in m_bFailed and m_bArranged, both false when no
 * arrangement was asked.
 */
#include "app/ImportDialogInput.h"

#include <utility>

#include "app/terminal/Progress.h"
#include "import/GetImportFields.h"
#include "importui/ImpFlds.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowApi.h"
#include "textio/CharSet.h"

CImportDialogInput::CImportDialogInput(CImpFlds& dialog, CImportDialogChoices choices,
                                       bool bPressOK)
    : m_choices(std::move(choices)), m_bPressOK(bPressOK) {
    if (m_choices.nHeader >= 0) {
        dialog.UseHeaderRow(m_choices.nHeader);
    }
    if (m_choices.nCharSet == CharSetNamed) {
        dialog.ChooseNamedCharSet(m_choices.strCharSetName);
    } else if (m_choices.nCharSet >= 0) {
        dialog.ChooseCharSet(m_choices.nCharSet);
    }
    if (m_choices.nDuplicatePolicy >= 0) {
        dialog.SetDuplicatePolicy(static_cast<DupPolicy>(m_choices.nDuplicatePolicy));
    }
    // The callback holds this object's address, so the object must outlive the dialog's last call
    // to it.
    dialog.SetOnShown([this](CImpFlds& shown) { OnShown(shown); });
}

bool CImportDialogInput::Arrange(CImpFlds& dialog) const {
    dialog.ResetOrder();
    for (const CFieldPlacementWish& wish : m_choices.wishes) {
        // The row comes with a wider record: step on until one shows it.
        while (wish.nRow >= dialog.GetRowCount()) {
            if (!dialog.StepRecord(1)) {
                return false;
            }
        }
        // The row is looked up afresh for each wish, as an earlier exchange may have moved the
        // field: with field 7 on row 0, the wish to put field 4 there sends 7 to field 4's old
        // row.
        const int nRow = dialog.RowOfField(wish.nField);
        if (nRow < 0 || !dialog.ExchangeRows(nRow, wish.nRow)) {
            return false;
        }
    }
    for (const CFieldPlacementWish& wish : m_choices.wishes) {
        if (!dialog.SetFieldSkip(wish.nField, wish.nSkip)) {
            return false;
        }
    }
    // What the arrangement came to is checked before anything is written.
    const CGetImportFields* pEngine = dialog.GetImportFields();
    // Two wishes for one row can get past the steps above, since the second exchange just moves
    // the first field away; this comparison catches it.
    for (const CFieldPlacementWish& wish : m_choices.wishes) {
        const ImportFlds* pField = pEngine->GetField(wish.nField);
        if (pField == nullptr || dialog.RowOfField(wish.nField) != wish.nRow ||
            (pField->m_nSkip != 0) != (wish.nSkip != 0)) {
            return false;
        }
    }
    return true;
}

void CImportDialogInput::OnShown(CImpFlds& dialog) {
    if (m_choices.bArrange) {
        m_bFailed = !Arrange(dialog);
        m_bArranged = !m_bFailed;
    }
    if (m_bFailed) {
        // Nothing is imported into fields the person did not ask for.
        ::PostMessage(dialog.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
    } else if (m_bPressOK) {
        ::PostMessage(dialog.GetSafeHwnd(), WM_COMMAND, IDOK, 0);
    } else if (m_bArranged) {
        // The person sees the rows as --order put them, and is told why.
        ReportNotice("the fields stand as --order arranged them; OK imports, Cancel does not");
    }
}
