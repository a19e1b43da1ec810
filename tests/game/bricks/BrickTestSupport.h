// The bricks' test world: a copy of the shipped data with the asset lists built, a playfield, test
// style sheets and audio objects written into the copy, bricks placed from style sheets, a hitter
// of chosen player and strength, and an audio object that logs what it is asked to play.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameClassCheckLists.h"
#include "TempDataFolder.h"
#include "game/bricks/BrickKinds.h"
#include "game/core/BallAI.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "game/progress/Stats.h"
#include "image/SequenceList.h"
#include "sound/Audio.h"

// An audio object that logs the item name of each play request instead of sounding.
class CRecordingAudio : public CAudio {
    DECLARE_PERSISTENT_CLASS(CRecordingAudio, CAudio)
    CRecordingAudio();
    ~CRecordingAudio() override;
    CAudioPlayProperties Play(const CAudioPlayProperties& request) override;

    static std::vector<std::string> s_Played;
};

// How often the audio item was played since the log was last cleared.
inline int Plays(const char* item)
{
    int count = 0;
    for (const std::string& played : CRecordingAudio::s_Played)
        count += played == item;
    return count;
}

// The list index of the sequence the sprite's first layer shows, or NotFound.
inline unsigned int ShownSequence(CLayeredSprite* sprite)
{
    CSpriteLayer* layer = sprite ? sprite->GetLayer(0) : nullptr;
    return layer && layer->GetSequence() ? DefaultSequenceList.GetObjectIndexForPObject(layer->GetSequence())
                                         : CVirtualArray::NotFound;
}

// A ball or shot of a chosen player and strength, on a sprite of its own.
class CTestHitter : public CHitterOfBricks {
public:
    explicit CTestHitter(unsigned int player = 0, float strength = 1.0f) : m_Player(player), m_Strength(strength)
    {
        m_Sprite.AttachAI(this);
    }
    ~CTestHitter() override { m_Sprite.m_pAI = nullptr; }
    void Update(CSprite* sprite, unsigned int flags) override { UpdateNext(sprite, flags); }
    void CheckSync2() override {}
    float GetHitterStrength() override { return m_Strength; }
    CLayeredSprite* GetOwnerSprite() override { return &m_Sprite; }
    unsigned int GetPlayerIndex() override { return m_Player; }

    CLayeredSprite m_Sprite;
    unsigned int m_Player;
    float m_Strength;
};

class CBrickWorldTest : public CTempDataFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes an object file below the copy's "Resources/" (the text without its class line's
    // braces is given whole).
    void WriteResource(const std::string& relative, const std::string& text);
    // A style sheet file "Resources/Brick Style Sheets/<name>.BrickStyleSheet.txt".
    void WriteStyleSheet(const std::string& name, const std::string& text);
    // Two sequences that a layer never plays to their end: "Test/Empty" has no frames, "Test/Still"
    // one frame at 0 frames per second.
    void WriteSequencesThatNeverEnd();
    // Rebuilds the lists after files were written.
    void RebuildLists();
    unsigned int StyleIndex(const char* name);
    CBrickStyleSheet* Style(const char* name);

    // A brick of the style sheet bound to a new sprite at the screen position, in the playfield's
    // brick list.
    CLayeredSprite* Place(const char* styleName, float x, float y);
    static CBrickBase* BrickOf(CSprite* sprite);
    template <class T>
    static T* KindOf(CSprite* sprite)
    {
        return TemplateSafeCast<T>(BrickOf(sprite));
    }

    unsigned int BricksDestroyed() const;
    // The explosions the playfield spawned.
    std::vector<CSprite*> Explosions();

    CPlayfield* m_pPlayfield = nullptr;
};
