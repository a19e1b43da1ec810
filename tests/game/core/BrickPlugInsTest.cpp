// Brick scripts: the root container forwards to its children and moves them between containers,
// plug-ins added to a running brick start at once, the messages' type names are interned, and
// script values convert while the base plug-in, a reference with no brick and no local
// variables evaluate to nothing.
#include <gtest/gtest.h>

#include <vector>

#include "TestBrick.h"
#include "game/core/BrickPlugIns.h"
#include "game/core/Expressions.h"

namespace {

class CStep : public CBrickPlugIn {
public:
    CStep(std::vector<int>* log, int id, bool done = false, bool destroys = false)
        : m_pLog(log), m_Id(id), m_Done(done), m_Destroys(destroys)
    {
    }
    void Update(CUpdateParams* params) override
    {
        m_pLog->push_back(m_Id);
        if (m_Done)
            params->m_Done = true;
    }
    void DoSelfDestructiveBehavior(CSelfDestructiveParams* params) override
    {
        m_pLog->push_back(-m_Id);
        if (m_Destroys)
            params->m_Destroyed = true;
    }
    void RestartFromBegining(CRestartParams*) override { ++m_Restarts; }
    std::vector<int>* m_pLog;
    int m_Id;
    bool m_Done, m_Destroys;
    int m_Restarts = 0;
};

}  // namespace

TEST(ScriptContainers, TheRootRunsEveryChildAndReportsDoneWhenOneIs)
{
    std::vector<int> log;
    CBrickPlugInSimultaneous root;
    root.AddPlugIn(new CStep(&log, 1, true));
    root.AddPlugIn(nullptr);
    root.AddPlugIn(new CStep(&log, 2, false, true));
    root.AddPlugIn(new CStep(&log, 3));
    CBrickPlugIn::CUpdateParams update;
    root.Update(&update);
    EXPECT_TRUE(update.m_Done);
    CBrickPlugIn::CSelfDestructiveParams destructive;
    root.DoSelfDestructiveBehavior(&destructive);
    EXPECT_TRUE(destructive.m_Destroyed);
    // The third child gets no self-destructive call once the second destroyed the brick.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, -1, -2}));
    EXPECT_EQ(root.Find(nullptr), 1u);
    EXPECT_EQ(root.UpdateCRCForBrick(1234u, false), 1234u);
}

TEST(ScriptContainers, ContainersMoveAndReplaceTheirChildren)
{
    std::vector<int> log;
    CBrickPlugInSimultaneous root;
    CBrickPlugInSimultaneous other;
    auto* kept = new CStep(&log, 1);
    other.AddPlugIn(kept);
    other.AddPlugIn(new CStep(&log, 2));
    root.AddPlugIn(new CStep(&log, 9));
    root.TransferPluginsFrom(&other);
    EXPECT_EQ(other.GetTotalNumberOfTargets(), 0u);
    ASSERT_EQ(root.GetTotalNumberOfTargets(), 2u);
    EXPECT_EQ(root.GetTarget(0), kept);
    root.DetachPlugIns(kept);
    EXPECT_EQ(root.Find(kept), 0xFFFFFFFFu);
    auto* moved = new CBrickPlugInSimultaneous;
    moved->AddPlugIn(kept);
    root.ReplaceAllPlugIns(moved);  // its child moves over, the container is deleted
    ASSERT_EQ(root.GetTotalNumberOfTargets(), 1u);
    EXPECT_EQ(root.GetTarget(0), kept);
}

TEST(ScriptValues, ValuesConvertAndNothingEvaluatesOrMatches)
{
    CVariant value;
    EXPECT_EQ(value.GetFloat(), 0.0f);
    value.SetString(CJString("42 things"));
    EXPECT_EQ(value.GetFloat(), 42.0f);
    EXPECT_TRUE(value.GetBool());
    value.SetInteger(-3);
    EXPECT_STREQ(value.GetString().GetCharPtr(), "-3");
    value.SetFloat(2.5f);
    EXPECT_EQ(value.GetInteger(), 2);

    CBrickPlugIn* plugIn = new CBrickPlugInSimultaneous;
    EXPECT_EQ(plugIn->GetValue(nullptr), 0.0f);
    EXPECT_FALSE(plugIn->GetBoolValue(nullptr));
    EXPECT_EQ(plugIn->GetStringValue(nullptr).GetLen(), 0u);
    delete plugIn;
    CScriptReferenceToTarget reference;
    reference.m_Name = CJString("Door");
    EXPECT_FALSE(reference.CheckForMatch(nullptr, false));
    EXPECT_EQ(CLocalVariables::DetachLocalVariables(nullptr), nullptr);

    CBrickHitByBallOrShotMessage hit(nullptr);
    EXPECT_TRUE(hit.IsType("CBrickHitByBallOrShotMessage"));
    EXPECT_FALSE(hit.m_Absorbed);
}

TEST(BrickScripts, APlugInAddedToARunningBrickStartsAtOnceAndOneAddedBeforeWaits)
{
    std::vector<int> log;
    CTestBrick brick;
    brick.GetScriptRoot()->AttachToBrick(&brick);
    auto* early = new CStep(&log, 1);
    brick.GetScriptRoot()->AddPlugIn(early);
    EXPECT_EQ(early->GetBrick(), &brick);
    EXPECT_EQ(early->m_Restarts, 0);  // the brick's first update restarts it with the rest

    brick.m_PlugInsStarted = true;
    auto* late = new CStep(&log, 2);
    brick.GetScriptRoot()->AddPlugIn(late);
    EXPECT_EQ(late->GetBrick(), &brick);
    EXPECT_EQ(late->m_Restarts, 1);

    // Taking over another brick's script carries its started flag along.
    CTestBrick other;
    other.TransferPluginsFrom(&brick);
    EXPECT_TRUE(other.GetPlugInsStarted());
    EXPECT_EQ(other.GetScriptRoot()->GetTotalNumberOfTargets(), 2u);
    EXPECT_EQ(brick.GetScriptRoot()->GetTotalNumberOfTargets(), 0u);
    EXPECT_EQ(other.HasPlugIn(CBrickPlugIn::SGetClassInfo()), early);
    EXPECT_EQ(other.HasPlugIn(CBrickPlugInSimultaneous::SGetClassInfo()), nullptr);
    // The editors file the containers under "Script".
    EXPECT_STREQ(CBrickPlugInSimultaneous::SGetClassInfo()->GetGroupToPutThisIn().GetCharPtr(), "Script");
}

TEST(BrickScripts, MessageTypeNamesAreInternedWithoutRegardToCase)
{
    EXPECT_EQ(CMessage::GetMessageTypeID("brickdestroyed"), GetBrickDestroyedMessageID());
    EXPECT_EQ(CMessage::GetMessageTypeID("TRIGGERED"), GetTriggeredMessageID());
    EXPECT_EQ(CMessage::GetMessageTypeID("RemovingPluIn"), GetRemovingPlugInMessageID());
    EXPECT_STREQ(CMessage::GetMessageTypeName(GetBrickDestroyedMessageID()), "BrickDestroyed");
    EXPECT_EQ(CBrickHitByBallOrShotMessage::MessageID, CMessage::GetMessageTypeID("CBrickHitByBallOrShotMessage"));
    // A plain message of the hit's type name is no hit message: receivers tell them apart by type.
    CMessage plain("CBrickHitByBallOrShotMessage");
    CMessage* message = &plain;
    EXPECT_EQ(dynamic_cast<CBrickHitByBallOrShotMessage*>(message), nullptr);
}
