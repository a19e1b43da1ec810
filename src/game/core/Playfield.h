// CPlayfield, the gameplay core: the sprites of the running game in six game lists and four
// effect lists, games and rounds, the fixed 1/60 s step, the collision passes, score and lives,
// the end of a round, power-up spawning, suspend and resume, effects, drawing, and the lookups
// scripts use. This header is the playfield's whole public interface; the game object owns the
// one playfield and everything else reaches it through CPlayfield::Instance().
//
// What the playfield asks of the game object and of the level lists goes through one services
// object (CPlayfieldServices), so that the round engine runs headless with a fake of both.
#pragma once

#include "game/core/PlayLimits.h"
#include "game/core/SpriteList.h"
#include "image/PixelTypes.h"
#include "object/Object.h"
#include "runtime/JString.h"
#include "runtime/List.h"
#include "runtime/Message.h"
#include "runtime/Rect.h"

class CBackgroundDefinition;
class CBallAI;
class CBrickBase;
class CBrickLayer;
class CBrickLayout;
class CBrickStyleSheet;
class CClassInfo;
class CCollideOutputs;
class CControlConfiguration;
class CDecorationSet;
class CDirtyRectFrame;
class CExperiencePointsForLevel;
class CFrame;
class CFrameInterface;
class CFrameOverlayOptions;
class CJWindow;
class CLayeredSprite;
class CMusicMixerData;
class CNetworkMessageStream;
class CPlayerAI;
class CParticleGeneratorInfo;
class CScrollManager;
class CScriptReferenceToTarget;
class CSequence;
class CSound;
class CSprite;
class CSpriteAI;
class CTextSubstitutionList;

// The six game lists of a round.
class CPlayfieldSimulationData : public CObject {
    DECLARE_PERSISTENT_CLASS(CPlayfieldSimulationData, CObject)
    CPlayfieldSimulationData();
    ~CPlayfieldSimulationData() override;

    // Empties all six lists.
    void DestroyAllSprites();
    // Empties all but the ships.
    void DestroySpritesBetweenLevels();

    CSpriteList m_BallListA;  // the players' balls; only these count for lives
    CSpriteList m_BallListB;  // small balls made or released by bricks; never cost a life
    CSpriteList m_PlayerShots;
    CSpriteList m_PlayerShips;
    CSpriteList m_PowerUps;  // falling capsules
    CSpriteList m_Bricks;

    // Bricks that make bricks (create-bricks scripts, factories, splitters) make none while the
    // brick list holds this many, so a template that copies itself cannot grow without bound.
    static constexpr unsigned int kMaxBricks = CPlayLimits::kMaxBricks;
    // Whether one more brick may be made: the list is below its cap, the objects the made bricks
    // hold (the bricks made this round that are still in the list, each counted with what its
    // copy holds) stay within kMaxMadeObjects with objects more, and the step's budget of objects
    // made has them (which they are then taken from; without objects, whether any is left). The
    // caps reached are told once in the log (game/core/PlayLimits.h).
    bool MayAnotherBrickBeMade(unsigned int objects = 0);
    // The bound and budget of the made objects alone, for copies given to bricks already in the
    // list.
    bool MayMoreObjectsBeMade(unsigned int objects);
    // A brick made (or given a copy) that holds the objects more: counted until it leaves the list.
    void CountMadeBrick(CBrickBase* brick, unsigned int objects);
    // Whether one more ball may join the list, one more shot be fired, one more capsule fall.
    bool MayAnotherBallJoin(const CSpriteList& list) const
    {
        return CPlayLimits::MayHoldAnother(CPlayLimits::eBalls, list.GetCount());
    }
    bool MayAnotherShotBeFired() const
    {
        return CPlayLimits::MayHoldAnother(CPlayLimits::eShots, m_PlayerShots.GetCount());
    }
    bool MayAnotherPowerUpFall() const
    {
        return CPlayLimits::MayHoldAnother(CPlayLimits::ePowerUps, m_PowerUps.GetCount());
    }

private:
    // The objects made bricks hold, as last summed over the brick list and with the bricks made
    // since; summed afresh at the first question of a step (outside a step, after every change
    // of the list), so a made brick that left the list counts until the next step.
    unsigned int m_MadeObjects = 0;
    uint32_t m_MadeObjectsStep = 0;
    uint32_t m_MadeObjectsGeneration = 0xFFFFFFFFu;
};

