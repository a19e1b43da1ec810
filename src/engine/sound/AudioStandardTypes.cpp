/*
 * Implements the audio objects that choose or alter what is played before handing it on. A set
 * picks an index from its array, a variation multiplies the pitch or volume in a copy of the
 * request, and both then call CAudioArray::Play, which may lead to a further set or variation
 * before a sound is reached. Changes therefore add up along the chain, and the answer returns with
 * the altered values. The random choices and ratios use the local generator, while the shuffle
 * uses NetRand. RegisterStandardAudioTypes must run before the "Audio" files are read.
 */
#include "sound/AudioStandardTypes.h"

#include <algorithm>
#include <utility>

#include "object/ListProperty.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyTypes.h"
#include "runtime/Formulas.h"
#include "runtime/Rand.h"

namespace {

// The "Audio" index of a variation: the audio object it plays.
template <class C>
CListProperty* NewAudioIndexProperty(unsigned int C::*field)
{
    // The choices come from the whole "Audio" list, so a variation can point to another variation
    // or back to itself; the depth limit in CAudioArray::Play ends such a loop.
    return new CListProperty("Audio", field, CAudioArray::Instance(), eEditable);
}

// A ratio from the local generator between two limits given either way round: [low, high).
float DrawRatio(float limit1, float limit2)
{
    // Limits entered as 1.2 and 0.8 reach Rand as 0.8 and 1.2, so designers need not keep "Lower"
    // below "Higher".
    return CRand::GetLocalRand().Rand(std::min(limit1, limit2), std::max(limit1, limit2));
}

// A pitch or volume ratio: 0 .. 2 in steps of 0.01, default 1.
template <class C>
CFloatProperty* NewRatioProperty(const char* name, float C::*field)
{
    return new CFloatProperty(name, field, eEditable, 1.0f, nullptr, 0.0f, 2.0f, 0.01f);
}

}  // namespace

// ======================================================================================
// Sets
// ======================================================================================

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CAudioSet, 0.0f)

void CAudioSet::AddProperties()
{
    // The array property works on the count, capacity and pointer members together, so the three
    // must stay consistent. Its element property has offset 0 and the size of one unsigned int
    // because an element is the bare index, not a struct with fields.
    auto* set = new CPropertyArrayProperty(
        "Audio Set", &CAudioSet::m_NumAudioIndexes, &CAudioSet::m_AudioIndexCapacity, &CAudioSet::m_pAudioIndexSet,
        new CListProperty("Audio", 0, uint32_t(sizeof(unsigned int)), (unsigned int*)nullptr, CAudioArray::Instance(),
                          eEditable),
        eEditable, nullptr, false);
    set->SetItemName("m_AudioIndexSet");
    set->SetLegacyName("Random List");
    AddProperty(set);
}

IMPLEMENT_PERSISTENT_CLASS(CAudioRandomFromSet, 0.0f)

void CAudioRandomFromSet::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Set");
    SGetClassInfo()->SetClassDescription(
        "Pick which audio to play at random.  Each time this audio is played it randomly decides with audio to play "
        "next.  It is posable for onc audio to be play twice in a row or more and another audio to never play.");
}

CAudioPlayProperties CAudioRandomFromSet::Play(const CAudioPlayProperties& request)
{
    // Without this test the unsigned count minus 1 would wrap and the draw below would get a
    // meaningless upper bound.
    if (m_NumAudioIndexes == 0)
        return request;
    // The upper bound is itself a possible result: three entries ask for 0 to 2. An entry of 0 may
    // be drawn as well, and then the list plays nothing.
    const int32_t i = CRand::GetLocalRand().Rand(int32_t(0), int32_t(m_NumAudioIndexes - 1));
    return CAudioArray::Instance()->Play(m_pAudioIndexSet[i], request);
}

IMPLEMENT_PERSISTENT_CLASS(CAudioSeriesFromSet, 0.0f)

