// Player control bindings.
#include "app/ConfigControl.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "app/JoyStick.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "app/ZimboFrolic.h"
#include "runtime/Config.h"
#include "runtime/Hal.h"
#include "sound/SoundList.h"

// Maps key, modifier, joystick and mouse bindings to numbered actions, and turns the state of
// those devices into one bit per action at each update. Update samples the devices, builds the raw
// bits, then filters them by action type and timing into the current bits that the query methods
// read. Bindings enter through SetActionConfig, Load or an interactive capture. Conflict masks
// must be recalculated after a binding changes, since Update relies on them to tell a single
// button from a combination containing it. Sections of the configuration file are chosen by
// joystick name, so a changed device means saving under the old name before loading under the new
// one.
CTranslatedJString WheelUpString("Wheel Up");
CTranslatedJString WheelDownString("Wheel Down");
CTranslatedJString MouseButtonString("Mouse Button");
CTranslatedJString NoJoystickString("NO JOYSTICK");

namespace {

constexpr const char* kRefusedInputSound = "Player Error.wav";
// In ticks of GetSystemTickCount; the earliest gap between two automatic reconnect attempts.
constexpr uint32_t kReconnectInterval = 2000;
// Beyond this distance from the centre the stick steers the virtual cursor.
constexpr float kStickCursorThreshold = 0.15f;

void PlayRefusedInputSound() { SoundList.Play(kRefusedInputSound); }

// Compares just the four input fields, so differences in names, timers or conflict masks do not
// make two bindings differ.
bool SameBinding(const CControlActionConfiguration& a, const CControlActionConfiguration& b)
{
    return a.m_Key == b.m_Key && a.m_ModifierKey == b.m_ModifierKey && a.m_JoystickBits == b.m_JoystickBits &&
           a.m_MouseBits == b.m_MouseBits;
}

// One signed decimal number of a stored binding, with blanks around it.
bool ParseNumber(const char*& p, const char* end, int32_t* value)
{
    // std::from_chars does not skip leading blanks itself, so they are passed over here.
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    // A minus sign is accepted but a plus sign is not, and a number outside the int32_t range
    // comes back as an error rather than being wrapped.
    const auto result = std::from_chars(p, end, *value);
    if (result.ec != std::errc() || result.ptr == p)
        return false;
    p = result.ptr;
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    return true;
}

}  // namespace

// Reads exactly four comma-separated numbers: key, modifier, joystick mask, mouse mask. "65, 0, 0,
// 1" gives key 65 and mouse mask 1. The outputs are written only after the whole text has passed,
// so a failed parse leaves the caller's values untouched; Load depends on this because it passes
// the action's own fields.
bool ParseControlBinding(const char* text, unsigned int* key, unsigned int* modifier, unsigned int* joystickBits,
                         unsigned int* mouseBits)
{
    if (!text)
        return false;
    const char* p = text;
    const char* end = text + std::strlen(text);
    int32_t values[4];
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (p >= end || *p != ',')
                return false;
            ++p;
        }
        if (!ParseNumber(p, end, &values[i]))
            return false;
    }
    // Text left over after the fourth number, such as a fifth value, rejects the whole binding.
    if (p != end)
        return false;
    // Key codes index the keyboard's table.
    for (int i = 0; i < 2; ++i)
        if (values[i] < 0 || values[i] >= int32_t(CKeyboard::kNumKeys))
            return false;
    *key = unsigned(values[0]);
    *modifier = unsigned(values[1]);
    *joystickBits = uint32_t(values[2]);
    *mouseBits = uint32_t(values[3]);
    return true;
}

// ---- CControlInput ----

CControlInput::CControlInput(unsigned int bitCount) : m_BitCount(bitCount)
{
    // Rounds up to whole 32-bit words: 32 actions need one word, 33 need two.
    for (unsigned int i = 0; i < (bitCount + 31) / 32; ++i)
        m_Words.Add(0);
}

// Copies bits only between inputs of the same size; an input of another size is ignored. m_Changed
// is raised when a word differs and is otherwise left as it was, so it accumulates over several
// assignments.
CControlInput& CControlInput::operator=(const CControlInput& other)
{
    if (this == &other || other.m_BitCount != m_BitCount)
        return *this;
    for (uint32_t i = 0; i < m_Words.GetCount(); ++i) {
        if (m_Words[i] != other.m_Words[i])
            m_Changed = true;
        m_Words[i] = other.m_Words[i];
    }
    return *this;
}

// An index past the end reads as off. The range test comes first so that m_Words is not indexed
// beyond its last word.
bool CControlInput::GetBit(unsigned int i) const { return i < m_BitCount && (m_Words[i / 32] >> (i % 32)) & 1u; }

