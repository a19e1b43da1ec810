// The playfield's bookkeeping: points and who gets them, extra lives, lives, the cheat penalty,
// a won round with its celebration and timed bonus steps, the end of a level set and of a game.
#include "game/core/Playfield.h"

#include <cmath>

#include "app/GameBase.h"
#include "game/core/BallAI.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayout.h"
#include "game/core/CatalogWindows.h"
#include "game/core/ExperiencePoints.h"
#include "game/core/GameType.h"
#include "game/core/GameWindows.h"
#include "game/core/LayeredSprite.h"
#include "game/core/LevelEditorHooks.h"
#include "game/core/Mascot.h"
#include "game/core/MusicMixer.h"
#include "game/core/PlayerAI.h"
#include "game/core/RivOZodeze.h"
#include "game/progress/Achievements.h"
#include "game/progress/Quests.h"
#include "game/progress/Stats.h"
#include "game/progress/Tutorials.h"
#include "game/progress/UILayout.h"
#include "gui/JMessageBox.h"
#include "gui/JWindowControls.h"
#include "image/SequenceList.h"
#include "runtime/Command.h"
#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "runtime/LocalizedText.h"
#include "sound/Jukebox.h"

namespace {

CTranslatedJString PointsString("Points");
CTranslatedJString CheatingString("You are cheating");
CTranslatedJString LevelCompleteString("Level Complete");
CTranslatedJString NoShipBonusString("No Ship Bonus");
CTranslatedJString BonusPointsString("Bonus Points");
CTranslatedJString MediumDifficultyBonusString("10% Medium Difficulty Bonus");
CTranslatedJString HardDifficultyBonusString("20% Hard Difficulty Bonus");
CTranslatedJString InsaneDifficultyBonusString("30% Insane Difficulty Bonus");
CTranslatedJString GameOverTitleString("Game Over");
CTranslatedJString
    GameOverTextString("You have lost all of your ion spheres.\n\nDo you want to replay the same level again?");
CTranslatedJString ReplayString("Replay");
CTranslatedJString MoreOptionsString("More Options");

// Extra lives fall due at 30000 and then at each further 50000: 80000, 130000 and so on.
constexpr int kFirstExtraLife = 30000;
constexpr int kExtraLifeStep = 50000;
constexpr int kRoundBonus = 1000;
constexpr int kNoShipBonus = 3000;
constexpr int kBonusBrickPoints = 500;
constexpr int kBallBonus = 500;
constexpr unsigned int kStepsToCelebration = 45;
constexpr unsigned int kStepsToFirstBonusStep = 120;
constexpr unsigned int kStepsBetweenBonusBricks = 19;
// Serves twice in EndRoundDeleteABall: as the number of balls taken singly before the rest go
// together, and as the starting wait that shrinks by one with each ball.
constexpr unsigned int kBallsScoredOneByOne = 19;
constexpr unsigned int kStepsAfterLastBall = 60;
constexpr unsigned int kStepsAfterDifficultyBonus = 120;
// Difficulties are compared as plain numbers: 0 is the forgiving one, and the end-of-round bonus
// covers kNormal to 4.
constexpr unsigned int kKids = 0;
constexpr unsigned int kNormal = 2;
// Points are shown on the board times this.
constexpr int kPointsDisplayMultiplier = 1;
// The game-over box: its text's wrap width, and the playfield's right edge it is centred under.
constexpr unsigned int kGameOverWrapWidth = 500;
constexpr int kPlayfieldRight = 615;
// The music mixer's quiet level.
constexpr unsigned int kAmbientMusicLevel = 2;

// The running game's scores are kept apart for each player.
bool GameTypeGivesOwnScores()
{
    const CGameType* type = CGameType::Active();
    return type && type->m_MaximumPlayers > 1 && type->m_EachPlayerHasOwnScore;
}

// Looser than GameTypeGivesOwnScores, as the number of players is not asked. The lives rule and
// the end-of-round window go by this one, the routing of points by the stricter one.
bool GameTypeHasOwnScoreFlag()
{
    const CGameType* type = CGameType::Active();
    return type && type->m_EachPlayerHasOwnScore;
}

// The methods below dereference the answer at once, so they need a current game.
CGameStats* Game() { return CStats::Instance()->GetCurrentGameStats(); }

void SwitchMusicToAmbient()
{
    const unsigned int song = CJukeBox::PlayList.Find("Ambient.ogg");
    // If the song is not in the play list the quiet level keeps the song it has, and the mixer
    // switches to that level all the same.
    if (song != CVirtualArray::NotFound)
        CMusicMixer::Instance()->SetTrackToSongIndex(kAmbientMusicLevel, song);
    CMusicMixer::Instance()->SwitchToTrack(kAmbientMusicLevel);
}

// "Small Gore", the burst that takes a ball or bonus brick away at the end of a round.
CSequence* SmallGore()
{
    // Null when the sequence is missing; SpawnAnimatedEffectSprite then simply makes no burst.
    const unsigned int index = DefaultSequenceList.Find("Small Gore");
    return index == CVirtualArray::NotFound ? nullptr : DefaultSequenceList.GetObject(index);
}

// The main menu opens its next choice in its own place: the planets of a quest, or the catalog.
void OpenNextChoiceFromMainMenu()
{
    // The main menu is the new window's parent and is then replaced by it, so both callers
    // activate the main menu first.
    CGameWindows& windows = CGameWindows::Instance();
    CJWindow* parent = windows.GetMainMenu();
    CJWindow* next = CPlayfield::GetServices()->IsTrophySetActive()
                         ? windows.CreatePlanetSelect(parent)
                         : CCatalogWindows::Instance().CreateCatalogWindow(parent);
    if (next)
        windows.OpenInPlaceOfMainMenu(next, true);
}

}  // namespace

