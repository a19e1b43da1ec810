// The palette's one-line validation report over levels of rings, ring changers and starfish goals;
// the reference finder over bricks whose scripts name a target directly, through several
// plug-ins, nested inside a container, without a name, or outside every brick.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BrickToolPaletteFixture.h"
#include "game/bricks/BrickAreaKinds.h"
#include "game/core/Expressions.h"
#include "game/editor/FindReferencesToBrick.h"
#include "game/editor/SelectedObjects.h"
#include "game/script/BrickPlugInKinds.h"
#include "game/script/ScriptActions.h"
#include "game/script/ScriptTriggers.h"

namespace {

class ValidationReport : public CBrickToolPaletteFixture {
protected:
    CBrickBase* Add(CBrickLayout* level, const char* style, const char* name = "")
    {
        CBrickBase* brick = CBrickStyleSheetArray::Instance()->CreateNewBrickAIUsingStyleSheet(
            StyleIndex(style), CBrickStyleSheetArray::eCopy, nullptr);
        EXPECT_NE(brick, nullptr) << style;
        if (!brick)
            return nullptr;
        brick->SetScriptingName(CJString(name));
        level->AddBrick(brick);
        return brick;
    }
    // A plug-in that sends a message to the brick named when its brick goes, and its reference.
    static CBrickPlugIn* SendTo(const char* name, CScriptReferenceToTarget** reference = nullptr)
    {
        auto* trigger = new CBrickPlugInTriggerActionWhenDestroyed;
        trigger->ResetToDefault();
        auto* send = new CActionSendMessage;
        send->ResetToDefault();
        send->m_BrickToSendTo.m_Name = CJString(name);
        trigger->m_pAction = send;
        if (reference)
            *reference = &send->m_BrickToSendTo;
        return trigger;
    }
};

}  // namespace

TEST_F(ValidationReport, RingsThenWarningsOrNone)
{
    struct CCase {
        const char* m_Name;
        int m_Rings;
        bool m_RingChanger;
        bool m_LonelyGoal;
        const char* m_Report;
    } const cases[] = {
        {"a good level", 5, false, false, "Rings:5  Warnings:none"},
        {"no rings, a changer to rings", 0, true, false, "Rings:0 + ??? made by 1 changers  Warnings:none"},
        {"too few rings", 4, false, false, "Rings:4  Warnings:Missing Rings"},
        {"too few rings and a problem", 0, false, true, "Rings:0  Warnings:Missing Rings, Only 0 starfish for 1 goals"},
        {"enough rings and a problem", 5, false, true, "Rings:5  Warnings:Only 0 starfish for 1 goals"},
    };
    RebuildLists();
    const unsigned int coin = StyleIndex("Coin");
    CJBrickToolPalette* palette = Open(kKorrinDeep, 0, false);
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // A level of its own, current.
        m_Services->AddRound(c.m_Name);
        const unsigned int index = m_Services->GetNumRounds() - 1;
        m_pPlayfield->EditorSetMasterRoundNumber(index, false);
        CBrickLayout* level = m_Services->GetRound(index);
        ASSERT_EQ(CPlayfield::Instance()->GetBrickLayout(), level);
        for (int i = 0; i < c.m_Rings; ++i)
            Add(level, "Coin");
        if (c.m_RingChanger)
            if (auto* changer = TemplateSafeCast<CBrickChangeArea>(Add(level, "Change Area")))
                changer->m_ChangeToStyle = coin;
        if (c.m_LonelyGoal)
            Add(level, "Starfish Goal");
        palette->UpdateValidationReport();
        EXPECT_STREQ(palette->GetValidationReportLabel()->GetTitleASCII(), c.m_Report);
    }
}

TEST_F(ValidationReport, TheFinderCreditsEachReferenceToTheOutermostBrickAroundIt)
{
    RebuildLists();
    CBrickLayout level;
    level.ResetToDefault();
    CBrickBase* gate = Add(&level, "Normal/Red", "Gate");
    CBrickBase* other = Add(&level, "Normal/Red", "Other");
    // Two plug-ins of one brick name the gate (in another case), one names another brick.
    CBrickBase* twice = Add(&level, "Normal/Red", "Twice");
    CScriptReferenceToTarget* first = nullptr;
    CScriptReferenceToTarget* second = nullptr;
    twice->GetScriptRoot()->AddPlugIn(SendTo("Gate", &first));
    twice->GetScriptRoot()->AddPlugIn(SendTo("gate", &second));
    twice->GetScriptRoot()->AddPlugIn(SendTo("Other"));
    // One brick names it from inside a container of its script.
    CBrickBase* nested = Add(&level, "Normal/Red", "Nested");
    CScriptReferenceToTarget* inner = nullptr;
    auto* container = new CBrickPlugInSimultaneous;
    container->ResetToDefault();
    container->Append(SendTo("Gate", &inner));
    nested->GetScriptRoot()->AddPlugIn(container);
    // A reference without a name names no brick, not even one without a name.
    CBrickBase* unnamed = Add(&level, "Normal/Red", "");
    CBrickBase* blank = Add(&level, "Normal/Red", "Blank");
    blank->GetScriptRoot()->AddPlugIn(SendTo(""));

    CFindReferencesToBrick search(gate);
    level.SearchPropertyTree(&search);
    EXPECT_EQ(std::vector<CBrickBase*>(search.m_ReferringBricks.begin(), search.m_ReferringBricks.end()),
              (std::vector<CBrickBase*>{twice, nested}));
    EXPECT_EQ(std::vector<CScriptReferenceToTarget*>(search.m_References.begin(), search.m_References.end()),
              (std::vector<CScriptReferenceToTarget*>{first, second, inner}));
    EXPECT_EQ(search.m_pCurrentBrick, nullptr);

    CFindReferencesToBrick toOther(other);
    level.SearchPropertyTree(&toOther);
    EXPECT_EQ(toOther.m_ReferringBricks.GetCount(), 1u);
    CFindReferencesToBrick toUnnamed(unnamed);
    level.SearchPropertyTree(&toUnnamed);
    EXPECT_EQ(toUnnamed.m_ReferringBricks.GetCount(), 0u);
    EXPECT_EQ(toUnnamed.m_References.GetCount(), 0u);

    // A reference met outside every brick counts for none.
    CScriptReferenceToTarget loose("Gate");
    CFindReferencesToBrick outside(gate);
    outside.ProcessObject(&loose);
    EXPECT_EQ(outside.m_References.GetCount(), 0u);
}
