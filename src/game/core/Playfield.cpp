// The playfield: its lists and queries, starting games and rounds, giving balls, the fixed step
// with its round completion, fast-forward, resume countdown and lost-ball test.
#include "game/core/Playfield.h"

#include <algorithm>
#include <cstdio>

#include "app/ConfigControl.h"
#include "app/Keyboard.h"
#include "game/core/ActivePlayers.h"
#include "game/core/BallAI.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickKindServices.h"
#include "game/core/BrickLayer.h"
#include "game/core/BrickLayout.h"
#include "game/core/CommandQueue.h"
#include "game/core/DemoRecorder.h"
#include "game/core/ExperiencePoints.h"
#include "game/core/GameType.h"
#include "game/core/LayeredSprite.h"
#include "game/core/LevelEditorHooks.h"
#include "game/core/Mascot.h"
#include "game/core/OverlayText.h"
#include "game/core/PlayLimits.h"
#include "game/core/PlayerAI.h"
#include "game/core/PowerUps.h"
#include "game/core/RivOZodeze.h"
#include "game/core/ScrollManager.h"
#include "game/core/ShipAccessories.h"
#include "game/progress/Achievements.h"
#include "game/progress/Stats.h"
#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "runtime/Hal.h"
#include "runtime/LevelEditorState.h"
#include "runtime/LocalizedText.h"
#include "runtime/Message.h"

// Runs a game from its start to the loss of the last ball and holds the sprite lists it is played
// with. StartNewGame sets up lives, statistics and ships, then calls StartNewRound, which empties
// the other lists and starts the brick layer; DoneSpawningBricks gives the ships their balls.
// Update moves the lists in a fixed order, runs collisions once the bricks are laid, then tests
// for a finished round and for lost balls. Flags and step counters such as m_GameOverPending carry
// a decision from one step to a later one. Rounds, controls and sounds come through a replaceable
// services object.
IMPLEMENT_PERSISTENT_CLASS(CPlayfieldSimulationData, 1.0f)

CPlayfield* CPlayfield::s_pInstance = nullptr;

namespace {

// The numbers are replaced by token name, not by position, so a translation may put the count
// before the level but has to keep both tokens.
CTranslatedJString LevelOfCountString("Level %d[Level] of %d[Count]");
CTranslatedJString BeginString("Begin");
CTranslatedJString BrickLayerEffectString("Brick Layer Effect");
CTranslatedJString OutOfBoundsPenaltyString("Out of bounds penalty");
CTranslatedJString GameOverString("Game Over");

CPlayfieldServices s_DefaultServices;
// Points at the default object until SetServices is called and goes back to it on null, so callers
// in this file use it without a null test.
CPlayfieldServices* s_pServices = &s_DefaultServices;

// Ships start here, and scripts aim here while no ship is placed.
constexpr float kShipStartX = 320.0f;
constexpr float kShipStartY = 560.0f;
// Round time after which a round without required bricks is complete.
constexpr float kMinimumRoundTime = 3.0f;
// The fast-forward never runs more brick updates than this in one step.
constexpr unsigned int kMaximumFastForwardSpeed = 300;
// A pause shorter than this (milliseconds) freezes nothing.
constexpr unsigned int kPauseBeforeFreeze = 2100;
constexpr float kResumeCountdownSeconds = 2.5f;
// The two difficulties with rules of their own in this file: kKids gets a life back instead of a
// lost game, and kInsane is passed on to new balls.
constexpr unsigned int kKids = 0;
constexpr unsigned int kInsane = 4;

// Null for a null sprite, for a sprite without an AI and for a sprite whose AI is not a brick, so
// callers need a single test.
CBrickBase* BrickOf(CSprite* sprite) { return sprite ? dynamic_cast<CBrickBase*>(sprite->GetAI()) : nullptr; }

bool IsLive(const CSprite* sprite) { return sprite->IsVisible() && !sprite->IsMarkedForDeletion(); }

}  // namespace

// ======================================================================================
// Simulation data
// ======================================================================================

void CPlayfieldSimulationData::AddProperties() {}
CPlayfieldSimulationData::CPlayfieldSimulationData() { InitProperties(); }

CPlayfieldSimulationData::~CPlayfieldSimulationData()
{
    // The sprites go before the properties are freed, while the object they belong to is still
    // complete.
    DestroyAllSprites();
    FreeProperties();
}

void CPlayfieldSimulationData::DestroyAllSprites()
{
    // Ships are destroyed separately because they outlive a round: StartNewRound clears the other
    // lists and keeps the ships made by StartNewGame.
    DestroySpritesBetweenLevels();
    m_PlayerShips.Destroy();
}

bool CPlayfieldSimulationData::MayAnotherBrickBeMade(unsigned int objects)
{
    // The order of the two tests matters: MayMoreObjectsBeMade spends from the step's budget, so a
    // brick refused by the brick cap must not get that far.
    return CPlayLimits::MayHoldAnother(CPlayLimits::eBricks, m_Bricks.GetCount()) && MayMoreObjectsBeMade(objects);
}