// ======================================================================================
// Points and lives
// ======================================================================================

void CPlayfield::AddToScore(unsigned int playerIndex, int points)
{
    CGameStats* game = Game();
    unsigned int* score = &game->m_PointsScored;
    // Points go to a player's own score for indexes 0 to 2 in a game that keeps scores apart. In
    // other cases, the two "no player" markers included, they go to the shared score.
    if (GameTypeGivesOwnScores() && playerIndex != kNoPlayer && playerIndex != kNoParticularPlayer && playerIndex < 3)
        score = &game->m_MultiPlayerPointsScored[playerIndex];
    const int before = int(*score);
    // The threshold is worked out from the score before the addition, so one call earns at most
    // one life: going from 0 to 90000 passes both 30000 and 80000 but adds a single life. Negative
    // points cannot reach the threshold.
    if (CalculateNextExtraLifeThreshold(before) <= before + points)
        AddExtraLife();
    *score = unsigned(before + points);
    // Small amounts stay off the board: 50 is silent, 100 is shown. The cast turns a negative
    // amount into a huge one, so a deduction is announced as well.
    if (unsigned(points) > 99) {
        CJString amount;
        amount.FormatNumber(points * kPointsDisplayMultiplier);
        CJString line;
        line.Format("%s %s", amount.GetCharPtr(), PointsString.GetCharPtr());
        CRivOZodeze::Instance()->AddLine(&line, CRivOZodeze::eSmall);
        CRivOZodeze::Instance()->ExtandDuration(4.0f);
    }
}

void CPlayfield::AddToScoreByAI(CSpriteAI* ai, int points) { AddToScore(GetPlayerIndexFromSpriteAI(ai), points); }

void CPlayfield::AddToScoreBySprite(CSprite* sprite, int points)
{
    AddToScore(sprite && sprite->GetAI() ? GetPlayerIndexFromSpriteAI(sprite->GetAI()) : kNoPlayer, points);
}

// Finds whom a behaviour belongs to: a ship or a hitter of bricks by its own index, a brick by the
// player who hit it. A null behaviour fails all three casts and answers kNoPlayer.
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

