// Game types: the rule set of a whole game (players, own score and ball, gold rings, level
// unlocking, respawn after a bomb hit, locked levels), loaded from the list "Game Type", with
// three hooks a subclass may fill (the tail gunner does). CGameType::Active() is the type of the
// running game; every part that depends on the mode asks it.
#pragma once

#include "object/LocalizedStringProperty.h"
#include "object/ObjectFileArray.h"

class CBallAI;
class CFrameInterface;

class CGameType : public CObject {
    DECLARE_PERSISTENT_CLASS(CGameType, CObject)
    CGameType();
    ~CGameType() override;

    // The type whose index is the running game's "Game Type" in the list (an index past the end
    // gives the first type); null only while the list is empty.
    static CGameType* Active();

    // True when every player has an own ball; otherwise only player 1 (who rides the ball).
    bool DoesPlayerGetABall(unsigned int player) const;
    // True when every player has an own ball; otherwise only player 0 (who steers the ship).
    bool DoesPlayerGetAShip(unsigned int player) const;

    // ---- Hooks, empty here ----
    // When the playfield draws its bottom layer.
    virtual void Draw(CFrameInterface* frame);
    // Once per playfield step, before the sprite lists move.
    virtual void Update();
    // At the start of every ball's update.
    virtual void UpdateBall(CBallAI* ball);

    // The file names of the list "Game Type": "<name>.GameType.txt".
    static const char* GetSourceDataFileMask() { return "GameType.txt"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }

    CLocalizedStringProperty m_DisplayName;                   // "Display Name"
    CLocalizedStringProperty m_Description;                   // "Description"
    unsigned int m_MaximumPlayers = 0;                        // "Maximum Players"
    bool m_EachPlayerHasOwnScore = true;                      // "Each Player Has Own Score"
    bool m_DisableGoldRings = false;                          // "Disable Gold Rings"
    bool m_AllowedToUnlockLevels = true;                      // "Allowed To Unlock Levels"
    bool m_AllowedToRespawnFromBombHit = false;               // "Allowed To Respawn From Bomb Hit"
    bool m_EachPlayerHasOwnBall = false;                      // "Each Player Has Own Ball"
    bool m_AllowedToPlayLockedLevelsAndEarlyPlanets = false;  // "Allowed To Play Locked Levels And Early Planets"
};

// The list "Game Type": one "*.GameType.txt" file per type in "Resources"; a file may hold any
// class derived from CGameType.
class CGameTypeArray : public CObjectArrayTemplate<CGameType, CGameType> {
public:
    // Built on first use.
    static CGameTypeArray* Instance();

private:
    CGameTypeArray() = default;
};

// The tail-gunner game type: the last player rides the ball and fires from it.
//
// Stand-in until the tail gunner is built: a game type with the base rules and empty hooks; its
// gun resets and shot choice do nothing.
class CTailGunner : public CGameType {
    DECLARE_PERSISTENT_CLASS(CTailGunner, CGameType)
    CTailGunner();
    ~CTailGunner() override;

    void ResetGun();
    void SetShotType(unsigned int shotType);
};