bool CPlayfieldSimulationData::MayMoreObjectsBeMade(unsigned int objects)
{
    // The total over all bricks is costly, so it is cached. Inside a step it is counted once per
    // step number; outside a step it is counted again when the generation of the brick list has
    // changed.
    const bool stale = CPlayLimits::IsInStep() ? m_MadeObjectsStep != CPlayLimits::GetStepNumber()
                                               : m_MadeObjectsGeneration != m_Bricks.GetGeneration();
    if (stale) {
        m_MadeObjects = 0;
        for (unsigned int i = 0; i < m_Bricks.GetCount(); ++i)
            if (auto* brick = dynamic_cast<CBrickBase*>(m_Bricks.GetSprite(i)->GetAI()))
                m_MadeObjects += brick->m_MadeObjects;
        m_MadeObjectsStep = CPlayLimits::GetStepNumber();
        m_MadeObjectsGeneration = m_Bricks.GetGeneration();
    }
    // Written as a subtraction so that a huge request cannot overflow a sum; the first test keeps
    // the subtraction from going below zero. With a cap of 1000 and 990 held, a request for 10
    // would pass and one for 11 would fail.
    if (m_MadeObjects > CPlayLimits::kMaxMadeObjects || objects > CPlayLimits::kMaxMadeObjects - m_MadeObjects) {
        CPlayLimits::Reached(CPlayLimits::eMadeObjects);
        return false;
    }
    // Making copies costs in proportion to what they hold: a step makes so many objects at most
    // (the question without objects only asks whether any are left).
    if (objects == 0) {
        if (CPlayLimits::Left(CPlayLimits::eObjectsMade) > 0)
            return true;
        CPlayLimits::Reached(CPlayLimits::eObjectsMade);
        return false;
    }
    // A yes also takes the objects off this step's budget, so ask once per planned copy and not as
    // a mere query; a request for 0 spends nothing.
    return CPlayLimits::Spend(CPlayLimits::eObjectsMade, objects);
}

void CPlayfieldSimulationData::CountMadeBrick(CBrickBase* brick, unsigned int objects)
{
    if (!brick)
        return;
    // The brick's own count and the cached total grow together, so a later recount arrives at the
    // same sum. Storing the generation keeps the brick just added from forcing that recount
    // outside a step.
    brick->m_MadeObjects += objects;
    m_MadeObjects += objects;
    m_MadeObjectsGeneration = m_Bricks.GetGeneration();
}

void CPlayfieldSimulationData::DestroySpritesBetweenLevels()
{
    m_BallListA.Destroy();
    m_BallListB.Destroy();
    m_PlayerShots.Destroy();
    m_PowerUps.Destroy();
    m_Bricks.Destroy();
}

// ======================================================================================
// Construction, services and lists
// ======================================================================================

CPlayfield::CPlayfield()
    : m_pSimulationData(new CPlayfieldSimulationData), m_pRoundExperience(new CExperiencePointsForLevel)
{
    // The first playfield made becomes the instance; later ones leave it alone, and the destructor
    // gives the place up only if this object holds it.
    if (!s_pInstance)
        s_pInstance = this;
}