// What the playfield asks of the world around it: the levels it plays (the active level set and
// the master list "Rounds"), the game object's modes, windows and notices, and the sounds it
// plays by name. The default forwards to CRoundSet::Active(), CRoundList, pOrbalithTheGame
// (doing nothing, and answering no game mode, while there is no game object) and the sound
// list; tests put their own in place with CPlayfield::SetServices.
class CPlayfieldServices {
public:
    virtual ~CPlayfieldServices() = default;

    // ---- Levels ----
    // Round index of the active level set; null past the end or without a set.
    virtual CBrickLayout* GetRound(unsigned int index);
    // The same round only when it is in memory already: never loads a level.
    virtual CBrickLayout* GetRoundIfLoaded(unsigned int index);
    virtual unsigned int GetNumRounds();
    // Round index of the master list "Rounds"; null past the end.
    virtual CBrickLayout* GetMasterRound(unsigned int index);
    virtual unsigned int GetNumMasterRounds();
    // Lists the master list's rounds in the folder (a name ending in "/") and answers how many
    // rounds it has listed so far, without listing every folder.
    virtual unsigned int ListMasterRoundFolder(const char* folder);
    // The name of the master list's round (its path without extension); empty past the end.
    virtual CJString GetMasterRoundName(unsigned int index);
    // The index of the master list's round of that name, or CVirtualArray::NotFound.
    virtual unsigned int FindMasterRound(const char* name);
    // The active level set is a quest's trophy set.
    virtual bool IsTrophySetActive();

    // ---- The game object ----
    virtual bool IsGameMode();
    virtual CControlConfiguration* GetPlayerControls(unsigned int player);
    virtual void ShowLoadingScreen();
    virtual void HideLoadingScreen();
    virtual void RoundNumberChanged();
    virtual void NumLivesChanged();
    // The main menu's background level moves on to the next one.
    virtual void ChangeMenuAnimation();
    virtual void InvalidateWholeBackground();
    virtual void SetModeLimbo();
    virtual void ActivateMainMenu();
    virtual void StartNewGame(unsigned int difficulty, unsigned int roundIndex, bool fromEditor);
    // Opens the window, owned by the window tree from then on; true when it opened. Without a
    // window tree to take it the window is deleted and the answer is false.
    virtual bool OpenWindow(CJWindow* window, bool modal);
    // Fades the screen's gamma down (or up) over the seconds; waits for the end when asked (a
    // fade down waits by holding the game while the main loop shows the fade's frames).
    virtual void FadeScreen(bool down, float seconds, float level, bool wait);
    // A full-screen slide: the frame of the frame list with the layout (may be null) and the
    // substitutions, shown for at least 3 s (a key or a click ends the wait). With keep, the
    // screen is then copied into the game object's buffer and the whole screen redrawn later.
    // Without a game object nothing is shown.
    virtual void ShowSlideScreen(const char* frameName, const CFrameOverlayOptions* layout,
                                 CTextSubstitutionList* substitutions, bool keep);

    // ---- Drawing ----
    // The game object's "Background Detail Level" (2 without a game object).
    virtual unsigned int GetBackgroundDetailLevel();
    virtual bool IsMainMenuMode();
    // The game buffer, whose drawing mode the optimisable layers switch (null: none).
    virtual CDirtyRectFrame* GetGameBuffer();

    // ---- Sounds ----
    // Plays an effect of the sound list by name (at the sprite, when given).
    virtual void PlaySound(const char* name, const CSprite* at);
    // Plays an object of the "Audio" list by name or index (0 none).
    virtual void PlayAudio(const char* name);
    virtual void PlayAudio(unsigned int index);
    // A private copy of a sound-list entry that the caller controls (looping, stopping); the
    // name must exist. Null when there is no sound to copy.
    virtual CSound* LockPrivateSound(const char* name);
    // Stops and destroys a copy LockPrivateSound made for the name, and counts it back in.
    virtual void ReleasePrivateSound(const char* name, CSound* sound);
};

class CPlayfield {
public:
    // ---- Sprite list numbers (the draw stream and GetSpriteByNumber) ----
    enum CSpriteListNumber {
        kEffectList0 = 0,  // way-background
        kEffectList1 = 1,  // background
        kEffectList2 = 2,  // midground
        kEffectList3 = 3,  // foreground, explosions, sparks and floating texts
        kPowerUpsList = 4,
        kPlayerShotsList = 5,
        kBricksList = 6,
        kBallListB = 7,
        kPlayerShipsList = 8,
        kBallListA = 9,
        kNumSpriteLists = 10
    };
    // Shapes of a spark burst.
    enum CSpawnSparksShape { eSparksRectangle = 0, eSparksDisc = 1 };
    // Player indexes: none, and no particular player (credited like none).
    static constexpr unsigned int kNoPlayer = 0xFFFFFFFFu;
    static constexpr unsigned int kNoParticularPlayer = 42;
    // The step, in seconds.
    static constexpr float kStep = 1.0f / 60.0f;

