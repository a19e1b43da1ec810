// Scripted points: relative to the brick's start, absolute, named (keeping the last point it
// resolved), the first ball, the brick itself, calculated from two expressions, and the editor's
// Alt-move adjustment; each kind's text form reads back unchanged.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectBytes.h"
#include "PlayfieldTestSupport.h"
#include "TestBrick.h"
#include "game/script/ScriptPosition.h"
#include "object/ClassInfoList.h"

namespace {

class ScriptPositionTest : public PlayfieldTest {};

}  // namespace

TEST(ScriptPositions, FixedPointsAndTheirAdjustment)
{
    CTestBrick brick;
    brick.m_StartPosition = CFPoint(100.0f, 200.0f);
    CScriptPositionPointRelativeToBrickStartingPosition relative(10.0f, -5.0f);
    EXPECT_EQ(relative.GetPosition(&brick), CFPoint(144.0f, 218.0f));
    EXPECT_EQ(relative.GetPosition(nullptr), CFPoint(10.0f, -5.0f));
    // The editor moved the brick by (30, 0) with Alt: the point keeps its place on screen.
    CScriptPositionPointRelativeToBrickStartingPosition moved(10.0f, 0.0f);
    const CFPoint offset(-30.0f, 0.0f);
    moved.AdjustRelativePosition(&offset);
    EXPECT_EQ(moved.m_Position, CFPoint(-20.0f, 0.0f));
    CScriptPositionAbsolutePoint absolute;
    absolute.m_Position = CFPoint(7.0f, 8.0f);
    absolute.AdjustRelativePosition(&offset);
    EXPECT_EQ(absolute.GetPosition(&brick), CFPoint(7.0f, 8.0f));

    CScriptPositionCalculatedPoint calculated;
    calculated.ResetToDefault();
    EXPECT_EQ(calculated.GetPosition(&brick), CFPoint(100.0f, 100.0f));
    EXPECT_EQ(calculated.GetPosition(nullptr), CFPoint(100.0f, 100.0f));
    calculated.m_RelativeToStartingPoint = true;
    EXPECT_EQ(calculated.GetPosition(&brick), CFPoint(234.0f, 323.0f));
    EXPECT_EQ(calculated.GetPosition(nullptr), CFPoint(100.0f, 100.0f));
}

TEST(ScriptPositions, EveryKindReadsItsTextBackUnchangedAndOldNamesStillRead)
{
    const char* kinds[] = {"CScriptPositionPointRelativeToBrickStartingPosition",
                           "CScriptPositionAbsolutePoint",
                           "CScriptPositionNamedObject",
                           "CScriptPositionBall",
                           "CScriptPositionPlayerShip",
                           "CScriptPositionThisBrick",
                           "CScriptPositionCalculatedPoint"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        std::unique_ptr<CObject> object(GetClassInfoList()->Find(kind, nullptr)->New(__FILE__, __LINE__));
        ASSERT_NE(object, nullptr);
        const std::string text = WriteTextToMemory(*object);
        CMemFileBuf* buffer = new CMemFileBuf();
        buffer->Write(text.data(), uint32_t(text.size()));
        buffer->SeekAbsolute(0);
        CJString error;
        std::unique_ptr<CObject> read(CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, &error, true));
        ASSERT_NE(read, nullptr) << error.GetCharPtr();
        EXPECT_EQ(WriteTextToMemory(*read), text);
    }
    const std::string old = "CScriptPositionNammedObject\r\n{\r\n\tPosition Name=Gate\r\n}\r\n";
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->Write(old.data(), uint32_t(old.size()));
    buffer->SeekAbsolute(0);
    CJString error;
    std::unique_ptr<CObject> read(CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, &error, true));
    auto* named = TemplateSafeCast<CScriptPositionNamedObject>(read.get());
    ASSERT_NE(named, nullptr) << error.GetCharPtr();
    EXPECT_STREQ(named->m_Position.GetName().GetCharPtr(), "Gate");
}

TEST_F(ScriptPositionTest, ANamedPointKeepsTheLastPointItResolved)
{
    StartLaidGame();
    m_Playfield.m_RoundTime = 1.0f;
    auto* gate = new CTestBrick;
    gate->m_ScriptingName = CJString("Gate");
    CLayeredSprite* sprite = AddBrick(gate, CFPoint(200.0f, 150.0f));
    auto* caller = new CTestBrick;
    AddBrick(caller, CFPoint(300.0f, 100.0f));

    CScriptPositionNamedObject never;
    never.m_Position.m_Name = CJString("Nobody");
    EXPECT_EQ(never.GetPosition(caller), CFPoint(-1.0f, -1.0f));
    EXPECT_FALSE(never.HasResolved());  // movers leave their brick alone

    CScriptPositionNamedObject named;
    named.m_Position.m_Name = CJString("gate");
    EXPECT_EQ(named.GetPosition(caller), CFPoint(200.0f, 150.0f));
    EXPECT_TRUE(named.HasResolved());
    sprite->MarkForDeletion();
    gate->m_ScriptingName = CJString("Gone");
    BrickNameCache.Flush();
    EXPECT_EQ(named.GetPosition(caller), CFPoint(200.0f, 150.0f));
    EXPECT_TRUE(named.HasResolved());  // found once: the last point stands

    CScriptPositionThisBrick self;
    EXPECT_EQ(self.GetPosition(caller), CFPoint(300.0f, 100.0f));
    EXPECT_EQ(self.GetPosition(nullptr), CFPoint(300.0f, 100.0f));  // the last point it resolved

    Data()->m_BallListA.Destroy();
    AddBall(Data()->m_BallListA, new CFakeBall(0), CFPoint(120.0f, 400.0f));
    CScriptPositionBall ball;
    EXPECT_EQ(ball.GetPosition(caller), CFPoint(120.0f, 400.0f));
    CScriptPositionNamedObject lowerCase;
    lowerCase.m_Position.m_Name = CJString("ball");
    EXPECT_EQ(lowerCase.GetPosition(caller), CFPoint(120.0f, 400.0f));
}
