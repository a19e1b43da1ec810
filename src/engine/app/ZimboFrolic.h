// The multi-mouse reader: CZimboFrolic gives each player's own mouse (position in the 800 x 600
// logical screen, buttons, wheel) apart from the one merged system pointer. The reader in use
// reads the kernel's mouse devices when this user may read any; otherwise it offers one mouse
// that follows the system pointer, so the mode stays playable by one person.
#pragma once

#include <cstdint>

#include "app/Mouse.h"

// One player's mouse. Button n (1 to 5) is bit n - 1 of the button states; the pressed bits add
// 32 for a wheel movement up (positive) and 64 for one down (negative).
class CZimboFrolicMouse {
public:
    static constexpr unsigned int kWheelUpPressed = 32;
    static constexpr unsigned int kWheelDownPressed = 64;

    virtual int GetXPosition() = 0;
    virtual int GetYPosition() = 0;
    virtual void SetXPosition(int x) = 0;
    virtual void SetYPosition(int y) = 0;
    virtual unsigned int GetButtonStates() = 0;
    virtual void SetButtonStates(unsigned int states) = 0;
    // Bit `button` of the button states.
    virtual bool GetButtonIsDown(unsigned int button) { return button < 32 && (GetButtonStates() >> button) & 1u; }
    // Whether the button was pressed since last asked; asking clears it.
    virtual bool GetButtonWasPressed(unsigned int button) = 0;
    // The wheel movement since last asked; asking resets it to 0.
    virtual int GetScrollChange() = 0;
    virtual ~CZimboFrolicMouse() = default;
};

class CZimboFrolic {
public:
    virtual unsigned int GetNumberOfMice() = 0;
    // Null for an index at or beyond the count; otherwise the mouse with its events taken in.
    virtual CZimboFrolicMouse* GetMouse(unsigned int index) = 0;
    virtual void DeleteAllMice() = 0;
    // True when the mice are the system pointer itself: parking the pointer would then hold
    // them still.
    virtual bool FollowsSystemPointer() const { return false; }
    virtual ~CZimboFrolic() = default;

    // The reader in use: one put in place by SetInstance, else the one chosen at first use (the
    // kernel's mouse devices when any can be read, else the system pointer's follower), which
    // lives until exit.
    static CZimboFrolic& Instance();
    // Puts a reader in place (not owned; tests); null goes back to the chosen one. Answers the
    // previous reader put in place.
    static CZimboFrolic* SetInstance(CZimboFrolic* reader);
};

// The choice Instance makes: the device reader when it finds a mouse, else the fallback.
CZimboFrolic* ChooseZimboFrolicReader(CZimboFrolic* deviceReader, CZimboFrolic* fallback);

// The one mouse that follows the system pointer (CMouse): its position and buttons, the presses
// and wheel steps the pointer reported since last asked. Setting its position moves the pointer.
class CSystemFollowingMouse : public CZimboFrolicMouse, private CMouseEventListenerMixin {
public:
    CSystemFollowingMouse();
    ~CSystemFollowingMouse() override;
    CSystemFollowingMouse(const CSystemFollowingMouse&) = delete;
    CSystemFollowingMouse& operator=(const CSystemFollowingMouse&) = delete;

    // Takes the pointer's current position and buttons.
    void processEvents();
    int GetXPosition() override { return m_X; }
    int GetYPosition() override { return m_Y; }
    void SetXPosition(int x) override;
    void SetYPosition(int y) override;
    unsigned int GetButtonStates() override { return m_ButtonStates; }
    void SetButtonStates(unsigned int states) override { m_ButtonStates = states; }
    bool GetButtonWasPressed(unsigned int button) override;
    int GetScrollChange() override;
    unsigned int GetPressedBits() const { return m_PressedBits; }

private:
    void MouseEvent(const CMouseEvent* event) override;

    int m_X = 0;
    int m_Y = 0;
    int m_Scroll = 0;
    float m_WheelFraction = 0.0f;
    unsigned int m_ButtonStates = 0;
    unsigned int m_PressedBits = 0;
};

// The reader of the system pointer's follower: always one mouse.
class CMiceFollowingSystemMouse : public CZimboFrolic {
public:
    unsigned int GetNumberOfMice() override { return 1; }
    CZimboFrolicMouse* GetMouse(unsigned int index) override;
    // The follower is the system pointer's and stays.
    void DeleteAllMice() override {}
    bool FollowsSystemPointer() const override { return true; }

private:
    CSystemFollowingMouse m_Mouse;
};
