// The slot machine: a brick with a reel window in which power-up symbols roll. A hit turns the
// reel one step on through its group's lottery list; when every live machine of a group shows
// the same real power-up, each plays a match effect, the machine that completed the match drops
// that power-up after a delay and the whole group blows up. Hits never break a machine; one
// destroyed some other way can complete a match for the rest.
#pragma once

#include "editors/CustomEditor.h"
#include "game/bricks/BrickDestructible.h"
#include "runtime/JString.h"
#include "runtime/List.h"

class CFrame;
class CJButton;
class CJStatic;
class CJWindow;
class CLotteryList;

class CBrickStyleSheetLottery : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetLottery, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetLottery();
    ~CBrickStyleSheetLottery() override;
    CClassInfo* GetBrickClass() const override;

    // Sequence-list items; 0 none.
    unsigned int m_FilmStripLayer = 0;             // "Film Strip Layer": the reel strip that scrolls with the symbols
    unsigned int m_BlankPowerUpLayer = 0;          // "Blank Power Up Layer": the symbol of an empty slot
    unsigned int m_BrickLayer = 0;                 // "Brick Layer": the frame drawn over the reel
    CJString m_GroupName;                          // "Group Name": the group and the name of its list
    unsigned int* m_DefaultLotteryList = nullptr;  // "Default Lottery List": power-up types
    unsigned int m_NumDefaultLotteryList = 0;
    unsigned int m_DefaultLotteryListCapacity = 0;
    unsigned int m_ChangePowerupSoundIndex = 0;   // "Change Powerup Sound Index": "Audio" item
    float m_ChangePowerupDelayForEffect = 0.5f;   // "Change Powerup Delay For Effect", seconds
    unsigned int m_MatchMadeSequence = 0;         // "Match Made Sequence"
    unsigned int m_MatchMadeSoundIndex = 0;       // "Match Made Sound Index"
    float m_MatchMadeDelayForEffect = 1.0f;       // "Match Made Delay For Effect", seconds
    unsigned int m_IndestructibleSoundIndex = 0;  // "Indestructible Sound Index"
    unsigned int m_DropPowerupSoundIndex = 0;     // "Drop Powerup Sound Index"
    int m_DistanceBetweenPowerUpCenters = 40;     // "Distance Between Power Up Centers", pixels
};

class CBrickLottery : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickLottery, CBrickBasicDestructible)
    // Values of "Power-Up List Start Index" and of the current slot.
    static constexpr unsigned int kStartOff = 0xFFFFFFFEu;
    static constexpr unsigned int kRandom = 0xFFFFFFFFu;
    // Draws for a random start slot that no machine of the group shows.
    static constexpr unsigned int kRandomStartTries = 200;

    CBrickLottery();
    ~CBrickLottery() override;

    // ---- Rule answers ----
    void AboutToInfect(CInfectParams* params) override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    void AboutToStartRound() override {}

    // ---- Kind hooks ----
    // Never tinted; the start slot, the reel picture over layer 0 and "Brick Layer" above it.
    void InitializeBrick() override;
    // The reel's turn and the drop countdown, one fixed step each.
    void UpdateBrick() override;
    // A hit turns the reel (1) unless the list is empty, a turn runs or the group waits for its
    // drop: then only the indestructible sound (0). Never 2.
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override;
    // Refused (2) while waiting for the drop; a machine destroyed otherwise may complete a match
    // for the rest of its group.
    unsigned int DoDestroy(CDestroyParams* params) override;
    void Draw(CSpriteAIDrawParams* params) override;
    // The start symbol over the brick (cycling every half second for "Random").
    void EditorDraw(CBrickBaseEditorDrawParams* params) override;
    // The inherited editors, then the lottery list's text and button.
    void NewCustomEditor(CObjectEditor* editor) override;

    // ---- Own operations ----
    // The group's list on the current level's lists (null without a level or style sheet).
    CLotteryList* GetLotteryList();
    CBrickStyleSheetLottery* GetLotteryStyleSheet() const;
    // The live machines of this one's group, in brick-list order (this one included while live).
    void GetGroup(CArrayPOD<CBrickLottery*>* group);
    // "Random" kRandom, 0 the first, "Start Off" kStartOff, n: min(n − 1, length − 1).
    unsigned int GetLotteryListStartIndex0Based();
    // A slot no machine of the group shows, where the list allows; from LocalRand.
    unsigned int GetValidRandomLotteryListIndex();
    void StartChangingPowerup();
    // The next entry (wrapping; the first for a machine that is off), then a match check.
    void ChangePowerup();
    bool AllLotteryBricksInGroupHaveSameValueNonZero();
    // On the machine that completed the match.
    void StartPowerupCountDown();
    void AllLotteryBricksInGroupPlayEffectAndWaitForPowerupToDrop();
    void StartPowerupCountDownIfAllOtherLotteryBricksInGroupHaveSameValueNonZero();
    void SpawnPowerup();
    void DestroyAllLotteryBricksInSameGroup();
    void TriggerDetonator();
    // Paints the reel picture: the primary frame, the strip and the symbols, scrolled while the
    // reel turns.
    void UpdateCompositBackgroundFrame();

    unsigned int GetCurrentSlot() const { return m_CurrentSlot; }
    bool IsTurning() const { return m_TurnCountdown > 0.0f; }
    bool IsWaitingForDrop() const { return m_WaitingForDrop; }
    const CFrame* GetReelPicture() const { return m_pReelPicture; }

    unsigned int m_PowerUpListStartIndex = kStartOff;  // "Power-Up List Start Index"
    // ---- Not saved ----
    unsigned int m_CurrentSlot = 0;  // 0-based into the list, kStartOff or kRandom until resolved
    bool m_Detonated = false;
    bool m_PowerupDropped = false;
    float m_TurnCountdown = 0.0f;  // seconds
    bool m_WaitingForDrop = false;
    float m_DropCountdown = 0.0f;      // seconds
    CFrame* m_pReelPicture = nullptr;  // owned
    bool m_Redraw = false;
};

// The slot machine's part of its property window: a static text "Power-ups:" spanning the page
// and a button "Edit List" that asks the object editors to select the machine's lottery list
// for editing. The machine adds it from NewCustomEditor; the window attaches it and passes it
// the page's notifications.
class CBrickLotteryEditor : public CCustomEditor {
public:
    CBrickLotteryEditor() = default;
    ~CBrickLotteryEditor() override = default;

    // Keeps the edited brick (object) and adds the text and the button to the pane, below the
    // page's last row label (at its top left without one).
    void Attatch(CJWindow* pane, CJWindow* after, CObject* object, CObject* fileObject) override;
    // Message 0 (activated) from the button: the brick's list is selected for editing; true.
    bool ParentNotify(CJWindow* child, unsigned int message) override;

    CBrickLottery* GetBrick() const { return m_pBrick; }
    CJStatic* GetLabel() const { return m_pLabel; }
    CJButton* GetEditButton() const { return m_pEditButton; }
    // The list the button selected last (null before).
    CLotteryList* GetSelectedList() const { return m_pSelectedList; }

private:
    CBrickLottery* m_pBrick = nullptr;
    CJStatic* m_pLabel = nullptr;
    CJButton* m_pEditButton = nullptr;
    CLotteryList* m_pSelectedList = nullptr;
};