    // The first playfield made becomes the instance until it is deleted.
    CPlayfield();
    ~CPlayfield();
    CPlayfield(const CPlayfield&) = delete;
    CPlayfield& operator=(const CPlayfield&) = delete;

    // The game object's playfield (a playfield of its own while none exists).
    static CPlayfield* Instance();
    // Puts the services in place (null: the default ones); answers the previous ones. The
    // object must outlive its use.
    static CPlayfieldServices* SetServices(CPlayfieldServices* services);
    static CPlayfieldServices* GetServices();

    // ======== Games, rounds and the fixed step ========
    void StartNewGame(unsigned int roundIndex, unsigned int difficulty, bool resumingSuspendedGame,
                      bool testPlayFromEditor, bool showEditorOnlyBricks, bool menuRound);
    void StartNewRound(unsigned int roundIndex, bool menuRound);
    // Called by the brick layer when it has laid every brick.
    void DoneSpawningBricks();
    void GivePlayerNewBall(bool costsALife);
    CBallAI* SpawnNewBall();
    void MakeAllPlayersVisible();
    // One step; the game object always passes 1/60.
    void Update(float dt);
    void StartCountdownToResume();
    // Enter or Space while the layer lays bricks cancels the laying (true); anything else false.
    bool CharTyped(unsigned int character);
    void CheckForLostBalls();
    // The first visible, live brick sprite whose brick must be destroyed to win, or null.
    CSprite* FindARequiredBrick();
    bool IsADestructableOrAnimatedBrickOnScreen();
    void UpdateFastForwardBricksIfNothingOnScreen(float dt);

    // ======== Collision passes ========
    // The ten passes of a step, in their order (only while the brick layer is not laying).
    void RunCollisionPasses();
    // The collide functions the passes hand to the sprite lists.
    static void BallHitBrickCollideFunction(CSprite* ball, CSprite* brick, bool passedThrough,
                                            const CCollideOutputs& outputs);
    static void BallHitPaddlesCollideFunction(CSprite* ball, CArrayPOD<CSprite*>* ships, int parameter);
    static void BrickHitPaddleCollideFunction(CSprite* brick, CSprite* ship, int parameter);
    static void PowerUpHitPaddleCollideFunction(CSprite* capsule, CSprite* ship, int parameter);
    static void PowerUpHitBallCollideFunction(CSprite* capsule, CSprite* ball, int parameter);
    static void PlayerShotHitBrickCollideFunction(CSprite* shot, CSprite* brick, int parameter);
    static void PlayerShotHitBallCollideFunction(CSprite* shot, CSprite* ball, int parameter);

    // ---- Queries ----
    // The level of the current round: the master list's round while one is set, else the
    // active level set's round; null when there is none.
    CBrickLayout* GetBrickLayout();
    unsigned int GetTotalNumberOfRounds();
    // A round played behind the main menu or from the editor's master list.
    bool GetAMenuLevelIsPlaying() const;
    // The current game's "Level Of Difficulty".
    unsigned int GetDifficultyType() const;
    // The active game type allows more than one player.
    bool IsMultiPlayerMode() const;
    bool IsBrickLayerStillActive() const;
    bool IsBrickLayerStillLaying() const;
    unsigned int GetCoinsCollectedOnThisRound();
    // 0: the level's decoration set, 2: its projected-to-canvas set, else null.
    CDecorationSet* GetDecorationSet(unsigned int which);
    // "%d" of index + 1.
    static void FormatRoundNumber(CJString* text, unsigned int index);
    // The list of that number (0 to 9), null above.
    CSpriteList* GetSpriteByNumber(unsigned int number);
    CPlayfieldSimulationData* GetSimulationData() const { return m_pSimulationData; }
    // true: the master list's round index; false: the active set's.
    void EditorSetMasterRoundNumber(unsigned int index, bool fromMasterList);
    // Ignored unless speed > 1 and the round is not over.
    void RecordBallSpeed(float speed);
    void RemoveCachedDecorationFramesForInactiveLevels();
    // Empties the six game lists and the four effect lists.
    void DestryAllSprites();
    void LogTime(const char* text);
    // The level editor's scroll of the playfield view, made on first use.
    CScrollManager* GetScrollManager();