CPlayfield::~CPlayfield()
{
    // The layer comes from CBrickLayer::Fetch and is not deleted here, unlike the objects below;
    // just the pointer is dropped.
    m_pBrickLayer = nullptr;
    // Has to run before m_pSimulationData is deleted, since it empties the lists in that object as
    // well as the effect lists.
    DestryAllSprites();
    delete m_pRoundExperience;
    m_pRoundExperience = nullptr;
    delete m_pExperienceOnDisplay;
    m_pExperienceOnDisplay = nullptr;
    delete m_pScrollManager;
    m_pScrollManager = nullptr;
    delete m_pSimulationData;
    m_pSimulationData = nullptr;
    m_AchievementsEarnedThisRound.Set(nullptr, 0);
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

CPlayfield* CPlayfield::Instance()
{
    if (s_pInstance)
        return s_pInstance;
    // The fallback playfield answers only while no playfield exists: it does not become the
    // instance, so the game object's playfield, made later, still does.
    static CPlayfield* s_pOwn = [] {
        // The constructor has just entered this object as the instance, because there was none;
        // the next line takes that back.
        CPlayfield* own = new CPlayfield;
        s_pInstance = nullptr;
        return own;
    }();
    return s_pOwn;
}

CPlayfieldServices* CPlayfield::SetServices(CPlayfieldServices* services)
{
    // Null stands for the default services, so a caller can hand the returned pointer back to
    // SetServices and restore what was active before.
    CPlayfieldServices* previous = s_pServices == &s_DefaultServices ? nullptr : s_pServices;
    s_pServices = services ? services : &s_DefaultServices;
    return previous;
}

CPlayfieldServices* CPlayfield::GetServices() { return s_pServices; }

CSpriteList* CPlayfield::GetSpriteByNumber(unsigned int number)
{
    // The four effect cases use the number itself as array index, so those constants have to stay
    // equal to the indices 0 to 3. An unknown number gives null.
    switch (number) {
    case kEffectList0:
    case kEffectList1:
    case kEffectList2:
    case kEffectList3: return &m_EffectSpriteLists[number];
    case kPowerUpsList: return &m_pSimulationData->m_PowerUps;
    case kPlayerShotsList: return &m_pSimulationData->m_PlayerShots;
    case kBricksList: return &m_pSimulationData->m_Bricks;
    case kBallListB: return &m_pSimulationData->m_BallListB;
    case kPlayerShipsList: return &m_pSimulationData->m_PlayerShips;
    case kBallListA: return &m_pSimulationData->m_BallListA;
    default: return nullptr;
    }
}

void CPlayfield::DestryAllSprites()
{
    if (m_pSimulationData)
        m_pSimulationData->DestroyAllSprites();
    for (CSpriteList& list : m_EffectSpriteLists)
        list.Destroy();
}

void CPlayfield::LogTime(const char*) {}

CScrollManager* CPlayfield::GetScrollManager()
{
    // Made on first request and deleted by the destructor, so callers get a manager even before
    // the first round.
    if (!m_pScrollManager)
        m_pScrollManager = new CScrollManager;
    return m_pScrollManager;
}

// ======================================================================================
// Queries
// ======================================================================================

CBrickLayout* CPlayfield::GetBrickLayout()
{
    // A master index other than 0xFFFFFFFF wins. StartNewRound and EditorSetMasterRoundNumber set
    // one index and put 0xFFFFFFFF in the other, so the two do not compete.
    if (m_MasterRoundIndex != 0xFFFFFFFFu)
        return s_pServices->GetMasterRound(m_MasterRoundIndex);
    return s_pServices->GetRound(m_RoundIndex);
}

unsigned int CPlayfield::GetTotalNumberOfRounds() { return s_pServices->GetNumRounds(); }

bool CPlayfield::GetAMenuLevelIsPlaying() const
{
    // Two cases count as a menu level: a round from the master list, or a background definition
    // shown without the scoreboard. Ships, balls, sounds and round completion depend on this
    // answer.
    return m_MasterRoundIndex != 0xFFFFFFFFu || (m_pBackgroundDefinition && !m_ShowScoreboard);
}

unsigned int CPlayfield::GetDifficultyType() const
{
    return CStats::Instance()->GetCurrentGameStats()->m_LevelOfDifficulty;
}

bool CPlayfield::IsMultiPlayerMode() const
{
    const CGameType* type = CGameType::Active();
    return type && type->m_MaximumPlayers > 1;
}

bool CPlayfield::IsBrickLayerStillActive() const { return m_pBrickLayer && m_pBrickLayer->IsStillLaying(); }
bool CPlayfield::IsBrickLayerStillLaying() const { return m_pBrickLayer && m_pBrickLayer->IsStillLaying(); }

unsigned int CPlayfield::GetCoinsCollectedOnThisRound()
{
    CBrickLayout* level = GetBrickLayout();
    if (!level)
        return 0;
    unsigned int found = 0;
    // Coins are numbered from 1, matching the reset of m_NextGoldCoinID in StartNewRound. The
    // lookup includes the level's saved CRC, so a record made under another CRC is not asked for.
    for (unsigned int coin = 1; coin <= 5; ++coin)
        if (CInfo::GetWasCoinFound(m_RoundIndex, coin, level->m_CRCWhenSaved))
            ++found;
    return found;
}

CDecorationSet* CPlayfield::GetDecorationSet(unsigned int which)
{
    CBrickLayout* level = GetBrickLayout();
    return level && (which == 0 || which == 2) ? level->GetDecorationSet(which) : nullptr;
}

void CPlayfield::FormatRoundNumber(CJString* text, unsigned int index)
{
    if (!text)
        return;
    char number[16];
    // Indices start at 0 and shown numbers at 1: index 0 gives "1".
    std::snprintf(number, sizeof number, "%u", index + 1);
    *text = CJString(number);
}

void CPlayfield::EditorSetMasterRoundNumber(unsigned int index, bool fromMasterList)
{
    m_MasterRoundIndex = fromMasterList ? index : 0xFFFFFFFFu;
    m_RoundIndex = fromMasterList ? 0xFFFFFFFFu : index;
}

void CPlayfield::RecordBallSpeed(float speed)
{
    // The negated comparison also turns away a NaN, which would spoil the sum for the rest of the
    // round. Speeds up to 1 and speeds after the round's end are left out too.
    if (!(speed > 1.0f) || m_RoundIsOver)
        return;
    m_LastBallSpeed = speed;
    m_BallSpeedSamples += 1.0f;
    m_BallSpeedSum += speed;
}

void CPlayfield::RemoveCachedDecorationFramesForInactiveLevels()
{
    // Only the level in play keeps its composite and blur frames; levels not in memory have
    // none and are not loaded for this.
    CBrickLayout* playing = GetBrickLayout();
    const unsigned int count = s_pServices->GetNumRounds();
    for (unsigned int i = 0; i < count; ++i) {
        CBrickLayout* level = s_pServices->GetRoundIfLoaded(i);
        if (!level || level == playing)
            continue;
        level->DeleteDecorationCacheFrames();
    }
}

unsigned int CPlayfield::ClampRoundIndex(unsigned int roundIndex, bool menuRound)
{
    // A menu level that is there needs no clamp; the count of the master list is asked only
    // otherwise, since it lists every level of every set.
    if (menuRound && s_pServices->GetMasterRound(roundIndex))
        return roundIndex;
    const unsigned int count = menuRound ? s_pServices->GetNumMasterRounds() : s_pServices->GetNumRounds();
    // With 10 rounds, index 12 becomes 9. An empty list leaves the index as it is, because count -
    // 1 would wrap around.
    return count && roundIndex >= count ? count - 1 : roundIndex;
}

// ======================================================================================
// Games and rounds
// ======================================================================================

void CPlayfield::StartNewGame(unsigned int roundIndex, unsigned int difficulty, bool resumingSuspendedGame,
                              bool testPlayFromEditor, bool showEditorOnlyBricks, bool menuRound)
{
    // StartNewRound clamps again, but the clamped index is already needed here for
    // m_StartingRoundNumber.
    roundIndex = ClampRoundIndex(roundIndex, menuRound);
    CStats* stats = CStats::Instance();
    CActivePlayerList& players = CActivePlayerList::Instance();
    const unsigned int questType = CGameTypeArray::Instance()->Find("Quest");
    // With fewer than two active players the game becomes a single-player Quest, whatever type was
    // selected last; that selection is read further down.
    if (players.GetNumberOfActivePlayers() < 2) {
        players.SetNumberOfActivePlayers(1);
        if (questType != CVirtualArray::NotFound)
            stats->GetCurrentPlayer()->m_LastSelectedGameType = questType;
    }

    m_TestPlayFromEditor = testPlayFromEditor;
    m_ShowEditorOnlyBricks = showEditorOnlyBricks;
    m_ShowClickToRespawn = false;

    unsigned int lives = GetDefaultStartingNumLivesLeft(difficulty);
    if (!resumingSuspendedGame && !menuRound && !testPlayFromEditor && s_pServices->IsTrophySetActive()) {
        CPlayerStatsForQuest* quest = stats->GetCurrentPlayerQuestStats();
        // Lives kept in the quest statistics are used if they beat the default: 3 by default and 5
        // kept give 5. They are then set to 0 so that the next game does not get them again.
        lives = std::max(lives, quest->m_NumLivesLeft);
        quest->m_NumLivesLeft = 0;
    }
    SetNumLivesLeft(lives);

    m_GameOverPending = false;
    m_GameLost = false;
    CMascot::Instance()->PurgeAnimtionQueue();
    m_RoundsWon[0] = m_RoundsWon[1] = m_RoundsWon[2] = 0;

    CGameStats* game = stats->GetCurrentGameStats();
    // A resumed game keeps its score, time, starting round and game type; the difficulty below is
    // set in both cases.
    if (!resumingSuspendedGame) {
        stats->BeginNewGame();
        game->m_PointsScored = 0;
        game->m_StartingRoundNumber = menuRound ? 0 : roundIndex;
        game->m_SecondsPlayed = 0.0f;
        game->m_UsedCheat = false;
        game->m_StartTime = int64_t(GetCurrentDateAndTime());
        if (menuRound)
            game->m_GameType = questType != CVirtualArray::NotFound ? questType : 0;
        else
            game->m_GameType = stats->GetCurrentPlayer()->m_LastSelectedGameType;
    }
    game->m_LevelOfDifficulty = difficulty;

    CSpriteList& ships = m_pSimulationData->m_PlayerShips;
    ships.Destroy();
    if (!m_pBrickLayer)
        m_pBrickLayer = CBrickLayer::Fetch();

    const CGameType* type = CGameType::Active();
    const unsigned int maximum = type ? type->m_MaximumPlayers : 1;
    const unsigned int active = players.GetNumberOfActivePlayers();
    // The game type's maximum limits the active players: three active players in a type for two
    // give 2, and a missing type gives 1. Three players need a maximum above 2.
    unsigned int playerCount = 1;
    if (maximum > 2 && active >= 3)
        playerCount = 3;
    else if (maximum > 1 && active >= 2)
        playerCount = 2;
    // A lone player gets kNone instead of a certain mouse; with more players, each control set is
    // tied to the index chosen by its player.
    for (unsigned int i = 0; i < playerCount; ++i)
        if (CControlConfiguration* controls = s_pServices->GetPlayerControls(i))
            controls->SetZimboFrolikIndex(playerCount == 1 ? CControlConfiguration::kNone
                                                           : players.GetPlayer(i)->m_MouseIndex);

    // In a CTailGunner game the last player gets no ship: two players make one ship, three make
    // two. The controls above are still set for all of them.
    unsigned int shipCount = playerCount;
    if (type && type->IsA(CTailGunner::SGetClassInfo()) && shipCount > 1)
        --shipCount;
    for (unsigned int i = 0; i < shipCount; ++i) {
        auto* sprite = new CLayeredSprite;
        sprite->SetPosition(kShipStartX, kShipStartY);
        // In a game for several, the ship art comes from the entry in the active player list;
        // alone, it comes from the current player's statistics.
        const unsigned int shipArt =
            playerCount > 1 ? players.GetPlayer(i)->m_ShipStyleSheetIndex : stats->GetCurrentPlayer()->m_ShipArt;
        sprite->AttachAI(new CPlayerAI(sprite, shipArt, i, s_pServices->GetPlayerControls(i)));
        ships.AddToEnd(sprite);
    }

    // Comes last because the new round resets the ships in the list, so they must be there
    // already.
    StartNewRound(roundIndex, menuRound);
}

void CPlayfield::ShowLevelOnBoard(float seconds, bool begin)
{
    CJString line(LevelOfCountString);
    CJString number;
    // The shown number starts at 1: m_RoundIndex 4 in a set of 20 reads "Level 5 of 20" in
    // English.
    number.Format("%u", m_RoundIndex + 1);
    line.ReplaceAllStringsNoCase("%d[Level]", number);
    number.Format("%u", GetTotalNumberOfRounds());
    line.ReplaceAllStringsNoCase("%d[Count]", number);
    CRivOZodeze* board = CRivOZodeze::Instance();
    board->Set(&line, CRivOZodeze::eMedium, seconds, false);
    CBrickLayout* level = GetBrickLayout();
    const CJString name = level ? level->GetDisplayName() : CJString();
    board->AddLine(&name, CRivOZodeze::eSmall);
    if (begin)
        board->AddLine(&BeginString, CRivOZodeze::eMedium);
    if (g_DisplayBrickLayerNames) {
        board->AddLine(&BrickLayerEffectString, CRivOZodeze::eMedium);
        board->AddLine(&g_NameOfLastBrickLayerEffect, CRivOZodeze::eMedium);
    }
}

void CPlayfield::StartNewRound(unsigned int roundIndex, bool menuRound)
{
    roundIndex = ClampRoundIndex(roundIndex, menuRound);
    // Opens the load-order session that the last line of this function closes; an early return in
    // between would leave it open.
    CFileBuf::LoadOrderLogBeginLoadSession("StartNewRound");
    if (!menuRound)
        s_pServices->ShowLoadingScreen();
    GetScrollManager()->Reset();

    m_ScoreAtRoundStart = GetScore();
    m_DifficultyBonusGiven = false;
    m_CaptureThumbnailOnNextDraw = false;
    m_RoundIsOver = false;
    m_RoundCompletedFirstTime = false;
    m_EndLevelWindowClosed = false;
    m_StepsToCelebration = 0;
    m_StepsToNextBonusStep = 0;
    m_BallsScoredAtEnd = 0;
    m_PoisonousSpaceshipsSpawned = 0;
    m_TimesBallBouncedOffShip = 0;
    m_ResumeCountdown = 0.0f;
    m_BallSpeedSamples = m_BallSpeedSum = m_LastBallSpeed = 0.0f;
    m_RoundTime = 0.0f;
    m_NothingOnScreenTime = 0.0f;

    // GetBrickLayout and the menu test read these indices, so they are set before the level is
    // fetched and the ships are handled.
    if (menuRound) {
        m_MasterRoundIndex = roundIndex;
        m_RoundIndex = 0xFFFFFFFFu;
    } else {
        m_RoundIndex = roundIndex;
        m_MasterRoundIndex = 0xFFFFFFFFu;
    }

    CBrickLayout* level = GetBrickLayout();
    // The caps are counted and reported for this level from here on; laying its bricks (with the
    // scripts' run before the layer) is part of its first step.
    CPlayLimits::BeginLevel(level ? level->GetDisplayName() : CJString());
    // The scope lasts until the function returns, so brick laying and preloading count as one step
    // for the limits.
    CPlayLimits::CStepScope step;
    if (level) {
        level->m_NextGoldCoinID = 1;
        level->ResetPlayLogStats();
        if (CBrickKindServices* kinds = CBrickKindServices::Get(); kinds && !menuRound)
            kinds->PrepareRingsOfLevel(level);
    }
    // The old sprites have to go before the layer starts, or bricks of the last round would stand
    // among the new ones.
    m_pSimulationData->DestroySpritesBetweenLevels();
    for (CSpriteList& list : m_EffectSpriteLists)
        list.Destroy();
    MakeAllPlayersVisible();

    // The layer is not started while the level editor is active. The second argument tells it
    // whether this is a normal round.
    if (!IsLevelEditorActive() && m_pBrickLayer)
        m_pBrickLayer->StartLayingBricks(level, !menuRound);

    CSpriteList& ships = m_pSimulationData->m_PlayerShips;
    for (unsigned int i = 0; i < ships.GetCount(); ++i) {
        // The static cast relies on the list holding CLayeredSprite objects, which is what
        // StartNewGame adds; the AI is tested because it may be of another class.
        auto* sprite = static_cast<CLayeredSprite*>(ships.GetSprite(i));
        auto* ship = dynamic_cast<CPlayerAI*>(sprite->GetAI());
        if (!GetAMenuLevelIsPlaying()) {
            if (ship) {
                ship->ResetShip(sprite, CPlayerAI::eFullReset);
                ship->m_NuclearBeamTime = 0.0f;
            }
        } else {
            // Undoes MakeAllPlayersVisible for menu levels, where no ship is to be seen. The
            // respawn queue is flushed in both cases.
            sprite->SetVisible(false);
        }
        if (ship)
            ship->FlushStarfishRespawnQueue();
    }

    ShowLevelOnBoard(0.0f, false);

    s_pServices->RoundNumberChanged();
    CBrickKindServices* kinds = CBrickKindServices::Get();
    if (kinds && level && level->m_AllowPoisonousSpaceship)
        kinds->ResetSpaceshipTimer();
    CAchievementWorkVariables::Instance().StartNewRound();
    UpdateStatsAtLevelStart();

    if (!menuRound) {
        // Preloading happens while the loading screen is still up; menu rounds show no such screen
        // and skip both calls.
        PreloadNow();
        s_pServices->HideLoadingScreen();
    }
    if (!GetAMenuLevelIsPlaying() && !IsLevelEditorActive())
        s_pServices->PlaySound("Start Round.wav", nullptr);
    CFileBuf::LoadOrderLogEndSession();
}

void CPlayfield::DoneSpawningBricks()
{
    const bool normalRound = !GetAMenuLevelIsPlaying();
    CBrickLayout* level = GetBrickLayout();
    if (normalRound) {
        // Balls are given once the bricks are there, and without costing a life. Bricks get
        // AboutToStartRound after that, so the balls already exist when they are told.
        GivePlayerNewBall(false);
        s_pServices->PlaySound("Ball In Play.wav", nullptr);
        if (level && level->m_HasBeenEditedInOrbalithQuenzara)
            m_CaptureThumbnailOnNextDraw = true;
    }
    CSpriteList& bricks = m_pSimulationData->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i)
        if (CBrickBase* brick = BrickOf(bricks.GetSprite(i)))
            brick->AboutToStartRound();
    // This is the opposite of GetAMenuLevelIsPlaying written out: no master round, and either no
    // background definition or a visible scoreboard.
    if (m_MasterRoundIndex == 0xFFFFFFFFu && (!m_pBackgroundDefinition || m_ShowScoreboard)) {
        ShowLevelOnBoard(4.0f, true);
        const CJString name = level ? level->GetDisplayName() : CJString();
        COverlayText::Instance()->SetText(&name, -1.0f, -1);
    }
}

