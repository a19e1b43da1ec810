// Background definitions: what a level shows around its bricks (back image, animated midground,
// two front images, whether the scoreboard shows, music, generators of background creatures for
// four sprite layers, bricks added to every level, an example brick animation), the list
// "Background Definition", and the music pickers a level chooses its music with.
#pragma once

#include "object/ObjectFileArray.h"
#include "runtime/Rect.h"
#include "runtime/VirtualArray.h"

class CBrickBase;
class CColor;
class CFrameInterface;
class CMusicMixerData;
class CPlayfield;
class CSpriteAIBackground;

// The sprite layers a generator fills: 0 "Foreground Sprites", 1 "Midground Sprites",
// 2 "Background Sprites", 3 "WayBackground Sprites".
extern CCodeTableList LayerTableList;

// Makes "Count" background creatures, each with its own copy of the prototype "Type".
class CBackgroundSpriteGenerator : public CObject {
    DECLARE_PERSISTENT_CLASS(CBackgroundSpriteGenerator, CObject)
    enum CLayer { eForegroundSprites = 0, eMidgroundSprites = 1, eBackgroundSprites = 2, eWayBackgroundSprites = 3 };

    CBackgroundSpriteGenerator();
    ~CBackgroundSpriteGenerator() override;

    CSpriteAIBackground* m_pType = nullptr;  // "Type": the prototype, owned
    unsigned int m_Count = 0;                // "Count"
    unsigned int m_Layer = 0;                // "Layer": item of LayerTableList
};

class CBackgroundDefinition : public CObject {
    DECLARE_PERSISTENT_CLASS(CBackgroundDefinition, CObject)
    CBackgroundDefinition();
    ~CBackgroundDefinition() override;

    // ---- Queries ----
    // The front image is static while the scoreboard shows.
    bool GetForegroundSequenceCanBeDirtyRectOptimized() const;
    bool GetForeground2SequenceCanBeDirtyRectOptimized() const;
    // No midground, or a midground of fewer than two frames behind the scoreboard.
    bool GetMidGroundSequenceCanBeDirtyRectOptimized() const;
    // Always false: backgrounds cast no shadows, whatever "Draw Shadows" says.
    bool GetDrawShadows(const CColor& backgroundColor) const;
    // Each generator of the layer with a prototype draws it once (with no sprite).
    void EditorDraw(CFrameInterface* frame, unsigned int layer);

    // The creatures of every generator with a prototype, "Count" of each, appended to the
    // playfield's sprite list of the generator's layer; only at background detail level 2.
    // Each sprite is kept out of the draw stream and gets its own copy of the prototype.
    void CreateBackgroundSprites(CPlayfield* playfield, unsigned int detailLevel);
    // The playfield's sprite list (0 to 3) that receives the creatures of a layer code.
    static unsigned int GetEffectListForLayer(unsigned int layer);

    // The brick folder name this definition answers to, from its item name's last folder
    // ("Quenzara", "Space", "Tech" and "Water" mapped to their brick colour sets), and its file
    // name; set once, after the first load that finds them empty.
    void AutoSelectBrickFolderName();
    const CJString& GetBrickFolderName() const { return m_BrickFolderName; }
    const CJString& GetFileName() const { return m_FileName; }

    // ---- CObject ----
    void PostReadCleanUp(CGenericTypedCObjectPointer* holder) override;

    bool m_DrawShadows = false;                       // "Draw Shadows": stored only
    bool m_DrawShadowsIfBackgroundIsColored = false;  // "Draw Shadows If Background Is Colored": stored only
    CPoint m_ShadowOffset{10, 10};                    // "Shadow Offset"
    unsigned int m_ForegroundImage2 = 0;              // "Layers/Foreground Image2": item of the frame list
    unsigned int m_ForegroundImage = 0;               // "Layers/Foreground Image"
    bool m_ForegroundSprites = false;                 // "Layers/Foreground Sprites" (shows the stacking order only)
    bool m_Playfield = false;                         // "Layers/Playfield"
    bool m_MidgroundSprites = false;                  // "Layers/Midground Sprites"
    unsigned int m_MidgroundImage = 0;                // "Layers/Midground Image": item of the sequence list
    bool m_BackgroundSprites = false;                 // "Layers/Background Sprites"
    bool m_WayBackgroundSprites = false;              // "Layers/WayBackground Sprites"
    unsigned int m_BackgroundImage = 0;               // "Layers/Background Image": item of the frame list
    bool m_ShowScoreboard = true;                     // "Layers/Show Scoreboard"
    CMusicMixerData* m_pMusicTracks = nullptr;        // "Music Tracks", owned
    CBackgroundSpriteGenerator* m_pSpriteGenerators = nullptr;  // "Sprites/Sprite Generators"
    unsigned int m_NumSpriteGenerators = 0;
    unsigned int m_SpriteGeneratorsCapacity = 0;
    CBrickBase** m_pEveryLevelBricks = nullptr;  // "Bricks/Every Level Brick", owned
    unsigned int m_NumEveryLevelBricks = 0;
    unsigned int m_EveryLevelBricksCapacity = 0;
    unsigned int m_ExampleBrickSequence = 0;  // "Example Brick Sequence": item of the sequence list

private:
    CJString m_BrickFolderName;  // not stored
    CJString m_FileName;         // not stored
};

