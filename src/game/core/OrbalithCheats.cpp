// The debug and cheat codes the game registers with the cheat manager, each run by its own plain
// procedure, and the profiler's overlay.
#include <vector>

#include "app/GameBase.h"
#include "blit/BlitTrans.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickKindServices.h"
#include "game/core/BrickLayer.h"
#include "game/core/BrickLayout.h"
#include "game/core/LayeredSprite.h"
#include "game/core/LevelEditorHooks.h"
#include "game/core/Orbalith.h"
#include "game/core/OrbalithCheats.h"
#include "game/core/PlayerAI.h"
#include "game/core/Playfield.h"
#include "game/core/RivOZodeze.h"
#include "game/core/RoundSet.h"
#include "game/progress/Achievements.h"
#include "game/progress/Quests.h"
#include "game/progress/Stats.h"
#include "image/BlitX.h"
#include "image/FrameInterface.h"
#include "object/FileListList.h"
#include "runtime/Cheat.h"
#include "runtime/LocalizedText.h"
#include "runtime/Performance.h"
#include "text/Font.h"

namespace {

// These texts go through the translation table, unlike the developer texts below, which are plain
// character arrays and take the second Say overload.
CTranslatedJString ControlsReversedString("Controls reversed");
CTranslatedJString NormalPointsString("Normal points display");
CTranslatedJString CrazyPointsString("Crazy points display");
CTranslatedJString RankIncreasedString("Rank Increased");
CTranslatedJString RankAlreadyHighString("Rank Already High");
CTranslatedJString RankMinimizedString("Rank Minimized");
CTranslatedJString DirtyRectsEnabledString("Direct rect display enabled. Press F3 show show");
CTranslatedJString BrickLayerNamesOnString("Display Brick Layer Names Enabled");
CTranslatedJString BrickLayerNamesOffString("Display Brick Layer Names Disabled");
CTranslatedJString LevelDebuggerOnString("Level debugger enabled.");
CTranslatedJString LevelDebuggerOffString("Level debugger disabled.");
CTranslatedJString SlowMotionString("Slow Motion enabled. Left Shift+Alt for slow. Add left Ctrl for slower.");
CTranslatedJString FontDebuggingString("Font debugging enabled. Mouse over a character to see its unicode value.");
CTranslatedJString AllPlanetsUnlockedString("All Levels On All Planets Unlocked");
CTranslatedJString SetUnlockedString("All levels in set unlocked");
CTranslatedJString LastCheckpointsString("Last Checkpoints Unlocked");
CTranslatedJString AllBut2RingsString("All but 2 levels ring collected");
CTranslatedJString AllRingsString("All rings collected");

// Developer texts, never translated.
const char kScalingEnabled[] = "Scaling Enabled";
const char kScalingDisabled[] = "Scaling Disabled";
const char kCachedScalingEnabled[] = "Cached Scaling Enabled";
const char kRealtimeScalingEnabled[] = "Realtime Scaling Enabled";
const char kLastBrickLayerWas[] = "Last Brick Layer Was";
const char kAllAssetsLoaded[] = "All assets loaded";
const char kSafeZoneToggled[] = "Safe Zone Display Toggled";

// The experience the rank codes raise a player to.
constexpr unsigned int kMaxRankExperience = 1100;
// The round whose completion unlocks every level of a set.
constexpr unsigned int kEveryRound = 999;
// The displayed-score factor of the "crazy" score.
constexpr unsigned int kCrazyPointsFactor = 57;
// The rings a level can hold.
constexpr unsigned int kRingsPerLevel = 5;
// Where a killed ball goes: below the playfield, so that it is lost.
constexpr float kLostBallX = 320.0f;
constexpr float kLostBallY = 600.0f;

// Set puts up a new text for the whole board. A procedure that wants its words beside a text
// already there has to use AddLine, as MaxRankCheatProc does.
void Say(const CJString& text) { CRivOZodeze::Instance()->Set(&text, CRivOZodeze::eMedium, 4.0f, false); }
// The temporary string lives until the inner Say has returned, which is long enough for Set to
// read it.
void Say(const char* text) { Say(CJString(text)); }

CPlayfield* Playfield() { return CPlayfield::Instance(); }
// The lists are reached through the playfield without a null test, so a procedure that uses them
// must run while a playfield exists.
CPlayfieldSimulationData* Lists() { return Playfield()->GetSimulationData(); }

// Null when the list holds no ship, and also when the ship's AI is not a CPlayerAI, since
// dynamic_cast then gives null. Callers have to test the result.
CPlayerAI* FirstShip()
{
    CSprite* ship = Lists()->m_PlayerShips.GetFirst();
    return ship ? dynamic_cast<CPlayerAI*>(ship->GetAI()) : nullptr;
}

// The composite behind the playfield is kept from frame to frame and rebuilt only where it is
// marked invalid. A code that changes how it is drawn must mark all of it, or the old picture
// stays until something else does.
void InvalidateBackground()
{
    if (pOrbalithTheGame)
        pOrbalithTheGame->InvalidateWholeBackground();
}

// The first ball keeps its speed and flies straight along x (a hair of y, so it never runs
// exactly along a wall).
void SendFirstBallSideways(float direction)
{
    // The cheat is noted before the ball is looked up, so it counts even when no ball is in play.
    Playfield()->CheatUsed(true);
    if (CSprite* ball = Lists()->m_BallListA.GetFirst()) {
        // The length is read before the vector is overwritten. A ball moving at (3, 4) has speed 5
        // and leaves with (5, 0.02) for direction 1, or (-5, 0.02) for direction -1.
        const float speed = ball->m_Velocity.GetLength();
        ball->m_Velocity = CFPoint(direction * speed, 0.02f);
    }
    PlayCheatSound();
}

// Rings 1 to 5 of every round of the active set from the first one given, under each round's
// checksum.
void CollectRingsFrom(unsigned int firstRound)
{
    CRoundSet* set = CRoundSet::Active();
    // Without an active set the count is 0, so the loop body, which uses the set unchecked, is
    // never entered. A firstRound at or past the end likewise does nothing.
    const unsigned int rounds = set ? set->GetNumRounds() : 0;
    for (unsigned int round = firstRound; round < rounds; ++round)
        if (CBrickLayout* level = set->GetRound(round))
            for (unsigned int ring = 1; ring <= kRingsPerLevel; ++ring)
                CInfo::SetWasCoinFound(round, ring, true, level->m_CRCWhenSaved);
}

CPerformanceMonitor s_PMonDrawPerformanceData("Draw_PerformanceData");

}  // namespace