void CControlInput::SetBit(unsigned int i, bool on)
{
    if (i >= m_BitCount || GetBit(i) == on)
        return;
    // The early return has established that the bit differs from the wanted value, so flipping it
    // is enough to set or clear it.
    m_Words[i / 32] ^= 1u << (i % 32);
    m_Changed = true;
}

void CControlInput::ClearBits()
{
    for (uint32_t& word : m_Words) {
        if (word)
            m_Changed = true;
        word = 0;
    }
}

// ---- Construction ----

CControlConfiguration::CControlConfiguration(bool useIniFile, unsigned int playerIndex, unsigned int defaultJoystick,
                                             unsigned int actionCount)
    : m_CurrentBits(actionCount), m_RawBits(actionCount), m_ActionCount(actionCount),
      m_pActions(new CControlActionConfiguration[actionCount]), m_LastRawBits(actionCount), m_OlderRawBits(actionCount),
      m_UseIniFile(useIniFile), m_PlayerIndex(playerIndex)
{
    // The stored number is the device index + 1, 0 meaning none.
    const int stored = ConfigFile.ReadInt(GetControllerKeyName().GetCharPtr(), int(defaultJoystick + 1));
    // Subtracting one from a stored 0 wraps to the largest unsigned value, which stands for no
    // joystick. SetJoystickNumber writes the number back, so it must run after the read above.
    SetJoystickNumber(unsigned(stored) - 1);
    m_ClampToCircle = true;
    m_NextReconnectCheck = GetSystemTickCount() + kReconnectInterval;
    // Of the configurations using the ini file, player index 0 alone starts with the mouse;
    // another one can get it later through SetZimboFrolikIndex.
    m_MouseFlag = playerIndex == 0 && useIniFile;
    // Must follow SetJoystickNumber, which creates m_pJoystick or leaves it null.
    m_JoystickCursor = m_pJoystick != nullptr;
    m_CurrentBits.ClearBits();
    m_RawBits.ClearBits();
    // Makes the first update that gets past the enabled and capturing checks try a reconnect
    // before it samples anything.
    m_ReconnectPending = true;
    m_Enabled = true;
    // Escape cancels a capture, so it could not be captured as a binding in any case; listing it
    // also lets IsKeyNonMapable report it.
    MakeKeyNonMapable(kKeyEscape);
    MakeKeyNonMapable(kKeyF1);
    MakeKeyNonMapable(kKeyF10);
}

CControlConfiguration::~CControlConfiguration()
{
    // The joystick object, the live actions and both snapshots are owned here. The snapshots may
    // still be null, which delete[] accepts.
    delete m_pJoystick;
    delete[] m_pActions;
    delete[] m_pDefault;
    delete[] m_pBackup;
}

CJString CControlConfiguration::GetControllerKeyName() const
{
    // Player index 0 uses the bare key and later players get a prefix: index 1 gives "Player 2
    // Controller ID Number". Changing this text would lose the controller choice already stored.
    CJString key;
    if (m_PlayerIndex > 0)
        key.Format("Player %d ", int(m_PlayerIndex + 1));
    key += "Controller ID Number";
    return key;
}

void CControlConfiguration::DefineAction(unsigned int index, const CJString& group, const CJString& name,
                                         CActionType type, unsigned int repeatInterval,
                                         unsigned int minimumPressInterval, bool flag)
{
    // An index outside the action table is ignored. The group and name set here also form the key
    // under which the binding is stored, so they need to be set before Load or Save.
    if (index >= m_ActionCount)
        return;
    CControlActionConfiguration& action = m_pActions[index];
    action.m_Group = group;
    action.m_Name = name;
    action.m_ActionType = type;
    action.m_RepeatInterval = repeatInterval;
    action.m_MinimumPressInterval = minimumPressInterval;
    action.m_Flag = flag ? 1 : 0;
}

void CControlConfiguration::SetActionDisplayName(unsigned int index, const CJString& displayName)
{
    if (index < m_ActionCount)
        m_pActions[index].m_DisplayName = displayName;
}

const CControlActionConfiguration* CControlConfiguration::GetActionConfig(unsigned int index) const
{
    return index < m_ActionCount ? &m_pActions[index] : nullptr;
}

void CControlConfiguration::MakeKeyNonMapable(unsigned int key)
{
    // The lookup keeps a key from being listed twice. The list is consulted during capture;
    // SetActionConfig and Load do not check it.
    if (!IsKeyNonMapable(key))
        m_NonMapableKeys.Add(key);
}

void CControlConfiguration::MakeMouseButtonNonMapable(unsigned int bit)
{
    // The value is a mask, not a button index: capture clears it from the sampled buttons with
    // ~bit and compares it with the wheel masks.
    if (!IsMouseBitNonMapable(bit))
        m_NonMapableMouseBits.Add(bit);
}

bool CControlConfiguration::IsKeyNonMapable(unsigned int key) const { return m_NonMapableKeys.Find(key) >= 0; }

