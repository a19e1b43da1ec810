// Registration survives linking: object files that register themselves from static
// initialisers are kept although no code refers to them, because every area links whole.
#include <gtest/gtest.h>

#include "blit/BlitTypeList.h"
#include "object/ClassInfoList.h"
#include "object/Object.h"

TEST(Registration, AnUnreferencedClassAndBlitModeAreFoundByName)
{
    EXPECT_NE(CBlitTypeList::Instance()->Find("Unreferenced Test Mode"), CBlitTypeList::NotFound);

    CClassInfo* record = GetClassInfoList()->Find("CUnreferencedTestClass", nullptr);
    ASSERT_NE(record, nullptr);
    CObject* object = GetClassInfoList()->New("CUnreferencedTestClass", __FILE__, __LINE__, false);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetClassInfo(), record);
    delete object;
}

TEST(Registration, EveryStandardBlitModeIsListed)
{
    // The standard modes register from files of their own; none may be missing from a program.
    for (unsigned int i = 0; i < CBlitTypeList::s_NumStandardNames; ++i) {
        const unsigned int index = CBlitTypeList::Instance()->Find(CBlitTypeList::s_StandardNames[i]);
        ASSERT_NE(index, CBlitTypeList::NotFound) << CBlitTypeList::s_StandardNames[i];
        EXPECT_NE(CBlitTypeList::Instance()->GetData(index), nullptr) << CBlitTypeList::s_StandardNames[i];
    }
}