// ======== The procedures ========

void ReverseControlsCheatProc()
{
    // A toggle on the first ship alone: typing the code again turns its steering back.
    if (CPlayerAI* ship = FirstShip())
        ship->m_MirroredSteering = !ship->m_MirroredSteering;
    Say(ControlsReversedString);
    PlayCheatSound();
}

void RightCheatProc() { SendFirstBallSideways(1.0f); }

void LeftCheatProc() { SendFirstBallSideways(-1.0f); }

void CrazyScoreCheatProc()
{
    // Any factor other than 1 goes back to 1, so the code leaves only 1 or 57 behind. With 57 a
    // score of 100 is displayed as 5700; the score itself is not touched.
    PointsDisplayMultiplier = PointsDisplayMultiplier == 1 ? kCrazyPointsFactor : 1;
    Say(PointsDisplayMultiplier == 1 ? NormalPointsString : CrazyPointsString);
    PlayCheatSound();
}

void ShowFpsCheatProc()
{
    if (pTheGame)
        pTheGame->SetShowFrameRate(!pTheGame->GetShowFrameRate());
    InvalidateBackground();
    PlayCheatSound();
}

void BlitxCheatProc()
{
    // The flag is negative: true means the scaling is off. The text is chosen after the flip, so
    // it names the new state.
    g_DisableBlitX = !g_DisableBlitX;
    InvalidateBackground();
    Say(g_DisableBlitX ? kScalingDisabled : kScalingEnabled);
    PlayCheatSound();
}