bool CControlConfiguration::IsMouseBitNonMapable(unsigned int bit) const
{
    return m_NonMapableMouseBits.Find(bit) >= 0;
}

void CControlConfiguration::ReportChanged(unsigned int action)
{
    // The callback is optional; without one, changes pass silently.
    if (m_pCallback)
        m_pCallback(this, action);
}

// ---- Binding ----

void CControlConfiguration::SetActionConfig(unsigned int index, unsigned int key, unsigned int modifier,
                                            unsigned int joystickBits, unsigned int mouseBits)
{
    if (index >= m_ActionCount)
        return;
    // Takes the new inputs away from other actions, so that no two keep an identical binding. Key
    // and modifier are compared as a pair, and joystick and mouse masks as whole values. Mouse
    // masks 1 and 3 can therefore coexist, and the conflict masks sort them out while sampling.
    for (unsigned int i = 0; i < m_ActionCount; ++i) {
        if (i == index)
            continue;
        CControlActionConfiguration& other = m_pActions[i];
        bool changed = false;
        if (other.m_Key == key && other.m_ModifierKey == modifier) {
            // Two unbound inputs also compare equal as zeros; clearing them does nothing, so only
            // a nonzero match counts as a change.
            changed = changed || key != 0;
            other.m_Key = other.m_ModifierKey = 0;
        }
        if (other.m_JoystickBits == joystickBits) {
            changed = changed || joystickBits != 0;
            other.m_JoystickBits = 0;
        }
        if (other.m_MouseBits == mouseBits) {
            changed = changed || mouseBits != 0;
            other.m_MouseBits = 0;
        }
        // The callback runs while the update is still under way: the target action has its former
        // binding and the conflict masks are not yet recalculated.
        if (changed)
            ReportChanged(i);
    }
    CControlActionConfiguration& action = m_pActions[index];
    // The target itself is reported only when it loses its last input, not when it receives a new
    // one.
    if (action.HasInput() && !key && !modifier && !joystickBits && !mouseBits)
        ReportChanged(index);
    action.m_Key = key;
    action.m_ModifierKey = modifier;
    action.m_JoystickBits = joystickBits;
    action.m_MouseBits = mouseBits;
    // Needed because both the new binding and those taken from other actions can alter the
    // conflicts.
    CalculateInterdependencies();
}

void CControlConfiguration::CalculateInterdependencies()
{
    // Finds, for each action, the extra inputs that turn its binding into another action's larger
    // combination. If one action has mouse mask 1 and another has 3, the first gets conflict mask
    // 3 & ~1 = 2 and the second gets 1 & ~3 = 0. Holding both buttons then fires just the second.
    for (unsigned int a = 0; a < m_ActionCount; ++a) {
        CControlActionConfiguration& action = m_pActions[a];
        action.m_JoystickConflictBits = action.m_MouseConflictBits = action.m_ConflictModifierKey = 0;
        // A continuous action keeps zero conflict masks, so it stays on while a larger combination
        // sharing its input is held.
        if (action.m_ActionType == eActionContinuous)
            continue;
        for (unsigned int b = 0; b < m_ActionCount; ++b) {
            if (b == a)
                continue;
            const CControlActionConfiguration& other = m_pActions[b];
            if (action.m_JoystickBits & other.m_JoystickBits)
                action.m_JoystickConflictBits |= other.m_JoystickBits & ~action.m_JoystickBits;
            if (action.m_MouseBits & other.m_MouseBits)
                action.m_MouseConflictBits |= other.m_MouseBits & ~action.m_MouseBits;
            // With one action on a key alone and another on the same key plus a modifier, the
            // first stores that modifier and is held back while it is down.
            if (action.m_Key && action.m_Key == other.m_Key)
                action.m_ConflictModifierKey = other.m_ModifierKey;
        }
    }
}

// ---- Sampling ----

unsigned int CControlConfiguration::SampleMouseButtons(unsigned int presses)
{
    // With a particular mouse selected, its button states are used as they are and the collected
    // presses are left out. A selected mouse that cannot be found counts as having no buttons
    // down.
    if (m_MultiMouseIndex != kNone) {
        CZimboFrolicMouse* mouse = CZimboFrolic::Instance().GetMouse(m_MultiMouseIndex);
        return mouse ? mouse->GetButtonStates() : 0;
    }
    // A button pressed and released again since the last update is held for this one.
    return CMouse::Instance().ReadButtons() | presses;
}

unsigned int CControlConfiguration::SampleMouseBits(unsigned int presses)
{
    // Wheel movement is turned into two extra mask bits, so the rest of the code can treat a wheel
    // step like a button. The size of the movement is dropped: one step and five steps set the
    // same bit.
    unsigned int bits = SampleMouseButtons(presses);
    const int steps = CMouse::Instance().ReadZDelta();
    if (steps < 0)
        bits |= CControlActionConfiguration::kMouseWheelDown;
    else if (steps > 0)
        bits |= CControlActionConfiguration::kMouseWheelUp;
    return bits;
}

