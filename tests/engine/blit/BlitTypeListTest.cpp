// The named list of blit modes: fixed order of the standard modes, lookup by name and by mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blit/Blit.h"
#include "blit/BlitTypeList.h"
#include "runtime/JString.h"

namespace {

class CListTestMode : public CBlitType {
public:
    ~CListTestMode() override = default;
};

// Gives each test its own list, apart from the shared one that Instance() returns.
class CTestBlitTypeList : public CBlitTypeList {
public:
    CTestBlitTypeList() = default;
};

// Reads by index from 0 to GetNumItems() - 1, so the result records the order of the list as well
// as its names.
std::vector<std::string> Names(CBlitTypeList& list)
{
    std::vector<std::string> names;
    for (unsigned int i = 0; i < list.GetNumItems(); ++i)
        names.push_back(list.GetString(i));
    return names;
}

}  // namespace

TEST(BlitTypeList, StandardModesTakeTheirFixedPlacesWhateverTheOrderAdded)
{
    CListTestMode normal, trans, amplify, shadow, bias, testLight, custom, later;
    CTestBlitTypeList list;
    // The transparent mode goes in first yet must end at index 5, because the six standard names
    // take their places ahead of the others. The two custom names keep the order in which they
    // were added: "My Own Mode", added second, ends at 6, and "Another Mode" at 7.
    list.AddBlitType("Transparent Mask", &trans);
    list.AddBlitType("My Own Mode", &custom);
    list.AddBlitType("Normal", &normal);
    list.AddBlitType("Blend Test Light", &testLight);
    list.AddBlitType("Blend Amplify Light", &amplify);
    list.AddBlitType("Another Mode", &later);
    list.AddBlitType("Blend Black Bias", &bias);
    list.AddBlitType("Blit As Shadow", &shadow);

    const std::vector<std::string> expected = {"Blend Amplify Light", "Blit As Shadow", "Blend Black Bias",
                                               "Blend Test Light",    "Normal",         "Transparent Mask",
                                               "My Own Mode",         "Another Mode"};
    EXPECT_EQ(Names(list), expected);

    CBlitType* modes[] = {&amplify, &shadow, &bias, &testLight, &normal, &trans, &custom, &later};
    for (unsigned int i = 0; i < 8; ++i) {
        EXPECT_EQ(list.GetData(i), modes[i]) << i;  // the full pointer comes back
        EXPECT_EQ(list.Find(modes[i]), i);
    }
    // Index 8 is one past the last entry, and must give null rather than a mode.
    EXPECT_EQ(list.GetData(8), nullptr);
    EXPECT_EQ(list.Find(static_cast<const CBlitType*>(nullptr)), CBlitTypeList::NotFound);
}

TEST(BlitTypeList, NamesMatchWithoutRegardToCaseAndAreNotDuplicated)
{
    CListTestMode normal, trans, other;
    CTestBlitTypeList list;
    list.AddBlitType("Normal", &normal);
    list.AddBlitType("Transparent Mask", &trans);
    EXPECT_EQ(list.Find("normal"), 0u);
    EXPECT_EQ(list.Find(CJString("TRANSPARENT MASK")), 1u);
    EXPECT_EQ(list.Find("Blend Black Bias"), CBlitTypeList::NotFound);

    // A name differing only in case returns the index of the existing entry, and the first mode
    // stays: entry 0 still holds normal, not other.
    EXPECT_EQ(list.AddBlitType("NORMAL", &other), 0u);
    EXPECT_EQ(list.GetNumItems(), 2u);
    EXPECT_EQ(list.GetData(0), &normal);
    // A null name or a null mode is refused with NotFound, and the count stays at 2.
    EXPECT_EQ(list.AddBlitType(nullptr, &other), CBlitTypeList::NotFound);
    EXPECT_EQ(list.AddBlitType("X", nullptr), CBlitTypeList::NotFound);
    EXPECT_EQ(list.GetNumItems(), 2u);
}

TEST(BlitTypeList, ProgramListKeepsTheStandardOrder)
{
    // Whichever mode files this program holds, their named modes appear in the fixed order.
    CBlitTypeList* list = CBlitTypeList::Instance();
    ASSERT_EQ(list, CBlitTypeList::Instance());
    // Starting at -1 lets a mode of rank 0 pass the first comparison. The comparison is strict, so
    // a standard name listed twice fails as well as one out of order. Names outside the standard
    // set match no rank and leave lastRank alone.
    int lastRank = -1;
    for (unsigned int i = 0; i < list->GetNumItems(); ++i) {
        EXPECT_NE(list->GetData(i), nullptr) << list->GetString(i);
        for (unsigned int r = 0; r < CBlitTypeList::s_NumStandardNames; ++r) {
            if (CJString(list->GetString(i)).CompareNoCase(CJString(CBlitTypeList::s_StandardNames[r])) == 0) {
                EXPECT_GT(int(r), lastRank) << list->GetString(i);
                lastRank = int(r);
            }
        }
    }
}
