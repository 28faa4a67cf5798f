/*
 * Swaps itself in as the message-box handler and answers boxes from a queue, or with the type's
 * default, keeping a log of both.
 */
#include "platform/ui/ScriptedMessageBox.h"

CScriptedMessageBox::CScriptedMessageBox() : m_pPrevious(SetMessageBoxHandler(this)) {}

CScriptedMessageBox::~CScriptedMessageBox() {
    // Only undo our own installation; someone may have replaced us meanwhile.
    if (GetMessageBoxHandler() == this) {
        SetMessageBoxHandler(m_pPrevious);
    }
}

int CScriptedMessageBox::Show(const CString& strText, UINT nType) {
    int nAnswer;
    if (!m_answers.empty()) {
        nAnswer = m_answers.front();
        m_answers.pop_front();
    } else {
        nAnswer = GetMessageBoxDefaultAnswer(nType);
        ++m_nDefaulted;
    }
    m_shown.push_back(Shown{strText, nType, nAnswer});
    return nAnswer;
}

void CScriptedMessageBox::Reset() {
    // m_pPrevious is left alone, so an installed object stays installed and keeps answering boxes.
    m_answers.clear();
    m_shown.clear();
    m_nDefaulted = 0;
}