void CControlConfiguration::Update(bool withVirtualCursor, bool ignoreMouse)
{
    // Taken at every update, so that clicks made while nothing samples the mouse (disabled,
    // capturing, a window open) never fire an action later.
    const unsigned int presses = CMouse::Instance().TakeButtonPresses(&m_Presses);
    // Leaves the current and raw bits as they were; the queries keep answering from the last
    // completed update.
    if (!m_Enabled || m_Capturing)
        return;
    // When m_TakeTime is off, this update works with the tick already in m_UpdateTick. The end of
    // the update switches it on again, so that applies to a single update.
    if (m_TakeTime)
        m_UpdateTick = GetSystemTickCount();
    const uint32_t now = m_UpdateTick;
    // The flag is cleared first, making this a one-time attempt. It runs before sampling because
    // it may load other bindings.
    if (m_ReconnectPending) {
        m_ReconnectPending = false;
        ReconnectJoystickAndReloadIfJoystickChanged();
    }

    const unsigned int joystick = m_pJoystick ? m_pJoystick->GetState() : 0;
    // Without the mouse the mask is zero, which no mouse binding can match, since a match needs a
    // nonzero mask.
    const unsigned int mouse = m_MouseFlag && !ignoreMouse ? SampleMouseBits(presses) : 0;
    const CFPoint cursor = withVirtualCursor ? UpdateVCursor() : CFPoint(0.0f, 0.0f);

    CKeyboard& keyboard = CKeyboard::Instance();
    CControlInput bits(m_ActionCount);
    for (unsigned int i = 0; i < m_ActionCount; ++i) {
        const CControlActionConfiguration& action = m_pActions[i];
        bool on = false;
        // A key does not fire while the modifier of another action on the same key is down.
        if (action.m_Key &&
            !(action.m_ConflictModifierKey && keyboard.ModifierKeyIsDown(action.m_ConflictModifierKey)) &&
            keyboard.KeyIsDown(action.m_Key) && keyboard.ModifierKeyIsDown(action.m_ModifierKey))
            on = true;
        // All bits of the mask must be down together: mask 3 does not match a state of 1. Further
        // buttons are tolerated unless they are in the conflict mask.
        if (action.m_JoystickBits && (joystick & action.m_JoystickBits) == action.m_JoystickBits &&
            !(joystick & action.m_JoystickConflictBits))
            on = true;
        if (action.m_MouseBits && (mouse & action.m_MouseBits) == action.m_MouseBits &&
            !(mouse & action.m_MouseConflictBits))
            on = true;
        bits.SetBit(i, on);
    }
    // The raw bits keep what is physically held, while the current bits are thinned out below.
    // Both are needed, because a held action with its current bit removed must not look released.
    m_RawBits = bits;
    m_CurrentBits = bits;
    m_VCursorX = cursor.x;
    m_VCursorY = cursor.y;
    // Shifts the history by one: afterwards m_OlderRawBits holds the previous update and
    // m_LastRawBits this one. Reversing the two lines would make both hold this update, and no
    // press would be seen as new.
    m_OlderRawBits = m_LastRawBits;
    m_LastRawBits = m_RawBits;

    for (unsigned int i = 0; i < m_ActionCount; ++i) {
        CControlActionConfiguration& action = m_pActions[i];
        if (!m_CurrentBits.GetBit(i)) {
            // Letting go cancels a pending repeat. Zero means that no repeat is scheduled.
            action.m_NextRepeatAt = 0;
            continue;
        }
        // Off in the previous raw bits and on now means a new press.
        if (!m_OlderRawBits.GetBit(i)) {
            // The comparison is strict. With a minimum interval of 200, a press accepted at tick
            // 1000 allows the next from tick 1201; one at 1200 is refused. Continuous actions skip
            // this limit.
            if (action.m_NextPressAllowedAt < now || action.m_ActionType == eActionContinuous) {
                action.m_NextRepeatAt = now + action.m_RepeatInterval;
                action.m_NextPressAllowedAt = now + action.m_MinimumPressInterval;
            } else {
                // A refused press is not retried while the input stays down. The next update sees
                // it as held, and an auto-repeat action has no repeat scheduled because the
                // release reset it to zero.
                m_CurrentBits.SetBit(i, false);
            }
            // An accepted press keeps its bit for this update; the switch below handles inputs
            // already held.
            continue;
        }
        switch (action.m_ActionType) {
        case eActionOncePerPress: m_CurrentBits.SetBit(i, false); break;
        case eActionContinuous: break;
        case eActionAutoRepeat:
        default:
            // With an interval of 100, a press at tick 1000 is due to repeat after 1100. If the
            // next update past that comes at 1110, it fires and schedules 1210, counting from the
            // update and not from the due time. A late update thus gives one repeat, not a burst.
            if (action.m_NextRepeatAt != 0 && action.m_NextRepeatAt < now)
                action.m_NextRepeatAt = now + action.m_RepeatInterval;
            else
                m_CurrentBits.SetBit(i, false);
            break;
        }
    }
    m_TakeTime = true;
}