// The asset list "Background Definition": every ".Background" file below "Resources".
class CBackgroundDefinitionExtension {
public:
    static const char* GetSourceDataFileMask() { return "Background"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }
};

class CBackgroundDefinitionList : public CObjectArrayTemplate<CBackgroundDefinition, CBackgroundDefinitionExtension> {
public:
    // The list, made on first use; the game object builds it with
    // BuildObjectList("Background Definition", "Resources", 0).
    static CBackgroundDefinitionList* Instance();
    // The definition of that name ("Main Menu", "Common", "Canvas"), or null.
    CBackgroundDefinition* FindByName(const char* name);
    // Loads the item, then gives the definition its brick folder name (the list holds it now).
    using CObjectArrayTemplate<CBackgroundDefinition, CBackgroundDefinitionExtension>::Load;
    void Load(unsigned int i) override;
    // The brick folder name and the file name of the definition listed under the item name: the
    // item's last folder ("Quenzara", "Space", "Tech" and "Water" mapped to their brick colour
    // sets) and its file name, each empty where the item has none.
    static void GetNamesForItem(const CJString& item, CJString* brickFolder, CJString* fileName);
    // The first item, in list order, whose brick folder name or file name is the folder (without
    // regard to case), found from the item names alone: no definition is loaded. NotFound when
    // none answers.
    unsigned int FindForBrickFolder(const CJString& folder);
};

// ---- Music pickers: a level's music choice ----

class CMusicPicker : public CObject {
    DECLARE_PERSISTENT_CLASS(CMusicPicker, CObject)
    CMusicPicker();
    ~CMusicPicker() override;
    // The music for the level's background; null: no music chosen.
    virtual CMusicMixerData* GetMusicMixerData(CBackgroundDefinition* background) = 0;
};

// The background's own "Music Tracks" (null without a background).
class CMusicPickerDefault : public CMusicPicker {
    DECLARE_PERSISTENT_CLASS(CMusicPickerDefault, CMusicPicker)
    CMusicPickerDefault();
    ~CMusicPickerDefault() override;
    CMusicMixerData* GetMusicMixerData(CBackgroundDefinition* background) override;
};

// No music while playing: the full and medium mixes are "!None.ogg", ambient "Ambient.ogg".
// The pickers below build the record they answer and own it until they build the next one
// (or are destroyed): switch time 3.0 s, the full and medium mixes one song, ambient another.
class CMusicPickerNoMusic : public CMusicPicker {
    DECLARE_PERSISTENT_CLASS(CMusicPickerNoMusic, CMusicPicker)
    CMusicPickerNoMusic();
    ~CMusicPickerNoMusic() override;
    CMusicMixerData* GetMusicMixerData(CBackgroundDefinition* background) override;

private:
    CMusicMixerData* m_pRecord = nullptr;  // owned, not stored
};

// One chosen song for the full and medium mixes, "Ambient.ogg" for the ambient mix.
class CMusicPickerChooseMusic : public CMusicPicker {
    DECLARE_PERSISTENT_CLASS(CMusicPickerChooseMusic, CMusicPicker)
    CMusicPickerChooseMusic();
    ~CMusicPickerChooseMusic() override;
    CMusicMixerData* GetMusicMixerData(CBackgroundDefinition* background) override;

    unsigned int m_MusicToPlay = 0;  // "Music To Play": a song of the play list ("Alien.ogg")

private:
    CMusicMixerData* m_pRecord = nullptr;  // owned, not stored
};
