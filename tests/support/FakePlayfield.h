// Test doubles of the playfield's surroundings: services that hold their own levels and record
// what the playfield asks of the game object and which sounds it plays (put in place for the
// double's lifetime), a brick layer that lays until told to stop, and a ball and a ship that
// record the contacts the collision passes hand them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/core/BallAI.h"
#include "game/core/BrickLayer.h"
#include "game/core/BrickLayout.h"
#include "game/core/LayeredSprite.h"
#include "game/core/PlayerAI.h"
#include "game/core/Playfield.h"
#include "geometry/Polygon2D.h"
#include "gui/JWindow.h"
#include "layout/TextSubstitution.h"
#include "runtime/File.h"

class CFakePlayfieldServices : public CPlayfieldServices {
public:
    CFakePlayfieldServices() { m_pPrevious = CPlayfield::SetServices(this); }
    ~CFakePlayfieldServices() override
    {
        CPlayfield::SetServices(m_pPrevious);
        for (CJWindow* window : m_OpenedWindows)
            delete window;  // those not deleted since (a deleted window's pointer is null)
    }
    CFakePlayfieldServices(const CFakePlayfieldServices&) = delete;
    CFakePlayfieldServices& operator=(const CFakePlayfieldServices&) = delete;

    // Appends a round to the active set (or to the master list); answers it.
    CBrickLayout* AddRound(const char* name, bool master = false)
    {
        auto& list = master ? m_MasterRounds : m_Rounds;
        list.push_back(std::make_unique<CBrickLayout>());
        list.back()->SetDisplayName(CJString(name));
        if (master)
            m_MasterRoundNames.push_back(name);
        return list.back().get();
    }
    // Every round of the active set gets the same settings.
    void AddRounds(unsigned int count)
    {
        for (unsigned int i = 0; i < count; ++i)
            AddRound(("Level " + std::to_string(i + 1)).c_str());
    }

    CBrickLayout* GetRound(unsigned int index) override
    {
        return index < m_Rounds.size() ? m_Rounds[index].get() : nullptr;
    }
    // Every round of the double is in memory.
    CBrickLayout* GetRoundIfLoaded(unsigned int index) override { return GetRound(index); }
    unsigned int GetNumRounds() override { return unsigned(m_Rounds.size()); }
    CBrickLayout* GetMasterRound(unsigned int index) override
    {
        return index < m_MasterRounds.size() ? m_MasterRounds[index].get() : nullptr;
    }
    unsigned int GetNumMasterRounds() override { return unsigned(m_MasterRounds.size()); }
    unsigned int ListMasterRoundFolder(const char*) override { return GetNumMasterRounds(); }
    CJString GetMasterRoundName(unsigned int index) override
    {
        return index < m_MasterRoundNames.size() ? CJString(m_MasterRoundNames[index].c_str()) : CJString();
    }
    unsigned int FindMasterRound(const char* name) override
    {
        for (size_t i = 0; i < m_MasterRoundNames.size(); ++i)
            if (CJString(m_MasterRoundNames[i].c_str()).CompareNoCase(name) == 0)
                return unsigned(i);
        return CVirtualArray::NotFound;
    }
    bool IsTrophySetActive() override { return m_TrophySet; }