bool CControlConfiguration::IsStillHeld(unsigned int action) const
{
    // The raw bit covers updates in which a held action has had its current bit removed, such as
    // between two repeats.
    return m_CurrentBits.GetBit(action) || m_RawBits.GetBit(action);
}

bool CControlConfiguration::PressedThisUpdateButNotLastUpdate(unsigned int action) const
{
    // The older raw bits hold the previous update's state once Update has finished, so this is
    // true for an accepted new press and false for a repeat of a held one.
    return m_CurrentBits.GetBit(action) && !m_OlderRawBits.GetBit(action);
}

CFPoint CControlConfiguration::UpdateVCursor()
{
    // Starts from the last position, which remains in force when neither mouse nor stick supplies
    // a new one.
    float x = m_WorkVCursorX;
    float y = m_WorkVCursorY;
    if (m_MouseFlag) {
        int mx = 0, my = 0;
        bool have = true;
        if (m_MultiMouseIndex != kNone) {
            CZimboFrolicMouse* mouse = CZimboFrolic::Instance().GetMouse(m_MultiMouseIndex);
            have = mouse != nullptr;
            if (mouse) {
                mx = mouse->GetXPosition();
                my = mouse->GetYPosition();
            }
        } else {
            CMouse::Instance().Read(&mx, &my);
        }
        if (have) {
            // Maps the pointer so that (400, 300) is the centre and 200 pixels are one unit: a
            // pointer at (600, 300) gives (1, 0).
            x = float(mx - 400) / 200.0f;
            y = float(my - 300) / 200.0f;
        }
    }
    if (m_JoystickCursor && m_pJoystick) {
        const float sx = m_pJoystick->GetX();
        const float sy = m_pJoystick->GetY();
        // One axis beyond the threshold is enough for the stick to replace the mouse position on
        // both axes.
        if (std::fabs(sx) > kStickCursorThreshold || std::fabs(sy) > kStickCursorThreshold) {
            x = sx;
            y = sy;
            // Remembers that the stick was steering, so that letting it go centres the cursor
            // once. Without this flag a resting stick would hold the cursor at the centre and
            // override the mouse.
            m_JoystickCursorActive = true;
        } else if (m_JoystickCursorActive) {
            x = y = 0.0f;
            m_JoystickCursorActive = false;
        }
    }
    // Taken after the stick has been applied, so that the comparison below detects clamping alone
    // and the pointer is not moved at every update.
    const float beforeX = x, beforeY = y;
    if (m_ClampToCircle) {
        const float lengthSquared = x * x + y * y;
        // Scales the vector back to the unit circle with its direction kept. A pointer at (800,
        // 600) gives (2, 1.5) of length 2.5, which becomes (0.8, 0.6), and the pointer is put at
        // (560, 420).
        if (lengthSquared > 1.0f) {
            const float length = std::sqrt(lengthSquared);
            x /= length;
            y /= length;
        }
    }
    // Limits each axis separately, which is the only limit when clamping to the circle is off.
    x = x < -1.0f ? -1.0f : x > 1.0f ? 1.0f : x;
    y = y < -1.0f ? -1.0f : y > 1.0f ? 1.0f : y;
    if ((x != beforeX || y != beforeY) && m_MouseFlag) {
        // The pointer stays within 200 pixels of the screen's centre.
        CMouse::Instance().SetPosition(unsigned(std::lround(x * 200.0f + 400.0f)),
                                       unsigned(std::lround(y * 200.0f + 300.0f)));
    }
    m_WorkVCursorX = x;
    m_WorkVCursorY = y;
    return CFPoint(x, y);
}

// ---- Joystick ----

void CControlConfiguration::SetJoystickNumber(unsigned int index)
{
    // The old device object goes before a new one is made for the index. Only the device, its name
    // and the stored number change here; the bindings are not reloaded.
    delete m_pJoystick;
    m_pJoystick = nullptr;
    if (index == kNone) {
        m_JoystickName = NoJoystickString;
    } else {
        m_pJoystick = new CJoyStick(index);
        m_JoystickName = m_pJoystick->GetNameJ();
    }
    ConfigFile.WriteInt(GetControllerKeyName().GetCharPtr(), int(index + 1));
}

unsigned int CControlConfiguration::GetJoystickNumber() const
{
    return m_pJoystick ? m_pJoystick->GetDeviceIndex() : kNone;
}

