// The labels that the address table gives to fields of the field model: each
// phone slot's field shows the slot's default phone label, each custom field
// the table's custom label. The import dialog (without a template) and the
// export dialog apply them after building the engine.
//
// Free function without state. UI thread only.
#pragma once

class CAddressTable;
class CGetImportFields;

// Relabels the phone and custom fields of an address engine from pTable: a
// phone field gets the text of its slot's default label before the label's
// last colon (nothing when the label has no colon), a custom field the
// table's label. Does nothing for a null engine or table.
void ApplyTableFieldLabels(CGetImportFields* pEngine, CAddressTable* pTable);
