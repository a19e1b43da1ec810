// The keyboard state.
#include "app/Keyboard.h"

#include "platform/WindowSDL.h"

// Keeps a down bit and a pressed bit for each key code and a ring of typed characters, all in one
// shared instance. SetKeyDown, SetKeyUp and PutInAsciiBuffer run the matching hooks and then
// change that state, which the queries read. Several queries also consume what they report, so a
// second caller asking about the same press or character may no longer find it. The clearing
// methods can pump system events first, so that input still waiting is taken in and then wiped.
CTranslatedJString NoKeyMappingString("No Key Mapping");

namespace {
constexpr uint32_t kDown = 1;
// Outlives the key's release until a query or a clearing call takes it, so a tap between two polls
// is not lost.
constexpr uint32_t kPressed = 2;
}  // namespace

CKeyboard& CKeyboard::Instance()
{
    static CKeyboard s_Keyboard;
    return s_Keyboard;
}

bool CKeyboard::RunHooks(const CArrayPOD<CKeyboardAsciiCharHookInfo>& hooks, unsigned int value)
{
    // The first hook that answers true ends the walk, so hooks installed after it do not see the
    // value.
    for (uint32_t i = 0; i < hooks.GetCount(); ++i)
        if (hooks[i].m_pFunction && hooks[i].m_pFunction(hooks[i].m_Cookie, value))
            return true;
    return false;
}

void CKeyboard::SetKeyDown(unsigned int code)
{
    if (code >= kNumKeys)
        return;
    // Hooks run only on the change from up to down, so repeats do not reach them. Their answer is
    // ignored: a key hook cannot hold the key back, unlike a character hook.
    if (!(m_Keys[code] & kDown))
        RunHooks(m_KeyDownHooks, code);
    // A repeat from SDL (key already down) sets the pressed bit again.
    m_Keys[code] |= kDown | kPressed;
}

void CKeyboard::SetKeyUp(unsigned int code)
{
    if (code >= kNumKeys)
        return;
    if (m_Keys[code] & kDown)
        RunHooks(m_KeyUpHooks, code);
    // The pressed bit stays, for a query that comes after the release.
    m_Keys[code] &= ~kDown;
}

void CKeyboard::PutInAsciiBuffer(unsigned int character)
{
    if (!character)
        return;
    if (RunHooks(m_CharHooks, character))
        return;
    // The ring keeps only the low eight bits, while the hooks above were given the whole value.
    m_Ring[m_WriteIndex] = character & 0xFFu;
    m_WriteIndex = (m_WriteIndex + 1) % kRingSlots;
    // When the tenth character arrives unread, the write index has wrapped to 0, the count goes
    // back to 9 and the read index moves to 1, which drops the oldest character.
    if (++m_Count > kRingCapacity) {
        m_Count = kRingCapacity;
        m_ReadIndex = (m_ReadIndex + 1) % kRingSlots;
    }
}

bool CKeyboard::KeyIsDown(unsigned int code)
{
    if (code >= kNumKeys)
        return false;
    // A key tapped and released before the poll has only the pressed bit, so this answers true
    // once and then false.
    const bool answer = (m_Keys[code] & (kDown | kPressed)) != 0;
    m_Keys[code] &= ~kPressed;
    return answer;
}

bool CKeyboard::KeyWasPressed(unsigned int code, unsigned int modifier1, unsigned int modifier2,
                              unsigned int modifier3)
{
    if (code >= kNumKeys || !(m_Keys[code] & kPressed))
        return false;
    // Tested before the pressed bit is cleared, so a press whose modifiers do not match is left
    // for another query.
    if (!ModifierKeyIsDown(modifier1) || !ModifierKeyIsDown(modifier2) || !ModifierKeyIsDown(modifier3))
        return false;
    m_Keys[code] &= ~kPressed;
    return true;
}

bool CKeyboard::ModifierKeyIsDown(unsigned int code) const
{
    if (code == 0)
        return true;
    return code < kNumKeys && (m_Keys[code] & kDown) != 0;
}

