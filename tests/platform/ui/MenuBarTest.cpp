#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/AfxWin.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/ListViewClass.h"
#include "platform/ui/render/Surface.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

enum : UINT {
    kIdImport = 101,
    kIdExport = 102,
    kIdUndo = 103,
    kIdQuit = 104,
    kIdSelectAll = 201,
    kIdDelete = 202,
    kIdAddress = 301,
    kIdMemo = 302,
    kIdPrivate = 303,
    kIdAll = 310,
    kIdBusiness = 311,
    kIdPersonal = 312,
    kIdHelp = 401,
    kIdAbout = 402,
    kIdList = 500,
};

enum { kTitleFile, kTitleEdit, kTitleView, kTitleHelp };

HMENU MakeMainMenu() {
    CMenu file;
    file.CreatePopupMenu();
    file.AppendMenu(MF_STRING, kIdImport, "&Import...\tCtrl+I");
    file.AppendMenu(MF_STRING, kIdExport, "&Export...\tCtrl+E");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING | MF_GRAYED, kIdUndo, "&Undo Last Import");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING, kIdQuit, "&Quit\tCtrl+Q");
    CMenu edit;
    edit.CreatePopupMenu();
    edit.AppendMenu(MF_STRING, kIdSelectAll, "Select &All\tCtrl+A");
    edit.AppendMenu(MF_STRING, kIdDelete, "&Delete\tDel");
    CMenu category;
    category.CreatePopupMenu();
    category.AppendMenu(MF_STRING | MF_CHECKED | MFT_RADIOCHECK, kIdAll, "&All");
    category.AppendMenu(MF_STRING, kIdBusiness, "&Business");
    category.AppendMenu(MF_STRING, kIdPersonal, "&Personal");
    CMenu view;
    view.CreatePopupMenu();
    view.AppendMenu(MF_STRING | MF_CHECKED | MFT_RADIOCHECK, kIdAddress, "&Address Book");
    view.AppendMenu(MF_STRING, kIdMemo, "&Memo Pad");
    view.AppendMenu(MF_STRING | MF_CHECKED, kIdPrivate, "Show &Private Records");
    view.AppendMenu(MF_SEPARATOR);
    view.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(category.Detach()), "&Category");
    CMenu help;
    help.CreatePopupMenu();
    help.AppendMenu(MF_STRING, kIdHelp, "&Contents\tF1");
    help.AppendMenu(MF_STRING, kIdAbout, "&About Ferry");
    CMenu bar;
    bar.CreateMenu();
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(edit.Detach()), "&Edit");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(view.Detach()), "&View");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(help.Detach()), "&Help");
    return bar.Detach();
}

// A main window: a menu bar, accelerators and a list; it records the
// commands it gets and keeps Export grayed while nothing is selected.
class CFrame : public CWnd {
public:
    struct CCommand {
        UINT nID;
        UINT nCode;
        bool operator==(const CCommand&) const = default;
    };
    std::vector<CCommand> m_commands;
    int m_nInitPopups = 0;
    int m_nInitMenus = 0;
    int m_nListKeys = 0;
    HACCEL m_hAccel = nullptr;
    CListCtrl m_list;

    std::vector<UINT> Ids() const {
        std::vector<UINT> ids;
        for (const CCommand& c : m_commands) {
            ids.push_back(c.nID);
        }
        return ids;
    }