int CPlayfield::GetScore() const { return int(Game()->m_PointsScored); }

int CPlayfield::GetScoreForMultiPlayer(unsigned int player) const
{
    return player < 3 ? int(Game()->m_MultiPlayerPointsScored[player]) : 0;
}

int CPlayfield::CalculateNextExtraLifeThreshold(int score)
{
    if (score < kFirstExtraLife)
        return kFirstExtraLife;
    // The added 1 makes a score that sits exactly on a threshold look to the next one. 79999 gives
    // ceil(50000 / 50000) = 1 and so 80000, while 80000 gives ceil(1.00002) = 2 and so 130000.
    const float steps = std::ceil(float(score - kFirstExtraLife + 1) / float(kExtraLifeStep));
    return kFirstExtraLife + int(steps) * kExtraLifeStep;
}

void CPlayfield::AddExtraLife()
{
    SetNumLivesLeft(m_NumLivesLeft + 1);
    ExtraLives.Restart();
    GetServices()->PlaySound("Rings Earn Ball.ogg", nullptr);
}

void CPlayfield::SetNumLivesLeft(unsigned int lives)
{
    // On the lowest difficulty, and in game types with the own-score flag, the count stops at 1
    // and cannot run out through this method.
    if (lives == 0 && (GetDifficultyType() == kKids || GameTypeHasOwnScoreFlag()))
        lives = 1;
    m_NumLivesLeft = lives;
    GetServices()->NumLivesChanged();
}

unsigned int CPlayfield::GetDefaultStartingNumLivesLeft(unsigned int difficulty) { return difficulty < 2 ? 4 : 2; }

void CPlayfield::CheatUsed(bool showMessage)
{
    // The penalty applies to a game in progress. In another mode, or once the game is over and
    // waiting to be closed, the message is all that happens.
    if (GetServices()->IsGameMode() && !m_GameOverPending) {
        AddToScore(0, -GetScore());
        // The difficulty bonus is a share of the points gained since the round began, so its
        // starting mark has to drop together with the score.
        m_ScoreAtRoundStart = 0;
        Game()->m_UsedCheat = true;
    }
    if (showMessage)
        CRivOZodeze::Instance()->Set(&CheatingString, CRivOZodeze::eMedium, 4.0f, false);
}

// ======================================================================================
// A won round
// ======================================================================================

void CPlayfield::RoundComplete()
{
    // A test play from the editor earns neither experience nor achievements. Because
    // m_RoundCompleted stays unset there, EndRoundDeleteABall does not move this play's experience
    // to the display either.
    if (!m_TestPlayFromEditor) {
        m_pRoundExperience->m_RoundCompleted = true;
        m_pRoundExperience->CalculateXpForThisPlay();
        CAchievementWorkVariables::Instance().RoundComplete();
    }
    MarkCheckPointIfAppropriate();
    CheckForGameTooEasy();
    CMascot::Instance()->PlayerFinishedRound();
    // The win is noted here, but the celebration waits 45 steps; BeginEndRoundCelebration then
    // starts the bonus steps.
    m_RoundIsOver = true;
    m_StepsToCelebration = kStepsToCelebration;
    SwitchMusicToAmbient();
    if (CBrickLayout* level = GetBrickLayout())
        if (level->SetLevelHasBeenTested(m_RoundTime))
            GetServices()->InvalidateWholeBackground();
    if (m_TestPlayFromEditor)
        CLevelEditorHooks::Instance().Activate();
}

