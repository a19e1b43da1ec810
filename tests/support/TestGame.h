// Test double of the game object: a CGameBase that records its updates and draws and answers
// the game's abstract queries, so the application frame's start-up, scheduler and draw can be
// driven without the game; and the way tests delete a game.
#pragma once

#include <vector>

#include "app/GameBase.h"
#include "sound/SoundList.h"

class CTestGame : public CGameBase {
public:
    explicit CTestGame(CSlideShow* slideShow = nullptr, const char* startMusic = nullptr)
        : CGameBase(1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 12.0f, slideShow, startMusic, nullptr)
    {
    }
    void Update(float dt) override
    {
        m_Updates.push_back(dt);
        CGameBase::Update(dt);
    }
    bool Draw() override
    {
        ++m_Draws;
        m_LastDrawFlipped = CGameBase::Draw();
        return m_LastDrawFlipped;
    }
    bool CharTyped(unsigned int character) override
    {
        m_Typed.push_back(character);
        return character == 'y';
    }
    double GetSimulationRunningTime() const override { return 0.0; }
    double GetTotalPlayingTime() const override { return 0.0; }
    bool CurrentlyReadingOrWritingSaveGame() const override { return false; }
    bool IsMainMenuVisible() const override { return false; }

    std::vector<float> m_Updates;
    std::vector<unsigned int> m_Typed;
    unsigned int m_Draws = 0;
    bool m_LastDrawFlipped = false;
};

// Deletes the game (its shutdown closes the audio device) and forgets the sound list's sounds,
// which belonged to the closed device, so the next game of the same process starts afresh.
template <class TGame>
inline void DeleteTestGame(TGame*& game)
{
    delete game;
    game = nullptr;
    SoundList.RemoveAll();
}
