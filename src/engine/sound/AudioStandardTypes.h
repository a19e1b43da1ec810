// Audio sets and variations: designer-made audio objects that pick one of several audio objects
// each time (at random, in series, shuffled) or play one with its pitch or volume changed. Each
// ends in CAudioArray::Play of the object it chose, with a changed copy of the request.
#pragma once

#include "sound/Audio.h"

// A list of "Audio" list indexes (0 = none).
class CAudioSet : public CAudio {
    DECLARE_PERSISTENT_CLASS(CAudioSet, CAudio)
    CAudioSet() { InitProperties(); }
    ~CAudioSet() override { FreeProperties(); }

    unsigned int* m_pAudioIndexSet = nullptr;
    unsigned int m_NumAudioIndexes = 0;
    unsigned int m_AudioIndexCapacity = 0;
};

// Plays one entry chosen by the local generator each time.
class CAudioRandomFromSet : public CAudioSet {
    DECLARE_PERSISTENT_CLASS(CAudioRandomFromSet, CAudioSet)
    CAudioRandomFromSet() { InitProperties(); }
    ~CAudioRandomFromSet() override { FreeProperties(); }

    CAudioPlayProperties Play(const CAudioPlayProperties& request) override;
};

// Plays the entries in order, starting over after the last.
class CAudioSeriesFromSet : public CAudioSet {
    DECLARE_PERSISTENT_CLASS(CAudioSeriesFromSet, CAudioSet)
    CAudioSeriesFromSet() { InitProperties(); }
    ~CAudioSeriesFromSet() override { FreeProperties(); }

    CAudioPlayProperties Play(const CAudioPlayProperties& request) override;
    // Called whenever the series starts over.
    virtual void AtTopOfList() {}

    unsigned int m_NextSetIndex = 0;
};

// A series whose order is shuffled anew, from NetRand, each time it starts over.
class CAudioShuffledFromSet : public CAudioSeriesFromSet {
    DECLARE_PERSISTENT_CLASS(CAudioShuffledFromSet, CAudioSeriesFromSet)
    CAudioShuffledFromSet() { InitProperties(); }
    ~CAudioShuffledFromSet() override { FreeProperties(); }

    void AtTopOfList() override;
};

// Plays "Audio" at a pitch ratio drawn between two limits.
class CAudioRandomFrequency : public CAudio {
    DECLARE_PERSISTENT_CLASS(CAudioRandomFrequency, CAudio)
    CAudioRandomFrequency() { InitProperties(); }
    ~CAudioRandomFrequency() override { FreeProperties(); }

    CAudioPlayProperties Play(const CAudioPlayProperties& request) override;

    unsigned int m_AudioIndex = 0;
    float m_LowerPitchRatio = 1.0f;
    float m_HigherPitchRatio = 1.0f;
};

// Plays "Audio" at a fixed pitch ratio.
class CAudioAdjustFrequency : public CAudio {
    DECLARE_PERSISTENT_CLASS(CAudioAdjustFrequency, CAudio)
    CAudioAdjustFrequency() { InitProperties(); }
    ~CAudioAdjustFrequency() override { FreeProperties(); }

    CAudioPlayProperties Play(const CAudioPlayProperties& request) override;

    unsigned int m_AudioIndex = 0;
    float m_PitchRatio = 1.0f;
};

// Plays "Audio" with its volume scaled.
class CAudioAdjustVolume : public CAudio {
    DECLARE_PERSISTENT_CLASS(CAudioAdjustVolume, CAudio)
    CAudioAdjustVolume() { InitProperties(); }
    ~CAudioAdjustVolume() override { FreeProperties(); }

    CAudioPlayProperties Play(const CAudioPlayProperties& request) override;

    unsigned int m_AudioIndex = 0;
    float m_Volume = 1.0f;
};

// Plays "Audio" with its volume scaled by a ratio drawn between two limits.
class CAudioRandomVolume : public CAudio {
    DECLARE_PERSISTENT_CLASS(CAudioRandomVolume, CAudio)
    CAudioRandomVolume() { InitProperties(); }
    ~CAudioRandomVolume() override { FreeProperties(); }

    CAudioPlayProperties Play(const CAudioPlayProperties& request) override;

    unsigned int m_AudioIndex = 0;
    float m_LowerVolumeRatio = 1.0f;
    float m_HigherVolumeRatio = 1.0f;
};

// Registers every kind above with the class factory, so "Audio.txt" files can name them.
void RegisterStandardAudioTypes();