void CachedScalingCheatProc()
{
    // Flipped before the invalidation, so that the rebuilt background already uses the newly
    // chosen way of scaling.
    g_CachedScaling = !g_CachedScaling;
    InvalidateBackground();
    Say(g_CachedScaling ? kCachedScalingEnabled : kRealtimeScalingEnabled);
    PlayCheatSound();
}

void MaxRankCheatProc()
{
    // Read once and kept, because the text further down must be chosen by the points held before
    // the raise. With 400 points, 700 are added and the rank counts as increased; with 1100 or
    // more nothing is added, and the test also keeps the unsigned difference from wrapping.
    const unsigned int points = CInfo::GetExperiencePoints();
    if (points < kMaxRankExperience)
        CInfo::AddToExperiencePoints(int(kMaxRankExperience - points));
    CRivOZodeze* board = CRivOZodeze::Instance();
    // Added rather than set: AllCheatProc runs this straight after the planets' text was put up,
    // and both are to be read.
    board->AddLine(points < kMaxRankExperience ? &RankIncreasedString : &RankAlreadyHighString, CRivOZodeze::eMedium);
    // Typed on its own the line is added to a board that may have gone: it stays up long enough
    // to be read.
    board->ExtandDuration(4.0f);
    PlayCheatSound();
}

void MinRankCheatProc()
{
    // The change is made by adding the negated total: 250 points get -250 and end at 0. The cast
    // comes before the minus, since negating the unsigned value would wrap.
    CInfo::AddToExperiencePoints(-int(CInfo::GetExperiencePoints()));
    Say(RankMinimizedString);
    PlayCheatSound();
}

void EnableDirtyRectsCheatProc()
{
    // This code only switches on; typing it again changes nothing.
    g_AllowShowDirtyRects = true;
    Say(DirtyRectsEnabledString);
    PlayCheatSound();
}

void EnableBrickLayerNamesDisplay()
{
    // Flipped first, so the text and the test below both speak of the new state. Only switching on
    // adds the two small lines, a heading and under it the name of the last effect.
    g_DisplayBrickLayerNames = !g_DisplayBrickLayerNames;
    Say(g_DisplayBrickLayerNames ? BrickLayerNamesOnString : BrickLayerNamesOffString);
    if (g_DisplayBrickLayerNames) {
        CRivOZodeze* board = CRivOZodeze::Instance();
        const CJString last(kLastBrickLayerWas);
        board->AddLine(&last, CRivOZodeze::eSmall);
        board->AddLine(&g_NameOfLastBrickLayerEffect, CRivOZodeze::eSmall);
    }
    PlayCheatSound();
}

void DebugOnCheatProc()
{
    // The debugger has one code for on and another for off instead of a toggle, so repeating
    // either is harmless.
    CLevelEditorHooks::Instance().EnableLevelDebugger(true);
    Say(LevelDebuggerOnString);
    PlayCheatSound();
}

void DebugOffCheatProc()
{
    CLevelEditorHooks::Instance().EnableLevelDebugger(false);
    Say(LevelDebuggerOffString);
    PlayCheatSound();
}

void EnableSlowMotionCheatProc()
{
    g_AllowSlowMotion = true;
    Say(SlowMotionString);
    PlayCheatSound();
}

void DebugFontCheatProc()
{
    CFont::ToggleMouseDebugging();
    // Only switching on is announced, because the text explains how to use it. The sound plays
    // both ways.
    if (CFont::GetMouseDebugging())
        Say(FontDebuggingString);
    PlayCheatSound();
}