void CPlayfield::MarkCheckPointIfAppropriate()
{
    const CGameType* type = CGameType::Active();
    // A game that used a cheat, or whose type may not unlock levels, leaves the saved progress as
    // it is.
    if (Game()->m_UsedCheat || !type || !type->m_AllowedToUnlockLevels)
        return;
    CPlayerStatsForRoundSet* set = CStats::Instance()->GetCurrentPlayerStats();
    // Asked before the round is marked below, since marking the last round could change whether
    // the set counts as completed.
    if (m_RoundIndex + 1 >= GetTotalNumberOfRounds() && !set->GetWasSetCompleated())
        CAchievementWorkVariables::Instance().RoundSetCompleteCheckSolarTraveler();
    m_RoundCompletedFirstTime = false;
    // A round won again is not marked again, and the flag stays false for it.
    if (!set->GetWasRoundCompleted(m_RoundIndex)) {
        m_RoundCompletedFirstTime = true;
        CInfo::SetRoundWasCompleted(m_RoundIndex);
    }
}

void CPlayfield::CheckForGameTooEasy()
{
    if (GetDifficultyType() > kNormal)
        return;
    // Counts the rounds played since the start of the game, signed so that a current round below
    // the starting one gives a negative number instead of a huge one. Starting at 0, round index
    // 22 suggests a harder setting with three lives left, and index 31 does so with any number.
    const int rounds = int(m_RoundIndex) - int(Game()->m_StartingRoundNumber);
    if (rounds > 30 || (rounds > 21 && m_NumLivesLeft >= 3))
        CTutorial::Display(CTutorialArray::Instance()->FindNoFail("Suggest Harder Setting"), false);
}

void CPlayfield::SetAchievementHasBeenEarnedThisRound(unsigned int index)
{
    // Each achievement is listed once, however often it is reported. A list that is not empty
    // makes EndRoundDeleteABall open the trophy window.
    if (m_AchievementsEarnedThisRound.Find(index) < 0)
        m_AchievementsEarnedThisRound.Add(index);
}

void CPlayfield::StopAllBalls()
{
    CSpriteList& balls = m_pSimulationData->m_BallListA;
    for (unsigned int i = 0; i < balls.GetCount(); ++i) {
        CSprite* sprite = balls.GetSprite(i);
        // The velocity is cleared for each sprite in the list, the stopped flag set where the
        // behaviour really is a ball.
        sprite->m_Velocity = CFPoint(0.0f, 0.0f);
        if (auto* ball = dynamic_cast<CBallAI*>(sprite->GetAI()))
            ball->m_Stopped = true;
    }
}

void CPlayfield::BeginEndRoundCelebration()
{
    StopAllBalls();
    CRivOZodeze* board = CRivOZodeze::Instance();
    board->Set(&LevelCompleteString, CRivOZodeze::eMedium, 4.0f, false);
    const bool kids = GetDifficultyType() == kKids;
    // The flat round bonus has no single owner, so games with separate scores go without it, as
    // does the lowest difficulty.
    if (!GameTypeGivesOwnScores() && !kids)
        AddToScore(kNoPlayer, kRoundBonus);
    GetServices()->PlaySound("Level Ending Tune.WAV", nullptr);

    CSpriteList& ships = m_pSimulationData->m_PlayerShips;
    CSpriteList& balls = m_pSimulationData->m_BallListA;
    // Rewards a player whose ship is gone from view while a ball of theirs is still in play. The
    // break pays the bonus once per ship, not once per ball.
    for (unsigned int i = 0; i < ships.GetCount() && !kids; ++i) {
        CSprite* sprite = ships.GetSprite(i);
        auto* ship = dynamic_cast<CPlayerAI*>(sprite->GetAI());
        if (sprite->IsVisible() || !ship)
            continue;
        for (unsigned int b = 0; b < balls.GetCount(); ++b) {
            if (GetPlayerIndexFromSpriteAI(balls.GetSprite(b)->GetAI()) == ship->GetPlayerIndex()) {
                board->AddLine(&NoShipBonusString, CRivOZodeze::eMedium);
                AddToScore(ship->GetPlayerIndex(), kNoShipBonus);
                break;
            }
        }
    }
    // Holds the first bonus step back for 120 steps, which leaves the lines above time on the
    // board.
    m_StepsToNextBonusStep = kStepsToFirstBonusStep;
    m_AnnounceBonusPoints = true;
}