    // ======== Score, lives and the end of a round ========
    void AddToScore(unsigned int playerIndex, int points);
    void AddToScoreByAI(CSpriteAI* ai, int points);
    void AddToScoreBySprite(CSprite* sprite, int points);
    // A ship's, ball's or shot's player, a brick's last hitting player; kNoPlayer for none.
    static unsigned int GetPlayerIndexFromSpriteAI(CSpriteAI* ai);
    // "Points Scored".
    int GetScore() const;
    // Player i's own score (i below 3).
    int GetScoreForMultiPlayer(unsigned int player) const;
    // The first extra-life threshold strictly above the score.
    static int CalculateNextExtraLifeThreshold(int score);
    void AddExtraLife();
    void SetNumLivesLeft(unsigned int lives);
    unsigned int GetNumLivesLeft() const { return m_NumLivesLeft; }
    // 4 on Kids and Easy, 2 otherwise.
    static unsigned int GetDefaultStartingNumLivesLeft(unsigned int difficulty);
    void CheatUsed(bool showMessage);
    void RoundComplete();
    void BeginEndRoundCelebration();
    void EndRoundDeleteABall();
    bool EndRoundDeleteABonusBrick();
    // Every ball of list A stops (zero velocity, the ball's stopped flag).
    void StopAllBalls();
    void MarkCheckPointIfAppropriate();
    void CheckForGameTooEasy();
    // Adds the achievement index to this round's list, once.
    void SetAchievementHasBeenEarnedThisRound(unsigned int index);
    void SetStateGameOver(bool showGameOverWindow);
    void FinishGameOver();
    void ShowGameOverWindow();
    void TryAgainFromGameOverWindow();
    void ContinueFromGameOverWindow();
    // ---- Closing notices of the windows the end of a round waits for ----
    void CloseNewTrophyEarnedWindow();
    void CloseEndLevelCompetitiveWindow();
    void CloseRateSetWindow();
    // Ends the display of the experience on display, deletes it and forgets it.
    void CloseRankScreen();

    // ======== Power-up spawning ========
    // A capsule at the source sprite: of the type index, or drawn from the level's weights
    // (index 0) avoiding the excluded types, and level breakers when asked.
    CLayeredSprite* SpawnPowerUp(CLayeredSprite* source, unsigned int powerUpIndex, bool noLevelBreakers,
                                 const CArrayPOD<unsigned int>& excluded);
    // Some falling capsule carries a behaviour of that class.
    bool PowerupIsInMidAir(const CClassInfo* type);

    // ======== Effects, sparks and explosions ========
    CLayeredSprite* SpawnAnimatedEffectSprite(bool fromStream, CSequence* sequence, const CFPoint* position,
                                              CSpriteList* list, const CFPoint* velocity, const CFPoint* acceleration,
                                              float speedFactor, CColor* tint, float fadeFraction, float rotation,
                                              float scaleX, float scaleY);
    void CreateExplosion(const CSprite* at, CSequence* sequence, float rotation, float scaleX, float scaleY);
    void SpawnSparks2(const CFPoint* centre, CSpawnSparksShape shape, float a, float b, float direction,
                      CParticleGeneratorInfo* generator, CColor* tint, CBrickStyleSheet* styleSheet, CSpriteList* list,
                      float scaleX, float scaleY);
    void SpawnRectSparks2(const CFPoint* centre, float a, float b, float direction, CParticleGeneratorInfo* generator,
                          CSpriteList* list);
    void SpawnBrickSparks(const CSprite* brick, CParticleGeneratorInfo* generator, CColor* tint,
                          CBrickStyleSheet* styleSheet, float scaleX, float scaleY);
    void SpawnBallSparks2(const CSprite* ball, int radius, bool atContactPoint, float direction,
                          CParticleGeneratorInfo* generator);
    // ======== The demo draw stream's blocks (writers record; readers play back) ========
    // Indexes are items of the sequence, particle generator and style sheet lists.
    static void DrawSpriteListToStream(CNetworkMessageStream* stream, unsigned int listNumber);
    static void DrawMidLayerToStream(CNetworkMessageStream* stream);
    // The speed factor travels only when it is not 1.
    static void SpawnAnimatedEffectSpriteToStream(CNetworkMessageStream* stream, unsigned int sequenceIndex,
                                                  unsigned int listNumber, const CFPoint& position,
                                                  const CFPoint* velocity, const CFPoint* acceleration,
                                                  float speedFactor);
    // A burst without its shape: it plays back as a rectangle burst into effect list 3.
    static void SpawnSparksToStream(CNetworkMessageStream* stream, unsigned int generatorIndex,
                                    unsigned int styleSheetIndex, float a, float b, float direction,
                                    const CFPoint& centre);
    // A disc burst: its radius, or (radius 0) its direction.
    static void SpawnSparksToStreamSmallFormat(CNetworkMessageStream* stream, unsigned int generatorIndex, float radius,
                                               float direction, const CFPoint& centre);
    static void DrawSpriteListFromStream(const CNetworkMessageStream* stream);
    static void DrawMidLayerFromStream(const CNetworkMessageStream* stream);
    static void SpawnAnimatedEffectSpriteFromStream(const CNetworkMessageStream* stream);
    static void SpawnSparksFromStream(const CNetworkMessageStream* stream);
    static void SpawnSparksFromStreamSmallFormat(const CNetworkMessageStream* stream);
    void StartNuclearBeamFlash();
    // 0 to 255.
    unsigned int GetAlphaForNuclearBeamFlash() const;