bool CControlConfiguration::ReconnectJoystickAndReloadIfJoystickChanged()
{
    // Set before the early returns, so that an unsuccessful attempt also waits a full interval.
    m_NextReconnectCheck = GetSystemTickCount() + kReconnectInterval;
    if (!m_pJoystick)
        return false;
    m_pJoystick->Connect(m_pJoystick->GetDeviceIndex());
    // m_JoystickName still holds the name the bindings were loaded for, so a difference means that
    // another device now answers at this index.
    if (m_pJoystick->GetNameJ().Compare(m_JoystickName) == 0)
        return false;
    // The section name is built from the old m_JoystickName, so the current bindings are saved for
    // the old device. Load then adopts the new name and reads that device's section; loading first
    // would overwrite the bindings before they were saved.
    CJString oldSection;
    GetCfgFileSectionName(&oldSection);
    Save(oldSection.GetCharPtr());
    Load(nullptr);
    return true;
}

bool CControlConfiguration::UpdateAutoReconnectJoystick()
{
    // The signed difference keeps working when the tick counter wraps. With a check due at 0x100
    // and the counter at 0xFFFFFF00, the result is -512, so it is not yet time; a plain comparison
    // would call it overdue.
    if (int32_t(GetSystemTickCount() - m_NextReconnectCheck) < 0)
        return false;
    return ReconnectJoystickAndReloadIfJoystickChanged();
}

void CControlConfiguration::SetZimboFrolikIndex(unsigned int index)
{
    // Also turns the mouse on, because players other than the first start without it.
    m_MultiMouseIndex = index;
    m_MouseFlag = true;
}

// ---- Copies ----

CControlActionConfiguration* CControlConfiguration::GetConfiguration() const
{
    // The caller owns the returned array of m_ActionCount elements and must release it with
    // delete[].
    CControlActionConfiguration* copy = new CControlActionConfiguration[m_ActionCount];
    for (unsigned int i = 0; i < m_ActionCount; ++i)
        copy[i] = m_pActions[i];
    return copy;
}

void CControlConfiguration::SaveCurrentConfigurationAsDefault()
{
    delete[] m_pDefault;
    m_pDefault = GetConfiguration();
}

void CControlConfiguration::SaveCurrentConfigurationAsBackup()
{
    delete[] m_pBackup;
    m_pBackup = GetConfiguration();
}

void CControlConfiguration::ResetToDefault()
{
    if (!m_pDefault)
        return;
    // Assigns the actions directly instead of going through SetActionConfig, so no change callback
    // runs and nothing is recalculated. Without a saved default the method does nothing.
    for (unsigned int i = 0; i < m_ActionCount; ++i)
        m_pActions[i] = m_pDefault[i];
}

void CControlConfiguration::ResetToBackup()
{
    if (!m_pBackup)
        return;
    // Direct assignment as in ResetToDefault, without callbacks. Load refreshes this snapshot, so
    // it normally returns to the bindings last loaded.
    for (unsigned int i = 0; i < m_ActionCount; ++i)
        m_pActions[i] = m_pBackup[i];
}

bool CControlConfiguration::IsConfigurationSameAsCurrent(const CControlActionConfiguration* actions) const
{
    // The array must hold at least m_ActionCount elements. A null array counts as different.
    if (!actions)
        return false;
    for (unsigned int i = 0; i < m_ActionCount; ++i)
        if (!SameBinding(actions[i], m_pActions[i]))
            return false;
    return true;
}

bool CControlConfiguration::IsCurrentDifferentThanBackup() const
{
    // Without a backup there is nothing to compare with, and the answer is false.
    return m_pBackup && !IsConfigurationSameAsCurrent(m_pBackup);
}

// ---- Texts ----

void CControlConfiguration::GetActionText(unsigned int index, CJString& text)
{
    // Each kind of input adds its text followed by ", ", and the last separator is cut off at the
    // end. Mouse mask 3 gives "Mouse Button 1+Mouse Button 2" when the strings are untranslated.
    text.Empty();
    if (index >= m_ActionCount)
        return;
    const CControlActionConfiguration& action = m_pActions[index];
    CKeyboard& keyboard = CKeyboard::Instance();
    if (action.m_Key) {
        if (action.m_ModifierKey)
            text.AppendFormat("%s+", keyboard.GetKeyName(action.m_ModifierKey));
        text.AppendFormat("%s, ", keyboard.GetKeyName(action.m_Key));
    }
    // Joystick and mouse bindings are listed only while the device is in use, although the action
    // still keeps them.
    if (m_pJoystick && action.m_JoystickBits) {
        CJString joystick;
        CJoyStick::GetButtonNameFromBitMask(action.m_JoystickBits, joystick);
        text += joystick;
        text += ", ";
    }
    if (m_MouseFlag && action.m_MouseBits) {
        bool first = true;
        for (unsigned int bit = 0; bit < 32; ++bit) {
            const unsigned int value = 1u << bit;
            if (!(action.m_MouseBits & value))
                continue;
            if (!first)
                text += "+";
            first = false;
            if (value == CControlActionConfiguration::kMouseWheelDown)
                text += WheelDownString;
            else if (value == CControlActionConfiguration::kMouseWheelUp)
                text += WheelUpString;
            else
                text.AppendFormat("%s %d", MouseButtonString.GetCharPtr(), int(bit + 1));
        }
        text += ", ";
    }
    // The length test covers an action with nothing to show, whose text is empty and has no
    // separator to remove.
    if (text.GetLen() >= 2)
        text.RemovePartOfString(text.GetLen() - 2, 2);
}