bool CPlayfield::EndRoundDeleteABonusBrick()
{
    CSpriteList& bricks = m_pSimulationData->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CSprite* sprite = bricks.GetSprite(i);
        auto* brick = dynamic_cast<CBrickBase*>(sprite->GetAI());
        // A brick marked for deletion can still be in the list, so it is skipped; otherwise the
        // next call would score it a second time.
        if (sprite->IsMarkedForDeletion() || !brick || !brick->IsBonusBrick())
            continue;
        // With separate scores the brick still bursts but earns 0, as no player can claim it.
        AddToScore(kNoPlayer, GameTypeGivesOwnScores() ? 0 : kBonusBrickPoints);
        CreateExplosion(sprite, SmallGore(), 0.0f, 1.0f, 1.0f);
        GetServices()->PlaySound("Score.WAV", sprite);
        sprite->MarkForDeletion();
        return true;
    }
    return false;
}

// Takes one ball out of play: the first in the list not yet marked for deletion. With no such ball
// it does nothing, and the counter stays as it is.
void CPlayfield::ScoreBallAtEnd(bool playSound)
{
    CSpriteList& balls = m_pSimulationData->m_BallListA;
    CSprite* sprite = nullptr;
    for (unsigned int i = 0; i < balls.GetCount() && !sprite; ++i)
        if (!balls.GetSprite(i)->IsMarkedForDeletion())
            sprite = balls.GetSprite(i);
    if (!sprite)
        return;
    CSpriteList& ships = m_pSimulationData->m_PlayerShips;
    for (unsigned int i = 0; i < ships.GetCount(); ++i) {
        auto* shipSprite = static_cast<CLayeredSprite*>(ships.GetSprite(i));
        auto* ship = dynamic_cast<CPlayerAI*>(shipSprite->GetAI());
        // A ship that holds this ball has to let go of it before the sprite is marked for
        // deletion, or it would keep a pointer to a ball about to vanish.
        if (ship && ship->m_pHeldBall == sprite)
            ship->LanunchBall(shipSprite);
    }
    if (GetDifficultyType() != kKids) {
        auto* ball = dynamic_cast<CBallAI*>(sprite->GetAI());
        const int attributes = ball ? int(ball->GetNumberOfSpecialAttributesBallHas()) : 0;
        // Each special attribute is worth as much as the ball itself: a ball with two of them
        // scores 500 + 2 * 500 = 1500.
        AddToScore(GetPlayerIndexFromSpriteAI(sprite->GetAI()), kBallBonus + kBallBonus * attributes);
    }
    CreateExplosion(sprite, SmallGore(), 0.0f, 1.0f, 1.0f);
    if (playSound)
        GetServices()->PlaySound("Score.WAV", sprite);
    sprite->MarkForDeletion();
    // Sets the pace of the countdown: EndRoundDeleteABall waits less the higher this gets.
    ++m_BallsScoredAtEnd;
}

namespace {

unsigned int CountLive(const CSpriteList& list)
{
    unsigned int count = 0;
    for (unsigned int i = 0; i < list.GetCount(); ++i)
        if (!list.GetSprite(i)->IsMarkedForDeletion())
            ++count;
    return count;
}

}  // namespace