    // ======== Drawing, backgrounds and preloading ========
    // The background definition (with its frames) and colour; with applyMusic the music mixer
    // takes the given song set, else the definition's (or, for a level with the default music
    // picker on no background or "Common", a song of the play list chosen by the round).
    void SetBackgroundFrame(const CColor& colour, CBackgroundDefinition* definition, CMusicMixerData* music,
                            bool applyMusic);
    // The song set of a level without music of its own: caller owns it.
    CMusicMixerData* GetMusicMixerDataForNoneOrCommonBackground(float secondsToSwitch);
    // The static layers, into the game object's back buffer when it repaints its background.
    void MakeBackgroundCompositeFrame(CFrameInterface* target);
    // Every frame: background animation, shadows, sprites and foreground art, under the score
    // board; then what goes over it.
    void DrawBottom(CFrameInterface* target);
    void DrawTop(CFrameInterface* target);
    // The number shown over the balls while a resume counts down: the seconds left rounded up,
    // at least 1.
    int GetResumeCountdownNumber() const;
    void DrawMidLayer(CFrameInterface* target);
    void DrawShadows(CFrameInterface* target);
    void DrawSpriteList(CSpriteList* list, CFrameInterface* target);
    void DrawBackgroundEffectForBallAI(CFrameInterface* target);
    void DrawKidsBumperIfKidsModeAcyive(CFrameInterface* target);
    void DrawClickToRespawnIfNeeded(CFrameInterface* target);
    void DrawUntestedMessage(CFrameInterface* target);
    // Loads everything a round can need before it starts; a file read later is reported.
    void PreloadNow();
    void PreCacheAllTransformedSpriteFrames();
    static void FileLoadedDuringGamePlayErrorMessageFuntion(const char* fileName);

    // ======== Suspend and resume ========
    void UpdateStatsAtLevelStart();
    // False when the statistics file could not be written (told to the player).
    bool SaveGameStateToSuspendStructure(bool advanceToNextRound);
    void LoadGameStateFromSuspendStructure();

    // ======== End-of-planet and end-of-game screens ========
    void ShowCompletedPlanetScreen(bool playSound);
    void ShowCompletedGameScreen(bool announceNextQuest, unsigned int questIndex, bool calculateWinStats);
    void FillTextSubstitutionListForCompletedPlanetScreen(CTextSubstitutionList* list);
    void FillTextSubstitutionListForCompletedGameScreen(CTextSubstitutionList* list);
    // Empties the playfield behind an end-of-level window: ships hidden and reset, every sprite
    // but the ships gone, the main menu's background on black.
    void ResetForEndOfLevelWindows();
    // Today's local date as "May 04, 2025", in English whatever the locale.
    static CJString GetCurrentDateLongString();
    // The competitive end-of-level window (not yet opened), or null when there is none to show.
    CJWindow* CreateEndLevelCompetitiveWindow();

    // ======== Lookups for scripts ========
    void FindBricksByScriptingName(const CJString& name, CArrayPOD<CBrickBase*>* found, bool stripWhiteSpace);
    unsigned int CountBricksByScriptingName(const CJString& name, bool stripWhiteSpace);
    void FindBricksByScriptingName(const CScriptReferenceToTarget& reference, CArrayPOD<CBrickBase*>* found, bool flag);
    CBrickBase* FindBrickByScriptingNameNoCache(const CScriptReferenceToTarget& reference);
    CBrickBase* FindBrickByScriptingName(const CScriptReferenceToTarget& reference);
    bool GetPositionOfBrickByScriptingName(const CScriptReferenceToTarget& reference, CFPoint* position,
                                           CBrickBase* caller, unsigned int* playerIndex);
    // Every brick present when the broadcast starts, whose brick is not destroyed.
    void BroadcastMessageToAllBricks(CMessage message);

