// CKeyboard: the engine's keyboard state. One entry per engine key code (PC set-1 scan codes,
// 256 added for extended keys), a ring of the last nine typed characters, and hooks that see
// typed characters (and key presses) before the ring does.
#pragma once

#include <cstdint>

#include "runtime/List.h"
#include "runtime/LocalizedText.h"

// Whether the clearing operations pump system events first (0) or not (1).
enum CFlushFlags : int {
    eFlushPumpEvents = 0,
    eFlushDontPumpEvents = 1,
};

class CKeyboard {
public:
    static constexpr unsigned int kNumKeys = 512;
    static constexpr unsigned int kRingSlots = 10;
    static constexpr unsigned int kRingCapacity = 9;

    // A hook: (cookie, character or key code) -> consumed.
    typedef bool (*CHookFunction)(unsigned long cookie, unsigned int value);
    struct CKeyboardAsciiCharHookInfo {
        CHookFunction m_pFunction;
        unsigned long m_Cookie;
    };

    static CKeyboard& Instance();

    // ---- Fed by the event pump ----
    void SetKeyDown(unsigned int code);
    void SetKeyUp(unsigned int code);
    void PutInAsciiBuffer(unsigned int character);

    // ---- Queries ----
    // Down or pressed since asked; consumes the pressed bit. False for codes of 512 and above.
    bool KeyIsDown(unsigned int code);
    // Pressed since asked and every non-zero modifier down; consumes the pressed bit then.
    bool KeyWasPressed(unsigned int code, unsigned int modifier1 = 0, unsigned int modifier2 = 0,
                       unsigned int modifier3 = 0);
    // Code 0 counts as down.
    bool ModifierKeyIsDown(unsigned int code) const;
    unsigned int AnyKeyWasPressed();
    unsigned int AnyKeyWasPressedExcept(unsigned int code);
    unsigned int AnyKeyIsDown();
    // The oldest typed character, or 0.
    unsigned int GetAnAsciiChar();
    // The platform's name of the key, or the translated "No Key Mapping".
    const char* GetKeyName(unsigned int code);
    unsigned int GetNumAsciiChars() const { return m_Count; }

    // ---- Clearing ----
    void ClearAllKeyWasPressedFlags(CFlushFlags flags);
    void ClearAllStillKeyDownFlags(CFlushFlags flags);
    void ClearAsciiCharBuffer(CFlushFlags flags);
    void FlushKeys(CFlushFlags flags);

    // ---- Hooks, run in installation order ----
    void InstallAsciiCharHook(CHookFunction function, unsigned long cookie);
    void InstallKeyDownHook(CHookFunction function, unsigned long cookie);
    void InstallKeyUpHook(CHookFunction function, unsigned long cookie);
    // The cheat manager installs its hook through this (CCheatManager::SetKeyboardHookInstaller).
    static void InstallAsciiCharHookForCheats(CHookFunction function, unsigned long cookie);
    // Removes every hook whose function and cookie match (tests).
    void RemoveAsciiCharHook(CHookFunction function, unsigned long cookie);

    // ---- Platform part ----
    static const char* HAL_GetTranslatedASCII(unsigned int code);
    static float HAL_GetRepeateDelay() { return 0.5f; }
    static float HAL_GetRepeateInterval() { return 0.03f; }

    // The raw entry of a key (bit 0 down, bit 1 pressed); 0 past the table.
    uint32_t GetKeyBits(unsigned int code) const { return code < kNumKeys ? m_Keys[code] : 0; }

private:
    CKeyboard() = default;
    static bool RunHooks(const CArrayPOD<CKeyboardAsciiCharHookInfo>& hooks, unsigned int value);

    uint32_t m_Keys[kNumKeys] = {};
    uint32_t m_Ring[kRingSlots] = {};
    uint32_t m_Count = 0;
    uint32_t m_WriteIndex = 0;
    uint32_t m_ReadIndex = 0;
    CArrayPOD<CKeyboardAsciiCharHookInfo> m_CharHooks;
    CArrayPOD<CKeyboardAsciiCharHookInfo> m_KeyDownHooks;
    CArrayPOD<CKeyboardAsciiCharHookInfo> m_KeyUpHooks;
};

extern CTranslatedJString NoKeyMappingString;
