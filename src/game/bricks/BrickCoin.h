// Rings: coin bricks that balls fly through, collected by the first touch. The first five gold
// coins of a level are its rings 1 to 5; a ring the player has already found, and every coin
// past the fifth, shows as a silver ring that gives the brick score only. Collecting the level's
// last ring pays the all-rings bonus; the last ring of a whole level set shows the ring-master
// screen.
#pragma once

#include "game/core/BrickBase.h"
#include "game/core/BrickStyleSheet.h"
#include "object/LocalizedStringProperty.h"
#include "runtime/JString.h"
#include "runtime/MiscMath.h"

class CHitterOfBricks;
class CBrickCoin;

class CBrickStyleSheetCoin : public CBrickStyleSheet {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetCoin, CBrickStyleSheet)
    // The rings of a level that the statistics keep, whatever "Coins Per Level" says.
    static constexpr unsigned int kRingsPerLevel = 5;

    CBrickStyleSheetCoin();
    ~CBrickStyleSheetCoin() override;
    CClassInfo* GetBrickClass() const override;
    unsigned int GetPrimarySequenceIndex() const override { return m_PrimarySequence; }

    // The bookkeeping of one collected ring (nothing for a silver ring or on a menu level).
    void GiveCoin(const CFPoint& position, CHitterOfBricks* hitter, CBrickCoin* coin);
    // The bonus, message and awards once the round's found rings reach "Coins Per Level".
    void AwardBonusForCollectingAllCoinsOnLevel(const CFPoint& position, CHitterOfBricks* hitter);
    static void DisplayRingMasterScreenIfAllRingsHaveBeenCollected();
    static void DisplayRingMasterScreen(bool bothQuests);
    // "Got All Coins On Level Message 1" with the bonus ring count for "%d[BonusAmount]".
    CJString GetAllCoinsMessage() const;

    unsigned int m_PrimarySequence = 0;    // "Primary Sequence"
    unsigned int m_PickupSound = 0;        // "Pickup Sound": "Audio" item
    unsigned int m_PickupSeq = 0;          // "Pickup Seq"
    unsigned int m_PickupParticleGen = 0;  // "Pickup Particle Gen"
    bool m_IsGold = true;                  // "Is Gold"
    // "Got All On Level"
    unsigned int m_CoinsPerLevel = 5;                // "Coins Per Level"
    unsigned int m_GotAllCoinsBonusCoins = 5;        // "Got All Coins Bonus Coins"
    float m_TimeBetweenBonusCoinCountUp = 1.0f;      // "Time Between Bonus Coin Count Up", seconds
    unsigned int m_BonusCountUpSound = 0;            // "Bonus Count Up Sound"
    unsigned int m_GotAllCoinsBonusPoints = 5000;    // "Got All Coins Bonus Points"
    CLocalizedStringProperty m_GotAllCoinsMessage1;  // "Got All Coins On Level Message 1"
    CLocalizedStringProperty m_GotAllCoinsMessage2;  // "Got All Coins On Level Message 2"
    unsigned int m_GotAllCoinsSound = 0;             // "Got All Coins On Level Sound"
    unsigned int m_GotAllCoinsTutorial = 0;          // "Got All Coins On Level Tutorial"
    // "Extra Life": kept with the style sheet; nothing here reads them.
    unsigned int m_CoinsNeededForExtraLife = 25;     // "Coins Needed For Extra Life"
    CLocalizedStringProperty m_ExtraLifeMessage1;    // "Extra Life Message 1"
    CLocalizedStringProperty m_ExtraLifeMessage2;    // "Extra Life Message 2"
    unsigned int m_ExtraLifeSound = 0;               // "Extra Life Sound"
    unsigned int m_EarnedExtraLifeTutorial = 0;      // "Earned Extra Life Tutorial"
    float m_TimeBetweenRedeemCoinsCountDown = 1.0f;  // "Time Between Redeem Coins Count Down", seconds
    unsigned int m_RedeemCoinsCountDownSound = 0;    // "Redeem Coins Count Down Sound"
    unsigned int m_ReceivedExtraLifeSound = 0;       // "Received Extra Life Sound"
};

class CBrickCoin : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickCoin, CBrickBase)
    CBrickCoin();
    ~CBrickCoin() override;

    // ---- Rule answers ----
    void AboutToInfect(CInfectParams* params) override { RefuseInfection(params); }
    CJString GetFriendlyName() override;
    bool HitterShouldPass(const CHitterOfBricks*) override { return true; }
    bool NeedToDestroyToWin() override { return false; }
    bool HoldsOffFastForward() override { return true; }
    bool CanBeDestroyedByShootingFrom(const CFPoint&) override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    bool CollidesWithBricks() override { return false; }
    // Only collecting removes a ring: refused until then.
    unsigned int DoDestroy(CDestroyParams*) override { return m_Collected ? eDestroyed : eRefused; }

    // ---- Kind hooks ----
    // In play, a gold coin takes the level's next ring number and turns silver when it cannot be
    // a ring (see the source); then its primary sequence plays from a random frame.
    void InitializeBrick() override;
    void UpdateBrick() override;
    // Collects the ring (2).
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override;

    CBrickStyleSheetCoin* GetCoinStyleSheet() const;
    bool IsGold() const;

    // ---- Not saved ----
    bool m_Collected = false;
    unsigned int m_GoldRingNumber = 0;  // 1 to 5 for a ring, 0 before initialisation
};

// The current player has found every ring of every level of the active level set (a set whose
// first level's "Note 1" begins with "No Rings" holds none to find).
bool GetHaveAllRingsHaveBeenCollected();
// Every ring of every level of every set of the quests "Orbalith Quenzara" and "Radezaz 2" (a
// quest the data does not hold adds nothing; without either, false).
bool GetHaveAllRingsHaveBeenCollectedInBothQuests();
// Reads what the ring-master check and its screen need (the first level of the active set and
// the summaries of the two quests' level sets), so that finding a level's last ring reads no
// file during play.
void PrepareRingMasterCheck();
