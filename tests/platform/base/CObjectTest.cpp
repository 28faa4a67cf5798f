/*
 * Checks run-time class records: CPlainRecord declares none, so it reports the record of CObject,
 * while CWnd reports its own, linked to CObject as its base.
 */
#include "platform/base/CObject.h"

#include <gtest/gtest.h>

#include "platform/ui/CWnd.h"
#include "tests/support/TestSupport.h"

namespace {

class CPlainRecord : public CObject {};

TEST(CObjectTest, ClassWithoutItsOwnRecordAnswersWithItsBase) {
    CPlainRecord record;
    EXPECT_EQ(RUNTIME_CLASS(CObject), record.GetRuntimeClass());
    EXPECT_TRUE(record.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(record.IsKindOf(RUNTIME_CLASS(CWnd)));
}

TEST(CObjectTest, DynamicClassNamesItselfAndItsBases) {
    CWnd wnd;
    const CRuntimeClass* pClass = wnd.GetRuntimeClass();
    EXPECT_STREQ("CWnd", pClass->m_lpszClassName);
    EXPECT_EQ(RUNTIME_CLASS(CObject), pClass->m_pBaseClass);
    EXPECT_TRUE(wnd.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(RUNTIME_CLASS(CObject)->IsDerivedFrom(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(pClass->IsDerivedFrom(nullptr));
    // A class record does not guarantee that objects can be made from it: CWnd's answers nullptr,
    // so callers must test the result.
    EXPECT_EQ(nullptr, pClass->CreateObject());
}

}  // namespace