void CAudioSeriesFromSet::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Set");
    SGetClassInfo()->SetClassDescription("Play a different audio each time this audio is executed.  The audio are "
                                         "played in sequential order.");
    auto* next = new CUintProperty("Debug/Next Set Index", "0 Based", &CAudioSeriesFromSet::m_NextSetIndex,
                                   eEditableDisabled, 0u);
    next->SetDisplayFormula(&Add1Formula);
    AddProperty(next);
}

// Takes the entry at m_NextSetIndex and then moves on. With three entries, the plays use 0, 1 and
// 2 and leave the index at 3; the fourth play wraps it to 0 and calls AtTopOfList before choosing.
// A resolve-only request changes neither the index nor the order.
CAudioPlayProperties CAudioSeriesFromSet::Play(const CAudioPlayProperties& request)
{
    if (!request.m_DoNotPlay) {
        // Wrapping at the start of a play, not after the last entry, also covers a set that has
        // become shorter since the previous play.
        if (m_NextSetIndex >= m_NumAudioIndexes)
            m_NextSetIndex = 0;
        // The index starts at 0, so this runs before the very first play too, and a shuffled set
        // does not begin in its stored order.
        if (m_NextSetIndex == 0)
            AtTopOfList();
    }
    CAudioPlayProperties answer(request);
    // The bound is tested again because a resolve-only request skips the wrap above and can find
    // the index one past the last entry; it then gets its request back unchanged. An empty set
    // takes the same way out.
    if (m_NumAudioIndexes > 0 && m_NextSetIndex < m_NumAudioIndexes && m_pAudioIndexSet[m_NextSetIndex] != 0)
        answer = CAudioArray::Instance()->Play(m_pAudioIndexSet[m_NextSetIndex], request);
    // Advances even when the entry was 0, so an empty slot takes its turn as one silent play.
    if (!request.m_DoNotPlay)
        ++m_NextSetIndex;
    return answer;
}

IMPLEMENT_PERSISTENT_CLASS(CAudioShuffledFromSet, 0.0f)

void CAudioShuffledFromSet::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Set");
    SGetClassInfo()->SetClassDescription(
        "Play a different audio each time this audio is played.  The audio are done in RANDOM order.  An audio is "
        "never played twice in a row and no audio is played a second time until all the audio have been played at "
        "least once.  This does not pick any audio at random.  Instead it does each audio in a random order.");
}

// Swaps the entries in place, so a new shuffle starts from the order the last one left. It takes
// one draw per entry, four for a set of four, and changing that number would shift the later
// results of NetRand. Play does not call this for resolve-only requests, so merely asking for the
// sound uses no draws.
void CAudioShuffledFromSet::AtTopOfList()
{
    // Drawn from the gameplay generator: replays depend on these draws.
    for (unsigned int i = 0; i < m_NumAudioIndexes; ++i)
        std::swap(m_pAudioIndexSet[i], m_pAudioIndexSet[NetRand.Rand(uint32_t(m_NumAudioIndexes))]);
}

// ======================================================================================
// Variations
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CAudioRandomFrequency, 0.0f)

void CAudioRandomFrequency::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Frequency");
    AddProperty(NewAudioIndexProperty(&CAudioRandomFrequency::m_AudioIndex));
    AddProperty(NewRatioProperty("Lower Pitch Ratio Limit", &CAudioRandomFrequency::m_LowerPitchRatio));
    AddProperty(NewRatioProperty("Higher Pitch Ratio Limit", &CAudioRandomFrequency::m_HigherPitchRatio));
}

CAudioPlayProperties CAudioRandomFrequency::Play(const CAudioPlayProperties& request)
{
    CAudioPlayProperties changed(request);
    // Multiplying keeps what outer variations did: a request at 1.5 with a drawn 0.8 goes on at
    // 1.2. The ratio is drawn anew per call, for resolve-only requests too.
    changed.m_FrequencyRatio *= DrawRatio(m_LowerPitchRatio, m_HigherPitchRatio);
    return CAudioArray::Instance()->Play(m_AudioIndex, changed);
}

