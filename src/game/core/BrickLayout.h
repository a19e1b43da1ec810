// CBrickLayout, one level: the bricks a round starts with, its background and music, its
// power-up rules and weights, its thumbnail and bookkeeping checksums, its two decoration sets
// and its own level-builder templates; the level-file list "Rounds" (".Orbalith") the playfield
// plays menu rounds from; the play-log counters and the old per-brick record of level files.
#pragma once

#include "object/LocalizedStringProperty.h"
#include "object/Object.h"
#include "object/ObjectFileArray.h"
#include "image/PixelTypes.h"
#include "runtime/JString.h"
#include "runtime/List.h"
#include "runtime/Rect.h"

class CBrickBase;
class CDecorationSet;
class CFrame;
class CFrameInterface;
class CMusicPicker;
class CNetworkMessageStream;
class CUndo;

// The play log of a level: counters the playfield and the ship add to.
class CPlayLogStats : public CObject {
    DECLARE_PERSISTENT_CLASS(CPlayLogStats, CObject)
    CPlayLogStats();
    ~CPlayLogStats() override;

    unsigned int m_LivesLost = 0;      // "LivesLost"
    unsigned int m_RecallUpdates = 0;  // "RecallUpdates"
};

// The per-brick record of old level files: read as an object, never made into a brick.
class CFloatingBrick : public CObject {
    DECLARE_PERSISTENT_CLASS(CFloatingBrick, CObject)
    CFloatingBrick();
    ~CFloatingBrick() override;

    float m_PositionX = 0.0f;                 // "Position X"
    float m_PositionY = 0.0f;                 // "Position Y"
    unsigned int m_ForcePowerUp = 0;          // "Force Power-up": item of the power-up types
    float m_Speed = 20.0f;                    // "Movement/Speed"
    float m_Range1 = 0.0f;                    // "Movement/Range 1"
    float m_Range2 = 0.0f;                    // "Movement/Range 2"
    float m_Direction = 0.0f;                 // "Movement/Direction", degrees
    bool m_CanMoveThroughOtherBricks = true;  // "Movement/Can Move Through Other Bricks"
    unsigned int m_PaletteIndex = 1;          // "Palette Index"
    unsigned int m_BrickToChangeFrom = 0;     // "Changing/Brick To Change From": legacy brick info
    unsigned int m_BrickToChangeTo = 0;       // "Changing/Brick To Change To"
    unsigned int m_BrickToLookLike = 0;       // "Changing/Brick To Look Like"
};

class CBrickLayout : public CObject {
    DECLARE_PERSISTENT_CLASS(CBrickLayout, CObject)
    // The two checksum variants.
    enum CCaulculateCRCOptions {
        eWholeLevel = 0,  // placement with tint, capture settings and decorations: the thumbnail's
        eBricksOnly = 1,  // placement without tint: the tested state and "CRC When Saved"
    };
    // The thumbnail's size.
    static constexpr unsigned int kThumbnailWidth = 105;
    static constexpr unsigned int kThumbnailHeight = 80;
    // The most fast-forward updates a level may ask for before the brick layer starts (one
    // minute): a level from outside cannot hold the game in the fast-forward.
    static constexpr unsigned int kMaxFramesBeforeBrickLayer = 3600;

    CBrickLayout();
    ~CBrickLayout() override;

    // ---- CObject ----
    // Near-black canvas colour made the default blue, bricks repaired, off-screen flags cleared,
    // the capture rectangle hidden.
    void PostReadCleanUp(CGenericTypedCObjectPointer* holder) override;
    // Checksums, editor name and version, the tested flag, the undo checkpoint.
    void PreWriteCleanUp() override;
    // Every property's default, then the power-up weights.
    void ResetToDefault() override;

    // ---- Spawning and round start ----
    // Clones of the level's bricks on new sprites in the playfield's brick list (the effect and
    // brick lists emptied first), then the background; applyMusic goes to the background.
    void SpawnAllBricks(bool applyMusic);
    // The level's own bricks on new sprites, for the level editor.
    void SpawnAllBricksForEditing();
    // The playfield's background from the definition of that index and the colour; its
    // every-level bricks (not while editing) and its creatures (at background detail 2). The
    // level may be null.
    static void ApplyBackgroundTheme(CBrickLayout* level, const CColor& colour, unsigned int backgroundIndex,
                                     bool editing, bool applyMusic);
    // The demo stream's reader of the block ApplyBackgroundTheme records.
    static void ApplyBackgroundThemeFromStream(const CNetworkMessageStream* stream);
    // The automatic power-ups, silently, on every ship.
    void GivePlayerAutomaticPowerUps();
    // "Canvas Color" on the background "Canvas", else "Blank Background Color".
    CColor GetBackgroundColor() const;
    // Loads what the level's bricks, background and music name.
    void Preload();