void CPlayfield::GivePlayerNewBall(bool costsALife)
{
    CMascot::Instance()->PlayerReadyToLaunchBall();
    CBrickLayout* level = GetBrickLayout();
    if (costsALife) {
        if (level)
            ++level->GetPlayLogStats()->m_LivesLost;
        ++CStats::Instance()->GetCurrentGameStats()->m_BallsLost;
        // The count is unsigned, so it is held at 0 instead of wrapping to a huge number of lives.
        SetNumLivesLeft(m_NumLivesLeft ? m_NumLivesLeft - 1 : 0);
    }
    // Balls still in list A are dropped first, so that each ship ends up with one ball: two ships
    // make two balls.
    m_pSimulationData->m_BallListA.Destroy();
    CSpriteList& ships = m_pSimulationData->m_PlayerShips;
    for (unsigned int i = 0; i < ships.GetCount(); ++i) {
        auto* sprite = static_cast<CLayeredSprite*>(ships.GetSprite(i));
        CBallAI* ball = SpawnNewBall();
        sprite->SetVisible(true);
        if (auto* ship = dynamic_cast<CPlayerAI*>(sprite->GetAI())) {
            ship->ResetShip(sprite, CPlayerAI::eFullReset);
            // The ball is attached after the full reset, so the ship starts with it in its reset
            // state.
            ship->CatchBall(sprite, ball->GetOwnerSprite(), true);
        }
    }
    // Comes after the loop so that the level's power-ups are given to ships that have been reset
    // and hold a ball.
    if (level)
        level->GivePlayerAutomaticPowerUps();
}

