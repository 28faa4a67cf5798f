/*
 * Walks the fixed list of address fields and overwrites the labels of the engine's phone and
 * custom fields with the table's; fields of other kinds keep theirs.
 */
#include "import/TableFieldLabels.h"

#include "host/AddressTable.h"
#include "import/GetImportFields.h"
#include "import/RecordKinds.h"

void ApplyTableFieldLabels(CGetImportFields* pEngine, CAddressTable* pTable) {
    if (pEngine == nullptr || pTable == nullptr) {
        return;
    }
    for (const AddressKind::Field& field : AddressKind::kFields) {
        ImportFlds* pField = pEngine->GetField(field.position);
        if (pField == nullptr) {
            continue;
        }
        if (field.kind == FieldPhone) {
            const CString strLabel =
                pTable->GetPhoneLabel(pTable->GetDefaultPhoneLabelID(field.slot));
            // A label such as "Fax: Home:" keeps its inner colon and becomes "Fax: Home".
            const int nColon = strLabel.ReverseFind(':');
            pField->m_strLabel = nColon >= 0 ? strLabel.Left(nColon) : CString();
        } else if (field.kind == FieldCustom) {
            pField->m_strLabel = pTable->GetCustomLabel(field.slot);
        }
    }
}