    BOOL PreTranslateMessage(MSG* pMsg) override {
        return TranslateAccelerator(m_hWnd, m_hAccel, pMsg);
    }

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
        switch (nMsg) {
            case WM_COMMAND:
                m_commands.push_back({LOWORD(wParam), HIWORD(wParam)});
                return 0;
            case WM_INITMENU:
                ++m_nInitMenus;
                return 0;
            case WM_INITMENUPOPUP:
                ++m_nInitPopups;
                EnableMenuItem(reinterpret_cast<HMENU>(wParam), kIdExport,
                               m_list.GetSelectedCount() > 0 ? MF_ENABLED : MF_GRAYED);
                return 0;
            case WM_NOTIFY: {
                NMHDR* pHeader = reinterpret_cast<NMHDR*>(lParam);
                if (pHeader->code == LVN_GETDISPINFO) {
                    NMLVDISPINFO* pInfo = reinterpret_cast<NMLVDISPINFO*>(lParam);
                    static const char* const s_names[][3] = {{"Abbott", "Ann", "Northwind Trading"},
                                                             {"Baker", "Ben", "Acme Ltd"},
                                                             {"Carter", "Cleo", ""},
                                                             {"Davis", "Dan", "Globex"},
                                                             {"Evans", "Eve", "Initech"},
                                                             {"Fisher", "Finn", ""}};
                    int nRow = pInfo->item.iItem % 6;
                    snprintf(pInfo->item.pszText, static_cast<size_t>(pInfo->item.cchTextMax), "%s",
                             s_names[nRow][pInfo->item.iSubItem % 3]);
                }
                return 0;
            }
            default:
                return CWnd::WindowProc(nMsg, wParam, lParam);
        }
    }
};

class MenuBarTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(m_frame.CreateEx(0, WC_AFXWND, "Ferry", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(50, 40, 530, 340), nullptr, 0));
        ASSERT_TRUE(SetMenu(m_frame, MakeMainMenu()));
        const ACCEL accels[] = {
            {FVIRTKEY | FCONTROL, 'I', kIdImport}, {FVIRTKEY | FCONTROL, 'E', kIdExport},
            {FVIRTKEY | FCONTROL, 'Q', kIdQuit},   {FVIRTKEY | FCONTROL, 'A', kIdSelectAll},
            {FVIRTKEY, VK_DELETE, kIdDelete},      {FVIRTKEY, VK_F1, kIdHelp},
        };
        m_frame.m_hAccel = CreateAcceleratorTable(accels, 6);
        ASSERT_TRUE(m_frame.m_list.Create(WS_VISIBLE | WS_BORDER,
                                          CRect(0, MENUBAR_HEIGHT, 480, 300), &m_frame, kIdList));
        m_frame.m_list.InsertColumn(0, "Last Name", LVCFMT_LEFT, 120);
        m_frame.m_list.InsertColumn(1, "First Name", LVCFMT_LEFT, 120);
        m_frame.m_list.InsertColumn(2, "Company", LVCFMT_LEFT, 200);
        m_frame.m_list.SetItemCount(30);
        m_frame.m_list.SetFocus();
    }
    void TearDown() override {
        EndMenu();
        ::SetFocus(nullptr);
        DestroyAcceleratorTable(m_frame.m_hAccel);
        m_frame.DestroyWindow();
        UiTest::TearDown();
    }

    HWND Bar() const { return GetMenuBarWindow(m_frame); }
    CPoint TitlePoint(int nTitle) const {
        return GetMenuBarTitleRect(m_frame, nTitle).CenterPoint();
    }
    CPoint ItemPoint(int nItem, int nLevel = 0) const {
        return GetMenuPopupItemRect(GetOpenMenuPopup(nLevel), nItem).CenterPoint();
    }
    CRect PopupRect(int nLevel = 0) const {
        CRect rc;
        ::GetWindowRect(GetOpenMenuPopup(nLevel), &rc);
        return rc;
    }

    // Saves what the screen shows over the frame: the frame and the open
    // drop-downs above it.
    void SaveScreen(const char* pszName) {
        AfxPaintPendingWindows();
        CRect rcFrame;
        m_frame.GetWindowRect(&rcFrame);
        CSurface screen(rcFrame.Width(), rcFrame.Height());
        std::vector<HWND> windows = {m_frame.GetSafeHwnd()};
        for (int nLevel = 0; GetOpenMenuPopup(nLevel) != nullptr; ++nLevel) {
            windows.push_back(GetOpenMenuPopup(nLevel));
        }
        for (HWND hTop : windows) {
            CRect rc;
            ::GetWindowRect(hTop, &rc);
            for (int y = 0; y < rc.Height(); ++y) {
                for (int x = 0; x < rc.Width(); ++x) {
                    screen.SetPixel(rc.left - rcFrame.left + x, rc.top - rcFrame.top + y,
                                    AfxGetWindowPixel(hTop, x, y));
                }
            }
        }
        CString strReason;
        std::string strPath = std::string(FERRY_BINARY_DIR) + "/" + pszName;
        EXPECT_TRUE(SaveSurfacePng(screen, strPath.c_str(), strReason)) << strReason.GetString();
    }

    CFrame m_frame;
    CInputDriver m_input;
};

