// CFakeMice: a multi-mouse reader of plain mice that the test moves and clicks, put in place of
// the reader in use for the life of the object (CZimboFrolic::SetInstance).
#pragma once

#include <memory>
#include <vector>

#include "app/ZimboFrolic.h"

// Plain mouse state that a test sets directly, served through a reader that replaces the current
// one until it is destroyed. Button presses are latched apart from the held state, so a press
// released before anyone asks is still reported, once. The scroll change is likewise cleared by
// reading it.
class CFakeMouse : public CZimboFrolicMouse {
public:
    int GetXPosition() override { return m_X; }
    int GetYPosition() override { return m_Y; }
    void SetXPosition(int x) override { m_X = x; }
    void SetYPosition(int y) override { m_Y = y; }
    unsigned int GetButtonStates() override { return m_Buttons; }
    void SetButtonStates(unsigned int states) override
    {
        // Must run before m_Buttons is overwritten, as only newly pressed buttons are latched:
        // going from 1 to 3 adds bit 2, and repeating 3 adds nothing.
        m_Pressed |= states & ~m_Buttons;
        m_Buttons = states;
    }
    bool GetButtonWasPressed(unsigned int button) override
    {
        // The range test comes first because shifting a 32-bit value by 32 or more is undefined.
        const bool pressed = button < 32 && (m_Pressed >> button) & 1u;
        if (button < 32)
            m_Pressed &= ~(1u << button);
        return pressed;
    }
    int GetScrollChange() override
    {
        const int change = m_Scroll;
        m_Scroll = 0;
        return change;
    }

    void MoveTo(int x, int y)
    {
        m_X = x;
        m_Y = y;
    }

    int m_X = 0;
    int m_Y = 0;
    unsigned int m_Buttons = 0;
    unsigned int m_Pressed = 0;
    int m_Scroll = 0;  // the wheel's change until asked
};

class CFakeMice : public CZimboFrolic {
public:
    explicit CFakeMice(unsigned int count)
    {
        for (unsigned int i = 0; i < count; ++i)
            m_Mice.push_back(std::make_unique<CFakeMouse>());
        m_pPrevious = CZimboFrolic::SetInstance(this);
    }
    ~CFakeMice() override { CZimboFrolic::SetInstance(m_pPrevious); }
    CFakeMice(const CFakeMice&) = delete;
    CFakeMice& operator=(const CFakeMice&) = delete;

    unsigned int GetNumberOfMice() override { return unsigned(m_Mice.size()); }
    CZimboFrolicMouse* GetMouse(unsigned int index) override
    {
        return index < m_Mice.size() ? m_Mice[index].get() : nullptr;
    }
    // Keeps the mice, so pointers from GetMouse hold until this object is destroyed.
    void DeleteAllMice() override {}
    CFakeMouse& operator[](unsigned int index) { return *m_Mice[index]; }

private:
    std::vector<std::unique_ptr<CFakeMouse>> m_Mice;
    CZimboFrolic* m_pPrevious = nullptr;
};
