// Audio objects: what game data plays instead of naming sound files. CAudioSound plays one
// entry of the sound list; the "Audio" list (CAudioArray) holds one automatic object per sound
// file and the composite ones of "Audio.txt" files, played by index or name with a request of
// pitch, volume and pan.
#pragma once

#include "object/Object.h"
#include "object/ObjectFileArray.h"

class CSound;
class CObjectEditor;

// A play request, and the answer naming what it resolved to.
class CAudioPlayProperties {
public:
    CAudioPlayProperties() = default;
    CAudioPlayProperties(float frequencyRatio, float volume, float pan, bool doNotPlay)
        : m_FrequencyRatio(frequencyRatio), m_Volume(volume), m_Pan(pan), m_DoNotPlay(doNotPlay)
    {
    }

    float m_FrequencyRatio = 1.0f;  // the sound plays at its original frequency times this
    float m_Volume = 1.0f;          // 0 silent .. 1 full (clamped)
    float m_Pan = 0.0f;             // -1 left .. 1 right (clamped)
    bool m_DoNotPlay = false;       // resolve only: nothing sounds and sets do not move on
    CSound* m_pSound = nullptr;     // answer: the sound-list sound the request resolved to
};

class CAudio : public CObject {
    DECLARE_PERSISTENT_CLASS(CAudio, CObject)
    CAudio() { InitProperties(); }
    ~CAudio() override { FreeProperties(); }

    virtual CAudioPlayProperties Play(const CAudioPlayProperties& request) = 0;
    // Plays the object at full volume, centred, at its own pitch.
    void PlayFromEditor();
    // Gives the property window its "Play" button, through the hook the editors install.
    void EditorDoneAttaching(CObjectEditor* editor) override;

    // The editors' way to add a "Play" button below the category tabs of an object editor that
    // shows an audio object; until they install it, nothing is added.
    typedef void (*CAddPlayButtonHook)(CObjectEditor* editor, CAudio* audio);
    static CAddPlayButtonHook SetAddPlayButtonHook(CAddPlayButtonHook hook);
};

// The automatic audio object of one sound-list entry.
class CAudioSound : public CAudio {
    DECLARE_PERSISTENT_CLASS(CAudioSound, CAudio)
    CAudioSound() { InitProperties(); }
    explicit CAudioSound(unsigned int soundIndex)
    {
        InitProperties();
        m_SoundIndex = soundIndex;
    }
    ~CAudioSound() override { FreeProperties(); }

    // Plays (unless the request only resolves) and answers the request naming the sound.
    CAudioPlayProperties Play(const CAudioPlayProperties& request) override;
    // Plays a sound through an available copy with the request's pitch, volume and pan.
    static void PlayInternal(CSound* sound, const CAudioPlayProperties& request);

    unsigned int m_SoundIndex = 0;  // index into SoundList, stored by entry name
};

// File names of the "Audio" list: "<name>.Audio.txt".
class CAudioFileExtension {
public:
    static const char* GetSourceDataFileMask() { return "Audio.txt"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }
};

class CAudioArray : public CObjectArrayTemplate<CAudio, CAudioFileExtension> {
public:
    // Audio objects playing audio objects stop at this depth (an object that reaches itself
    // through sets or variations would otherwise never end).
    static constexpr int kMaxNesting = 16;

    static CAudioArray* Instance();
    ~CAudioArray() override;

    // Index 0, an index past the end, or a name the list lacks play nothing and answer the
    // request unchanged.
    CAudioPlayProperties Play(unsigned int index, const CAudioPlayProperties& request);
    CAudioPlayProperties Play(const char* name, const CAudioPlayProperties& request);

    // The name without its extension ("Score.wav" finds "Score"), then the list's find.
    using CObjectArrayTemplate<CAudio, CAudioFileExtension>::Find;
    unsigned int Find(const char* name, unsigned int hint = NotFound) override;
    unsigned int Find(const CJString& name, unsigned int hint = NotFound) override;
    bool CanPreview() override { return true; }
    CJString GetPreviewButtonName() override { return CJString("Play"); }
    void Preview(unsigned int index) override;
    void NotifyPreviewValueChanged(unsigned int index) override { Preview(index); }
    // Registers and enumerates the "Audio.txt" files, then adds an automatic object for every
    // sound-list entry that no file of the same name (without extension) overrides. Answers
    // the number of sound-list entries.
    // (The count of automatic candidates is SoundList.GetNumItems().)
    void BuildObjectList(const char* listName, const char* folder, unsigned int flags) override;

private:
    CAudioArray() = default;
    int m_Nesting = 0;
    bool m_ReportedNesting = false;
};