    // ======== Fields, in their order ========
    CPlayfieldSimulationData* m_pSimulationData;  // owned
    CSpriteList m_EffectSpriteLists[4];
    CFrame* m_pForegroundFrame = nullptr;  // not owned
    CSequence* m_pMidgroundSequence = nullptr;
    CFrame* m_pBackgroundFrame = nullptr;
    CColor m_BackgroundColor;
    bool m_ShowScoreboard = true;
    CBackgroundDefinition* m_pBackgroundDefinition = nullptr;  // not owned
    unsigned int m_RoundIndex = 0;                             // in the active level set; 0xFFFFFFFF in a menu round
    unsigned int m_MasterRoundIndex = 0xFFFFFFFFu;             // in "Rounds" while a menu or editor round plays
    CBrickLayer* m_pBrickLayer = nullptr;  // the general object "Brick Layer", fetched at the first game
    unsigned int m_NumLivesLeft = 0;
    bool m_GameOverPending = false;
    bool m_GameLost = false;
    float m_RoundTime = 0.0f;            // seconds
    float m_NothingOnScreenTime = 0.0f;  // seconds
    unsigned int m_PoisonousSpaceshipsSpawned = 0;
    unsigned int m_TimesBallBouncedOffShip = 0;
    unsigned int m_StepsToCelebration = 0;
    unsigned int m_StepsToNextBonusStep = 0;
    unsigned int m_BallsScoredAtEnd = 0;
    bool m_AnnounceBonusPoints = false;
    bool m_RoundIsOver = false;  // the round is won
    bool m_RoundCompletedFirstTime = false;
    float m_BallSpeedSamples = 0.0f;
    float m_BallSpeedSum = 0.0f;
    float m_LastBallSpeed = 0.0f;
    CRect m_PlayfieldRect{11, 10, 626, 600};
    float m_ResumeCountdown = 0.0f;  // seconds; while above 0 only the ships move
    bool m_TestPlayFromEditor = false;
    bool m_ShowEditorOnlyBricks = false;
    bool m_CreatingPlayfieldBricks = true;
    bool m_CaptureThumbnailOnNextDraw = false;
    bool m_ShowClickToRespawn = false;
    CExperiencePointsForLevel* m_pRoundExperience;                // owned
    CExperiencePointsForLevel* m_pExperienceOnDisplay = nullptr;  // owned
    CScrollManager* m_pScrollManager = nullptr;                   // owned, made by GetScrollManager
    float m_NuclearBeamFlashTime = 0.0f;
    CArrayPOD<unsigned int> m_AchievementsEarnedThisRound;
    CJWindow* m_pNewTrophyWindow = nullptr;  // not owned
    CJWindow* m_pEndLevelWindow = nullptr;   // not owned
    bool m_EndLevelWindowClosed = false;
    int m_ScoreAtRoundStart = 0;
    bool m_DifficultyBonusGiven = false;
    unsigned int m_RoundsWon[3] = {0, 0, 0};  // player 1, player 2, drawn
    bool m_ShowGameOverWindow = false;

    // The millisecond tick count of the last step, for the resume countdown.
    unsigned int m_TickCountOfLastUpdate = 0;
    bool m_HaveTickCountOfLastUpdate = false;

private:
    // The round index the level lists hold: past the end of the set (or the master list) the
    // last round; as given when the list is empty.
    unsigned int ClampRoundIndex(unsigned int roundIndex, bool menuRound);
    // The first ship holding the ball, or null.
    CPlayerAI* FindShipHoldingBall(const CSprite* ball);
    // The board's "Level n of m" line and the level's name (and the brick-layer effect lines).
    void ShowLevelOnBoard(float seconds, bool begin);
    // Scores the first ball of list A at the end of a round; answers the steps to the next one.
    void ScoreBallAtEnd(bool playSound);
    // The resume count over every ball of list A.
    void DrawResumeCountdown(CFrameInterface* target);
    // The named frames, sounds, effects and records a round uses, fetched or preloaded.
    static void PreloadNamedAssets();

    static CPlayfield* s_pInstance;
};
