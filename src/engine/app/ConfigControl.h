// Player control bindings: CControlConfiguration binds named actions to a key with a modifier,
// joystick bits and mouse buttons or wheel directions, samples them once per update into the
// action bits of CControlInput with the once-per-press, auto-repeat and continuous rules, lets
// the more specific of two overlapping bindings win, captures new bindings for the control
// dialog, keeps default and backup copies and stores the bindings in the configuration file.
#pragma once

#include <cstdint>

#include "app/Mouse.h"
#include "runtime/JString.h"
#include "runtime/List.h"
#include "runtime/LocalizedText.h"
#include "runtime/Rect.h"

class CJoyStick;

// A set of action bits.
class CControlInput {
public:
    explicit CControlInput(unsigned int bitCount = 0);
    CControlInput(const CControlInput& other) = default;
    // Copies the bits of an input of the same size (others are left alone); a bit that differs
    // marks the input changed.
    CControlInput& operator=(const CControlInput& other);

    bool GetBit(unsigned int i) const;
    void SetBit(unsigned int i, bool on);
    void ClearBits();
    unsigned int GetBitCount() const { return m_BitCount; }
    // Set whenever an operation actually changed a bit.
    bool GetChanged() const { return m_Changed; }
    void SetChanged(bool changed) { m_Changed = changed; }

private:
    CArrayPOD<uint32_t> m_Words;
    unsigned int m_BitCount;
    bool m_Changed = false;
};

enum CActionType : int {
    eActionAutoRepeat = 0,
    eActionOncePerPress = 1,
    eActionContinuous = 2,
};

// One action's binding, timing and texts.
class CControlActionConfiguration {
public:
    // Mouse bits: buttons 1 to 5 are 1, 2, 4, 8, 16; the wheel 32 down and 64 up.
    static constexpr unsigned int kMouseWheelDown = 32;
    static constexpr unsigned int kMouseWheelUp = 64;

    bool HasInput() const { return m_Key || m_ModifierKey || m_JoystickBits || m_MouseBits; }

    unsigned int m_Key = 0;
    unsigned int m_ModifierKey = 0;
    unsigned int m_JoystickBits = 0;
    unsigned int m_MouseBits = 0;
    CActionType m_ActionType = eActionOncePerPress;
    unsigned int m_RepeatInterval = 0;        // milliseconds
    unsigned int m_MinimumPressInterval = 0;  // milliseconds
    uint32_t m_NextPressAllowedAt = 0;        // tick
    uint8_t m_Flag = 0;
    CJString m_Name;
    CJString m_DisplayName;
    CJString m_Group;
    uint32_t m_NextRepeatAt = 0;  // tick, 0 while not held
    // Computed from the other actions.
    unsigned int m_JoystickConflictBits = 0;
    unsigned int m_MouseConflictBits = 0;
    unsigned int m_ConflictModifierKey = 0;
};

class CControlConfiguration {
public:
    // No joystick, and the system mouse instead of one of the multi-mouse reader's.
    static constexpr unsigned int kNone = 0xFFFFFFFFu;
    // Keys that are special to the capture.
    static constexpr unsigned int kKeyEscape = 1;
    static constexpr unsigned int kKeyF1 = 59;
    static constexpr unsigned int kKeyF10 = 68;
    static constexpr unsigned int kKeyDelete = 339;

    // Told which action's binding changed because of another binding (or was cleared).
    typedef void (*CBindingChangedCallback)(CControlConfiguration* configuration, unsigned int action);

    CControlConfiguration(bool useIniFile, unsigned int playerIndex, unsigned int defaultJoystick,
                          unsigned int actionCount);
    ~CControlConfiguration();
    CControlConfiguration(const CControlConfiguration&) = delete;
    CControlConfiguration& operator=(const CControlConfiguration&) = delete;

    // ---- Definition ----
    void DefineAction(unsigned int index, const CJString& group, const CJString& name, CActionType type,
                      unsigned int repeatInterval, unsigned int minimumPressInterval, bool flag);
    void SetActionDisplayName(unsigned int index, const CJString& displayName);
    // Binds the inputs; another action bound to exactly the same key and modifier, joystick bits
    // or mouse bits loses that binding (and the callback hears of it).
    void SetActionConfig(unsigned int index, unsigned int key, unsigned int modifier, unsigned int joystickBits,
                         unsigned int mouseBits);
    const CControlActionConfiguration* GetActionConfig(unsigned int index) const;
    unsigned int GetActionCount() const { return m_ActionCount; }
    void MakeKeyNonMapable(unsigned int key);
    void MakeMouseButtonNonMapable(unsigned int bit);
    void SetBindingChangedCallback(CBindingChangedCallback callback) { m_pCallback = callback; }

    // ---- Each update ----
    // Samples the inputs into the action bits (nothing while disabled or capturing).
    void Update(bool withVirtualCursor, bool ignoreMouse);
    // The virtual cursor from the mouse (or the stick), kept inside the unit circle.
    CFPoint UpdateVCursor();
    const CControlInput& GetCurrentBits() const { return m_CurrentBits; }
    bool GetActionBit(unsigned int action) const { return m_CurrentBits.GetBit(action); }
    bool IsStillHeld(unsigned int action) const;
    bool PressedThisUpdateButNotLastUpdate(unsigned int action) const;
    CFPoint GetVCursor() const { return CFPoint(m_VCursorX, m_VCursorY); }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool GetEnabled() const { return m_Enabled; }
    void SetClampToCircle(bool clamp) { m_ClampToCircle = clamp; }