void AllCheckpointsForAllPlanetsCheatProc()
{
    CQuestArray& quests = CQuestArray::Instance();
    // Progress is stored under the quest's and planet's indexes together with the planet's round
    // set, so all three are passed for every planet.
    for (unsigned int q = 0; q < quests.GetNumItems(); ++q) {
        const CQuest* quest = quests.GetObject(q);
        // The quest is tested in the loop condition: a missing one simply has no planets, and the
        // walk goes on to the next.
        for (unsigned int p = 0; quest && p < quest->GetNumPlanets(); ++p)
            if (const CPlanetInfo* planet = quest->GetPlanet(p))
                CInfo::SetRoundWasCompleted(q, p, planet->m_RoundSetIndex, kEveryRound);
    }
    Say(AllPlanetsUnlockedString);
    PlayCheatSound();
}

void AllCheatProc()
{
    // The order matters for the board: the first call sets its text, the second adds a line to it.
    // The other way round, the rank line would be replaced at once.
    AllCheckpointsForAllPlanetsCheatProc();
    MaxRankCheatProc();
}

// Two access words in the table run this procedure.
void AllCheckpointsCheatProc()
{
    CInfo::SetRoundWasCompleted(kEveryRound);
    Say(SetUnlockedString);
    PlayCheatSound();
}

void LoadAllAssertsCheatProc()
{
    // Said first: loading everything takes a while.
    Say(kAllAssetsLoaded);
    CFileListList::Instance()->LoadAllItemsInAllLists(true);
    PlayCheatSound();
}

void LastCheckpointsCheatProc()
{
    // A set of fewer than two levels has no last checkpoints to unlock.
    CRoundSet* set = CRoundSet::Active();
    // The count is unsigned, so subtracting 2 from 0 or 1 would wrap to a huge round number. For a
    // set of 10 rounds, indexed 0 to 9, round 8 is marked as completed, the last but one.
    if (set && set->GetNumRounds() >= 2)
        CInfo::SetRoundWasCompleted(set->GetNumRounds() - 2);
    Say(LastCheckpointsString);
    PlayCheatSound();
}

void ShowSafeZoneCheatProc()
{
    g_ShowSafeZone = !g_ShowSafeZone;
    Say(kSafeZoneToggled);
    PlayCheatSound();
}

void AllBut2LevelsRingsCheatProc()
{
    // Rounds count from 0, so starting at 2 leaves out the first two levels and a set of two or
    // fewer gains nothing.
    CollectRingsFrom(2);
    Say(AllBut2RingsString);
    PlayCheatSound();
}

void AllRingsCheatProc()
{
    CollectRingsFrom(0);
    Say(AllRingsString);
    PlayCheatSound();
}

void KillBallCheatProc()
{
    CSprite* ball = Lists()->m_BallListA.GetFirst();
    const CPlayerAI* ship = FirstShip();
    // A ball still held by the first ship is left where it is. Without a ship any first ball
    // qualifies.
    if (ball && !(ship && ship->m_pHeldBall == ball)) {
        ball->SetPosition(kLostBallX, kLostBallY);
        // A ball that was rising would climb back into play from there: it falls instead.
        if (ball->m_Velocity.y <= 0.0f)
            ball->m_Velocity.y = ball->m_Velocity.y < 0.0f ? -ball->m_Velocity.y : 1.0f;
    }
    PlayCheatSound();
}

void TogglePrformaceCheatProc()
{
    // Only a request is stored here; it takes effect after the next reset. It is derived from the
    // current state and not from an earlier request, so typing the code twice before that reset
    // asks for the same thing twice and does not cancel it.
    CPerformanceMonitor::s_NewEnableAfterNextReset = !CPerformanceMonitor::s_SomethingIsEnabled;
    CPerformanceMonitor::s_ChangeEnableAfterNextReset = true;
}

void SpawnSpaceship()
{
    // Nothing on a level set without the spaceship's style sheet.
    if (CBrickKindServices* kinds = CBrickKindServices::Get())
        kinds->SpawnSpaceship();
    PlayCheatSound();
}

