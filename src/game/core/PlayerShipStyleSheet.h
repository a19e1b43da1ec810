// Player ship style sheets: the ships players can choose (picture, engine size, and the
// specialty: power-ups given when "Ship Specialty" is caught, with a describing text), in the list
// "PlayerShipStyleSheet", and the filling of a menu layout with one player's ship, ball and
// specialty items.
#pragma once

#include "object/LocalizedStringProperty.h"
#include "object/ObjectFileArray.h"
#include "runtime/JString.h"

class CFrameOverlayOptions;
class CGameType;
class CTextSubstitutionList;

// What a menu layout offers PrepareFrameOverlayOptions: its sequence overlays by name and its
// text substitutions (the screen-layout document and its substitution list fill it in).
class CShipChoiceLayoutTarget {
public:
    virtual ~CShipChoiceLayoutTarget() = default;
    // Sets the "Sequence" of the sequence overlay of that name; nothing when the layout has none.
    virtual void SetOverlaySequence(const char* overlayName, unsigned int sequenceIndex) = 0;
    // Adds a substitution of the token; tokens are matched without regard to case.
    virtual void SetText(const char* token, const CJString& text) = 0;
};

class CPlayerShipStyleSheet : public CObject {
    DECLARE_PERSISTENT_CLASS(CPlayerShipStyleSheet, CObject)
    CPlayerShipStyleSheet();
    ~CPlayerShipStyleSheet() override;

    // The file names of the list: "<name>.PlayerShipStyleSheet.txt".
    static const char* GetSourceDataFileMask() { return "PlayerShipStyleSheet.txt"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }

    // Fills player p's part of a menu layout: the ship pictures of the style sheet at the index
    // (0: none) and the ball, then up to four specialty items, each run of equal power-ups shown
    // once with its count ("x3"). Player 2 of a game type without own balls gets empty items.
    static void PrepareFrameOverlayOptions(unsigned int styleIndex, unsigned int ballSequence,
                                           CShipChoiceLayoutTarget* layout, unsigned int player,
                                           const CGameType* gameType);
    // The same onto a screen layout (its sequence overlays found by name) and its substitution
    // list.
    static void PrepareFrameOverlayOptions(unsigned int styleIndex, unsigned int ballSequence,
                                           CFrameOverlayOptions* layout, CTextSubstitutionList* substitutions,
                                           unsigned int player, const CGameType* gameType);

    // The menu pictures of a ship sequence: the sequences named "Big " and "Icon " followed by the
    // ship sequence's file name (find or fail).
    static unsigned int GetBigShipPicture(unsigned int shipSequence);
    static unsigned int GetSmallShipPicture(unsigned int shipSequence);

    unsigned int GetNumSpecialtyPowerUps() const { return m_NumShipSpecialtyPowerUps; }
    unsigned int GetSpecialtyPowerUp(unsigned int i) const { return m_ShipSpecialtyPowerUpIndex[i]; }

    unsigned int m_ShipSequence = 0;                      // "Ship Sequence": item of the sequence list
    bool m_ShipHasLargerEngines = false;                  // "Ship Has Larger Engines"
    unsigned int* m_ShipSpecialtyPowerUpIndex = nullptr;  // "Ship Specialty Power-Ups": items of "PowerUp"
    unsigned int m_NumShipSpecialtyPowerUps = 0;
    unsigned int m_ShipSpecialtyPowerUpCapacity = 0;
    CLocalizedStringProperty m_ShipSpecialtyDescription;  // "Ship Specialty Description"
};

// The list "PlayerShipStyleSheet" in "Resources", built on first use.
class CPlayerShipStyleSheetArray : public CObjectArrayTemplate<CPlayerShipStyleSheet, CPlayerShipStyleSheet> {
public:
    static CPlayerShipStyleSheetArray* Instance();
    // The "Ship Sequence" of the style sheet at the index; 0xFFFFFFFF past the end of the list.
    unsigned int GetShipSequenceIndexFromStyleSheet(unsigned int styleIndex);

private:
    CPlayerShipStyleSheetArray() = default;
};
