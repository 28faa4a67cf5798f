// The live display's judgement of X protocol errors: those that only say a
// window went before a request naming it arrived are let go (the process
// would otherwise end mid-job when a box closes as SDL wakes its event
// wait), any other still ends the process.
#include "platform/ui/display/LiveDisplay.h"

#include <gtest/gtest.h>

namespace {

struct CErrorCase {
    unsigned char nErrorCode;
    unsigned char nRequestCode;
    bool bHarmless;
};

TEST(LiveDisplayTest, OnlyErrorsAboutAWindowAlreadyGoneAreLetGo) {
    const CErrorCase cases[] = {
        {3, 25, true},    // BadWindow from SendEvent: the wake-up to a closing box
        {3, 42, true},    // BadWindow from SetInputFocus
        {3, 12, true},    // BadWindow from ConfigureWindow (raising)
        {8, 42, true},    // BadMatch from SetInputFocus: the window was unmapped
        {8, 25, false},   // BadMatch elsewhere is a real fault
        {3, 1, false},    // BadWindow from CreateWindow: a bad parent
        {3, 18, false},   // BadWindow from ChangeProperty
        {11, 53, false},  // BadAlloc from CreatePixmap
        {2, 25, false},   // BadValue from SendEvent
    };
    for (const CErrorCase& c : cases) {
        EXPECT_EQ(CLiveDisplay::IsHarmlessXError(c.nErrorCode, c.nRequestCode), c.bHarmless)
            << int(c.nErrorCode) << " from request " << int(c.nRequestCode);
    }
}

}  // namespace