    // ---- Power-up rules ----
    bool GetPowerUpCanBeSpawnedOnThisLevel(unsigned int type) const;
    // Every allowed type gets its karma's share in proportion to its own weighting; "Extra
    // Ball" gets the additional conditional extra-life chance on top.
    void ResetPowerUpWeightsToDefault();
    // The sum of the weights of type indexes 1 and up.
    unsigned int GetPowerUpWeightTotal() const;
    // The first type index whose running weight sum exceeds n; 0 when none does.
    unsigned int GetPowerUp(unsigned int n) const;

    // ---- Brick names ----
    // The first brick of "Bricks" whose scripting name equals the name without regard to case
    // (with stripWhiteSpace: tabs, spaces, CR and LF removed from both first); null when none.
    CBrickBase* FindBrickWithScriptingName(const CJString& name, bool stripWhiteSpace) const;
    // prefix (or "Brick") + "#" + the next free "Last Brick ID Assigned".
    CJString GenerateUniqueBrickName(const CJString& prefix);

    // ---- Saving and undo ----
    // The object whose file holds the level: the active set's parent object of the current
    // round when that round is this level; null otherwise (and in menu rounds).
    CObject* GetRootParentObject() const;
    bool GetIsWriteable() const;
    bool Save();
    CUndo* GetUndo();

    // ---- Play log and coins ----
    // Made (reset to defaults) on first use.
    CPlayLogStats* GetPlayLogStats();
    void ResetPlayLogStats();
    // The next gold-coin id, then one more.
    unsigned int GetNextGoldCoinIDAndIncrement() { return m_NextGoldCoinID++; }

    // ---- The playfield's brick sprites (editor and editing spawn) ----
    static void DetachBrickBaseAIFromAllSprites();
    static void DestroyAllBrickSpritesAndDetachAIs();
    void FixOffScreenBricks();
    // Null entries and bricks without a style sheet removed; bricks whose class cannot use
    // their style sheet remade from it.
    void FixBrickTypes();

    // ---- Checksums, thumbnail and tested state ----
    unsigned int CaulculateCRCForBrickLayout(CCaulculateCRCOptions option);
    void GetThumbnailCaptureRect(CRect* rect) const;
    void ShowThumbnailCaptureArea(CFrameInterface* target) const;
    // From the game buffer (nothing without a game object).
    void CaptureThumbnail(bool force);
    // From the source frame (the game buffer's part under the capture area).
    void CaptureThumbnail(bool force, CFrame* source);
    // The capture itself, without the checks, the save and the board: the checksum at capture,
    // the capture area of the source scaled into a new thumbnail frame, and its JPEG in the
    // blob. The data generator captures the shipped levels with it. False when nothing could
    // be encoded.
    bool TakeThumbnail(CFrame* source);
    // The thumbnail frame as a JPEG in the blob; false when it could not be encoded.
    bool CompressThumbnail();
    // The blob decoded into the thumbnail frame; false (and no frame) for a blob that is not a
    // JPEG the decoder accepts.
    bool DecompressThumbnail();
    // Never null: the decoded blob, or the "Large Folder" picture.
    CFrame* GetThumbnail();
    // Empties out (when given); names the untested parts there ("Level", "Rings", "Level and
    // Rings").
    bool GetHasLevelBeenTested(CJString* out) const;
    bool GetHasLevelBeenTestedForRings() const;
    // True when the stored state changed.
    bool SetLevelHasBeenTested(float seconds);
    bool SetLevelsRingsHaveBeenTested(unsigned int rings);

    // ---- Access ----
    CJString GetDisplayName() const { return m_DisplayName.GetLocalString(); }
    void SetDisplayName(const CJString& name);
    // 0: the background decoration set, 2: the projected-to-canvas set; else null.
    CDecorationSet* GetDecorationSet(unsigned int which) const;
    // Drops the composite and blur frames of both decoration sets.
    void DeleteDecorationCacheFrames();
    unsigned int GetNumBricks() const { return m_NumBricks; }
    CBrickBase* GetBrick(unsigned int i) const { return i < m_NumBricks ? m_Bricks[i] : nullptr; }
    // Appends the brick (owned from now on).
    void AddBrick(CBrickBase* brick);
    // "Brick Layer/Number Of Frames To Update Before Brick Layer", at most
    // kMaxFramesBeforeBrickLayer.
    unsigned int GetFramesBeforeBrickLayer() const;
    unsigned int GetNumBrickLayerEffects() const { return m_NumBrickLayerEffects; }
    CBrickLayout* GetBrickLayerEffect(unsigned int i) const
    {
        return i < m_NumBrickLayerEffects ? m_BrickLayerEffects[i] : nullptr;
    }