CBallAI* CPlayfield::SpawnNewBall()
{
    auto* sprite = new CLayeredSprite;
    sprite->m_Velocity = CFPoint(0.0f, 0.0f);
    auto* ball = new CBallAI;
    ball->Initialize(sprite, nullptr, GetDifficultyType() == kInsane);
    // List A is the one CheckForLostBalls counts, so the new ball keeps the round going from here
    // on. It has no velocity until something launches it.
    m_pSimulationData->m_BallListA.AddToEnd(sprite);
    return ball;
}

void CPlayfield::MakeAllPlayersVisible()
{
    CSpriteList& ships = m_pSimulationData->m_PlayerShips;
    for (unsigned int i = 0; i < ships.GetCount(); ++i)
        ships.GetSprite(i)->SetVisible(true);
}

// ======================================================================================
// The step
// ======================================================================================

void CPlayfield::Update(float dt)
{
    CPlayLimits::CStepScope step;
    g_StingerMissileSearchedForTargetThisUpdate = false;
    // Taken before the early returns below, so steps of the resume countdown also count as running
    // when StartCountdownToResume measures the pause.
    m_TickCountOfLastUpdate = GetSystemTickCount();
    m_HaveTickCountOfLastUpdate = true;
    RemoveCachedDecorationFramesForInactiveLevels();
    if (m_pExperienceOnDisplay)
        m_pExperienceOnDisplay->Update(dt);

    CPlayfieldSimulationData* data = m_pSimulationData;
    const bool playingBack = CDemoRecorder::Instance().IsPlayingBack();
    if (!playingBack) {
        // The flag is set at the end of an earlier step by CheckForLostBalls, so the step that
        // lost the last ball runs to its end before the game is finished.
        if (m_GameOverPending) {
            FinishGameOver();
            return;
        }
        // Until the countdown reaches 0 just the ships move: balls, bricks and round time stand
        // still. From 2.5 seconds, steps of 0.01 would take about 250 updates.
        if (m_ResumeCountdown > 0.0f) {
            m_ResumeCountdown = std::max(m_ResumeCountdown - dt, 0.0f);
            data->m_PlayerShips.Update();
            return;
        }
        // Both countdowns move before either acts, so that the celebration's 120 steps to the
        // first bonus step are counted from the next step on.
        const bool celebrate = m_StepsToCelebration && --m_StepsToCelebration == 0;
        const bool bonusStep = m_StepsToNextBonusStep && --m_StepsToNextBonusStep == 0;
        if (celebrate)
            BeginEndRoundCelebration();
        if (bonusStep)
            EndRoundDeleteABall();
        if (m_NuclearBeamFlashTime > 0.0f)
            m_NuclearBeamFlashTime = std::max(m_NuclearBeamFlashTime - dt, 0.0f);
        // Time spent laying bricks or after the round's end does not count. The clocks advance by
        // the fixed kStep and not by dt.
        if (!m_RoundIsOver && !IsBrickLayerStillLaying()) {
            CStats::Instance()->GetCurrentGameStats()->m_SecondsPlayed += kStep;
            m_RoundTime += kStep;
            CAchievementWorkVariables::Instance().Update(kStep);
            CBrickLayout* level = GetBrickLayout();
            CBrickKindServices* kinds = CBrickKindServices::Get();
            if (kinds && level && level->m_AllowPoisonousSpaceship)
                kinds->UpdateSpaceshipTimer();
        }
    }

    if (CGameType* type = CGameType::Active())
        type->Update();

    data->m_BallListA.Update();
    data->m_BallListB.Update();
    data->m_PlayerShips.Update();
    data->m_PowerUps.Update();
    data->m_PlayerShots.Update();
    data->m_Bricks.Update();
    // Follows the regular brick update, so the extra passes come on top of it and before the
    // effects move.
    UpdateFastForwardBricksIfNothingOnScreen(dt);
    for (CSpriteList& list : m_EffectSpriteLists)
        list.Update();
    CPowerUpLaserSight::DoEndOfUpdateProcessing();
    // Demo playback moves the sprites but leaves laying, collisions, frame counts, round
    // completion and lost balls alone.
    if (playingBack)
        return;

    if (m_pBrickLayer)
        m_pBrickLayer->Update();
    CLevelEditorHooks::Instance().UpdateLevelDebugger(dt);

    if (!IsBrickLayerStillLaying())
        RunCollisionPasses();

    const bool normalRound = !GetAMenuLevelIsPlaying();
    if (!m_RoundIsOver && !IsBrickLayerStillLaying() && normalRound) {
        CStats* stats = CStats::Instance();
        ++stats->m_FramesPlayed;
        if (IsMultiPlayerMode())
            ++stats->m_FramesPlayedZimboFrolic;
    }

    // The minimum time keeps a level without required bricks from ending at once; a menu level
    // changes its animation instead of completing the round.
    if (!m_RoundIsOver && !IsBrickLayerStillLaying() && !FindARequiredBrick() && m_RoundTime > kMinimumRoundTime) {
        if (normalRound)
            RoundComplete();
        else
            s_pServices->ChangeMenuAnimation();
    }

    if (IsBrickLayerStillLaying()) {
        CBrickLayout* level = GetBrickLayout();
        // Laying can be cut short by the level's own setting or by a ship's first action bit. The
        // loop checks the layer again, so it stops once the laying has been cancelled.
        if (level && level->m_SkipBrickLayer) {
            CKeyboard::Instance().FlushKeys(eFlushPumpEvents);
            m_pBrickLayer->CancelLayingBricks();
        }
        CSpriteList& ships = data->m_PlayerShips;
        for (unsigned int i = 0; i < ships.GetCount() && IsBrickLayerStillLaying(); ++i) {
            auto* ship = dynamic_cast<CPlayerAI*>(ships.GetSprite(i)->GetAI());
            CControlConfiguration* controls = ship ? ship->GetControls() : nullptr;
            if (controls && controls->GetActionBit(0)) {
                CKeyboard::Instance().FlushKeys(eFlushPumpEvents);
                m_pBrickLayer->CancelLayingBricks();
            }
        }
    }

    // Runs last, so a ball removed by the updates or collisions of this step is noticed in the
    // same step.
    CheckForLostBalls();
}

