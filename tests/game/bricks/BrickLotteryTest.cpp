// Slot machines: a group's reels turned by hits through the level's lottery list, the match of a
// group on a real power-up with its effect, delayed drop and detonation; empty slots never
// matching, "Start Off" and "Random" starts, hits that only sound, matched machines that outlast
// explosions, a match completed by a destroyed machine and a machine alone in its group; the
// lists kept with the level, power-up names no list holds, and the property page's part.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "BrickTestSupport.h"
#include "FakePlayfield.h"
#include "FixedTestFont.h"
#include "ObjectBytes.h"
#include "editors/ObjectEditor.h"
#include "game/bricks/BrickLottery.h"
#include "game/bricks/LotteryLists.h"
#include "game/core/LevelEditorHooks.h"
#include "game/core/OwnedArrays.h"
#include "game/core/PowerUps.h"
#include "gui/JScreenWindow.h"
#include "gui/JWindowControls.h"
#include "image/Frame.h"
#include "image/SequenceList.h"
#include "object/PObjectProperty.h"
#include "runtime/MemFile.h"
#include "runtime/Rand.h"

namespace {

constexpr unsigned int kNone = 0;

// The first window below root (depth first) titled with the text.
CJWindow* FindByTitle(CJWindow* root, const char* title)
{
    for (CJWindow* child = root ? root->GetFirstChild() : nullptr; child; child = child->GetNext()) {
        if (std::string(child->GetTitleASCII() ? child->GetTitleASCII() : "") == title)
            return child;
        if (CJWindow* found = FindByTitle(child, title))
            return found;
    }
    return nullptr;
}

class BrickLotteryTest : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        // Frames load at the game's depth, so the reel picture composes as it does in play.
        CFrame::SetDefaultGraphicBitDepth(32);
        CBrickWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Services = std::make_unique<CFakePlayfieldServices>();
        m_pLevel = m_Services->AddRound("Slots");
        for (const char* sound : {"Turn", "Clang", "Match", "Drop"})
            WriteResource(std::string("Test/") + sound + ".Audio.txt", "CRecordingAudio\n{\n}\n");
        for (const char* group : {"Pair", "Trio", "Lone"})
            WriteStyleSheet(std::string("Test/") + group,
                            std::string("CBrickStyleSheetLottery\n{\n\tPrimary Sequence=Bricks/Normal/Red\n"
                                        "\tBlank Power Up Layer=Bricks/Normal/Green\n\tGroup Name=") +
                                group +
                                "\n\tChange Powerup Sound Index=Test/Turn\n\tIndestructible Sound Index=Test/Clang\n"
                                "\tMatch Made Sequence=Bricks/Normal/Yellow\n\tMatch Made Sound Index=Test/Match\n"
                                "\tDrop Powerup Sound Index=Test/Drop\n}\n");
        // Delays of 0 and below: "Drop" sheets drop their match at once, "Turn" sheets also turn
        // their reels at once.
        for (const char* group : {"Drop Now", "Drop Before", "Turn Now", "Turn Before"}) {
            const std::string delay = std::strstr(group, "Now") ? "0" : "-1";
            std::string keys = "\tMatch Made Delay For Effect=" + delay + "\n";
            if (group[0] == 'T')
                keys += "\tChange Powerup Delay For Effect=" + delay + "\n";
            WriteStyleSheet(std::string("Test/") + group,
                            std::string("CBrickStyleSheetLottery\n{\n\tPrimary Sequence=Bricks/Normal/Red\n"
                                        "\tBlank Power Up Layer=Bricks/Normal/Green\n\tGroup Name=") +
                                group + "\n" + keys + "\tMatch Made Sequence=Bricks/Normal/Yellow\n}\n");
        }
        RebuildLists();
        CRecordingAudio::s_Played.clear();
        LocalRand.Seed(5);
        m_FireBall = CPowerUpTypeArray::Instance()->Find("Fire Ball");
        m_Expand = CPowerUpTypeArray::Instance()->Find("Expand");
    }
    void TearDown() override
    {
        m_Services.reset();
        CBrickWorldTest::TearDown();
        CFrame::SetDefaultGraphicBitDepth(0);
    }

    void SetList(const char* style, std::initializer_list<unsigned int> types)
    {
        auto* sheet = TemplateSafeCast<CBrickStyleSheetLottery>(Style(style));
        ASSERT_NE(sheet, nullptr);
        const std::vector<unsigned int> entries(types);
        CLotteryLists::Instance()->FindOrAddList(sheet)->SetPowerups(entries.data(), unsigned(entries.size()));
    }
    // A machine placed with its start index (1-based, kStartOff or kRandom), as a level sets it.
    CBrickLottery* Machine(const char* style, float x, unsigned int start)
    {
        auto* machine = KindOf<CBrickLottery>(Place(style, x, 200.0f));
        EXPECT_NE(machine, nullptr);
        if (machine) {
            machine->m_PowerUpListStartIndex = start;
            machine->m_CurrentSlot = machine->GetLotteryListStartIndex0Based();
        }
        return machine;
    }
    // Steps of play: every machine of the brick list updates once per step, in list order.
    void Run(unsigned int steps)
    {
        CSpriteList& bricks = m_pPlayfield->GetSimulationData()->m_Bricks;
        for (unsigned int step = 0; step < steps; ++step)
            for (unsigned int i = 0; i < bricks.GetCount(); ++i)
                if (auto* machine = KindOf<CBrickLottery>(bricks.GetSprite(i)))
                    if (!machine->IsDestroyed())
                        machine->UpdateBrick();
    }
    // A counted hit, then the turn run out (0.5 s and a step).
    void HitAndTurn(CBrickLottery* machine)
    {
        EXPECT_TRUE(machine->WasHit(&m_Ball, CFPoint(0.0f, 1.0f)));
        Run(31);
        EXPECT_FALSE(machine->IsTurning());
    }
    // The power-up types of the falling capsules.
    std::vector<int> Capsules()
    {
        std::vector<int> types;
        CSpriteList& capsules = m_pPlayfield->GetSimulationData()->m_PowerUps;
        for (unsigned int i = 0; i < capsules.GetCount(); ++i)
            if (auto* capsule = dynamic_cast<CPowerUpBase*>(capsules.GetSprite(i)->GetAI()))
                types.push_back(capsule->m_TypeIndex);
        return types;
    }
    unsigned int MatchEffects()
    {
        const unsigned int effect = DefaultSequenceList.Find("Bricks/Normal/Yellow");
        unsigned int count = 0;
        for (CSprite* sprite : Explosions()) {
            auto* layered = dynamic_cast<CLayeredSprite*>(sprite);
            CSpriteLayer* layer = layered ? layered->GetLayer(0) : nullptr;
            count += layer && layer->GetSequence() == DefaultSequenceList.GetObject(effect);
        }
        return count;
    }
    static std::string Pixels(const CFrame* frame)
    {
        if (!frame || !frame->GetBuffer())
            return std::string();
        return std::string(reinterpret_cast<const char*>(frame->GetBuffer()),
                           size_t(frame->GetScanWidth()) * frame->GetHeight());
    }

    std::unique_ptr<CFakePlayfieldServices> m_Services;
    CBrickLayout* m_pLevel = nullptr;
    CTestHitter m_Ball;
    unsigned int m_FireBall = 0;
    unsigned int m_Expand = 0;
};

}  // namespace