// One bonus step of a finished round. Each call runs down the stages in order (bonus bricks,
// balls, falling capsules, difficulty bonus, trophies, result or experience, next round), does the
// first that still has work, sets the wait until the next call and returns. A stage therefore
// needs its own mark of being done, or the calls would never get past it.
void CPlayfield::EndRoundDeleteABall()
{
    CRivOZodeze* board = CRivOZodeze::Instance();
    if (m_AnnounceBonusPoints) {
        board->AddLine(&BonusPointsString, CRivOZodeze::eMedium);
        m_AnnounceBonusPoints = false;
    }
    if (EndRoundDeleteABonusBrick()) {
        m_StepsToNextBonusStep = kStepsBetweenBonusBricks;
        return;
    }
    const unsigned int balls = CountLive(m_pSimulationData->m_BallListA);
    if (balls) {
        // After 19 balls taken singly the rest go within one step, and only the last of them plays
        // the sound. left just counts the calls; ScoreBallAtEnd finds the ball itself.
        if (m_BallsScoredAtEnd >= kBallsScoredOneByOne) {
            for (unsigned int left = balls; left > 0; --left)
                ScoreBallAtEnd(left == 1);
            m_StepsToNextBonusStep = kStepsAfterLastBall;
        } else {
            const unsigned int scoredBefore = m_BallsScoredAtEnd;
            ScoreBallAtEnd(true);
            // The waits shrink from 19 steps after the first ball to 1 after the nineteenth, so
            // the balls pop faster and faster. scoredBefore is at most 18 in this branch, which
            // keeps the unsigned subtraction above zero. The last ball is followed by a longer
            // pause.
            m_StepsToNextBonusStep = balls >= 2 ? kBallsScoredOneByOne - scoredBefore : kStepsAfterLastBall;
        }
        return;
    }
    // Capsules still falling are waited for, looking again at each step, so that they can land
    // before the round closes.
    if (CountLive(m_pSimulationData->m_PowerUps)) {
        m_StepsToNextBonusStep = 1;
        return;
    }

    const unsigned int difficulty = GetDifficultyType();
    const int score = GetScore();
    // Given once per round, and not if the score has fallen below its value at the start. The
    // difficulty range also keeps the index into both tables within 0 to 2.
    if (!m_DifficultyBonusGiven && difficulty >= kNormal && difficulty <= 4 && !GameTypeGivesOwnScores() &&
        score >= m_ScoreAtRoundStart) {
        static const float s_Shares[] = {0.1f, 0.2f, 0.3f};
        static const CJString* const s_Lines[] = {&MediumDifficultyBonusString, &HardDifficultyBonusString,
                                                  &InsaneDifficultyBonusString};
        const unsigned int which = difficulty - kNormal;
        // With 10000 points at the start, 15500 now and difficulty 3, the bonus is 5500 * 0.2 =
        // 1100.
        const int points = int(std::lround(float(score - m_ScoreAtRoundStart) * s_Shares[which]));
        board->AddLine(s_Lines[which], CRivOZodeze::eMedium);
        AddToScore(kNoPlayer, points);
        GetServices()->PlaySound("Difficulty Bonus.ogg", nullptr);
        // Without this mark the next call would add the bonus again, each time on a larger score.
        m_DifficultyBonusGiven = true;
        m_StepsToNextBonusStep = kStepsAfterDifficultyBonus;
        return;
    }

    if (m_AchievementsEarnedThisRound.GetCount() && !m_pNewTrophyWindow) {
        GetServices()->PlayAudio(CAchievementDisplayOptions::Instance().m_JustEarnedSound);
        CJWindow* window = CGameWindows::Instance().CreateNewTrophyEarnedWindow();
        // The pointer is kept only for a window that really opened, since the step below waits
        // until CloseNewTrophyEarnedWindow clears it.
        if (GetServices()->OpenWindow(window, false)) {
            m_pNewTrophyWindow = window;
        } else {
            // No window shows them: they count as shown.
            m_AchievementsEarnedThisRound.Set(nullptr, 0);
        }
    }
    // While the window is open the calls come back at each step and stop here.
    if (m_pNewTrophyWindow) {
        m_StepsToNextBonusStep = 1;
        return;
    }

    if (GameTypeHasOwnScoreFlag()) {
        // Both tests are needed to count the round once: the pointer covers the time the window is
        // open, the flag the time after it has closed.
        if (!m_EndLevelWindowClosed && !m_pEndLevelWindow) {
            const int first = GetScoreForMultiPlayer(0);
            const int second = GetScoreForMultiPlayer(1);
            // Slot 0 counts wins of the first player, slot 1 those of the second and slot 2 the
            // draws, so 4000 against 4000 raises slot 2.
            ++m_RoundsWon[first > second ? 0 : first < second ? 1 : 2];
            GetServices()->FadeScreen(true, 0.25f, 5.0f, true);
            GetServices()->FadeScreen(false, 0.25f, 0.0f, false);
            // Without a window to wait for, the round counts as closed at once.
            CJWindow* window = CreateEndLevelCompetitiveWindow();
            if (GetServices()->OpenWindow(window, false))
                m_pEndLevelWindow = window;
            else
                m_EndLevelWindowClosed = true;
        }
        if (m_pEndLevelWindow) {
            m_StepsToNextBonusStep = 1;
            return;
        }
    } else {
        if (m_pRoundExperience->m_RoundCompleted) {
            // Ownership moves along: the round's experience becomes the one on display, the one
            // shown before is deleted, and a fresh zeroed object collects for the next round.
            delete m_pExperienceOnDisplay;
            m_pExperienceOnDisplay = m_pRoundExperience;
            m_pRoundExperience = new CExperiencePointsForLevel;
            m_pRoundExperience->Zero();
            m_pExperienceOnDisplay->StartCountdownToBeginDisplay();
        }
        // Waits until CloseRankScreen clears the pointer.
        if (m_pExperienceOnDisplay) {
            m_StepsToNextBonusStep = 1;
            return;
        }
    }

    // The round index counts from 0: in a set of 10 rounds index 8 leads on to 9, and index 9
    // falls through to the end of the set.
    if (m_RoundIndex + 1 < GetTotalNumberOfRounds()) {
        StartNewRound(m_RoundIndex + 1, false);
        return;
    }

    // The end of the level set.
    CFileBuf::SetLoadOrderLogErrorMessageFunction(nullptr);
    CAchievementWorkVariables::Instance().RoundSetComplete();
    CStats::Instance()->SetLastGamePlayedToCurrentGameStats();
    if (GetServices()->IsTrophySetActive()) {
        // Only a surplus is carried over in the quest's statistics: where a game starts with 2
        // lives, 3 left are stored, while 2 or fewer leave the stored number alone.
        if (m_NumLivesLeft > GetDefaultStartingNumLivesLeft(difficulty))
            CStats::Instance()->GetCurrentPlayerQuestStats()->m_NumLivesLeft = m_NumLivesLeft;
        ShowCompletedPlanetScreen(true);
        CQuest* quest = CQuest::Active();
        if (quest && quest->GetWasQuestCompleted()) {
            CQuestArray& quests = CQuestArray::Instance();
            const unsigned int first = quests.Find("Orbalith Quenzara");
            const unsigned int second = quests.Find("Radezaz 2");
            // The closing screen belongs to two particular quests and appears as long as the cup
            // of that quest has not been earned.
            if (first != CQuestArray::NotFound && quests.GetObject(first) == quest &&
                !CAchievementHistory::GetHasBeenEarnedByFileName("World Cup"))
                ShowCompletedGameScreen(true, first, true);
            else if (second != CQuestArray::NotFound && quests.GetObject(second) == quest &&
                     !CAchievementHistory::GetHasBeenEarnedByFileName("Delta Cup"))
                ShowCompletedGameScreen(false, second, true);
        }
    } else {
        GetServices()->PlayAudio("Completed Planet");
        CJWindow* window = CCatalogWindows::Instance().CreateRateSetWindow(nullptr, false, nullptr);
        if (GetServices()->OpenWindow(window, false))
            m_pEndLevelWindow = window;
    }
    m_GameOverPending = true;
    // A completed set is no defeat, so FinishGameOver goes to the main menu instead of offering a
    // replay.
    m_ShowGameOverWindow = false;
    if (m_TestPlayFromEditor)
        CLevelEditorHooks::Instance().Activate();
}

