// Save hooks: hook order, and the fallbacks over an object's own file.
#include <gtest/gtest.h>

#include <string>

#include "object/SaveHack.h"
#include "TestClasses.h"

namespace {

// Drives the path, writable and save hook lists through the functions that query them, using small
// hooks that answer in a fixed way. A hook that returns true settles the question, and one that
// returns false passes it on to the next. The path hook recognises its object through the shared
// pointer and answers with the shared path, so a test sets both before it queries. The hook lists
// are global, so the fixture takes the test hooks out again afterwards.
std::string s_HookPath;
CObject* s_pHookObject = nullptr;
int s_SecondHookCalls = 0;

bool KnowsTheTestObject(CObject* object, CJString* path)
{
    if (object != s_pHookObject)
        return false;
    path->Set(s_HookPath.c_str());
    return true;
}

bool SecondPathHook(CObject*, CJString* path)
{
    ++s_SecondHookCalls;
    path->Set("never used");
    return true;
}

// Fills in the out value but returns false, so the search goes on: with DecidesNotWritable added
// behind it, the answer turns to false.
bool DeclinesToDecideWritable(CObject*, bool& writable)
{
    writable = true;
    return false;
}

bool DecidesNotWritable(CObject*, bool& writable)
{
    writable = false;
    return true;
}

bool DecidesNotSaved(CObject*, bool& saved)
{
    saved = false;
    return true;
}

// Removes what a test registered, whatever happens in it.
class SaveHackTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        GetPathNameFuncList().RemoveByValue(&KnowsTheTestObject);
        GetPathNameFuncList().RemoveByValue(&SecondPathHook);
        GetIsWritableFuncList().RemoveByValue(&DeclinesToDecideWritable);
        GetIsWritableFuncList().RemoveByValue(&DecidesNotWritable);
        GetSaveFuncList().RemoveByValue(&DecidesNotSaved);
        // The object was a local of the test body and is already gone here; a later object at the
        // same address could otherwise match.
        s_pHookObject = nullptr;
    }
};

TEST_F(SaveHackTest, AnObjectNoHookKnowsIsWritableButNotSaved)
{
    CTestValues object;
    object.ResetToDefault();
    CJString path("unchanged");
    EXPECT_FALSE(GetObjectPathName(&object, &path));
    EXPECT_STREQ(path.GetCharPtr(), "unchanged");
    EXPECT_TRUE(IsObjectPropertiesWritable(&object));
    EXPECT_FALSE(SaveObjectProperties(&object));
}

TEST_F(SaveHackTest, TheFirstPathHookThatKnowsTheObjectGivesItsFile)
{
    CTempFolder folder;
    CTestValues object;
    object.ResetToDefault();
    object.m_Count = 31;
    s_pHookObject = &object;
    s_HookPath = folder / "Saved.txt";
    RegisterObjectPathNameFunc(&KnowsTheTestObject);
    RegisterObjectPathNameFunc(&SecondPathHook);
    // The counter is static and outlives a test, so it starts from zero here. It must still be
    // zero after the query, because the first hook's true ends the search.
    s_SecondHookCalls = 0;

    CJString path;
    ASSERT_TRUE(GetObjectPathName(&object, &path));
    EXPECT_STREQ(path.GetCharPtr(), s_HookPath.c_str());
    EXPECT_EQ(s_SecondHookCalls, 0);

    // No save hook decides: the text form goes to the file, and reads back the same.
    EXPECT_TRUE(IsObjectPropertiesWritable(&object));
    ASSERT_TRUE(SaveObjectProperties(&object));
    CTestValues reread;
    ASSERT_TRUE(reread.ReadAscii(s_HookPath.c_str(), 0));
    EXPECT_TRUE(reread.IsSame(&object));
}

TEST_F(SaveHackTest, TheFirstDecidingHookWins)
{
    CTempFolder folder;
    CTestValues object;
    object.ResetToDefault();
    s_pHookObject = &object;
    s_HookPath = folder / "NotSaved.txt";
    RegisterObjectPathNameFunc(&KnowsTheTestObject);

    GetIsWritableFuncList().Add(&DeclinesToDecideWritable);
    EXPECT_TRUE(IsObjectPropertiesWritable(&object));
    GetIsWritableFuncList().Add(&DecidesNotWritable);
    EXPECT_FALSE(IsObjectPropertiesWritable(&object));

    GetSaveFuncList().Add(&DecidesNotSaved);
    EXPECT_FALSE(SaveObjectProperties(&object));
    // The path hook still names a file, so empty text shows that the fallback did not write the
    // object there after the hook had answered.
    EXPECT_TRUE(ReadWholeFile(s_HookPath).empty());
}

}  // namespace