unsigned int CKeyboard::AnyKeyWasPressed()
{
    // Starts at 1 because 0 is the answer for no key. Only the lowest pressed code is consumed;
    // others wait for the next call.
    for (unsigned int code = 1; code < kNumKeys; ++code)
        if (KeyWasPressed(code, 0, 0, 0))
            return code;
    return 0;
}

unsigned int CKeyboard::AnyKeyWasPressedExcept(unsigned int except)
{
    // The press is tested before the code is compared, so a press of the excepted key is consumed
    // as well.
    for (unsigned int code = 1; code < kNumKeys; ++code)
        if (KeyWasPressed(code, 0, 0, 0) && code != except)
            return code;
    return 0;
}

unsigned int CKeyboard::AnyKeyIsDown()
{
    for (unsigned int code = 1; code < kNumKeys; ++code)
        if (KeyIsDown(code))
            return code;
    return 0;
}

unsigned int CKeyboard::GetAnAsciiChar()
{
    if (m_Count == 0)
        return 0;
    const unsigned int character = m_Ring[m_ReadIndex];
    --m_Count;
    m_ReadIndex = (m_ReadIndex + 1) % kRingSlots;
    return character;
}

const char* CKeyboard::GetKeyName(unsigned int code)
{
    if (const char* name = HAL_GetTranslatedASCII(code))
        return name;
    return NoKeyMappingString.GetCharPtr();
}

const char* CKeyboard::HAL_GetTranslatedASCII(unsigned int code) { return GetPlatformKeyName(code); }

void CKeyboard::ClearAllKeyWasPressedFlags(CFlushFlags flags)
{
    if (flags == eFlushPumpEvents)
        ProcessSystemEvents();
    for (unsigned int code = 1; code < kNumKeys; ++code)
        m_Keys[code] &= ~kPressed;
}

void CKeyboard::ClearAllStillKeyDownFlags(CFlushFlags flags)
{
    if (flags == eFlushPumpEvents)
        ProcessSystemEvents();
    for (unsigned int code = 1; code < kNumKeys; ++code)
        m_Keys[code] &= ~kDown;
}

void CKeyboard::ClearAsciiCharBuffer(CFlushFlags flags)
{
    if (flags == eFlushPumpEvents)
        ProcessSystemEvents();
    // The slots keep their old values, but with a count of 0 none is read before it is written
    // again.
    m_Count = m_WriteIndex = m_ReadIndex = 0;
}

void CKeyboard::FlushKeys(CFlushFlags flags)
{
    ClearAllKeyWasPressedFlags(flags);
    ClearAllStillKeyDownFlags(flags);
    ClearAsciiCharBuffer(flags);
}

void CKeyboard::InstallAsciiCharHook(CHookFunction function, unsigned long cookie)
{
    m_CharHooks.Add(CKeyboardAsciiCharHookInfo{function, cookie});
}

void CKeyboard::InstallKeyDownHook(CHookFunction function, unsigned long cookie)
{
    m_KeyDownHooks.Add(CKeyboardAsciiCharHookInfo{function, cookie});
}

void CKeyboard::InstallKeyUpHook(CHookFunction function, unsigned long cookie)
{
    m_KeyUpHooks.Add(CKeyboardAsciiCharHookInfo{function, cookie});
}

void CKeyboard::InstallAsciiCharHookForCheats(CHookFunction function, unsigned long cookie)
{
    Instance().InstallAsciiCharHook(function, cookie);
}

void CKeyboard::RemoveAsciiCharHook(CHookFunction function, unsigned long cookie)
{
    // Runs backwards so that a removal does not shift entries still to be visited.
    for (uint32_t i = m_CharHooks.GetCount(); i-- > 0;)
        if (m_CharHooks[i].m_pFunction == function && m_CharHooks[i].m_Cookie == cookie)
            m_CharHooks.RemoveByIndex(i);
}
