// The playfield: its lists, queries and step. The round engine (games, rounds, score, lives, the
// end of a round, spawning, suspend and resume, lookups for scripts) is a stand-in here until it
// is built; see Playfield.h.
#include "game/core/Playfield.h"

#include <cstdio>

#include "game/bricks/BrickBase.h"
#include "game/bricks/BrickLayer.h"
#include "game/bricks/BrickLayout.h"
#include "game/bricks/RoundSet.h"
#include "game/core/BallAI.h"
#include "game/core/GameType.h"
#include "game/core/LayeredSprite.h"
#include "game/core/PlayerAI.h"
#include "game/frontend/ExperiencePoints.h"
#include "game/frontend/Stats.h"
#include "game/script/Expressions.h"

IMPLEMENT_PERSISTENT_CLASS(CPlayfieldSimulationData, 1.0f)

CPlayfield* CPlayfield::s_pInstance = nullptr;

// ======================================================================================
// Simulation data
// ======================================================================================

void CPlayfieldSimulationData::AddProperties() {}
CPlayfieldSimulationData::CPlayfieldSimulationData() { InitProperties(); }

CPlayfieldSimulationData::~CPlayfieldSimulationData()
{
    DestroyAllSprites();
    FreeProperties();
}

void CPlayfieldSimulationData::DestroyAllSprites()
{
    DestroySpritesBetweenLevels();
    m_PlayerShips.Destroy();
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
// Construction and lists
// ======================================================================================

CPlayfield::CPlayfield()
    : m_pSimulationData(new CPlayfieldSimulationData), m_pRoundExperience(new CExperiencePointsForLevel)
{
    if (!s_pInstance)
        s_pInstance = this;
}

CPlayfield::~CPlayfield()
{
    m_pBrickLayer = nullptr;
    DestryAllSprites();
    delete m_pRoundExperience;
    m_pRoundExperience = nullptr;
    delete m_pExperienceOnDisplay;
    m_pExperienceOnDisplay = nullptr;
    delete m_pSimulationData;
    m_pSimulationData = nullptr;
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

CPlayfield* CPlayfield::Instance()
{
    if (s_pInstance)
        return s_pInstance;
    static CPlayfield* s_pOwn = new CPlayfield;
    return s_pInstance ? s_pInstance : s_pOwn;
}

CSpriteList* CPlayfield::GetSpriteByNumber(unsigned int number)
{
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

// ======================================================================================
// Queries
// ======================================================================================

CBrickLayout* CPlayfield::GetBrickLayout()
{
    if (m_MasterRoundIndex != 0xFFFFFFFFu)
        return CRoundList::Instance()->GetObject(m_MasterRoundIndex);
    CRoundSet* set = CRoundSet::Active();
    return set ? set->GetRound(m_RoundIndex) : nullptr;
}

unsigned int CPlayfield::GetTotalNumberOfRounds()
{
    CRoundSet* set = CRoundSet::Active();
    return set ? set->GetNumRounds() : 0;
}

bool CPlayfield::GetAMenuLevelIsPlaying() const
{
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
unsigned int CPlayfield::GetCoinsCollectedOnThisRound() { return 0; }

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
    if (!(speed > 1.0f) || m_RoundIsOver)
        return;
    m_LastBallSpeed = speed;
    m_BallSpeedSamples += 1.0f;
    m_BallSpeedSum += speed;
}

void CPlayfield::RemoveCachedDecorationFramesForInactiveLevels() {}

// ======================================================================================
// The step
// ======================================================================================

void CPlayfield::Update(float)
{
    if (CGameType* type = CGameType::Active())
        type->Update();
    CPlayfieldSimulationData* data = m_pSimulationData;
    data->m_BallListA.Update();
    data->m_BallListB.Update();
    data->m_PlayerShips.Update();
    data->m_PowerUps.Update();
    data->m_PlayerShots.Update();
    data->m_Bricks.Update();
    for (CSpriteList& list : m_EffectSpriteLists)
        list.Update();
    if (m_pBrickLayer)
        m_pBrickLayer->Update();
    if (m_pExperienceOnDisplay)
        m_pExperienceOnDisplay->Update(kStep);
}

// ---- Stand-ins of the round engine ----

void CPlayfield::StartNewGame(unsigned int, unsigned int, bool, bool, bool, bool) {}
void CPlayfield::StartNewRound(unsigned int, bool) {}
void CPlayfield::DoneSpawningBricks() {}
void CPlayfield::GivePlayerNewBall(bool) {}
CBallAI* CPlayfield::SpawnNewBall() { return nullptr; }

void CPlayfield::MakeAllPlayersVisible()
{
    CSpriteList& ships = m_pSimulationData->m_PlayerShips;
    for (unsigned int i = 0; i < ships.GetCount(); ++i)
        ships.GetSprite(i)->SetVisible(true);
}

void CPlayfield::StartCountdownToResume() {}
bool CPlayfield::CharTyped(unsigned int) { return false; }
void CPlayfield::CheckForLostBalls() {}

CSprite* CPlayfield::FindARequiredBrick()
{
    CSpriteList& bricks = m_pSimulationData->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CSprite* sprite = bricks.GetSprite(i);
        if (!sprite->IsVisible() || sprite->IsMarkedForDeletion())
            continue;
        auto* brick = dynamic_cast<CBrickBase*>(sprite->GetAI());
        if (brick && brick->NeedToDestroyToWin())
            return sprite;
    }
    return nullptr;
}

bool CPlayfield::IsADestructableOrAnimatedBrickOnScreen() { return false; }
void CPlayfield::UpdateFastForwardBricksIfNothingOnScreen(float) {}

// ---- Score, lives and the end of a round (stand-ins) ----

void CPlayfield::AddToScore(unsigned int, int) {}
void CPlayfield::AddToScoreByAI(CSpriteAI*, int) {}
void CPlayfield::AddToScoreBySprite(CSprite*, int) {}

unsigned int CPlayfield::GetPlayerIndexFromSpriteAI(CSpriteAI* ai)
{
    if (auto* ship = dynamic_cast<CPlayerAI*>(ai))
        return ship->GetPlayerIndex();
    if (auto* hitter = dynamic_cast<CHitterOfBricks*>(ai))
        return hitter->GetPlayerIndex();
    if (auto* brick = dynamic_cast<CBrickBase*>(ai))
        return brick->GetHittingPlayer();
    return kNoPlayer;
}

int CPlayfield::GetScore() const { return int(CStats::Instance()->GetCurrentGameStats()->m_PointsScored); }

int CPlayfield::GetScoreForMultiPlayer(unsigned int player) const
{
    return player < 3 ? int(CStats::Instance()->GetCurrentGameStats()->m_MultiPlayerPointsScored[player]) : 0;
}

int CPlayfield::CalculateNextExtraLifeThreshold(int) { return 30000; }
void CPlayfield::AddExtraLife() {}
void CPlayfield::SetNumLivesLeft(unsigned int lives) { m_NumLivesLeft = lives; }
unsigned int CPlayfield::GetDefaultStartingNumLivesLeft(unsigned int difficulty) { return difficulty < 2 ? 4 : 2; }
void CPlayfield::CheatUsed(bool) {}
void CPlayfield::RoundComplete() {}
void CPlayfield::BeginEndRoundCelebration() {}
void CPlayfield::EndRoundDeleteABall() {}
bool CPlayfield::EndRoundDeleteABonusBrick() { return false; }
void CPlayfield::StopAllBalls() {}
void CPlayfield::MarkCheckPointIfAppropriate() {}
void CPlayfield::CheckForGameTooEasy() {}

void CPlayfield::SetAchievementHasBeenEarnedThisRound(unsigned int index)
{
    if (m_AchievementsEarnedThisRound.Find(index) < 0)
        m_AchievementsEarnedThisRound.Add(index);
}

void CPlayfield::SetStateGameOver(bool) {}
void CPlayfield::FinishGameOver() {}
void CPlayfield::ShowGameOverWindow() {}
void CPlayfield::TryAgainFromGameOverWindow() {}
void CPlayfield::ContinueFromGameOverWindow() {}

void CPlayfield::CloseNewTrophyEarnedWindow() { m_pNewTrophyWindow = nullptr; }

void CPlayfield::CloseEndLevelCompetitiveWindow()
{
    m_pEndLevelWindow = nullptr;
    m_EndLevelWindowClosed = true;
}

void CPlayfield::CloseRateSetWindow() { m_pEndLevelWindow = nullptr; }

void CPlayfield::CloseRankScreen()
{
    CExperiencePointsForLevel* shown = m_pExperienceOnDisplay;
    m_pExperienceOnDisplay = nullptr;
    if (shown) {
        shown->AboutToEndDisplay();
        delete shown;
    }
}

// ---- Power-up spawning (stand-ins) ----

CLayeredSprite* CPlayfield::SpawnPowerUp(CLayeredSprite*, unsigned int, bool, const CArrayPOD<unsigned int>&)
{
    return nullptr;
}

bool CPlayfield::PowerupIsInMidAir(const CClassInfo* type)
{
    CSpriteList& capsules = m_pSimulationData->m_PowerUps;
    for (unsigned int i = 0; i < capsules.GetCount(); ++i)
        if (capsules.GetSprite(i)->FindAttachedAIOfType(type))
            return true;
    return false;
}

// ---- Suspend and resume (stand-ins) ----

void CPlayfield::UpdateStatsAtLevelStart() {}
void CPlayfield::SaveGameStateToSuspendStructure(bool) {}
void CPlayfield::LoadGameStateFromSuspendStructure() {}

// ---- Lookups for scripts ----

namespace {

CJString NameForCompare(const CJString& name, bool stripWhiteSpace)
{
    CJString copy(name);
    if (stripWhiteSpace)
        copy.StripWhiteSpace();
    return copy;
}

}  // namespace

void CPlayfield::FindBricksByScriptingName(const CJString& name, CArrayPOD<CBrickBase*>* found, bool stripWhiteSpace)
{
    const CJString wanted = NameForCompare(name, stripWhiteSpace);
    if (!wanted.GetLen() || !found)
        return;
    CSpriteList& bricks = m_pSimulationData->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        auto* brick = dynamic_cast<CBrickBase*>(bricks.GetSprite(i)->GetAI());
        if (brick && !NameForCompare(brick->GetScriptingName(), stripWhiteSpace).CompareNoCase(wanted))
            found->Add(brick);
    }
}

unsigned int CPlayfield::CountBricksByScriptingName(const CJString& name, bool stripWhiteSpace)
{
    CArrayPOD<CBrickBase*> found;
    FindBricksByScriptingName(name, &found, stripWhiteSpace);
    return found.GetCount();
}

void CPlayfield::FindBricksByScriptingName(const CScriptReferenceToTarget& reference, CArrayPOD<CBrickBase*>* found,
                                           bool flag)
{
    if (!reference.GetName().GetLen() || !found)
        return;
    CSpriteList& bricks = m_pSimulationData->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        auto* brick = dynamic_cast<CBrickBase*>(bricks.GetSprite(i)->GetAI());
        if (brick && reference.CheckForMatch(brick, flag))
            found->Add(brick);
    }
}

