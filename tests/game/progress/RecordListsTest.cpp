// The lists of the areas above that the records index: a record's list field finds its list
// through the service registered when it is used, not when its class was made.
#include <gtest/gtest.h>

#include "game/progress/Ranks.h"
#include "game/progress/RecordLists.h"
#include "object/ClassInfo.h"
#include "object/PropertyArrayProperty.h"
#include "runtime/VirtualArray.h"

namespace {

const char* const kShips[] = {"None", "Kestrel", "Heron", nullptr};

class CShipOnlyLists : public CRecordLists {
public:
    CVirtualArray* GetList(ERecordList) override { return &m_Ships; }

    CStaticContentsList m_Ships{kShips, sizeof(const char*)};
};

// The ship-only lists registered for one test; whatever was registered before comes back after.
class RecordLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pPrevious = CRecordLists::Get();
        CRecordLists::Register(&m_Lists);
    }
    void TearDown() override { CRecordLists::Register(m_pPrevious); }

    CShipOnlyLists m_Lists;
    CRecordLists* m_pPrevious = nullptr;
};

TEST_F(RecordLists, ARanksShipFieldsIndexTheRegisteredListAndNoneWithoutIt)
{
    CRank rank;
    rank.ResetToDefault();
    const auto* unlock =
        dynamic_cast<const CListPropertyABC*>(CRank::SGetClassInfo()->FindProperty("Ship Style Sheet To Unlock"));
    ASSERT_NE(unlock, nullptr);
    unlock->SetValueFromAscii(AsInstanceData(&rank), "Heron", nullptr);
    EXPECT_EQ(rank.m_ShipStyleSheetToUnlock, 2u);
    CJString text;
    unlock->GetValueAsAscii(AsInstanceData(&rank), text);
    EXPECT_STREQ(text.GetCharPtr(), "Heron");

    const auto* preUnlocked =
        dynamic_cast<const CPropertyArrayProperty*>(CRanks::SGetClassInfo()->FindProperty("PreUnlocked Ships"));
    ASSERT_NE(preUnlocked, nullptr);
    const auto* element = dynamic_cast<const CListPropertyABC*>(preUnlocked->GetElementProperty());
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetList(nullptr), &m_Lists.m_Ships);

    CRecordLists::Register(nullptr);
    EXPECT_EQ(unlock->GetList(AsInstanceData(&rank)), nullptr);
    EXPECT_EQ(element->GetList(nullptr), nullptr);
}

}  // namespace