    // ---- Persistent fields, in their file order ----
    CLocalizedStringProperty m_DisplayName;       // "Display Name"
    CJString m_Author;                            // "Author"
    CJString m_Note1;                             // "Note 1"
    CJString m_Note2;                             // "Note 2"
    CJString m_Note3;                             // "Note 3"
    CJString m_Note4;                             // "Note 4"
    CJString m_Note5;                             // "Note 5"
    CJString m_Source;                            // "Source"
    unsigned int m_BackgroundType = 0;            // "Background Type": item of the background definitions
    CColor m_BlankBackgroundColor{0, 0, 0, 255};  // "Blank Background Color"
    CColor m_CanvasColor{0, 179, 234, 255};       // "Canvas Color"
    unsigned int m_LastBrickIDAssigned = 100;     // "Last Brick ID Assigned"
    bool m_AllowPoisonousSpaceship = true;        // "Allow Poisonous Spaceship"
    bool m_AllowBombingSpaceship = true;          // "Allow Bombing Spaceship"
    bool m_SkipBrickLayer = false;                // "Brick Layer/Skip Brick Layer"
    unsigned int* m_AutomaticPowerUps = nullptr;  // "Power-Ups/Automatic Power Ups"
    unsigned int m_NumAutomaticPowerUps = 0;
    unsigned int m_AutomaticPowerUpsCapacity = 0;
    bool m_DisallowAutomaticPowerUps = true;       // "Power-Ups/Disallow Automatic Power-Ups"
    bool m_DisallowAllLevelBreakers = false;       // "Power-Ups/Disallow All Level Breakers"
    unsigned int* m_DisallowedPowerUps = nullptr;  // "Power-Ups/Disallowed Power-Ups"
    unsigned int m_NumDisallowedPowerUps = 0;
    unsigned int m_DisallowedPowerUpsCapacity = 0;
    unsigned int m_AdditionalChanceOfGettingConditionalExtraLife = 0;  // "Power-Ups/Additional Chance Of ..."
    CBrickBase** m_Bricks = nullptr;                                   // "Bricks", owned
    unsigned int m_NumBricks = 0;
    unsigned int m_BricksCapacity = 0;
    CPoint m_CaptureCenter{318, 240};                   // "Thumbnail/Capture Center"
    unsigned int m_CaptureWidth = 615;                  // "Thumbnail/Capture Width"
    bool m_ShowCaptureRect = false;                     // "Thumbnail/Show Capture Rect"
    bool m_AutomaticThumbnail = true;                   // "Thumbnail/Automatic Thumbnail"
    unsigned int m_CompressionQuality = 90;             // "Thumbnail/Compression Quality"
    bool m_SharpThumbnail = true;                       // "Thumbnail/Sharp Thumbnail"
    unsigned int m_CRCOfLayoutAtTimeOfLastCatupre = 0;  // "Thumbnail/CRCOfLayoutAtTimeOfLastCatupre"
    unsigned int m_HasBeenCompletedWithCRC = 0;         // "Has Been Completed With CRC"
    unsigned int m_Got5RingsWithCRC = 0;                // "Got 5 Rings With CRC"
    unsigned int m_CRCWhenSaved = 0;                    // "CRC When Saved"
    CJString m_NameOfEditorUsed;                        // "Name Of Editor Used"
    CJString m_VersionOfEditorUsed;                     // "Version Of Editor Used"
    bool m_WasCurrentVersionTested = false;             // "Was Current Version Tested"
    unsigned int m_BestNumberOfRings = 0;               // "Best Number Of Rings"
    unsigned char* m_pCompressedThumbnail = nullptr;    // "Thumbnail/Compressed Thumbnail"
    unsigned int m_CompressedThumbnailSize = 0;
    CDecorationSet* m_pDecorationSet = nullptr;                   // "Kestrovar Only/DecorationSet", owned
    CDecorationSet* m_pProjectedToCanvasDecorationSet = nullptr;  // "ProjectedToCanvasDecorationSet", owned
    unsigned int m_NumberOfFramesToUpdateBeforeBrickLayer = 6;    // "Brick Layer/Number Of Frames To ..."
    CMusicPicker* m_pMusicToPlay = nullptr;                       // "Music To Play", owned
    bool m_FFWhenNothingOnScreen = true;                          // "Fast Forward/FF When Nothing On Screem"
    float m_SecondsOfNothingBeforeFF = 1.5f;                      // "Fast Forward/Seconds Of Nothing Before FF"
    unsigned int m_FastForwardSpeed = 30;                         // "Fast Forward/FastForward Speed"
    bool m_HasBeenEditedInOrbalithQuenzara = false;               // "Has Been Edited In Orbalith Quenzara"
    CPlayLogStats* m_pPlayLogStats = nullptr;                     // "Play Log Stats", owned
    CBrickLayout** m_BrickLayerEffects = nullptr;                 // "Brick Layer/Brick Layer Effects", owned
    unsigned int m_NumBrickLayerEffects = 0;
    unsigned int m_BrickLayerEffectsCapacity = 0;

