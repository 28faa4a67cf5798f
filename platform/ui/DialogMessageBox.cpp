/*
 * Turns a message-box request into an in-memory dialog template, runs it modally and returns the
 * id of the chosen button. Show measures the text first, because the box's size and the place of
 * its controls follow from it, and then converts the pixel layout to dialog units. Each button's
 * control id is its answer, so a click already carries the result, and CBoxDialog needs only the
 * type and the list of answers to decide how the box may close. The constructor and destructor
 * install and remove the handler, so nested handlers must be destroyed in reverse order of
 * creation.
 */
#include "platform/ui/DialogMessageBox.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/base/DialogTemplate.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CursorIcon.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/WindowApi.h"

namespace {

// Both ids lie far from the button answers, so looking up or clicking an answer cannot hit the
// icon or the text.
constexpr UINT kIdIcon = 0xFFF0;
constexpr UINT kIdText = 0xFFF1;
// Layout in pixels.
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kMaxTextWidth = 400;

// Returns 0 when the type asks for no icon. Show and OnInitDialog both rely on that value, so the
// template has an icon item exactly when there is an icon to set.
UINT IconFor(UINT nType) {
    switch (nType & MB_ICONMASK) {
        case MB_ICONHAND:
            return IDI_HAND;
        case MB_ICONQUESTION:
            return IDI_QUESTION;
        case MB_ICONEXCLAMATION:
            return IDI_EXCLAMATION;
        case MB_ICONASTERISK:
            return IDI_ASTERISK;
        default:
            return 0;
    }
}

// Pixels to dialog units, rounded up so the builder's conversion gives at
// least the size asked for.
int UnitsX(int nPixels) {
    return (nPixels * 4 + DIALOG_BASE_UNIT_X - 1) / DIALOG_BASE_UNIT_X;
}
// A vertical unit is an eighth of the base height, a horizontal one a quarter of the base width.
// Adding the divisor less one before dividing is what rounds up.
int UnitsY(int nPixels) {
    return (nPixels * 8 + DIALOG_BASE_UNIT_Y - 1) / DIALOG_BASE_UNIT_Y;
}

class CBoxDialog : public CDialog {
public:
    CBoxDialog(UINT nType, int nButtons, const int* pnButtons)
        : m_nType(nType), m_buttons(pnButtons, pnButtons + nButtons) {}

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        UINT nIcon = IconFor(m_nType);
        if (nIcon != 0) {
            CWnd* pIcon = GetDlgItem(kIdIcon);
            if (pIcon != nullptr) {
                pIcon->SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(LoadStandardIcon(nIcon)),
                                   0);
            }
        }
        // The default button's control id is the default answer itself, so no separate mapping is
        // needed.
        CWnd* pDefault = GetDlgItem(GetMessageBoxDefaultAnswer(m_nType));
        if (pDefault != nullptr) {
            pDefault->SetFocus();
        }
        CenterWindow();
        return FALSE;  // the focus is set
    }
    void OnOK() override { EndDialog(IDOK); }
    // When none of the branches matches, as with Abort, Retry and Ignore, EndDialog is not called
    // and the box stays open.
    void OnCancel() override {
        if (Has(IDCANCEL)) {
            EndDialog(IDCANCEL);
        } else if (m_buttons.size() == 1 && m_buttons[0] == IDOK) {
            EndDialog(IDOK);
        } else if (Has(IDNO)) {
            // Backing out of a question is declining it.
            EndDialog(IDNO);
        }
    }
    void OnAnswer(UINT nID) {
        // The command range also spans ids that this box may have no button for, so only answers
        // in m_buttons may end it. OK and Cancel are left to their own handlers.
        if (nID != IDOK && nID != IDCANCEL && Has(static_cast<int>(nID))) {
            EndDialog(static_cast<int>(nID));
        }
    }
    DECLARE_MESSAGE_MAP()

private:
    bool Has(int nAnswer) const {
        return std::find(m_buttons.begin(), m_buttons.end(), nAnswer) != m_buttons.end();
    }
    UINT m_nType;
    std::vector<int> m_buttons;
};

BEGIN_MESSAGE_MAP(CBoxDialog, CDialog)
ON_COMMAND_RANGE(IDABORT, IDCONTINUE, OnAnswer)
END_MESSAGE_MAP()

}  // namespace

CDialogMessageBox::CDialogMessageBox(const char* pszCaption)
    : m_pPrevious(SetMessageBoxHandler(this)) {
    if (pszCaption != nullptr) {
        m_strCaption = pszCaption;
    }
}

CDialogMessageBox::~CDialogMessageBox() {
    SetMessageBoxHandler(m_pPrevious);
}