TEST_F(MenuBarTest, TheBarRunsAlongTheTopAndItsMenuGoesWithTheWindow) {
    CRect rcBar = GetMenuBarRect(m_frame);
    EXPECT_EQ(rcBar, CRect(0, 0, 480, MENUBAR_HEIGHT));
    HMENU hMenu = GetMenu(m_frame);
    ASSERT_TRUE(IsMenu(hMenu));
    // The titles follow one another from the left.
    CRect rcFile = GetMenuBarTitleRect(m_frame, kTitleFile);
    CRect rcEdit = GetMenuBarTitleRect(m_frame, kTitleEdit);
    EXPECT_EQ(rcFile.right, rcEdit.left);
    EXPECT_GT(rcFile.Width(), 20);
    m_frame.MoveWindow(50, 40, 600, 300);
    DrawMenuBar(m_frame);
    EXPECT_EQ(GetMenuBarRect(m_frame).Width(), 600);
    // A child window gets no bar.
    HMENU hLoose = CreateMenu();
    EXPECT_FALSE(SetMenu(m_frame.m_list, hLoose));
    DestroyMenu(hLoose);
    HMENU hSub = GetSubMenu(hMenu, kTitleFile);
    ::SetFocus(nullptr);
    m_frame.DestroyWindow();
    EXPECT_FALSE(IsMenu(hMenu));
    EXPECT_FALSE(IsMenu(hSub));
}