TEST_F(BrickLotteryTest, APairTurnsThroughTheListMatchesOnFireBallAndDropsItASecondLaterAsBothGo)
{
    SetList("Test/Pair", {m_FireBall, kNone, m_Expand});
    CBrickLottery* first = Machine("Test/Pair", 200.0f, 1);
    CBrickLottery* second = Machine("Test/Pair", 300.0f, 1);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->NeedToDestroyToWin());

    // Fire Ball, none, Expand, Fire Ball again: only the last turn matches the other machine.
    const unsigned int expected[] = {1, 2, 0};
    for (unsigned int slot : expected) {
        EXPECT_TRUE(first->WasHit(&m_Ball, CFPoint(0.0f, 1.0f)));
        Run(29);
        EXPECT_TRUE(first->IsTurning());
        EXPECT_FALSE(first->WasHit(&m_Ball, CFPoint(0.0f, 1.0f)));  // during the turn: only the clang
        Run(2);
        EXPECT_EQ(first->GetCurrentSlot(), slot);
        EXPECT_EQ(first->IsWaitingForDrop(), slot == 0);
    }
    EXPECT_EQ(Plays("Test/Turn"), 3);
    EXPECT_EQ(Plays("Test/Clang"), 3);
    EXPECT_TRUE(second->IsWaitingForDrop());
    EXPECT_EQ(MatchEffects(), 2u);
    EXPECT_EQ(Plays("Test/Match"), 1);

    // While the group waits, hits only sound and explosions break neither machine.
    EXPECT_FALSE(second->WasHit(&m_Ball, CFPoint(0.0f, 1.0f)));
    EXPECT_EQ(Plays("Test/Clang"), 4);
    EXPECT_EQ(Plays("Test/Turn"), 3);
    CLayeredSprite blast;
    blast.m_Position = second->GetOwnerSprite()->m_Position;
    CBrickBase::ExplodeNeighbors(&blast, 400.0f, 400.0f, 0.0f, false, 0.0f, nullptr);
    EXPECT_FALSE(first->IsDestroyed());
    EXPECT_FALSE(second->IsDestroyed());

    Run(57);
    EXPECT_TRUE(Capsules().empty());
    EXPECT_FALSE(first->IsDestroyed());
    Run(4);
    EXPECT_EQ(Capsules(), std::vector<int>{int(m_FireBall)});
    EXPECT_EQ(m_pPlayfield->GetSimulationData()->m_PowerUps.GetSprite(0)->m_Position.x,
              first->GetOwnerSprite()->m_Position.x);
    EXPECT_EQ(Plays("Test/Drop"), 1);
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(BricksDestroyed(), 2u);
}

