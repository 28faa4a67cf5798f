// The module's dialogs as a user sees them: templates 4015, 4016 and 4028
// are built (no module code runs), painted, saved as PNG files in the build
// tree, and every text of a static, button, radio button or check box is
// checked to fit its control with the dialog font.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/Resource.h"
#include "platform/ui/AfxWin.h"
#include "platform/ui/CDC.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SysColors.h"
#include "resources/EnglishResources.h"
#include "resources/ResourceIds.h"
#include "tests/support/TestSupport.h"

namespace {

class DialogScreenshotTest : public testing::TestWithParam<UINT> {
protected:
    void SetUp() override {
        m_pModule.reset(FerryCreateEnglishResources());
        ASSERT_NE(m_pModule, nullptr);
        AfxAddResourceSource(m_pModule.get());
    }
    void TearDown() override { AfxRemoveAllResourceSources(m_pModule.get()); }

    std::unique_ptr<CResourceModule> m_pModule;
};

TEST_P(DialogScreenshotTest, PaintsAndSavesTheDialog) {
    UINT nID = GetParam();
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(nID, nullptr));
    dlg.ShowWindow(SW_SHOW);
    EXPECT_GT(AfxPaintPendingWindows(), 0);
    std::string strPath = std::string(FERRY_BINARY_DIR) + "/dialog-" + std::to_string(nID) + ".png";
    CString strReason;
    EXPECT_TRUE(AfxSaveWindowImage(dlg, strPath.c_str(), &strReason)) << strReason.GetString();
    // The dialog's face shows in its corner.
    EXPECT_EQ(AfxGetWindowPixel(dlg, 1, 1), GetSysColor(COLOR_BTNFACE));
    dlg.DestroyWindow();
}

TEST_P(DialogScreenshotTest, NoTextIsClippedByItsControl) {
    const CDialogTemplate* pTemplate = AfxFindDialogTemplate(GetParam());
    ASSERT_NE(pTemplate, nullptr);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(8, 8));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    for (const CDialogItemTemplate& item : pTemplate->m_items) {
        if (item.m_strText.IsEmpty()) {
            continue;
        }
        CRect rc(0, 0, DialogUnitsToPixelsX(item.m_nWidth), DialogUnitsToPixelsY(item.m_nHeight));
        UINT nFormat = DT_CALCRECT;
        int nAvailable = rc.Width();
        switch (item.m_nKind) {
            case DlgItemStatic:
                nFormat |= DT_WORDBREAK;
                if (item.m_dwStyle & SS_NOPREFIX) {
                    nFormat |= DT_NOPREFIX;
                }
                break;
            case DlgItemPushButton:
            case DlgItemDefPushButton:
                nFormat |= DT_SINGLELINE;
                nAvailable -= 6;  // the 3-D edge and the focus frame
                break;
            case DlgItemCheckBox:
            case DlgItemRadioButton:
                nFormat |= DT_SINGLELINE;
                nAvailable -= 17;  // the glyph and its gap
                break;
            case DlgItemGroupBox:
                nFormat |= DT_SINGLELINE;
                nAvailable -= 16;
                break;
            default:
                continue;  // owner-drawn buttons show bitmaps, not their text
        }
        CRect rcText(0, 0, nAvailable, rc.Height());
        dc.DrawText(item.m_strText, &rcText, nFormat);
        EXPECT_LE(rcText.Width(), nAvailable) << '"' << item.m_strText.GetString() << '"';
        EXPECT_LE(rcText.Height(), rc.Height()) << '"' << item.m_strText.GetString() << '"';
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, DialogScreenshotTest,
                         testing::Values(IDD_EXPORT_FIELDS, IDD_IMPORT_FIELDS, IDD_EXPORT_FILE));

}  // namespace
