// The level of a round as the playfield reads it: its settings, power-up weights, play-log
// counters, gold-coin ids and tested state, and the level-file list "Rounds" the playfield plays
// menu rounds from.
//
// Stand-in until levels are built: a level holds its settings' declared defaults in memory, has
// no bricks, no power-up weights until someone fills the weight array (total 0, GetPowerUp
// answers 0 = none; both read the array as the level will), gives no automatic power-ups and is
// never marked tested; the level-file list is empty. The field names are the
// contract: each is the file key it will be stored under, written as a member name.
// The background stand-in sets the playfield's background from "Background Type" (and spawns
// nothing); a level has no music picker, decoration sets draw nothing, the level preloads
// nothing and captures no thumbnail.
#pragma once

#include "image/PixelTypes.h"
#include "runtime/JString.h"
#include "runtime/List.h"

class CDecorationSet;
class CFrameInterface;
class CMusicPicker;

// The play log of a level: counters the playfield and the ship add to.
class CPlayLogStats {
public:
    unsigned int m_LivesLost = 0;      // "LivesLost"
    unsigned int m_RecallUpdates = 0;  // "RecallUpdates"
};

class CBrickLayout {
public:
    ~CBrickLayout();

    // The translated "Display Name".
    CJString GetDisplayName() const { return m_DisplayName; }
    // The sum of the power-up weights of type indexes 1 and up.
    unsigned int GetPowerUpWeightTotal() const;
    // The first type index whose running weight sum exceeds n; 0 when none does.
    unsigned int GetPowerUp(unsigned int n) const;
    bool GetPowerUpCanBeSpawnedOnThisLevel(unsigned int type) const;
    void ResetPowerUpWeightsToDefault();
    // Activates the automatic power-ups (when the playfield gives a player a new ball).
    void GivePlayerAutomaticPowerUps();
    // Made (reset to defaults) on first use.
    CPlayLogStats* GetPlayLogStats();
    void ResetPlayLogStats();
    // The next gold-coin id, then one more.
    unsigned int GetNextGoldCoinIDAndIncrement() { return m_NextGoldCoinID++; }
    // Records that the level was completed with this round time; true when that changed the
    // level (the caller repaints the background then).
    bool SetLevelHasBeenTested(float roundTime);
    // 0: the background decoration set, 2: the projected-to-canvas set; else null.
    CDecorationSet* GetDecorationSet(unsigned int which) const;
    // Whether the level counts as tested; when it does not, the text names the untested part.
    bool GetHasLevelBeenTested(CJString* untestedPart) const;
    // Captures the level's thumbnail from the screen (forced: even an automatic one it has).
    void CaptureThumbnail(bool forced);
    // Loads everything the level's bricks and background need.
    void Preload();
    // The colour shown behind the background.
    CColor GetBackgroundColor() const;
    // Sets the playfield's background to the definition of the index with the colour (and
    // spawns the background's bricks and creatures); the level may be null.
    static void ApplyBackgroundTheme(CBrickLayout* level, const CColor& colour, unsigned int backgroundIndex,
                                     bool editing, bool applyMusic);

    CJString m_DisplayName;                                            // "Display Name"
    bool m_AllowPoisonousSpaceship = true;                             // "Allow Poisonous Spaceship"
    bool m_SkipBrickLayer = false;                                     // "Brick Layer/Skip Brick Layer"
    unsigned int m_AdditionalChanceOfGettingConditionalExtraLife = 0;  // "Power-Ups/Additional Chance Of ..."
    unsigned int m_CRCWhenSaved = 0;                                   // "CRC When Saved"
    bool m_FFWhenNothingOnScreen = true;                               // "Fast Forward/FF When Nothing On Screem"
    float m_SecondsOfNothingBeforeFF = 1.5f;                           // "Fast Forward/Seconds Of Nothing Before FF"
    unsigned int m_FastForwardSpeed = 30;                              // "Fast Forward/FastForward Speed"
    bool m_HasBeenEditedInOrbalithQuenzara = false;                    // "Has Been Edited In Orbalith Quenzara"
    unsigned int m_BackgroundType = 0;                                 // "Background Type"
    CMusicPicker* m_pMusicToPlay = nullptr;                            // "Music To Play", owned
    unsigned int m_NextGoldCoinID = 1;                                 // run time: set to 1 at every round start
    CArrayPOD<unsigned int> m_PowerUpWeights;  // run time: the weight of each power-up type index

private:
    CPlayLogStats* m_pPlayLogStats = nullptr;  // owned
};

// Draws the decoration set onto the target (nothing for a null set).
void DrawDecorationSet(CDecorationSet* set, CFrameInterface* target);

// The level-file list "Rounds" (".Orbalith").
class CRoundList {
public:
    static CRoundList* Instance();
    unsigned int GetNumItems() const { return 0; }
    // Null past the end.
    CBrickLayout* GetObject(unsigned int index);
    // The item's name (its path below "Rounds" without the extension); empty past the end.
    CJString GetName(unsigned int index) const;
    // The index of the level of that name (letter case ignored), or CVirtualArray::NotFound.
    unsigned int Find(const char* name) const;
};