CJString CControlConfiguration::GetActionDisplayName(unsigned int index) const
{
    if (index >= m_ActionCount)
        return CJString();
    const CControlActionConfiguration& action = m_pActions[index];
    // The display name is for showing only; the stored key uses m_Name, so changing the display
    // name does not detach a saved binding.
    return action.m_DisplayName.IsEmpty() ? action.m_Name : action.m_DisplayName;
}

CJString CControlConfiguration::GetActionGroupName(unsigned int index) const
{
    return index < m_ActionCount ? m_pActions[index].m_Group : CJString();
}

void CControlConfiguration::GetCfgFileSectionName(CJString* name) const
{
    name->Empty();
    // No blank follows the number: for player index 1 and a device named "Pad" the section is
    // "Player 2Pad Control Configuration". Existing files are found by this exact text.
    if (m_PlayerIndex > 0)
        name->Format("Player %d", int(m_PlayerIndex + 1));
    *name += m_JoystickName;
    *name += " Control Configuration";
}

// ---- The configuration file ----

// Names with characters above 255 are stored in their hex form.
CJString CControlConfiguration::StoredSectionName(const char* section) const
{
    CJString name;
    // A null section selects the one belonging to the current player and joystick name.
    if (section)
        name = section;
    else
        GetCfgFileSectionName(&name);
    return name.EncodeUnicodeAsHex();
}

CJString CControlConfiguration::StoredKeyName(unsigned int index) const
{
    // Group and name together identify the action in the file, so two actions may share a name if
    // their groups differ.
    CJString key = m_pActions[index].m_Group;
    key += " ";
    key += m_pActions[index].m_Name;
    return key.EncodeUnicodeAsHex();
}

void CControlConfiguration::Save(const char* section)
{
    if (!m_UseIniFile)
        return;
    const CJString sectionName = StoredSectionName(section);
    for (unsigned int i = 0; i < m_ActionCount; ++i) {
        const CControlActionConfiguration& action = m_pActions[i];
        const CJString key = StoredKeyName(i);
        CJString value;
        // Masks are written as signed numbers, so one with its top bit set appears negative.
        // ParseControlBinding reads signed values and converts them back to the same bits.
        value.Format("%d,%d,%d,%d", int(action.m_Key), int(action.m_ModifierKey), int(action.m_JoystickBits),
                     int(action.m_MouseBits));
        ConfigFile.WriteString(sectionName.GetCharPtr(), key.GetCharPtr(), value);
    }
}

void CControlConfiguration::Load(const char* section)
{
    if (!m_UseIniFile)
        return;
    // Must come before the section name is built, because that name contains m_JoystickName.
    m_JoystickName = m_pJoystick ? m_pJoystick->GetNameJ() : CJString(NoJoystickString);
    const CJString sectionName = StoredSectionName(section);
    for (unsigned int i = 0; i < m_ActionCount; ++i) {
        CControlActionConfiguration& action = m_pActions[i];
        const CJString key = StoredKeyName(i);
        char buffer[512] = "";
        ReadINIString(ConfigFile.GetFileName(), sectionName.GetCharPtr(), key.GetCharPtr(), buffer, sizeof buffer,
                      ConfigFile.GetLocation());
        // An action without a stored value keeps its present binding, so defaults set before
        // loading survive for new actions.
        if (!buffer[0])
            continue;
        // A value that is not a whole binding leaves the action as it was.
        ParseControlBinding(buffer, &action.m_Key, &action.m_ModifierKey, &action.m_JoystickBits, &action.m_MouseBits);
    }
    // Loaded values go straight into the actions without SetActionConfig, so the conflicts are
    // worked out once, after the last action is read.
    CalculateInterdependencies();
    // Makes the loaded state the reference for IsCurrentDifferentThanBackup and ResetToBackup.
    SaveCurrentConfigurationAsBackup();
}

// ---- Capture ----

