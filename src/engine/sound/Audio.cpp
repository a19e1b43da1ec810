/*
 * Turns a request to play an audio object into sound. CAudioArray::Play looks the object up by
 * index or name and calls its virtual Play; composite kinds come back through the list with a
 * changed request, while CAudioSound ends the chain by setting frequency, volume and pan on a copy
 * of a sound-list entry. The answer travels back along the same path with the CSound it resolved
 * to. SoundList must be filled before BuildObjectList runs, because the automatic objects are made
 * from its entries.
 */
#include "sound/Audio.h"

#include <algorithm>

#include "object/ListProperty.h"
#include "runtime/Hal.h"
#include "sound/AudioStandardTypes.h"
#include "sound/Sound.h"
#include "sound/SoundList.h"

namespace {

CAudio::CAddPlayButtonHook s_AddPlayButtonHook = nullptr;

}  // namespace

// ======================================================================================
// CAudio
// ======================================================================================

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CAudio, 0.0f)

void CAudio::AddProperties() {}

void CAudio::PlayFromEditor() { Play(CAudioPlayProperties(1.0f, 1.0f, 0.0f, false)); }

void CAudio::EditorDoneAttaching(CObjectEditor* editor)
{
    CObject::EditorDoneAttaching(editor);
    if (s_AddPlayButtonHook)
        s_AddPlayButtonHook(editor, this);
}

// The previous hook is handed back so that a caller can put it back or chain to it.
CAudio::CAddPlayButtonHook CAudio::SetAddPlayButtonHook(CAddPlayButtonHook hook)
{
    CAddPlayButtonHook previous = s_AddPlayButtonHook;
    s_AddPlayButtonHook = hook;
    return previous;
}

// ======================================================================================
// CAudioSound
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CAudioSound, 0.0f)

void CAudioSound::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Automatic");
    AddProperty(new CListProperty("Sound", &CAudioSound::m_SoundIndex, &SoundList, eNotEditable));
}

CAudioPlayProperties CAudioSound::Play(const CAudioPlayProperties& request)
{
    CSound* sound = SoundList.GetSound(m_SoundIndex);
    // A resolve-only request skips the playing but still gets the sound in its answer; an index
    // without a sound answers null.
    if (!request.m_DoNotPlay && sound)
        PlayInternal(sound, request);
    CAudioPlayProperties answer(request);
    answer.m_pSound = sound;
    return answer;
}

void CAudioSound::PlayInternal(CSound* sound, const CAudioPlayProperties& request)
{
    CSound* copy = sound->GetAnAvailableCopy();
    if (!copy)
        return;  // this sound already started once in this update
    // The ratio is not clamped here: an original frequency of 44100 with a ratio of 0.5 gives
    // 22050.
    copy->SetFrequency(int(float(copy->GetOriginalFrequency()) * request.m_FrequencyRatio));
    const float volume = std::clamp(request.m_Volume, 0.0f, 1.0f);
    // Maps 0 .. 1 linearly to -3333 .. 0, so 0.5 gives -1666 after truncation. The clamp matters
    // because variations multiply the volume and can push it past 1.
    copy->SetVolume(int(volume * 3333.0f - 3333.0f));
    const float pan = std::clamp(request.m_Pan, -1.0f, 1.0f);
    copy->SetPan(int(pan * 10000.0f));
    copy->Play(0);
}

// ======================================================================================
// CAudioArray
// ======================================================================================

CAudioArray* CAudioArray::Instance()
{
    static CAudioArray s_List;
    return &s_List;
}

CAudioArray::~CAudioArray() = default;

CAudioPlayProperties CAudioArray::Play(unsigned int index, const CAudioPlayProperties& request)
{
    if (index == 0 || index >= GetNumItems())
        return request;
    // m_Nesting counts the Play calls still running on this list. Sixteen may be open at once; the
    // next one inside them returns the request instead of recursing further.
    if (m_Nesting >= kMaxNesting) {
        // Reported once for the life of the list, so a looping object does not flood the debug
        // output.
        if (!m_ReportedNesting) {
            m_ReportedNesting = true;
            CJString text("Audio: \"");
            text += GetJString(index);
            text += "\" plays audio objects nested too deeply (one reaches itself?); it stops there";
            HalOutputDebugString(text.GetCharPtr());
        }
        return request;
    }
    CAudio* audio = GetObject(index);
    if (!audio)
        return request;
    ++m_Nesting;
    const CAudioPlayProperties answer = audio->Play(request);
    --m_Nesting;
    return answer;
}

CAudioPlayProperties CAudioArray::Play(const char* name, const CAudioPlayProperties& request)
{
    const unsigned int index = Find(name, NotFound);
    return index == NotFound ? request : Play(index, request);
}

unsigned int CAudioArray::Find(const char* name, unsigned int hint) { return Find(CJString(name), hint); }

unsigned int CAudioArray::Find(const CJString& name, unsigned int hint)
{
    // The extension goes: from the last "." of the file-name part on.
    CJString bare(name);
    // The backward searches start at the last character; an empty name starts at 0 because the
    // unsigned length minus 1 would wrap.
    const uint32_t last = bare.GetLen() ? bare.GetLen() - 1 : 0;
    const int32_t slash = std::max(bare.FindCharacter('/', last, false), bare.FindCharacter('\\', last, false));
    const int32_t dot = bare.FindCharacter('.', last, false);
    // "Music/Score.wav" has its slash at 5 and its dot at 11 and becomes "Music/Score". In
    // "Set.1/Hit" the dot at 3 lies before the slash at 5, so it belongs to a folder and the name
    // stays whole.
    if (dot >= 0 && dot > slash)
        bare = bare.Mid(0, uint32_t(dot));
    return CObjectArrayTemplate<CAudio, CAudioFileExtension>::Find(bare, hint);
}

void CAudioArray::Preview(unsigned int index) { Play(index, CAudioPlayProperties(1.0f, 1.0f, 0.0f, false)); }

void CAudioArray::BuildObjectList(const char* listName, const char* folder, unsigned int flags)
{
    // The classes are registered before the list is built, since the files name them.
    CAudioSound::SGetClassInfo();
    RegisterStandardAudioTypes();
    CObjectArrayTemplate<CAudio, CAudioFileExtension>::BuildObjectList(listName, folder, flags);
    DoDelayedSetupNowIfNotDoneAlready();
    const unsigned int sounds = SoundList.GetNumItems();
    bool added = false;
    for (unsigned int i = 0; i < sounds; ++i) {
        CJString name = SoundList.GetJString(i);
        name.StripSufixIfPresent(".ogg");
        name.StripSufixIfPresent(".wav");
        // Items added by this loop count too: "Hit.ogg" and "Hit.wav" share one object, made for
        // whichever comes first in SoundList.
        if (Find(name, NotFound) == NotFound) {
            m_Items.Add(new CItem(name, new CAudioSound(i)));
            // The new item went to the end, so lookups in the following rounds must not rely on
            // sorted order.
            SetIsSorted(false);
            added = true;
        }
    }
    // Sorted again, so that names are found by halves and "!None" stays item 0.
    if (added) {
        Sort();
        RebuildFolderTree();
    }
}
