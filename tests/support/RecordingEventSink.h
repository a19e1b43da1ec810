// Test double of the event pump's sink: keeps the keyboard and mouse state the pump reports and
// records every call, so the pump's translation can be checked without the application frame.
#pragma once

#include <string>
#include <vector>

#include "platform/WindowSDL.h"

// Turns each reported event into a short text in one list, so a test can compare the order of
// different kinds of event. Key presses, typed characters and double clicks also go as raw numbers
// into lists of their own. The queries leave no entry and answer from public fields, which a test
// can set beforehand.
class CRecordingEventSink : public CSystemEventSink {
public:
    bool HasGame() override { return m_HasGame; }
    void ApplicationActiveChanged(bool active) override { Log(std::string("active ") + (active ? "1" : "0")); }
    void SoundStateForAppState(bool active) override { Log(std::string("sound ") + (active ? "1" : "0")); }
    void ResolutionChanged() override { Log("resolution"); }
    void KeyDown(unsigned int code) override
    {
        // A history of presses, not the set of keys held: KeyUp takes nothing out, so a repeated
        // press stands here twice.
        m_KeysDown.push_back(code);
        Log("down " + std::to_string(code));
    }
    void KeyUp(unsigned int code) override { Log("up " + std::to_string(code)); }
    void CharacterTyped(unsigned int character) override
    {
        m_Typed.push_back(character);
        Log("char " + std::to_string(character));
    }
    void MouseMoved(int x, int y) override { Log("move " + std::to_string(x) + "," + std::to_string(y)); }
    unsigned int ReadMouseButtons() override { return m_Buttons; }
    void SetMouseButtons(unsigned int mask) override
    {
        // Kept so that the next ReadMouseButtons answers this mask.
        m_Buttons = mask;
        Log("buttons " + std::to_string(mask));
    }
    void MouseDoubleClicked(unsigned int bits) override
    {
        m_DoubleClicks.push_back(bits);
        Log("double " + std::to_string(bits));
    }
    // The cast cuts toward zero: 1.5 is logged as "wheel 1", and 0.5 or -0.5 as "wheel 0".
    void MouseWheel(float delta) override { Log("wheel " + std::to_string(int(delta))); }
    bool IsMouseLockedToWindow() override { return m_Locked; }
    // Leaves m_Locked alone, so IsMouseLockedToWindow answers as before until the test changes the
    // field.
    void UnlockMouseFromWindow() override { Log("unlock"); }
    void SetMouseVisible(bool visible) override
    {
        m_Visible = visible;
        Log(std::string("visible ") + (visible ? "1" : "0"));
    }
    bool ShouldSleepWhileInactive() override { return m_SleepWhileInactive; }
    void StopAllSoundsForQuit() override { Log("stop sounds"); }
    void DeleteGameForQuit() override { Log("delete game"); }

    void Log(const std::string& entry) { m_Calls.push_back(entry); }
    // Empties the records only; the button mask, the visibility and the preset answers carry over.
    void Clear()
    {
        m_Calls.clear();
        m_KeysDown.clear();
        m_Typed.clear();
        m_DoubleClicks.clear();
    }

    bool m_HasGame = true;
    bool m_SleepWhileInactive = false;
    bool m_Locked = false;
    bool m_Visible = false;
    unsigned int m_Buttons = 0;
    std::vector<std::string> m_Calls;
    std::vector<unsigned int> m_KeysDown;
    std::vector<unsigned int> m_Typed;
    std::vector<unsigned int> m_DoubleClicks;
};