bool CControlConfiguration::CaptureActionConfig(unsigned int index, bool* cancelled)
{
    // Meant to be called repeatedly: the first call starts the capture, false means it is still
    // waiting, and true means it has ended by binding, clearing or cancelling. While it runs,
    // Update does not evaluate actions. An index out of range answers true at once, so a caller's
    // loop ends.
    if (cancelled)
        *cancelled = false;
    if (index >= m_ActionCount)
        return true;
    CControlActionConfiguration& action = m_pActions[index];
    CKeyboard& keyboard = CKeyboard::Instance();
    if (!m_Capturing) {
        m_Capturing = true;
        // The old binding must be saved before the fields are emptied. It serves Escape, and it
        // supplies the kinds of input that this capture does not replace.
        m_CaptureBackup = action;
        // Drops earlier key presses, such as the one that started the capture, so they are not
        // taken as the new binding.
        keyboard.ClearAllKeyWasPressedFlags(eFlushPumpEvents);
        action.m_Key = action.m_ModifierKey = action.m_JoystickBits = action.m_MouseBits = 0;
    }

    // 1. Sample.
    const unsigned int key = keyboard.AnyKeyWasPressedExcept(action.m_Key);
    const unsigned int joystick = m_pJoystick ? m_pJoystick->GetState() & CJoyStick::kAllButStick : 0;
    unsigned int mouse = 0;
    if (m_MouseFlag) {
        // Passes no collected presses, so only buttons down at this moment count.
        mouse = SampleMouseButtons(0);
        for (unsigned int bit : m_NonMapableMouseBits)
            mouse &= ~bit;
        const int steps = CMouse::Instance().ReadZDelta();
        if (steps != 0) {
            const unsigned int wheel =
                steps < 0 ? CControlActionConfiguration::kMouseWheelDown : CControlActionConfiguration::kMouseWheelUp;
            // A wheel step is accepted only for once-per-press actions, whose type does not depend
            // on an input being held. In other cases the refusal is heard and nothing is bound.
            if (action.m_ActionType == eActionOncePerPress && !IsMouseBitNonMapable(wheel))
                mouse |= wheel;
            else
                PlayRefusedInputSound();
        }
    }

    // 2. Delete clears the binding, Escape gives the old one back.
    if (key == kKeyDelete) {
        BindCaptured(index, 0, 0, 0, 0);
        // Starting the capture already emptied the action, so SetActionConfig may find nothing to
        // clear and stay silent; the change is reported here.
        ReportChanged(index);
        return true;
    }
    // Tested before the list of non-mapable keys, which contains Escape and would otherwise refuse
    // it with a sound.
    if (key == kKeyEscape) {
        action = m_CaptureBackup;
        if (cancelled)
            *cancelled = true;
        m_Capturing = false;
        return true;
    }

    // 3. A key, then perhaps a second with the first as its modifier.
    if (key) {
        if (IsKeyNonMapable(key)) {
            PlayRefusedInputSound();
        } else if (action.m_Key && !action.m_ModifierKey) {
            // The key pressed first becomes the modifier of the second: Shift, then A gives
            // modifier Shift and key A. Further keys are ignored, since both places are then
            // taken.
            action.m_ModifierKey = action.m_Key;
            action.m_Key = key;
        } else if (!action.m_Key) {
            action.m_Key = key;
        }
    }
    // 4. Each kind of input is bound once all of it is let go; the other kinds keep their bindings.
    const CControlActionConfiguration& old = m_CaptureBackup;
    // Waiting until no key is down leaves time for a second key to be added to the first.
    if (action.m_Key && !keyboard.AnyKeyIsDown())
        return BindCaptured(index, action.m_Key, action.m_ModifierKey, old.m_JoystickBits, old.m_MouseBits);
    // Collects buttons over several calls, so they need not go down together. States 1, 3, 2, 0
    // build mask 3, which is bound at the final 0.
    action.m_JoystickBits |= joystick;
    if (action.m_JoystickBits && !joystick)
        return BindCaptured(index, old.m_Key, old.m_ModifierKey, action.m_JoystickBits, old.m_MouseBits);
    action.m_MouseBits |= mouse;
    // A wheel step appears as a bit in one sample, so it is bound by the next call that finds no
    // mouse input.
    if (action.m_MouseBits && !mouse)
        return BindCaptured(index, old.m_Key, old.m_ModifierKey, old.m_JoystickBits, action.m_MouseBits);
    return false;
}

bool CControlConfiguration::BindCaptured(unsigned int index, unsigned int key, unsigned int modifier,
                                         unsigned int joystickBits, unsigned int mouseBits)
{
    // Replaces all four inputs, including the partly captured values in the action. Capturing ends
    // only afterwards, so change callbacks run while m_Capturing is still set.
    SetActionConfig(index, key, modifier, joystickBits, mouseBits);
    m_Capturing = false;
    return true;
}
