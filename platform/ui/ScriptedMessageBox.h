// CScriptedMessageBox: a message-box handler for tests.
//
// While it exists it is the installed handler (it restores the previous one
// when destroyed). Every box shown is recorded, text and type, and answered
// with the next answer queued by PushAnswer; when the queue is empty the box
// gets its default button and is counted as defaulted, so a test can tell
// that a box came that it did not expect. UI thread only.
#pragma once

#include <deque>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/MessageBox.h"

class CScriptedMessageBox : public CMessageBoxHandler {
public:
    CScriptedMessageBox();
    ~CScriptedMessageBox() override;
    CScriptedMessageBox(const CScriptedMessageBox&) = delete;
    CScriptedMessageBox& operator=(const CScriptedMessageBox&) = delete;

    int Show(const CString& strText, UINT nType) override;

    // Queues the answer to the next box not yet answered.
    void PushAnswer(int nAnswer) { m_answers.push_back(nAnswer); }
    int GetPendingAnswerCount() const { return static_cast<int>(m_answers.size()); }

    // The boxes shown so far, first to last.
    int GetShownCount() const { return static_cast<int>(m_shown.size()); }
    const CString& GetText(int nIndex) const { return m_shown[nIndex].strText; }
    UINT GetType(int nIndex) const { return m_shown[nIndex].nType; }
    int GetAnswer(int nIndex) const { return m_shown[nIndex].nAnswer; }
    // How many boxes found the queue empty and got their default button.
    int GetDefaultedCount() const { return m_nDefaulted; }

    // Forgets the boxes shown and the answers queued.
    void Reset();

private:
    struct Shown {
        CString strText;
        UINT nType;
        int nAnswer;
    };

    CMessageBoxHandler* m_pPrevious;
    std::deque<int> m_answers;
    std::vector<Shown> m_shown;
    int m_nDefaulted = 0;
};
