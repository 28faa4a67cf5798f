#include <gtest/gtest.h>

#include "platform/ui/AfxWin.h"

namespace {

TEST(MenuTest, ItemsAreAddedFoundAndChanged) {
    HMENU hBar = CreateMenu();
    HMENU hFile = CreatePopupMenu();
    HMENU hRecent = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(hRecent, MF_STRING, 150, "&1 one.csv"));
    ASSERT_TRUE(AppendMenu(hFile, MF_STRING, 101, "&Import...\tCtrl+I"));
    ASSERT_TRUE(AppendMenu(hFile, MF_SEPARATOR));
    ASSERT_TRUE(AppendMenu(hFile, MF_POPUP, reinterpret_cast<UINT_PTR>(hRecent), "&Recent"));
    ASSERT_TRUE(AppendMenu(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hFile), "&File"));
    // A menu never holds itself, directly or through a drop-down.
    EXPECT_FALSE(AppendMenu(hRecent, MF_POPUP, reinterpret_cast<UINT_PTR>(hBar), "loop"));
    EXPECT_FALSE(AppendMenu(hFile, MF_POPUP, reinterpret_cast<UINT_PTR>(hFile), "self"));

    EXPECT_EQ(GetMenuItemCount(hFile), 3);
    EXPECT_EQ(GetMenuItemID(hFile, 0), 101u);
    EXPECT_EQ(GetMenuItemID(hFile, 2), static_cast<UINT>(-1));
    EXPECT_EQ(GetSubMenu(hBar, 0), hFile);
    // By command the search goes into the drop-downs.
    EXPECT_EQ(EnableMenuItem(hBar, 150, MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(GetMenuState(hBar, 150, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(CheckMenuItem(hBar, 101, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(GetMenuState(hFile, 0, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(EnableMenuItem(hBar, 999, MF_GRAYED), static_cast<UINT>(-1));
    CString strText;
    EXPECT_TRUE(GetMenuString(hBar, 101, strText, MF_BYCOMMAND));
    EXPECT_EQ(strText, "&Import...\tCtrl+I");
    EXPECT_EQ(AfxMenuMnemonic(strText), 'I');
    EXPECT_EQ(AfxMenuMnemonic("Save && &Close"), 'C');
    EXPECT_EQ(AfxMenuMnemonic("None\tCtrl+&X"), 0) << "the shortcut part marks nothing";

    ASSERT_TRUE(InsertMenu(hFile, 0, MF_BYPOSITION | MF_STRING, 100, "&New"));
    EXPECT_EQ(GetMenuItemID(hFile, 0), 100u);
    EXPECT_TRUE(DeleteMenu(hFile, 100, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemID(hFile, 0), 101u);

    // Destroying the bar destroys its drop-downs; stale handles name nothing.
    EXPECT_TRUE(DestroyMenu(hBar));
    EXPECT_FALSE(IsMenu(hFile));
    EXPECT_FALSE(IsMenu(hRecent));
    EXPECT_EQ(GetMenuItemCount(hFile), -1);
    EXPECT_FALSE(AppendMenu(hFile, MF_STRING, 1, "x"));
    EXPECT_FALSE(DestroyMenu(hBar));
}

TEST(MenuTest, RadioItemsCheckOneOfARange) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 301, "&Address Book");
    menu.AppendMenu(MF_STRING, 302, "&Memo Pad");
    menu.AppendMenu(MF_STRING, 303, "&Other");
    EXPECT_TRUE(menu.CheckMenuRadioItem(301, 302, 302));
    EXPECT_EQ(menu.GetMenuState(302, MF_BYCOMMAND) & (MF_CHECKED | MFT_RADIOCHECK),
              MF_CHECKED | MFT_RADIOCHECK);
    EXPECT_TRUE(menu.CheckMenuRadioItem(301, 302, 301));
    EXPECT_EQ(menu.GetMenuState(302, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(menu.GetMenuState(301, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_FALSE(menu.CheckMenuRadioItem(301, 302, 999));
    HMENU hMenu = menu.GetSafeHmenu();
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(IsMenu(hMenu));
}

}  // namespace
