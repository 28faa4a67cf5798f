// Dialog templates: look-ups by control id.
#include "platform/base/DialogTemplate.h"

// Maps control kinds to window class names, finds and counts a template's controls by id, and lays
// replacement texts over a template. The look-ups scan in stored order and stop at the first
// match, so order decides which control wins when several share an id. ApplyTo relies on that
// look-up for changes that carry no index.
const char* GetDialogItemClassName(DialogItemKind nKind) {
    switch (nKind) {
        case DlgItemPushButton:
        case DlgItemDefPushButton:
        case DlgItemCheckBox:
        case DlgItemRadioButton:
        case DlgItemGroupBox:
        case DlgItemOwnerDrawButton:
            return "Button";
        case DlgItemStatic:
        case DlgItemIcon:
            return "Static";
        case DlgItemListBox:
            return "ListBox";
        case DlgItemComboBox:
            return "ComboBox";
        case DlgItemEdit:
            return "Edit";
    }
    // Every enumerator returns above, so just a value outside the enumeration gets here.
    return "Static";
}

const CDialogItemTemplate* CDialogTemplate::FindItem(UINT nID) const {
    for (const CDialogItemTemplate& item : m_items) {
        if (item.m_nID == nID) {
            return &item;
        }
    }
    return nullptr;
}

// The pointer aims into m_items, so adding or removing controls can invalidate it.
CDialogItemTemplate* CDialogTemplate::FindItem(UINT nID) {
    for (CDialogItemTemplate& item : m_items) {
        if (item.m_nID == nID) {
            return &item;
        }
    }
    return nullptr;
}

int CDialogTemplate::CountItems(UINT nID) const {
    int nCount = 0;
    for (const CDialogItemTemplate& item : m_items) {
        if (item.m_nID == nID) {
            ++nCount;
        }
    }
    return nCount;
}

void CDialogTextOverrides::ApplyTo(CDialogTemplate& tpl) const {
    if (m_bHasCaption) {
        tpl.m_strCaption = m_strCaption;
    }
    for (const CDialogTextChange& change : m_changes) {
        CDialogItemTemplate* pItem = nullptr;
        // The index takes precedence over the id: with 3 controls, index 2 reaches the last, while
        // index 3 is skipped without trying the id.
        if (change.m_nIndex >= 0) {
            if (static_cast<size_t>(change.m_nIndex) < tpl.m_items.size()) {
                pItem = &tpl.m_items[static_cast<size_t>(change.m_nIndex)];
            }
        } else {
            pItem = tpl.FindItem(change.m_nControlID);
        }
        if (pItem != nullptr) {
            pItem->m_strText = change.m_strText;
        }
    }
}

const CDialogInitEntry* CDialogInit::FindEntry(UINT nControlID) const {
    for (const CDialogInitEntry& entry : m_entries) {
        if (entry.m_nControlID == nControlID) {
            return &entry;
        }
    }
    return nullptr;
}

void CDialogInit::SetEntry(const CDialogInitEntry& entry) {
    for (CDialogInitEntry& existing : m_entries) {
        if (existing.m_nControlID == entry.m_nControlID) {
            // The new item list replaces the old one whole, without merging, and the entry keeps
            // its position.
            existing = entry;
            return;
        }
    }
    m_entries.push_back(entry);
}