TEST_F(BrickLotteryTest, EmptySlotsNeverMatchAndALoneMachineMatchesOnEveryRealPowerUp)
{
    // Both machines on the empty slot: the same slot, and still no match.
    SetList("Test/Pair", {m_FireBall, kNone});
    CBrickLottery* turning = Machine("Test/Pair", 200.0f, 1);
    CBrickLottery* empty = Machine("Test/Pair", 300.0f, 2);
    HitAndTurn(turning);
    EXPECT_EQ(turning->GetCurrentSlot(), empty->GetCurrentSlot());
    EXPECT_FALSE(turning->IsWaitingForDrop());
    EXPECT_FALSE(turning->AllLotteryBricksInGroupHaveSameValueNonZero());

    // Alone in its group, a machine matches whenever its turn lands on a power-up.
    SetList("Test/Lone", {m_FireBall, kNone, m_Expand});
    const struct {
        unsigned int start;
        unsigned int slotAfterTurn;
        bool matches;
    } cases[] = {{CBrickLottery::kStartOff, 0, true}, {1, 1, false}, {2, 2, true}, {3, 0, true}};
    for (const auto& c : cases) {
        CBrickLottery* lone = Machine("Test/Lone", 500.0f, c.start);
        HitAndTurn(lone);
        EXPECT_EQ(lone->GetCurrentSlot(), c.slotAfterTurn) << c.start;
        EXPECT_EQ(lone->IsWaitingForDrop(), c.matches) << c.start;
        lone->GetOwnerSprite()->MarkForDeletion();
    }
}