bool CPlayfield::CharTyped(unsigned int character)
{
    // 13 is Enter and 32 is the space bar. They skip the laying of bricks and are used up by it;
    // at other times the character is left to others.
    if ((character == 13 || character == 32) && IsBrickLayerStillLaying()) {
        m_pBrickLayer->CancelLayingBricks();
        CKeyboard::Instance().FlushKeys(eFlushPumpEvents);
        return true;
    }
    return false;
}

void CPlayfield::StartCountdownToResume()
{
    // With an earlier update on record, a pause of 2000 milliseconds changes nothing and one of
    // 2100 goes on to the ball test. Without one, the test is always made.
    if (m_HaveTickCountOfLastUpdate && GetSystemTickCount() - m_TickCountOfLastUpdate < kPauseBeforeFreeze)
        return;
    bool anyMoving = false;
    CSpriteList& balls = m_pSimulationData->m_BallListA;
    for (unsigned int i = 0; i < balls.GetCount(); ++i) {
        CSprite* sprite = balls.GetSprite(i);
        const CFPoint& v = sprite->m_Velocity;
        // Compares squares, so no root is needed. Balls at rest, such as ones waiting to be
        // launched, do not call for a countdown.
        if (v.x * v.x + v.y * v.y > 0.01f * 0.01f) {
            anyMoving = true;
            auto* ball = dynamic_cast<CBallAI*>(sprite->GetAI());
            // The boost is given only when no countdown is running, so pausing again during one
            // does not boost the balls twice.
            if (ball && m_ResumeCountdown == 0.0f)
                ball->GiveSpeedBoost(0.01f, 75);
        }
    }
    if (anyMoving)
        m_ResumeCountdown = kResumeCountdownSeconds;
}