    // ---- Joystick ----
    void SetJoystickNumber(unsigned int index);
    unsigned int GetJoystickNumber() const;
    CJoyStick* GetJoystick() const { return m_pJoystick; }
    bool ReconnectJoystickAndReloadIfJoystickChanged();
    bool UpdateAutoReconnectJoystick();

    // ---- Mouse ----
    // Reads mouse `index` of the multi-mouse reader from now on.
    void SetZimboFrolikIndex(unsigned int index);
    unsigned int GetZimboFrolikIndex() const { return m_MultiMouseIndex; }
    bool GetReadsMouse() const { return m_MouseFlag; }

    // ---- Copies ----
    // A new copy of the actions (delete[] it).
    CControlActionConfiguration* GetConfiguration() const;
    void SaveCurrentConfigurationAsDefault();
    void SaveCurrentConfigurationAsBackup();
    // Nothing without a default (backup) copy.
    void ResetToDefault();
    void ResetToBackup();
    // Compares the key, modifier, joystick and mouse bindings of every action.
    bool IsConfigurationSameAsCurrent(const CControlActionConfiguration* actions) const;
    bool IsCurrentDifferentThanBackup() const;

    // ---- Texts ----
    void GetActionText(unsigned int index, CJString& text);
    CJString GetActionDisplayName(unsigned int index) const;
    CJString GetActionGroupName(unsigned int index) const;
    void GetCfgFileSectionName(CJString* name) const;

    // ---- The configuration file ----
    // Null: the section of GetCfgFileSectionName. Only with the INI flag.
    void Load(const char* section);
    void Save(const char* section);
    // The key "Controller ID Number" (with "Player <n> " before it for players after the first).
    CJString GetControllerKeyName() const;

    // ---- Capture ----
    // Called once per update while the dialog waits for a binding; true when the capture ended.
    bool CaptureActionConfig(unsigned int index, bool* cancelled);
    bool IsCapturing() const { return m_Capturing; }

    unsigned int GetPlayerIndex() const { return m_PlayerIndex; }
    // The tick of this update is given instead of read (tests, replays) until the update ends.
    void SetUpdateTick(uint32_t tick)
    {
        m_UpdateTick = tick;
        m_TakeTime = false;
    }

private:
    void CalculateInterdependencies();
    // presses: the system mouse's buttons pressed since the last update (released or not).
    unsigned int SampleMouseButtons(unsigned int presses);
    unsigned int SampleMouseBits(unsigned int presses);
    void ReportChanged(unsigned int action);
    bool IsKeyNonMapable(unsigned int key) const;
    bool IsMouseBitNonMapable(unsigned int bit) const;
    // Binds the captured inputs and ends the capture; answers true.
    bool BindCaptured(unsigned int index, unsigned int key, unsigned int modifier, unsigned int joystickBits,
                      unsigned int mouseBits);
    CJString StoredSectionName(const char* section) const;
    CJString StoredKeyName(unsigned int index) const;

    CControlInput m_CurrentBits;
    CControlInput m_RawBits;
    CBindingChangedCallback m_pCallback = nullptr;
    CArrayPOD<unsigned int> m_NonMapableKeys;
    CArrayPOD<unsigned int> m_NonMapableMouseBits;
    unsigned int m_ActionCount;
    CControlActionConfiguration* m_pActions;
    CControlActionConfiguration* m_pDefault = nullptr;
    CControlActionConfiguration* m_pBackup = nullptr;
    bool m_MouseFlag = false;
    unsigned int m_MultiMouseIndex = kNone;
    bool m_JoystickCursor = false;
    bool m_JoystickCursorActive = false;
    bool m_ClampToCircle = true;
    float m_VCursorX = 0.0f;
    float m_VCursorY = 0.0f;
    float m_WorkVCursorX = 0.0f;
    float m_WorkVCursorY = 0.0f;
    uint32_t m_UpdateTick = 0;
    CControlInput m_LastRawBits;
    CControlInput m_OlderRawBits;
    // The system mouse's presses the updates have seen: a click between two updates still counts.
    CMouse::CButtonPresses m_Presses;
    CJoyStick* m_pJoystick = nullptr;
    bool m_ReconnectPending = true;
    bool m_Capturing = false;
    CControlActionConfiguration m_CaptureBackup;
    CJString m_JoystickName;
    uint32_t m_NextReconnectCheck = 0;
    bool m_UseIniFile;
    unsigned int m_PlayerIndex;
    bool m_Enabled = true;
    bool m_TakeTime = true;
};

// Translatable texts of the bindings.
extern CTranslatedJString WheelUpString;      // "Wheel Up"
extern CTranslatedJString WheelDownString;    // "Wheel Down"
extern CTranslatedJString MouseButtonString;  // "Mouse Button"
extern CTranslatedJString NoJoystickString;   // "NO JOYSTICK"

// Reads a stored binding "key,modifier,joystick bits,mouse bits": four signed decimal numbers
// separated by commas (blanks around them allowed), key and modifier within 0..511. False for
// anything else, leaving the outputs alone.
bool ParseControlBinding(const char* text, unsigned int* key, unsigned int* modifier, unsigned int* joystickBits,
                         unsigned int* mouseBits);
