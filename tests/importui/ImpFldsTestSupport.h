// Shared pieces of the import dialog tests: a settings store in memory, the
// host's main window with a current user, and sessions on the real dialog
// driven through the input point as a person's mouse and keys would.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/CurrentUser.h"
#include "host/Settings.h"
#include "importui/ImpFlds.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/ScriptedMessageBox.h"
#include "tests/support/TestSupport.h"

class CMemorySettings : public ISettingsStore {
public:
    BOOL Read(const CString& strSection, const CString& strKey, CString& strValue) const override;
    BOOL Write(const CString& strSection, const CString& strKey, const CString& strValue) override;
    std::map<std::string, std::string> m_values;
};

// The dialog's protected parts, for looking at what it shows.
class CTestImpFlds : public CImpFlds {
public:
    using CImpFlds::CImpFlds;
    using CImpFlds::m_btnNext;
    using CImpFlds::m_btnPrev;
    using CImpFlds::m_comboCharSet;
    using CImpFlds::m_comboDuplicates;
    using CImpFlds::m_dataList;
    using CImpFlds::m_fieldList;
    using CImpFlds::m_pImportFields;
    using CImpFlds::m_staticRecord;
};

class ImpFldsTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    CString WriteFile(const char* pszName, const std::string& strBytes) {
        return m_dir.Write(pszName, strBytes);
    }

    // Runs dlg modally; each step runs when the previous one's input has been
    // delivered and the dialog painted. The last step usually presses OK or
    // Cancel. Returns the modal result.
    INT_PTR Run(CDialog& dlg, const std::vector<std::function<void()>>& steps);

    // Input on the dialog that is running (dlg's window must exist).
    void ClickButton(CWnd& dlg, int nID);
    // Press on row nFrom's label, through the rows between, release on nTo's
    // label; both rows must be on view.
    void DragRow(CWnd& dlg, int nFrom, int nTo);
    void ClickCheck(CWnd& dlg, int nRow);
    // Scrolls the data list (and with it the field list) so nTop is on top.
    void ScrollTo(CWnd& dlg, int nTop);
    // Queues a message that does nothing, for a step that acts by messages
    // alone: a step that queues nothing ends the run.
    void Idle(CWnd& dlg);

    // What the lists show.
    static std::vector<std::string> DataRows(CWnd& dlg);
    // The label of each row of the field list, "" for an empty row.
    static std::vector<std::string> FieldRows(CWnd& dlg);
    static std::string Text(CWnd& dlg, int nID);

    CTempDir m_dir;
    CMemorySettings m_store;
    CWinApp m_app;
    CHostMainWnd m_mainWnd;
    CScriptedMessageBox m_boxes;
    CInputDriver m_input;
};