TEST_F(MenuBarTest, AClickOpensADropDownAndAClickOnAnItemChoosesIt) {
    m_input.Click(Bar(), TitlePoint(kTitleFile));
    ASSERT_TRUE(IsMenuActive());
    HWND hPopup = GetOpenMenuPopup();
    ASSERT_NE(hPopup, nullptr);
    EXPECT_TRUE(IsWindowVisible(hPopup));
    // Below its title, over the window.
    CPoint ptTitle = GetMenuBarTitleRect(m_frame, kTitleFile).TopLeft();
    ::ClientToScreen(Bar(), &ptTitle);
    EXPECT_EQ(PopupRect().left, ptTitle.x);
    EXPECT_EQ(PopupRect().top, 40 + MENUBAR_HEIGHT);
    EXPECT_EQ(m_frame.m_nInitMenus, 1);
    EXPECT_EQ(m_frame.m_nInitPopups, 1);
    EXPECT_EQ(GetFocus(), m_frame.m_list.GetSafeHwnd()) << "the focus stays where it was";

    // Export is grayed (nothing selected): a click on it does nothing.
    m_input.Click(hPopup, ItemPoint(1));
    EXPECT_TRUE(IsMenuActive());
    EXPECT_TRUE(m_frame.m_commands.empty());
    m_input.Click(hPopup, ItemPoint(0));
    EXPECT_FALSE(IsMenuActive());
    EXPECT_FALSE(IsWindow(hPopup));
    EXPECT_EQ(m_frame.m_commands, (std::vector<CFrame::CCommand>{{kIdImport, 0}}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MenuBarTest, PressDragAndReleaseChoosesAndOutsideLeaves) {
    m_input.Press(Bar(), TitlePoint(kTitleEdit));
    m_input.MoveTo(Bar(), TitlePoint(kTitleView));  // the menu follows along the bar
    EXPECT_EQ(GetMenuBarHotTitle(), kTitleView);
    m_input.MoveTo(Bar(), TitlePoint(kTitleEdit));
    EXPECT_EQ(GetMenuBarHotTitle(), kTitleEdit);
    m_input.MoveTo(GetOpenMenuPopup(), ItemPoint(1));
    EXPECT_EQ(GetMenuPopupHotItem(), 1);
    m_input.Release(GetOpenMenuPopup(), ItemPoint(1));
    EXPECT_EQ(m_frame.Ids(), (std::vector<UINT>{kIdDelete}));

    // A press outside the menu leaves it, and goes no further.
    m_frame.m_list.SetItemState(-1, 0, LVIS_SELECTED);
    m_input.Click(Bar(), TitlePoint(kTitleHelp));
    ASSERT_TRUE(IsMenuActive());
    m_input.Click(m_frame.m_list, CPoint(60, 100));
    EXPECT_FALSE(IsMenuActive());
    EXPECT_EQ(m_frame.m_list.GetSelectedCount(), 0u);
    // A second click on the open title closes it.
    m_input.Click(Bar(), TitlePoint(kTitleHelp));
    m_input.Click(Bar(), TitlePoint(kTitleHelp));
    EXPECT_FALSE(IsMenuActive());
    EXPECT_EQ(m_frame.Ids(), (std::vector<UINT>{kIdDelete}));
}

TEST_F(MenuBarTest, KeysOpenNavigateAndChoose) {
    // Alt+F opens File with its first item marked; Down skips the
    // separator and the grayed Undo.
    m_frame.m_list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    m_input.Key('F', KEYMOD_ALT);
    ASSERT_TRUE(IsMenuActive());
    EXPECT_EQ(GetMenuBarHotTitle(), kTitleFile);
    EXPECT_EQ(GetMenuPopupHotItem(), 0);
    m_input.Key(VK_DOWN);
    EXPECT_EQ(GetMenuPopupHotItem(), 1);  // Export: enabled, a row is selected
    m_input.Key(VK_DOWN);
    EXPECT_EQ(GetMenuPopupHotItem(), 5);  // Quit
    m_input.Key(VK_DOWN);
    EXPECT_EQ(GetMenuPopupHotItem(), 0);  // round again
    m_input.Key(VK_UP);
    EXPECT_EQ(GetMenuPopupHotItem(), 5);
    // The list does not see the keys while the menu is open.
    EXPECT_EQ(m_frame.m_list.GetFocusItem(), 0);
    // Right and Left move between the drop-downs.
    m_input.Key(VK_RIGHT);
    EXPECT_EQ(GetMenuBarHotTitle(), kTitleEdit);
    EXPECT_EQ(GetMenuPopupHotItem(), 0);
    m_input.Key(VK_LEFT);
    m_input.Key(VK_LEFT);
    EXPECT_EQ(GetMenuBarHotTitle(), kTitleHelp);
    // Escape closes the drop-down, a second leaves the bar.
    m_input.Key(VK_ESCAPE);
    EXPECT_TRUE(IsMenuActive());
    EXPECT_EQ(GetOpenMenuPopup(), nullptr);
    m_input.Key(VK_ESCAPE);
    EXPECT_FALSE(IsMenuActive());
    EXPECT_TRUE(m_frame.m_commands.empty());

    // F10 marks the first title; Down opens it; Enter chooses.
    m_input.Key(VK_F10);
    EXPECT_EQ(GetMenuBarHotTitle(), kTitleFile);
    EXPECT_EQ(GetOpenMenuPopup(), nullptr);
    m_input.Key(VK_DOWN);
    m_input.Key(VK_DOWN);
    m_input.Key(VK_RETURN);
    EXPECT_FALSE(IsMenuActive());
    // Alt alone, then a mnemonic: title, then item.
    m_input.Key(VK_MENU);
    EXPECT_TRUE(IsMenuActive());
    m_input.Key('E');
    m_input.Key('D');
    EXPECT_FALSE(IsMenuActive());
    // Alt alone twice leaves again.
    m_input.Key(VK_MENU);
    m_input.Key(VK_MENU);
    EXPECT_FALSE(IsMenuActive());
    // An Alt of its own after Alt+letter leaves an open drop-down alone: a
    // desktop replays it when the drop-down's window takes the keyboard.
    m_input.Key('H', KEYMOD_ALT);
    m_input.Key(VK_MENU);
    EXPECT_TRUE(IsMenuActive());
    EXPECT_NE(GetOpenMenuPopup(), nullptr);
    m_input.Key(VK_F10);
    EXPECT_FALSE(IsMenuActive());
    EXPECT_EQ(m_frame.Ids(), (std::vector<UINT>{kIdExport, kIdDelete}));
    EXPECT_EQ(GetFocus(), m_frame.m_list.GetSafeHwnd());
}

TEST_F(MenuBarTest, ACascadeOpensToTheSide) {
    m_input.Key('V', KEYMOD_ALT);
    m_input.Key(VK_UP);  // Category, the last
    EXPECT_EQ(GetMenuPopupHotItem(), 4);
    m_input.Key(VK_RIGHT);
    HWND hCascade = GetOpenMenuPopup(1);
    ASSERT_NE(hCascade, nullptr);
    EXPECT_GT(PopupRect(1).left, PopupRect(0).left + PopupRect(0).Width() / 2);
    EXPECT_EQ(GetMenuPopupHotItem(1), 0);
    m_input.Key(VK_LEFT);  // back out of the cascade, not to another title
    EXPECT_EQ(GetOpenMenuPopup(1), nullptr);
    EXPECT_EQ(GetMenuBarHotTitle(), kTitleView);
    m_input.Key('C');  // the mnemonic of a cascade opens it
    ASSERT_NE(GetOpenMenuPopup(1), nullptr);
    m_input.Key(VK_DOWN);
    SaveScreen("menubar-view-cascade.png");
    // The radio dot of the chosen category shows in the gutter.
    CRect rcAll = GetMenuPopupItemRect(GetOpenMenuPopup(1), 0);
    EXPECT_EQ(AfxGetWindowPixel(GetOpenMenuPopup(1), rcAll.left + 10, rcAll.CenterPoint().y),
              GetSysColor(COLOR_MENUTEXT));
    m_input.Key('B');
    EXPECT_EQ(m_frame.Ids(), (std::vector<UINT>{kIdBusiness}));
    // The mouse: hovering a cascade's item opens it.
    m_input.Click(Bar(), TitlePoint(kTitleView));
    m_input.MoveTo(GetOpenMenuPopup(), ItemPoint(4));
    ASSERT_NE(GetOpenMenuPopup(1), nullptr);
    m_input.Click(GetOpenMenuPopup(1), ItemPoint(2, 1));
    EXPECT_EQ(m_frame.Ids(), (std::vector<UINT>{kIdBusiness, kIdPersonal}));
    EXPECT_EQ(CWindowManager::Get().GetTopLevelWindows().size(), 1u) << "every drop-down is gone";
}

TEST_F(MenuBarTest, AcceleratorsComeBeforeTheFocusWindow) {
    m_input.Key('I', KEYMOD_CONTROL);
    m_input.Key(VK_DELETE);
    m_input.Key('A', KEYMOD_CONTROL);
    m_input.Key(VK_F1);
    // Accelerators say so in the high word.
    EXPECT_EQ(m_frame.m_commands,
              (std::vector<CFrame::CCommand>{
                  {kIdImport, 1}, {kIdDelete, 1}, {kIdSelectAll, 1}, {kIdHelp, 1}}));
    EXPECT_EQ(m_frame.m_list.GetSelectedCount(), 0u) << "Ctrl+A went to the frame, not the list";
    // Export is grayed while nothing is selected: its shortcut does nothing;
    // the owner was asked first.
    int nInits = m_frame.m_nInitPopups;
    m_input.Key('E', KEYMOD_CONTROL);
    EXPECT_EQ(m_frame.m_nInitPopups, nInits + 1);
    EXPECT_EQ(m_frame.m_commands.size(), 4u);
    m_frame.m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    m_input.Key('E', KEYMOD_CONTROL);
    EXPECT_EQ(m_frame.m_commands.back(), (CFrame::CCommand{kIdExport, 1}));
    // Other keys still reach the list; a disabled window takes none.
    m_input.Key(VK_DOWN);
    EXPECT_EQ(m_frame.m_list.GetFocusItem(), 1);
    m_frame.EnableWindow(FALSE);
    m_input.Key('Q', KEYMOD_CONTROL);
    m_input.Key('F', KEYMOD_ALT);
    EXPECT_FALSE(IsMenuActive());
    EXPECT_EQ(m_frame.m_commands.back(), (CFrame::CCommand{kIdExport, 1}));
    m_frame.EnableWindow(TRUE);
}

// A modal dialog coming up over the window (its owner disabled) closes the
// menu, so that the dialog gets the keys and the mouse.
TEST_F(MenuBarTest, DisablingTheWindowLeavesItsMenu) {
    m_input.Click(Bar(), TitlePoint(kTitleFile));
    ASSERT_TRUE(IsMenuActive());
    m_frame.EnableWindow(FALSE);
    EXPECT_FALSE(IsMenuActive());
    EXPECT_EQ(GetOpenMenuPopup(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    m_frame.EnableWindow(TRUE);
    m_input.Key('F', KEYMOD_ALT);
    ASSERT_TRUE(IsMenuActive());
    m_frame.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(IsMenuActive());
    EXPECT_TRUE(m_frame.m_commands.empty());
}

// A dialog as a main window: its controls sit below the bar; a control's
// mnemonic wins over a title's, as the dialog manager comes first.
TEST_F(MenuBarTest, ADialogKeepsItsKeysBelowTheBar) {
    CDialogTemplate tpl = ControlTemplate();
    tpl.m_items.push_back(ControlItem(10, DlgItemStatic, 0, "&File name:", 4, 16, 40, 9));
    tpl.m_items.push_back(ControlItem(11, DlgItemEdit, WS_TABSTOP | WS_BORDER, "", 50, 14, 60, 12));
    tpl.m_items.push_back(
        ControlItem(IDOK, DlgItemDefPushButton, WS_TABSTOP, "OK", 120, 14, 40, 14));
    CRecordingDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(tpl));
    ASSERT_TRUE(SetMenu(dlg, MakeMainMenu()));
    dlg.ShowWindow(SW_SHOW);
    ::SetFocus(dlg.GetDlgItem(IDOK)->GetSafeHwnd());
    m_input.Key('F', KEYMOD_ALT);
    EXPECT_FALSE(IsMenuActive());
    EXPECT_EQ(GetFocus(), ::GetDlgItem(dlg, 11)) << "the label's mnemonic took Alt+F";
    m_input.Key('E', KEYMOD_ALT);
    EXPECT_TRUE(IsMenuActive());
    EXPECT_EQ(GetMenuBarHotTitle(), kTitleEdit);
    m_input.Key(VK_RETURN);
    // A menu's command has code 0, as a button's click has.
    EXPECT_EQ(dlg.m_commands, (std::vector<UINT>{kIdSelectAll}))
        << "Enter chose the item, not the default button";
    m_input.Key(VK_TAB);
    EXPECT_EQ(GetFocus(), ::GetDlgItem(dlg, IDOK));
    // The bar never keeps the focus.
    ::SetFocus(GetMenuBarWindow(dlg));
    EXPECT_EQ(GetFocus(), ::GetDlgItem(dlg, IDOK));
    m_input.Key(VK_F10);
    EXPECT_TRUE(IsMenuActive());
    m_input.Key(VK_ESCAPE);
    EXPECT_FALSE(IsMenuActive());
    ::SetFocus(nullptr);
    dlg.DestroyWindow();
}

// The window with its menu open and its list, as a person sees them: the
// drop-down is a window of its own above the frame.
TEST_F(MenuBarTest, ScreenshotOfAMainWindowWithItsFileMenuOpen) {
    m_frame.m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    m_frame.m_list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_input.Key('F', KEYMOD_ALT);
    m_input.Key(VK_DOWN);
    AfxPaintPendingWindows();
    HWND hPopup = GetOpenMenuPopup();
    ASSERT_NE(hPopup, nullptr);

    SaveScreen("menubar-file-open.png");
    // The open title and the marked item are in the highlight colours.
    CRect rcTitle = GetMenuBarTitleRect(m_frame, kTitleFile);
    EXPECT_EQ(AfxGetWindowPixel(m_frame, rcTitle.left + 2, rcTitle.top + 2),
              GetSysColor(COLOR_HIGHLIGHT));
    CRect rcItem = GetMenuPopupItemRect(hPopup, 1);
    EXPECT_EQ(AfxGetWindowPixel(hPopup, rcItem.right - 2, rcItem.top + 2),
              GetSysColor(COLOR_HIGHLIGHT));
    CRect rcGrayed = GetMenuPopupItemRect(hPopup, 3);
    EXPECT_EQ(AfxGetWindowPixel(hPopup, rcGrayed.right - 2, rcGrayed.top + 2),
              GetSysColor(COLOR_MENU));
}

}  // namespace