// ======================================================================================
// Game over
// ======================================================================================

void CPlayfield::SetStateGameOver(bool showGameOverWindow)
{
    m_GameOverPending = true;
    m_ShowGameOverWindow = showGameOverWindow;
    if (m_TestPlayFromEditor)
        CLevelEditorHooks::Instance().Activate();
}

void CPlayfield::FinishGameOver()
{
    // Runs once per game over: a second run would close the game's statistics twice.
    m_GameOverPending = false;
    CPlayfieldServices* services = GetServices();
    // Decided before anything is closed, because the score is read from the current game's
    // statistics. A game with a score of 0 or with separate scores is not closed into the
    // statistics.
    const bool closed = GetScore() != 0 && !GameTypeGivesOwnScores();
    if (closed) {
        CGameStats* game = Game();
        // The ending round and time have to be filled in before the close below, while this is
        // still the current game.
        game->m_EndingRoundNumber = m_RoundIndex;
        game->m_EndTime = int64_t(GetCurrentDateAndTime());
        CStats::Instance()->CloseCurrentGameStats();
        services->SetModeLimbo();
    }
    // With the window open the player decides, and its two buttons lead on; the menu is not
    // activated here.
    if (m_ShowGameOverWindow) {
        ShowGameOverWindow();
        return;
    }
    services->ActivateMainMenu();
    if (closed)
        OpenNextChoiceFromMainMenu();
}