    // ---- Run time ----
    unsigned int m_NextGoldCoinID = 1;         // set to 1 at every round start
    CArrayPOD<unsigned int> m_PowerUpWeights;  // the weight of each power-up type index
    CFrame* m_pThumbnail = nullptr;            // owned: the decoded thumbnail
    CUndo* m_pUndo = nullptr;                  // owned, made by GetUndo
};

// Draws the decoration set onto the target (a null set draws nothing).
void DrawDecorationSet(CDecorationSet* set, CFrameInterface* target);

// The file extension of the level-file list.
class CBrickLayoutExtension {
public:
    static const char* GetSourceDataFileMask() { return "Orbalith"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return "Orbalith"; }
};

// The level-file list "Rounds" over "Resources" (".Orbalith"); load errors are fatal (shipped
// levels are trusted). A level found by name lists only the folder its name names, so that the
// start-up, which needs the menu's level and the selected set's, does not list every level of
// every set; whatever needs the whole list (its count, its tree, a new item) lists the rest.
// Items keep their numbers: those listed later follow, in name order, the ones listed first.
class CRoundList : public CObjectArrayTemplate<CBrickLayout, CBrickLayoutExtension> {
public:
    typedef CObjectArrayTemplate<CBrickLayout, CBrickLayoutExtension> CBase;
    static CRoundList* Instance();
    // The item's name (its path below "Resources" without extension); empty past the end.
    CJString GetName(unsigned int index) { return GetJString(index); }
    // Whether index is an item listed so far (lists nothing more: an item number the list gave
    // out is always one).
    bool IsListedItem(unsigned int index) const { return !m_DelayedSetupPending && index < m_Items.GetCount(); }
    unsigned int GetNumItemsListed() override { return m_DelayedSetupPending ? 0 : m_Items.GetCount(); }
    // Lists the files of the folder the item name names (its part before the last "/"), once.
    void ListFolderOf(const CJString& name);

    void BuildObjectList(const char* listName, const char* folder, unsigned int flags) override;
    using CBase::Find;
    unsigned int Find(const char* name, unsigned int hint = NotFound) override;
    unsigned int Find(const CJString& name, unsigned int hint = NotFound) override;
    // The level first in name order of those whose file-name part is the name's, as the list
    // sorted by name answers (the levels listed first stand in front of the others).
    unsigned int FindLegacyName(const char* name) override { return FindLegacyName(CJString(name)); }
    unsigned int FindLegacyName(const CJString& name) override;
    unsigned int GetNumItems() override;
    CVirtualTree* GetVirtualTree() override;
    // Renames rebuild the folder tree, which needs the whole list.
    void SetString(unsigned int i, const CJString& name) override;
    unsigned int Add(const CJString& name) override;
    using CBase::Add;
    unsigned int AddUsingNewFileOptions(CNewFileOptions* options) override;
    // An emptied list lists its folders again when levels of them are asked for.
    void FreeList() override;

private:
    CRoundList() = default;
    // Takes over the armed enumeration: nothing listed yet, names relative to the list's folder.
    void BeginListingByFolder();
    // Lists every folder, keeping the items listed so far at their numbers.
    void ListEveryFolder();

    bool m_ListedInPart = false;             // some folders listed, not yet the whole list
    CArrayNonPOD<CJString> m_ListedFolders;  // those folders, as named (with their "/")
};
