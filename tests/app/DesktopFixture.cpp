/*
 * Defines the server state the desktop tests share.
 */
#include "tests/app/DesktopFixture.h"

// While this is null, SetUp skips the test.
CXServer* DesktopTest::s_pServer = nullptr;
std::string DesktopTest::s_strSkip;
std::string DesktopTest::s_strLog;