void FinishLevelCheatProc()
{
    // The bricks as they stand now: a destroyed brick may make others or mark neighbours.
    CSpriteList& bricks = Lists()->m_Bricks;
    // The pointers are copied out first because destroying a brick can change the list, and an
    // index into the live list could then skip bricks or run past its end. Bricks made during the
    // loop are not in the copy and stay.
    std::vector<CSprite*> sprites;
    sprites.reserve(bricks.GetCount());
    for (unsigned int i = 0; i < bricks.GetCount(); ++i)
        sprites.push_back(bricks.GetSprite(i));
    for (CSprite* sprite : sprites) {
        // The list is asked before the sprite is touched: a pointer in the copy may belong to a
        // brick that has left the list, and only the short circuit keeps it from being followed.
        // Sprites already marked for deletion are passed over, so none is destroyed twice.
        if (bricks.GetSpriteIndex(sprite) == CVirtualArray::NotFound || sprite->IsMarkedForDeletion())
            continue;
        auto* brick = dynamic_cast<CBrickBase*>(sprite->GetAI());
        if (!brick)
            continue;
        // Set before Destroy, so that the destruction is credited to no particular player.
        brick->SetHittingPlayer(CBrickBase::kNoParticularPlayer);
        CBrickBase::CDestroyParams params(nullptr, nullptr, false);
        brick->Destroy(&params);
    }
    Playfield()->CheatUsed(true);
    PlayCheatSound();
}

void ResetAchievements()
{
    CAchievementHistory::Reset();
    CAchievementWorkVariables::ResetWorkVariables();
    PlayCheatSound();
}

// ======== Registration ========

const std::vector<CCheatCodeEntry>& DebugAndCheatCodes()
{
    // The access words: one per procedure, matched without regard to case.
    static const std::vector<CCheatCodeEntry> s_Codes = {
        {"mirrorpilots", &ReverseControlsCheatProc},
        {"driftright", &RightCheatProc},
        {"driftleft", &LeftCheatProc},
        {"scorewarp", &CrazyScoreCheatProc},
        {"tickers", &ShowFpsCheatProc},
        {"flatx", &BlitxCheatProc},
        {"scalecache", &CachedScalingCheatProc},
        {"admiralstars", &MaxRankCheatProc},
        {"cadetforever", &MinRankCheatProc},
        {"smudgemap", &EnableDirtyRectsCheatProc},
        {"layernameplate", &EnableBrickLayerNamesDisplay},
        {"loupeon", &DebugOnCheatProc},
        {"loupeoff", &DebugOffCheatProc},
        {"treaclegel", &EnableSlowMotionCheatProc},
        {"glyphpeek", &DebugFontCheatProc},
        // The manager is enabled before these.
        {"everyplanetunbound", &AllCheckpointsForAllPlanetsCheatProc},
        {"wholegalaxynow", &AllCheatProc},
        {"unlatchthesets", &AllCheckpointsCheatProc},
        {"hoistall[UP]", &LoadAllAssertsCheatProc},
        {"setkey", &AllCheckpointsCheatProc},
        {"nearlytheregate", &LastCheckpointsCheatProc},
        {"havens", &ShowSafeZoneCheatProc},
        {"mostringshome", &AllBut2LevelsRingsCheatProc},
        {"everyringhomed", &AllRingsCheatProc},
        {"sphereout", &KillBallCheatProc},
        {"zprf", &TogglePrformaceCheatProc},
        {"summonthepoisonship", &SpawnSpaceship},
        {"clearthislattice", &FinishLevelCheatProc},
        {"forgeteverytrophytoday", &ResetAchievements},
    };
    // The table is built on the first call and lives until the process ends, so the reference and
    // the pointers in it stay valid.
    return s_Codes;
}