TEST_F(BrickLotteryTest, StartOffShowsTheBlankSymbolAndItsFirstTurnGoesToTheFirstEntry)
{
    SetList("Test/Lone", {m_FireBall, kNone, m_Expand});
    CBrickLottery* off = KindOf<CBrickLottery>(Place("Test/Lone", 200.0f, 200.0f));
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->m_PowerUpListStartIndex, CBrickLottery::kStartOff);
    EXPECT_EQ(off->GetCurrentSlot(), CBrickLottery::kStartOff);
    CBrickLottery* onEmpty = Machine("Test/Lone", 300.0f, 2);
    CBrickLottery* onFireBall = Machine("Test/Lone", 400.0f, 1);
    onEmpty->UpdateCompositBackgroundFrame();
    onFireBall->UpdateCompositBackgroundFrame();
    ASSERT_NE(off->GetReelPicture(), nullptr);
    EXPECT_NE(off->GetReelPicture()->GetWidth(), 0u);
    EXPECT_NE(Pixels(off->GetReelPicture()).find_first_not_of('\0'), std::string::npos);
    EXPECT_TRUE(Pixels(off->GetReelPicture()) == Pixels(onEmpty->GetReelPicture()));
    EXPECT_TRUE(Pixels(off->GetReelPicture()) != Pixels(onFireBall->GetReelPicture()));

    // Halfway through the turn the reel has scrolled: neither symbol sits in the window alone.
    EXPECT_TRUE(off->WasHit(&m_Ball, CFPoint(0.0f, 1.0f)));
    off->UpdateBrick();
    for (int step = 0; step < 14; ++step)
        off->UpdateBrick();
    off->UpdateCompositBackgroundFrame();
    EXPECT_TRUE(Pixels(off->GetReelPicture()) != Pixels(onEmpty->GetReelPicture()));
    EXPECT_TRUE(Pixels(off->GetReelPicture()) != Pixels(onFireBall->GetReelPicture()));
    for (int step = 0; step < 16; ++step)
        off->UpdateBrick();
    EXPECT_EQ(off->GetCurrentSlot(), 0u);
    off->UpdateCompositBackgroundFrame();
    EXPECT_TRUE(Pixels(off->GetReelPicture()) == Pixels(onFireBall->GetReelPicture()));
}

TEST_F(BrickLotteryTest, TwoRandomMachinesStartOnDifferentSlots)
{
    SetList("Test/Pair", {m_FireBall, m_Expand});
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        LocalRand.Seed(seed);
        CBrickLottery* a = Machine("Test/Pair", 200.0f, CBrickLottery::kRandom);
        CBrickLottery* b = Machine("Test/Pair", 300.0f, CBrickLottery::kRandom);
        EXPECT_EQ(a->GetCurrentSlot(), CBrickLottery::kRandom);
        Run(1);
        EXPECT_LT(a->GetCurrentSlot(), 2u) << seed;
        EXPECT_LT(b->GetCurrentSlot(), 2u) << seed;
        EXPECT_NE(a->GetCurrentSlot(), b->GetCurrentSlot()) << seed;
        a->GetOwnerSprite()->MarkForDeletion();
        b->GetOwnerSprite()->MarkForDeletion();
    }
}

TEST_F(BrickLotteryTest, DestroyingOneOfThreeByExplosionMatchesTheOtherTwo)
{
    SetList("Test/Trio", {m_FireBall, m_Expand});
    CBrickLottery* a = Machine("Test/Trio", 100.0f, 2);
    CBrickLottery* b = Machine("Test/Trio", 300.0f, 2);
    CBrickLottery* c = Machine("Test/Trio", 500.0f, 1);
    CLayeredSprite blast;
    blast.m_Position = c->GetOwnerSprite()->m_Position;
    CBrickBase::ExplodeNeighbors(&blast, 50.0f, 50.0f, 0.0f, false, 0.0f, nullptr);
    EXPECT_TRUE(c->IsDestroyed());
    EXPECT_TRUE(a->IsWaitingForDrop());
    EXPECT_TRUE(b->IsWaitingForDrop());
    EXPECT_EQ(MatchEffects(), 2u);
    Run(62);
    // The last of the two in list order drops the power-up both show.
    EXPECT_EQ(Capsules(), std::vector<int>{int(m_Expand)});
    EXPECT_EQ(m_pPlayfield->GetSimulationData()->m_PowerUps.GetSprite(0)->m_Position.x,
              b->GetOwnerSprite()->m_Position.x);
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_TRUE(b->IsDestroyed());

    // Two left that disagree: destroying the third matches nothing.
    CBrickLottery* d = Machine("Test/Trio", 100.0f, 2);
    CBrickLottery* e = Machine("Test/Trio", 300.0f, 1);
    CBrickLottery* f = Machine("Test/Trio", 500.0f, 1);
    CBrickBase::CDestroyParams destroy;
    EXPECT_TRUE(f->Destroy(&destroy));
    EXPECT_FALSE(d->IsWaitingForDrop());
    EXPECT_FALSE(e->IsWaitingForDrop());
}