int CDialogMessageBox::Show(const CString& strText, UINT nType) {
    int anButtons[3];
    int nButtons = GetMessageBoxButtons(nType, anButtons);
    int nDefault = GetMessageBoxDefaultAnswer(nType);

    // Measure the text with the dialog font, wrapped at the widest line the
    // box allows.
    CBitmap scratch;
    // A one-pixel bitmap is enough because DT_CALCRECT only measures. It is declared before the
    // DC, so it outlives the DC it is selected into.
    scratch.CreateBitmap(1, 1);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&scratch);
    CRect rcText(0, 0, kMaxTextWidth, 0);
    // Shrinks or grows rcText to the wrapped text. DT_NOPREFIX must match the static's
    // SS_NOPREFIX, or an ampersand would be measured differently from how it is shown.
    dc.DrawText(strText, &rcText, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    bool bIcon = IconFor(nType) != 0;
    // With an icon the text starts at 12 + 32 + 12 = 56, without one at 12.
    int xText = kMargin + (bIcon ? kIconSize + kMargin : 0);
    int cyTop = std::max(rcText.Height(), bIcon ? kIconSize : 0);
    int cxButtons = nButtons * kButtonWidth + (nButtons - 1) * kButtonGap;
    // The wider of the text row and the button row decides. Three buttons take 3 * 75 + 2 * 6 =
    // 237 pixels, so such a box is at least 261 wide however short its text.
    int cx = std::max(xText + rcText.Width() + kMargin, cxButtons + 2 * kMargin);
    int yButtons = kMargin + cyTop + kMargin;
    int cy = yButtons + kButtonHeight + kMargin;

    CDialogTemplate tpl;
    CString strCaption = m_strCaption;
    if (strCaption.IsEmpty()) {
        CWinApp* pApp = AfxGetApp();
        strCaption = pApp != nullptr && !pApp->m_strAppName.IsEmpty() ? pApp->m_strAppName
                                                                      : CString("Ferry");
    }
    tpl.m_strCaption = strCaption;
    tpl.m_nWidth = UnitsX(cx);
    tpl.m_nHeight = UnitsY(cy);
    tpl.m_strFontName = "MS Sans Serif";
    tpl.m_dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    auto addItem = [&tpl](UINT nID, DialogItemKind nKind, DWORD dwStyle, const CString& strItem,
                          int x, int y, int cxItem, int cyItem) {
        CDialogItemTemplate item;
        item.m_nID = nID;
        item.m_nKind = nKind;
        item.m_dwStyle = WS_CHILD | WS_VISIBLE | dwStyle;
        item.m_strText = strItem;
        // Positions round down while sizes round up, so a control does not come out smaller than
        // its pixel size.
        item.m_nX = x * 4 / DIALOG_BASE_UNIT_X;
        item.m_nY = y * 8 / DIALOG_BASE_UNIT_Y;
        item.m_nWidth = UnitsX(cxItem);
        item.m_nHeight = UnitsY(cyItem);
        tpl.m_items.push_back(item);
    };
    if (bIcon) {
        addItem(kIdIcon, DlgItemIcon, SS_ICON, "", kMargin, kMargin, kIconSize, kIconSize);
    }
    // The text is centred beside a higher icon.
    int yText = kMargin + (cyTop - rcText.Height()) / 2;
    addItem(kIdText, DlgItemStatic, SS_LEFT | SS_NOPREFIX, strText, xText, yText,
            rcText.Width() + 2, rcText.Height());
    int xButton = (cx - cxButtons) / 2;
    for (int i = 0; i < nButtons; ++i) {
        bool bDefault = anButtons[i] == nDefault;
        addItem(
            static_cast<UINT>(anButtons[i]), bDefault ? DlgItemDefPushButton : DlgItemPushButton,
            (bDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i == 0 ? WS_GROUP : 0),
            GetMessageBoxButtonName(anButtons[i]), xButton, yButtons, kButtonWidth, kButtonHeight);
        xButton += kButtonWidth + kButtonGap;
    }

    CBoxDialog box(nType, nButtons, anButtons);
    // The template is a local of this function and so stays alive until DoModal has returned.
    box.InitModalIndirect(&tpl);
    INT_PTR nResult = box.DoModal();
    // Button ids are positive, so zero or a negative result means that no button ended the run.
    if (nResult > 0) {
        return static_cast<int>(nResult);
    }
    // Nobody answered: the message must still reach someone.
    fputs("message: ", stderr);
    // Written by length and not as a format, so percent signs in the text stay literal.
    fwrite(strText.GetString(), 1, static_cast<size_t>(strText.GetLength()), stderr);
    fprintf(stderr, " [%s]\n", GetMessageBoxButtonName(nDefault));
    return nDefault;
}