void RegisterDebugAndCheatCodes()
{
    CCheatManager* cheats = CCheatManager::Instance();
    // The manager lives as long as the process: a game object made again (as tests do) finds
    // its codes there already.
    static bool s_Registered = false;
    if (s_Registered) {
        cheats->EnableCheats();
        return;
    }
    s_Registered = true;
    // The tokens are registered ahead of the codes because a code may contain one, as
    // "hoistall[UP]" does.
    cheats->AddCheatCodeTextSubstitution("[ENTER]", 13u);
    cheats->AddCheatCodeTextSubstitution("[ESC]", 27u);
    cheats->AddCheatCodeTextSubstitution("[UP]", 6u);
    cheats->AddCheatCodeTextSubstitution("[DOWN]", 10u);
    cheats->AddCheatCodeTextSubstitution("[LEFT]", 11u);
    cheats->AddCheatCodeTextSubstitution("[RIGHT]", 12u);
    const std::vector<CCheatCodeEntry>& codes = DebugAndCheatCodes();
    // The position in the table decides what is registered before the enabling: index 15 is
    // "everyplanetunbound". Inserting or removing a code above it means changing
    // kCodesBeforeEnabling too. The enabling sits inside the loop, so the table must stay longer
    // than that constant.
    for (size_t i = 0; i < codes.size(); ++i) {
        if (i == kCodesBeforeEnabling)
            cheats->EnableCheats();
        cheats->AddCheatCode(codes[i].m_Code, codes[i].m_Procedure);
    }
}

// ======== The profiler's overlay ========

void DrawPerformanceData(CFrameInterface* target)
{
    // Tested before the scope below is opened, so a frame without profiling records nothing for
    // the overlay.
    if (!CPerformanceMonitor::s_SomethingIsEnabled || !target || !pTheGame)
        return;
    CPerformanceMonitorScope scope(s_PMonDrawPerformanceData);
    CPerformanceMonitorList* list = CPerformanceMonitorList::Instance();
    CPerformanceMonitor& everything = CPerformanceMonitor::Everything();
    // Sorting only when ten frames are recorded gives the order some data to rest on and then
    // leaves it alone, so the lines do not jump about while being read.
    if (everything.GetFramesRecorded() == 10)
        list->Sort();
    // This sum is the 100 percent of both percentage columns, so a zero has to leave before the
    // divisions.
    const unsigned int total = everything.GetInclusiveTimeSum();
    CFont* font = pTheGame->GetFrameRateFont();
    if (total == 0 || !font)
        return;
    const int lineHeight = font->GetHeight();
    int y = 30;
    for (unsigned int i = 0; i < list->GetNumItems(); ++i) {
        CPerformanceMonitor* monitor = list->GetMonitor(i);
        if (!monitor || monitor->GetEnterCountSum() == 0)
            continue;
        // Monitors that were never entered have been skipped by now and leave no gap. With a line
        // height of 20 the first line stands at 50 and the 27th at 570; the next would be at 590
        // and ends the list.
        y += lineHeight;
        if (y > 600 - 30)
            break;
        const unsigned int frames = monitor->GetFramesRecorded();
        const float count = frames ? float(monitor->GetEnterCountSum()) / float(frames) : 0.0f;
        CJString line;
        // The columns are the name, "*" when enabling is requested, "=" at the cursor, the average
        // entries per frame, and the inclusive and own shares of the total. 30 entries over 10
        // frames print 3.0, and an inclusive sum of 30 out of 120 prints 25.0%.
        line.Format("%s%s%s%5.1f, %5.1f%%, %5.1f%%", monitor->GetName(), monitor->GetEnableRequested() ? "*" : " ",
                    i == CPerformanceMonitor::s_PMonCursor ? "=" : " ", double(count),
                    100.0 * double(monitor->GetInclusiveTimeSum()) / double(total),
                    100.0 * double(monitor->GetOwnTimeSum()) / double(total));
        font->Print(target, 800 - 40, y, line, eJustifyRight, 'W');
    }
}