TEST_F(BrickLotteryTest, DelaysOfZeroOrLessTakeOneStepSoAMatchedGroupStillDropsAndGoes)
{
    const struct {
        const char* style;
        unsigned int turnSteps;  // from the hit to the reel's new slot: the default half second, or one
    } cases[] = {{"Test/Drop Now", 30}, {"Test/Drop Before", 30}, {"Test/Turn Now", 1}, {"Test/Turn Before", 1}};
    unsigned int destroyed = 0, effects = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        SetList(c.style, {m_FireBall, m_Expand});
        CBrickLottery* turning = Machine(c.style, 200.0f, 2);
        CBrickLottery* showing = Machine(c.style, 300.0f, 1);
        ASSERT_TRUE(turning && showing);
        EXPECT_TRUE(turning->WasHit(&m_Ball, CFPoint(0.0f, 1.0f)));
        Run(c.turnSteps - 1);
        EXPECT_EQ(turning->GetCurrentSlot(), 1u);
        EXPECT_TRUE(Capsules().empty());

        // The step that ends the turn makes the match, and its drop delay of one step runs out in
        // the same step: the Fire Ball drops and the group goes.
        Run(1);
        EXPECT_EQ(turning->GetCurrentSlot(), 0u);
        EXPECT_EQ(MatchEffects(), effects += 2);
        EXPECT_EQ(Capsules(), std::vector<int>{int(m_FireBall)});
        EXPECT_TRUE(turning->IsDestroyed());
        EXPECT_TRUE(showing->IsDestroyed());
        EXPECT_EQ(BricksDestroyed(), destroyed += 2);
        m_pPlayfield->GetSimulationData()->m_PowerUps.Destroy();
    }

    // A match that a destroyed machine completes drops one step later.
    SetList("Test/Drop Now", {m_FireBall, m_Expand});
    CBrickLottery* a = Machine("Test/Drop Now", 100.0f, 1);
    CBrickLottery* b = Machine("Test/Drop Now", 300.0f, 1);
    CBrickLottery* c = Machine("Test/Drop Now", 500.0f, 2);
    CBrickBase::CDestroyParams destroy;
    EXPECT_TRUE(c->Destroy(&destroy));
    EXPECT_TRUE(a->IsWaitingForDrop());
    EXPECT_TRUE(b->IsWaitingForDrop());
    Run(1);
    EXPECT_EQ(Capsules(), std::vector<int>{int(m_FireBall)});
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_TRUE(b->IsDestroyed());
}

