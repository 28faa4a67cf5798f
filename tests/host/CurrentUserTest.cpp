/*
 * Checks how QueryCurrentUser finds the signed-in user by asking the application's main window,
 * which answers message 0xBEC2 by writing the number to the address it is given. The question
 * depends on a chain of application object, m_pMainWnd, live window and a window that knows the
 * message. The tests break that chain at each link and expect 0.
 */
#include "host/CurrentUser.h"

#include <gtest/gtest.h>

#include "platform/ui/AfxWin.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(CurrentUserTest, TheMainWindowAnswersWithTheCurrentUser) {
    CWinApp app("host");
    CHostMainWnd mainWnd;
    ASSERT_TRUE(mainWnd.CreateMainWindow("Kestrel"));
    app.m_pMainWnd = &mainWnd;

    EXPECT_EQ(QueryCurrentUser(), 0);  // nobody signed in yet
    mainWnd.SetCurrentUser(3);
    EXPECT_EQ(QueryCurrentUser(), 3);
    // A negative number comes through unchanged, so the query does not keep such values for
    // reporting failure.
    mainWnd.SetCurrentUser(-2);
    EXPECT_EQ(QueryCurrentUser(), -2);
    mainWnd.DestroyWindow();
}

TEST(CurrentUserTest, TheQueryIsMessage0xBEC2WithWParam1AndTheAddressToFill) {
    CHostMainWnd mainWnd;
    ASSERT_TRUE(mainWnd.CreateMainWindow("Kestrel"));
    mainWnd.SetCurrentUser(7);
    // Starts at a value other than the expected one, so that a missing write would show.
    int32_t nUser = -1;
    EXPECT_EQ(::SendMessage(mainWnd, 0xBEC2, 1, reinterpret_cast<LPARAM>(&nUser)), TRUE);
    EXPECT_EQ(nUser, 7);

    // Asked in another form, it fills nothing.
    nUser = -1;
    EXPECT_EQ(::SendMessage(mainWnd, 0xBEC2, 0, reinterpret_cast<LPARAM>(&nUser)), FALSE);
    EXPECT_EQ(nUser, -1);
    // With a null address there is nowhere to write, so the right WPARAM alone does not get TRUE.
    EXPECT_EQ(::SendMessage(mainWnd, 0xBEC2, 1, 0), FALSE);
    mainWnd.DestroyWindow();
}

TEST(CurrentUserTest, WithNoMainWindowToAskThereIsNoUser) {
    // Holds only while no application object from elsewhere in the test program is alive.
    EXPECT_EQ(AfxGetApp(), nullptr);
    EXPECT_EQ(QueryCurrentUser(), 0);  // no application object

    CWinApp app("host");
    EXPECT_EQ(QueryCurrentUser(), 0);  // no main window

    CHostMainWnd mainWnd;
    // The number is kept in the object and not in the window: it is set before the window exists
    // and read as 5 once there is one.
    mainWnd.SetCurrentUser(5);
    app.m_pMainWnd = &mainWnd;
    EXPECT_EQ(QueryCurrentUser(), 0);  // the object has no window

    ASSERT_TRUE(mainWnd.CreateMainWindow("Kestrel"));
    EXPECT_EQ(QueryCurrentUser(), 5);
    mainWnd.DestroyWindow();  // the application forgets its main window
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(QueryCurrentUser(), 0);

    // A main window that does not know the question leaves the number at 0.
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, WC_AFXWND, "plain", 0, CRect(0, 0, 5, 5), nullptr, 0));
    app.m_pMainWnd = &plain;
    EXPECT_EQ(QueryCurrentUser(), 0);
    plain.DestroyWindow();
}

TEST(CurrentUserTest, DeletingTheMainWindowObjectClearsTheApplicationsPointer) {
    CWinApp app("host");
    {
        // The block ends without DestroyWindow, so the destructor has to clear the application's
        // pointer. Otherwise the next query would go through a pointer to a dead object.
        CHostMainWnd mainWnd;
        ASSERT_TRUE(mainWnd.CreateMainWindow("Kestrel"));
        mainWnd.SetCurrentUser(9);
        app.m_pMainWnd = &mainWnd;
        EXPECT_EQ(QueryCurrentUser(), 9);
    }
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(QueryCurrentUser(), 0);
}

}  // namespace