    bool IsGameMode() override { return m_GameMode; }
    CControlConfiguration* GetPlayerControls(unsigned int player) override
    {
        return player < 3 ? m_pControls[player] : nullptr;
    }
    void ShowLoadingScreen() override { Log("ShowLoadingScreen"); }
    void HideLoadingScreen() override { Log("HideLoadingScreen"); }
    void RoundNumberChanged() override {}
    void NumLivesChanged() override {}
    void ChangeMenuAnimation() override { Log("ChangeMenuAnimation"); }
    void InvalidateWholeBackground() override { Log("InvalidateWholeBackground"); }
    void SetModeLimbo() override { Log("SetModeLimbo"); }
    void ActivateMainMenu() override { Log("ActivateMainMenu"); }
    void StartNewGame(unsigned int difficulty, unsigned int roundIndex, bool fromEditor) override
    {
        Log("StartNewGame " + std::to_string(difficulty) + " " + std::to_string(roundIndex) + " " +
            std::to_string(fromEditor));
    }
    // Keeps the window as an open window until it is destroyed (or refuses it, m_RefuseWindows);
    // with a window tree given (m_pWindowTree) the window is opened in it and the tree owns it.
    bool OpenWindow(CJWindow* window, bool modal) override
    {
        if (!window)
            return false;
        if (m_RefuseWindows) {
            delete window;
            return false;
        }
        m_OpenedModal.push_back(modal);
        if (m_pWindowTree) {
            m_pWindowTree->OpenWindow(window, eWinPosKeep);
            return true;
        }
        m_OpenedWindows.emplace_back(window);
        return true;
    }
    void FadeScreen(bool down, float seconds, float level, bool wait) override
    {
        Log(std::string(down ? "FadeDown " : "FadeUp ") + std::to_string(seconds) + " " + std::to_string(level) + " " +
            std::to_string(wait));
    }
    unsigned int GetBackgroundDetailLevel() override { return m_DetailLevel; }
    bool IsMainMenuMode() override { return m_MainMenuMode; }
    CDirtyRectFrame* GetGameBuffer() override { return nullptr; }
    // Records the slide's frame, and the probe text with the slide's substitutions applied; the
    // frame counts as read from its file, as the game's slide reads it (for the load-order log).
    void ShowSlideScreen(const char* frameName, const CFrameOverlayOptions*, CTextSubstitutionList* substitutions,
                         bool keep) override
    {
        CFileBuf::LoadOrderLogAddFile((std::string("Resources/") + frameName + ".PNG").c_str());
        Log(std::string("Slide ") + frameName + (keep ? " kept" : ""));
        m_SlideTexts.push_back(substitutions ? substitutions->ApplyToString(m_SlideProbe.c_str()).GetCharPtr() : "");
    }
    void PlaySound(const char* name, const CSprite* at) override
    {
        m_Sounds.push_back(name ? name : "");
        m_SoundSprites.push_back(at);
    }
    void PlayAudio(const char* name) override { m_Audio.push_back(name ? name : ""); }
    void PlayAudio(unsigned int index) override
    {
        if (!index)
            return;
        std::string name("#");
        name += std::to_string(index);
        m_Audio.push_back(name);
    }

    // No private sounds: the ships hold none.
    CSound* LockPrivateSound(const char* name) override
    {
        m_PrivateSounds.push_back(name ? name : "");
        return nullptr;
    }
    void ReleasePrivateSound(const char*, CSound*) override {}

    // How many times the name was played.
    unsigned int CountSound(const char* name) const
    {
        unsigned int count = 0;
        for (const std::string& sound : m_Sounds)
            count += sound == name;
        return count;
    }
    bool Called(const std::string& call) const
    {
        for (const std::string& entry : m_Calls)
            if (entry == call)
                return true;
        return false;
    }

    std::vector<std::unique_ptr<CBrickLayout>> m_Rounds;
    std::vector<std::unique_ptr<CBrickLayout>> m_MasterRounds;
    std::vector<std::string> m_MasterRoundNames;
    bool m_TrophySet = false;
    bool m_GameMode = true;
    unsigned int m_DetailLevel = 2;
    bool m_MainMenuMode = false;
    CControlConfiguration* m_pControls[3] = {nullptr, nullptr, nullptr};
    std::vector<std::string> m_Calls;
    std::vector<std::string> m_Sounds;
    std::vector<const CSprite*> m_SoundSprites;
    std::vector<std::string> m_Audio;
    std::vector<std::string> m_PrivateSounds;
    std::vector<CJWindowPointer> m_OpenedWindows;
    std::vector<bool> m_OpenedModal;
    CJWindow* m_pWindowTree = nullptr;  // not owned
    bool m_RefuseWindows = false;       // as with no window tree: every window deleted, none opens
    std::string m_SlideProbe;
    std::vector<std::string> m_SlideTexts;

private:
    void Log(const std::string& call) { m_Calls.push_back(call); }
    CPlayfieldServices* m_pPrevious = nullptr;
};