TEST_F(BrickLotteryTest, TheListsTravelWithTheLevelAndAPowerUpNameNoListHoldsReadsAsNone)
{
    SetList("Test/Pair", {m_FireBall, kNone, m_Expand});
    // A group new to the level starts with its style sheet's default list; the same group name in
    // another case is the same list.
    auto* sheet = TemplateSafeCast<CBrickStyleSheetLottery>(Style("Test/Trio"));
    const unsigned int defaults[] = {m_Expand, m_FireBall};
    OwnedArrayProperty(&CBrickStyleSheetLottery::m_NumDefaultLotteryList)->SetCount(AsInstanceData(sheet), 2);
    std::memcpy(sheet->m_DefaultLotteryList, defaults, sizeof(defaults));
    CLotteryLists* lists = CLotteryLists::Instance();
    CLotteryList* trio = lists->FindOrAddList(sheet);
    ASSERT_EQ(trio->GetNumPowerups(), 2u);
    EXPECT_EQ(trio->GetPowerup(0), m_Expand);
    sheet->m_GroupName = CJString("TRIO");
    EXPECT_EQ(lists->FindOrAddList(sheet), trio);
    EXPECT_EQ(lists->GetNumLists(), 2u);

    const std::string text = WriteTextToMemory(*m_pLevel);
    EXPECT_NE(text.find("Lottery Lists"), std::string::npos);
    auto* buffer = new CMemFileBuf();
    buffer->Write(text.data(), uint32_t(text.size()));
    buffer->SeekAbsolute(0);
    CJString error;
    std::unique_ptr<CObject> read(CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, &error, true));
    ASSERT_NE(read, nullptr) << error.GetCharPtr();
    EXPECT_EQ(WriteTextToMemory(*read), text);

    // Levels come from downloads: an unknown power-up is the empty slot, and the level loads.
    std::string odd = text;
    const std::string expand = CPowerUpTypeArray::Instance()->GetJString(m_Expand).GetCharPtr();
    odd.replace(odd.find(expand), expand.size(), "Jackpot");
    buffer = new CMemFileBuf();
    buffer->Write(odd.data(), uint32_t(odd.size()));
    buffer->SeekAbsolute(0);
    std::unique_ptr<CObject> oddLevel(CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, &error, true));
    ASSERT_NE(oddLevel, nullptr) << error.GetCharPtr();
    CLotteryLists* oddLists = CLotteryLists::ForLevel(TemplateSafeCast<CBrickLayout>(oddLevel.get()));
    ASSERT_NE(oddLists, nullptr);
    ASSERT_EQ(oddLists->GetNumLists(), 2u);
    EXPECT_EQ(oddLists->GetList(0)->GetPowerup(2), kNone);
    EXPECT_EQ(oddLists->GetList(0)->GetPowerup(0), m_FireBall);
}

TEST_F(BrickLotteryTest, ThePropertyWindowShowsTheListsTextAndButtonAndTheButtonOpensTheGroupsList)
{
    SetList("Test/Pair", {m_FireBall, kNone, m_Expand});
    CBrickLottery* machine = Machine("Test/Pair", 200.0f, 1);
    CFixedTestFont font;
    CJWindow::ResetStatics();
    CJWindow::pGlobalSystemFont = &font;
    CFrame target;
    target.Initialize(800, 600, 32);
    auto* screen = new CScreenWindow(&target, &font);
    CObjectEditor::History.Reset();
    CLevelEditorHooks::Instance().InstallObjectEditorHooks();

    CObjectEditor* window = CObjectEditor::Open(screen, machine, m_pLevel, false);
    ASSERT_NE(window, nullptr);
    auto* label = dynamic_cast<CJStatic*>(FindByTitle(window, "Power-ups:"));
    auto* button = dynamic_cast<CJButton*>(FindByTitle(window, "Edit List"));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(button, nullptr);
    CJWindow* page = label->GetParent();
    EXPECT_EQ(button->GetParent(), page);
    EXPECT_GT(label->GetWidth(), page->GetClientWidth() / 2) << "the text spans the page";
    EXPECT_GE(button->GetPos().top, label->GetPos().bottom);
    // Every row label of the page lies above the text.
    for (CJWindow* child = page->GetFirstChild(); child && child != label; child = child->GetNext())
        EXPECT_LE(child->GetPos().top, label->GetPos().top) << child->GetTitleASCII();

    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor, window);
    {
        CJWindowDispatchScope dispatch;
        button->Pressed();
    }
    CObjectEditor* listWindow = CObjectEditor::m_pGlobalObjectEditor;
    ASSERT_NE(listWindow, nullptr);
    EXPECT_EQ(listWindow->GetObject(), CLotteryLists::ForLevel(m_pLevel)->GetList(0));
    EXPECT_EQ(listWindow->GetObject(), machine->GetLotteryList());
    EXPECT_EQ(listWindow->GetFileObject(), m_pLevel);
    EXPECT_EQ(listWindow->GetParent(), screen);
    ASSERT_NE(listWindow->GetBackButton(), nullptr) << "the machine's window is one Back away";

    listWindow->Close(false);
    CObjectEditor::History.Reset();
    CObjectEditor::SetHooks(nullptr, nullptr);
    delete screen;
    CJWindow::ResetStatics();
}