IMPLEMENT_PERSISTENT_CLASS(CAudioAdjustFrequency, 0.0f)

void CAudioAdjustFrequency::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Frequency");
    AddProperty(NewAudioIndexProperty(&CAudioAdjustFrequency::m_AudioIndex));
    AddProperty(NewRatioProperty("Pitch Ratio", &CAudioAdjustFrequency::m_PitchRatio));
}

CAudioPlayProperties CAudioAdjustFrequency::Play(const CAudioPlayProperties& request)
{
    CAudioPlayProperties changed(request);
    // Two nested objects with a ratio of 0.5 give a quarter of the original frequency.
    changed.m_FrequencyRatio *= m_PitchRatio;
    return CAudioArray::Instance()->Play(m_AudioIndex, changed);
}

IMPLEMENT_PERSISTENT_CLASS(CAudioAdjustVolume, 0.0f)

void CAudioAdjustVolume::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Volume");
    AddProperty(NewAudioIndexProperty(&CAudioAdjustVolume::m_AudioIndex));
    // The value is stored as a ratio, 1.0 meaning unchanged and 5.0 the upper limit, and Play
    // multiplies by it directly.
    auto* volume = new CFloatProperty("Volume", "Percent", &CAudioAdjustVolume::m_Volume, eEditable, 1.0f, nullptr,
                                      0.0f, 5.0f, 1.0f);
    volume->SetDisplayFormula(&WholesToPercentageFormula);
    volume->SetDescription("Change the volume of the Audio to be played.\nNOTE: No sound will actually play louder "
                           "than its recorded volume.");
    AddProperty(volume);
}

CAudioPlayProperties CAudioAdjustVolume::Play(const CAudioPlayProperties& request)
{
    CAudioPlayProperties changed(request);
    // The product may exceed 1 here, as the clamp comes in CAudioSound::PlayInternal at the end of
    // the chain. A volume of 2.0 followed by 0.25 thus gives 0.5, where clamping at this step
    // would give 0.25.
    changed.m_Volume *= m_Volume;
    return CAudioArray::Instance()->Play(m_AudioIndex, changed);
}

IMPLEMENT_PERSISTENT_CLASS(CAudioRandomVolume, 0.0f)

void CAudioRandomVolume::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Frequency");
    AddProperty(NewAudioIndexProperty(&CAudioRandomVolume::m_AudioIndex));
    AddProperty(NewRatioProperty("Lower Volume Ratio Limit", &CAudioRandomVolume::m_LowerVolumeRatio));
    AddProperty(NewRatioProperty("Higher Volume Ratio Limit", &CAudioRandomVolume::m_HigherVolumeRatio));
}

CAudioPlayProperties CAudioRandomVolume::Play(const CAudioPlayProperties& request)
{
    CAudioPlayProperties changed(request);
    // Scales the incoming volume, so a request at 0.5 with a drawn ratio of 1.5 goes on at 0.75.
    changed.m_Volume *= DrawRatio(m_LowerVolumeRatio, m_HigherVolumeRatio);
    return CAudioArray::Instance()->Play(m_AudioIndex, changed);
}

// CAudioArray::BuildObjectList calls this before it builds the list. A new kind needs its own line
// here; CAudioSet has none because it is abstract and serves as a base.
void RegisterStandardAudioTypes()
{
    CAudioRandomFromSet::SGetClassInfo();
    CAudioSeriesFromSet::SGetClassInfo();
    CAudioShuffledFromSet::SGetClassInfo();
    CAudioRandomFrequency::SGetClassInfo();
    CAudioAdjustFrequency::SGetClassInfo();
    CAudioAdjustVolume::SGetClassInfo();
    CAudioRandomVolume::SGetClassInfo();
}