// A brick layer that lays until the test (or a cancel) ends it; the end calls
// DoneSpawningBricks as a layer that laid every brick.
class CFakeBrickLayer : public CBrickLayer {
public:
    void StartLayingBricks(CBrickLayout* level, bool applyMusic) override
    {
        m_pLevel = level;
        m_ApplyMusic = applyMusic;
        ++m_Starts;
        m_Laying = true;
    }
    void Update() override
    {
        ++m_Updates;
        if (m_Laying && m_FinishAtNextUpdate)
            Finish();
    }
    bool IsStillLaying() const override { return m_Laying; }
    void Draw(CFrameInterface*) override {}
    void Cancel() override
    {
        ++m_Cancels;
        if (m_Laying)
            Finish();
    }
    void Finish()
    {
        m_Laying = false;
        CPlayfield::Instance()->DoneSpawningBricks();
    }

    bool m_Laying = false;
    bool m_FinishAtNextUpdate = true;
    CBrickLayout* m_pLevel = nullptr;
    bool m_ApplyMusic = false;
    int m_Starts = 0;
    int m_Updates = 0;
    int m_Cancels = 0;
};

// A ball that records the bricks and ships it meets and does nothing on its own (no speed, walls
// or art of its own: it keeps the sprite the test made); its player, special attributes and an
// optional collision polygon are the test's.
class CFakeBall : public CBallAI {
public:
    explicit CFakeBall(unsigned int player = 0xFFFFFFFFu) { m_LastTouchedByPlayer = player; }
    void Initialize(CLayeredSprite* sprite, const CArrayPOD<CBallPlugIn*>*, bool small) override
    {
        m_pOwnerSprite = sprite;
        m_SmallMode = small;
        if (sprite)
            sprite->AttachAI(this);
    }
    void Update(CSprite* sprite, unsigned int flags) override { UpdateNext(sprite, flags); }
    const CPolygon2D* GetCollisionPolygon(CSprite*) override { return m_pPolygon; }
    void HitBrick(CSprite*, CSprite* brick, bool passedThrough, const CFPoint& normal) override
    {
        m_Bricks.push_back(brick);
        m_Passed.push_back(passedThrough);
        m_Normals.push_back(normal);
    }
    void HitPaddle(CSprite*, CSprite* ship) override { m_Paddles.push_back(ship); }
    void GiveSpeedBoost(float factor, unsigned int steps) override
    {
        m_BoostFactor = factor;
        m_BoostSteps = steps;
        ++m_Boosts;
    }
    unsigned int GetNumberOfSpecialAttributesBallHas() override { return m_SpecialAttributes; }

    const CPolygon2D* m_pPolygon = nullptr;
    std::vector<CSprite*> m_Bricks;
    std::vector<bool> m_Passed;
    std::vector<CFPoint> m_Normals;
    std::vector<CSprite*> m_Paddles;
    float m_BoostFactor = 0.0f;
    unsigned int m_BoostSteps = 0;
    int m_Boosts = 0;
    unsigned int m_SpecialAttributes = 0;
};

// A ship that records the balls it is offered and catches them when told to.
class CFakeShip : public CPlayerAI {
public:
    CFakeShip(CLayeredSprite* ship, unsigned int player, CControlConfiguration* controls = nullptr)
        : CPlayerAI(ship, 0, player, controls)
    {
    }
    bool TryToCatchBall(CLayeredSprite*, CLayeredSprite* ball) override
    {
        m_Offered.push_back(ball);
        return m_Catches;
    }
    void LanunchBall(CLayeredSprite* ship) override
    {
        ++m_Launches;
        CPlayerAI::LanunchBall(ship);
    }

    bool m_Catches = false;
    std::vector<CLayeredSprite*> m_Offered;
    int m_Launches = 0;
};