CBrickBase* CPlayfield::FindBrickByScriptingNameNoCache(const CScriptReferenceToTarget& reference)
{
    CSpriteList& bricks = m_pSimulationData->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        auto* brick = dynamic_cast<CBrickBase*>(bricks.GetSprite(i)->GetAI());
        if (brick && reference.CheckForMatch(brick, false))
            return brick;
    }
    return nullptr;
}

CBrickBase* CPlayfield::FindBrickByScriptingName(const CScriptReferenceToTarget& reference)
{
    if (!reference.GetName().GetLen())
        return nullptr;
    CBrickBase* brick = nullptr;
    if (BrickNameCache.Find(reference.GetName(), &brick))
        return brick;
    brick = FindBrickByScriptingNameNoCache(reference);
    BrickNameCache.Add(reference.GetName(), brick);
    return brick;
}

bool CPlayfield::GetPositionOfBrickByScriptingName(const CScriptReferenceToTarget&, CFPoint*, CBrickBase*,
                                                   unsigned int*)
{
    return false;
}

void CPlayfield::BroadcastMessageToAllBricks(CMessage message)
{
    CSpriteList& bricks = m_pSimulationData->m_Bricks;
    // The bricks present now: bricks a receiver makes do not get this message.
    CArrayPOD<CSprite*> present;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i)
        present.Add(bricks.GetSprite(i));
    for (CSprite* sprite : present) {
        if (bricks.GetSpriteIndex(sprite) == 0xFFFFFFFFu)
            continue;
        auto* brick = dynamic_cast<CBrickBase*>(sprite->GetAI());
        if (brick && !brick->IsDestroyed())
            brick->HandleMessage(&message);
    }
}
