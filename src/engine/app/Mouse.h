// CMouse: the engine's pointer state (position, buttons, double clicks, wheel), the lock of the
// pointer to the window with relative motion, and the engine-drawn cursor with the rule that
// decides when the system pointer shows instead.
#pragma once

#include <cstdint>

#include "runtime/List.h"
#include "runtime/Rect.h"

class CFrameInterface;
class CSequence;

// What the listeners are told: kind 0 move, 1 button down, 2 button up, 3 double click, 4 wheel.
struct CMouseEvent {
    unsigned int m_Kind;
    int m_X;
    int m_Y;
    float m_Wheel;
    unsigned int m_Buttons;
    unsigned int m_ChangedButtons;  // kinds 0 to 3
    float m_WheelDelta;             // kind 4
};

class CMouseEventListenerMixin {
public:
    virtual ~CMouseEventListenerMixin() = default;
    virtual void MouseEvent(const CMouseEvent* event) = 0;
};

class CMouse {
public:
    enum { eMove = 0, eButtonDown = 1, eButtonUp = 2, eDoubleClick = 3, eWheel = 4 };

    static CMouse& Instance();

    // ---- Reading ----
    void Read(int* x, int* y) const;
    void Read(CFPoint* point) const;
    void Read(CPoint* point) const;
    // x in the low 32 bits, y in the high 32 bits.
    uint64_t GetPosition() const;
    unsigned int ReadButtons() const { return m_Buttons; }
    // The wheel's whole steps (toward zero); the fraction stays.
    int ReadZDelta();
    // True when any of the bits is set; those bits are cleared.
    bool CheckAndClearDoubleClick(unsigned int bits);
    bool IsLockedToWindow() const { return m_LockedToWindow; }
    bool GetIsVisible() const { return m_Visible; }
    bool GetSystemHasPointer() const { return m_SystemUse; }
    void GetRelativeMotion(int* dx, int* dy) const;

    // ---- Presses a reader has not seen yet ----
    // The button bits counted (1 left, 2 right, 4 middle and two more).
    static constexpr unsigned int kCountedButtons = 5;
    // What one reader of the buttons has seen: the press count of each button at its last take.
    struct CButtonPresses {
        uint32_t m_Seen[kCountedButtons] = {};
    };
    // The buttons pressed since the reader's last take, whether still held or released again:
    // a press and release that both fall between two reads (a touchpad tap may be that short)
    // still show once. Presses forgotten with ForgetButtonPresses are left out.
    unsigned int TakeButtonPresses(CButtonPresses* reader) const;
    // Every press so far is taken: no reader finds it any more.
    void ForgetButtonPresses();

    // ---- Fed by the event pump ----
    void SystemReportCurrentXY(int x, int y);
    void SetCurButtonsState(unsigned int mask);
    void SetButtonDoubleClickFlag(unsigned int bits);
    void SetZRel(float delta);

    // ---- Control ----
    void SetPosition(unsigned int x, unsigned int y);
    void LockToWindow();
    void UnlockFromWindow();
    void LockSystemUse();
    void UnlockSystemUse();
    // Each answers the previous visible flag.
    bool Show();
    bool Hide();
    bool SetIsVisible(bool visible);

    // ---- Cursor ----
    CSequence* SetSequence(CSequence* sequence, bool loop = true, bool reverse = false, bool ambient = false);
    CSequence* GetSequence() const { return m_pSequence; }
    float GetFramePosition() const { return m_FramePosition; }
    bool GetFinished() const { return m_Finished; }
    void Update(float dt);
    void Draw(CFrameInterface* target);
    bool GetBoundingRect(CRect* rect);

    // ---- Listeners (not owned) ----
    void AddEventListener(CMouseEventListenerMixin* listener) { m_Listeners.Add(listener); }
    void RemoveEventListener(CMouseEventListenerMixin* listener) { m_Listeners.RemoveByValue(listener); }

    // ---- Platform part ----
    static void HAL_SetMousePosition(int x, int y);
    static void HAL_SystemMouseShow();
    static void HAL_SystemMouseHide();
    static void HAL_LockMouseToWindow();
    static void HAL_UnlockMouseFromWindow();

    // Back to the start state (tests).
    void Reset();
    // The position as the font overlay asks for it.
    static bool ReadForFontOverlay(CPoint* position);

private:
    CMouse();
    void DoShow();
    void DoHide();
    void Broadcast(unsigned int kind, unsigned int changed, float wheelDelta);
    CFrameInterface* CurrentFrame() const;

    CSequence* m_pSequence = nullptr;
    float m_FramePosition = 0.0f;
    bool m_SystemUse = false;
    bool m_Visible = false;
    int m_X = 0;
    int m_Y = 0;
    unsigned int m_Buttons = 0;
    unsigned int m_DoubleClicks = 0;
    float m_Wheel = 0.0f;
    bool m_Loop = true;
    bool m_Finished = false;
    bool m_Reverse = false;
    bool m_Ambient = false;
    bool m_LockedToWindow = false;
    int m_LockX = 0;
    int m_LockY = 0;
    int m_DX = 0;
    int m_DY = 0;
    CArrayPOD<CMouseEventListenerMixin*> m_Listeners;
    // Presses of each counted button since start, and the count up to which they are forgotten;
    // both only grow, so a reader's record never runs ahead of them.
    uint32_t m_PressCounts[kCountedButtons] = {};
    uint32_t m_ForgottenPresses[kCountedButtons] = {};
};
