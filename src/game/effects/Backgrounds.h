// Background definitions and music pickers as the playfield and the levels use them.
//
// Stand-in until backgrounds are built: the classes exist (so levels can name them) but declare
// no properties yet; the list "Background Definition" is never built, so it is empty: FindByName
// answers null, lookups by index answer null; a music picker picks no music (null).
#pragma once

#include "object/ObjectFileArray.h"
#include "runtime/JString.h"

class CColor;
class CMusicMixerData;

class CBackgroundDefinition : public CObject {
    DECLARE_PERSISTENT_CLASS(CBackgroundDefinition, CObject)
    CBackgroundDefinition();
    ~CBackgroundDefinition() override;

    // Whether sprites cast shadows on this background, and in which colour.
    bool GetDrawShadows(CColor* color) const;
    bool GetMidGroundSequenceCanBeDirtyRectOptimized() const;
    bool GetForegroundSequenceCanBeDirtyRectOptimized() const;
    bool GetForeground2SequenceCanBeDirtyRectOptimized() const;

    bool m_ShowScoreboard = true;  // "Layers/Show Scoreboard"
    // Not stored in files: the brick-colour folder the definition answers to and its file name,
    // which brick style sheets match against their own folder (empty until filled after loading).
    CJString m_BrickFolderName;
    CJString m_FileName;
};

// The asset list "Background Definition".
class CBackgroundDefinitionExtension {
public:
    static const char* GetSourceDataFileMask() { return "Background"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }
};

class CBackgroundDefinitionList : public CObjectArrayTemplate<CBackgroundDefinition, CBackgroundDefinitionExtension> {
public:
    static CBackgroundDefinitionList* Instance();
    // The definition of that name ("Main Menu", "Common", "Canvas"), or null.
    CBackgroundDefinition* FindByName(const char* name);
};

// A level's music choice.
class CMusicPicker : public CObject {
    DECLARE_PERSISTENT_CLASS(CMusicPicker, CObject)
    CMusicPicker();
    ~CMusicPicker() override;
    // The music of the level for the background; null: no music chosen.
    virtual CMusicMixerData* GetMusicMixerData(CBackgroundDefinition* background);
};

// The level's default music picker: the background's own music.
class CMusicPickerDefault : public CMusicPicker {
    DECLARE_PERSISTENT_CLASS(CMusicPickerDefault, CMusicPicker)
    CMusicPickerDefault();
    ~CMusicPickerDefault() override;
};