void CPlayfield::CheckForLostBalls()
{
    if (GetAMenuLevelIsPlaying() || m_RoundIsOver || IsBrickLayerStillLaying())
        return;
    // Balls in list B do not count: the loss is decided by list A alone, and it has to be quite
    // empty.
    if (m_pSimulationData->m_BallListA.GetCount())
        return;
    CRivOZodeze* board = CRivOZodeze::Instance();
    // The count leaves out the ball in play. With 1 left, losing the ball leaves 0 and still gives
    // a new one; the loss after that ends the game.
    if (m_NumLivesLeft) {
        BroadcastMessageToAllBricks(CMessage("LostLife"));
        CMascot::Instance()->PlayerLostLife();
        s_pServices->PlaySound("Lost Ball.WAV", nullptr);
        GivePlayerNewBall(true);
        board->Set(&OutOfBoundsPenaltyString, CRivOZodeze::eMedium, 4.0f, false);
    } else {
        // Waiting commands put off the decision. List A stays empty, so the test comes back in
        // later steps until the queue is done or a ball has appeared.
        if (CCommandQueue::Instance()->GetHasCommandsPending())
            return;
        // No game over for this difficulty: the life set here is spent in the next step, when the
        // branch above gives the new ball.
        if (GetDifficultyType() == kKids) {
            SetNumLivesLeft(1);
            return;
        }
        CMascot::Instance()->PlayerLostLastLife();
        CAchievementWorkVariables::Instance().LivesLostGameOver();
        s_pServices->PlaySound("Game Over.WAV", nullptr);
        board->Set(&GameOverString, CRivOZodeze::eMedium, 0.0f, true);
        m_GameLost = true;
        m_GameOverPending = true;
        m_ShowGameOverWindow = true;
        if (m_TestPlayFromEditor)
            CLevelEditorHooks::Instance().Activate();
        // GivePlayerNewBall counts lost lives for the play log, but it is not called on this path,
        // so the last one is counted here.
        if (CBrickLayout* level = GetBrickLayout())
            ++level->GetPlayLogStats()->m_LivesLost;
    }
    CAchievementWorkVariables::Instance().BallLost();
}