void CPlayfield::ShowGameOverWindow()
{
    if (!m_ShowGameOverWindow)
        return;
    SwitchMusicToAmbient();
    CJWindow* root = pTheGame ? pTheGame->GetRootJWindow() : nullptr;
    // Both buttons call back into this playfield through a raw pointer, so it has to outlive the
    // box.
    auto* box = new CJMessageBox(root, &GameOverTitleString, &GameOverTextString, nullptr, &ReplayString,
                                 new CObjectFunctionCommand<CPlayfield>(this, &CPlayfield::TryAgainFromGameOverWindow),
                                 true, kGameOverWrapWidth);
    CJButton* more = box->AddButton(
        &MoreOptionsString, new CObjectFunctionCommand<CPlayfield>(this, &CPlayfield::ContinueFromGameOverWindow));
    // The default button is More Options, not Replay.
    box->SetDefaultButton(more);
    box->SetModalFlag(true);
    // Read before the box is handed over, and the position is set only if it opened. A box 415
    // wide lands at (615 - 415) / 2 = 100.
    const int width = box->GetWidth();
    // Centred over the playfield rather than the screen.
    if (GetServices()->OpenWindow(box, true))
        box->SetXPos((kPlayfieldRight - width) / 2);
}

void CPlayfield::TryAgainFromGameOverWindow()
{
    // The round just lost also becomes the player's last selected starting round, and the new game
    // begins at that round with the current difficulty.
    CStats::Instance()->GetCurrentPlayerStats()->m_LastSelectedStartingRound = m_RoundIndex;
    GetServices()->StartNewGame(CInfo::GetLevelOfDifficulty(), m_RoundIndex, false);
}

void CPlayfield::ContinueFromGameOverWindow()
{
    GetServices()->ActivateMainMenu();
    OpenNextChoiceFromMainMenu();
}

// ======================================================================================
// Closing notices of the windows the end of a round waits for
// ======================================================================================

void CPlayfield::CloseNewTrophyEarnedWindow() { m_pNewTrophyWindow = nullptr; }

// Clearing the pointer lets the bonus steps go on; the flag keeps them from opening the window and
// counting the round a second time.
void CPlayfield::CloseEndLevelCompetitiveWindow()
{
    m_pEndLevelWindow = nullptr;
    m_EndLevelWindowClosed = true;
}

void CPlayfield::CloseRateSetWindow() { m_pEndLevelWindow = nullptr; }

void CPlayfield::CloseRankScreen()
{
    // The pointer is taken out of the field before the object is told and deleted, so nothing
    // reached from AboutToEndDisplay finds it on display. A second call finds null and does
    // nothing.
    CExperiencePointsForLevel* shown = m_pExperienceOnDisplay;
    m_pExperienceOnDisplay = nullptr;
    if (shown) {
        shown->AboutToEndDisplay();
        delete shown;
    }
}