namespace {

// The first visible, live brick sprite whose brick passes the test, or null.
template <class TTest>
CSprite* FindLiveBrick(CSpriteList& bricks, TTest test)
{
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CSprite* sprite = bricks.GetSprite(i);
        // Hidden bricks and bricks marked for deletion are passed over, so a brick destroyed in
        // this step no longer holds up the round.
        CBrickBase* brick = IsLive(sprite) ? BrickOf(sprite) : nullptr;
        if (brick && test(brick))
            return sprite;
    }
    return nullptr;
}

}  // namespace

// Null means that nothing is left to destroy, which Update takes as the end of the round.
CSprite* CPlayfield::FindARequiredBrick()
{
    return FindLiveBrick(m_pSimulationData->m_Bricks, [](CBrickBase* brick) { return brick->NeedToDestroyToWin(); });
}

bool CPlayfield::IsADestructableOrAnimatedBrickOnScreen()
{
    return FindLiveBrick(m_pSimulationData->m_Bricks, [](CBrickBase* brick) {
               // A brick counts if it must be destroyed, if its script root has targets or if it
               // holds off the fast-forward itself. It must also be visible to the player and on
               // screen.
               const bool counts = brick->NeedToDestroyToWin() || brick->GetScriptRoot()->GetTotalNumberOfTargets() ||
                                   brick->HoldsOffFastForward();
               return brick->CanBeSeen() && counts && brick->IsOnScreen();
           }) != nullptr;
}

void CPlayfield::UpdateFastForwardBricksIfNothingOnScreen(float dt)
{
    CBrickLayout* level = GetBrickLayout();
    if (!level || !level->m_FFWhenNothingOnScreen || m_RoundIsOver || IsBrickLayerStillLaying() ||
        !(m_RoundTime > kMinimumRoundTime))
        return;
    if (IsADestructableOrAnimatedBrickOnScreen())
        m_NothingOnScreenTime = 0.0f;
    else
        m_NothingOnScreenTime += dt;
    // The cap is written back into the level, so later reads of its speed see the limited value
    // too.
    if (level->m_FastForwardSpeed > kMaximumFastForwardSpeed)
        level->m_FastForwardSpeed = kMaximumFastForwardSpeed;
    // The second test matters for a negative wait, which a time of 0 would pass: the fast-forward
    // must not start while a brick that counts is on screen.
    if (!(m_NothingOnScreenTime > level->m_SecondsOfNothingBeforeFF) || !(m_NothingOnScreenTime > 0.0f))
        return;
    // A speed of 10 means up to 10 extra passes, so the bricks move 11 times in this step while
    // balls and ships move once.
    for (unsigned int i = 0; i < level->m_FastForwardSpeed; ++i) {
        // Each pass updates every brick once more: the passes stop where the step's budget of
        // brick updates does.
        if (!CPlayLimits::Spend(CPlayLimits::eBrickUpdates, m_pSimulationData->m_Bricks.GetCount()))
            return;
        m_pSimulationData->m_Bricks.Update();
        // Tested after each pass, so the fast-forward stops as soon as a brick comes into view
        // instead of carrying it on across the screen.
        if (IsADestructableOrAnimatedBrickOnScreen()) {
            m_NothingOnScreenTime = 0.0f;
            return;
        }
    }
}
