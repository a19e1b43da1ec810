// Tinker options and their list.
#include "gui/TinkerOption.h"

#include "gui/JWindowControls.h"
#include "runtime/Cheat.h"
#include "runtime/Command.h"
#include "runtime/Config.h"

// Keeps a list of options that can be changed by a check box, the configuration file or a typed
// cheat code. An option enters the list in its base constructor and leaves it in its destructor,
// so a global such as this one is listed just by existing. Stored values and cheat codes are
// picked up later, by two passes over the list. A click or a typed code saves the value at once.
CTinkerCheckBox EnableLoadingMessages("Enable Loading Messages", "Enable Loading Messages", "Debug", false, "");

namespace {

// Set before the constructors of globals run, so options made at start-up are numbered from 1 on.
unsigned int s_NextSerial = 1;

// Runs an option's cheat action while the option is still listed: a code registered for an
// option that has gone does nothing (found by serial number, never by a stale address).
class CTinkerCheatCommand : public CCommand {
public:
    explicit CTinkerCheatCommand(unsigned int serial) : m_Serial(serial) {}
    void Execute() override
    {
        if (CTinkerOption* option = CTinkerOptionsList::Instance()->FindBySerial(m_Serial))
            option->CheatCodeTyped();
    }

private:
    unsigned int m_Serial;
};

}  // namespace

// ---- Base ----

CTinkerOption::CTinkerOption() : m_Category("Default"), m_Serial(s_NextSerial++)
{
    // The derived part is not built yet: Add may keep the pointer but must not call the option's
    // virtual methods.
    CTinkerOptionsList::Instance()->Add(this);
}

CTinkerOption::~CTinkerOption() { CTinkerOptionsList::Instance()->Remove(this); }

// ---- Check box ----

CTinkerCheckBox::CTinkerCheckBox(const char* name, const char* iniKey, bool value, const char* cheatCode)
    : m_pName(name), m_pCheatCode(cheatCode), m_pINIKey(iniKey), m_Value(value), m_DefaultValue(value)
{
}

CTinkerCheckBox::CTinkerCheckBox(const char* name, const char* iniKey, const char* category, bool value,
                                 const char* cheatCode)
    : CTinkerCheckBox(name, iniKey, value, cheatCode)
{
    // Replaces the "Default" set by the base constructor.
    m_Category = category;
}

CJString CTinkerCheckBox::GetName() const { return CJString(m_pName); }

CJString CTinkerCheckBox::GetKeyboardCheatCode() const { return CJString(m_pCheatCode); }

CJString CTinkerCheckBox::GetDisplayValueString() const
{
    static const CJString s_Yes("Yes");
    static const CJString s_No("No");
    return m_Value ? s_Yes : s_No;
}

void CTinkerCheckBox::AddControl(CJWindow* parent)
{
    if (!parent)
        return;
    m_pCheckBox = new CJCheckBox(parent, m_pName, nullptr);
    parent->AddChild(m_pCheckBox, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pCheckBox->SetValue(m_Value ? 1u : 0u);
}

bool CTinkerCheckBox::ParentNotify(CJWindow* window, unsigned int code)
{
    // False tells the caller that the notification was not a click on this option's box.
    if (code != eNotifyActivated || !window || window != m_pCheckBox)
        return false;
    m_Value = m_pCheckBox->GetValue() != 0;
    SaveCurrentValueToConfigFile();
    return true;
}

void CTinkerCheckBox::LoadInitialValueFromConfigFile()
{
    // An option without a key is neither loaded nor saved.
    if (!m_pINIKey)
        return;
    CJString stored;
    // With nothing stored the current value stays; a stored text other than 1 or 0, such as yes,
    // brings back the default.
    if (!ReadValueStringFromIniFile(ConfigFile.GetFileName(), ConfigFile.GetSection(), m_pINIKey,
                                    ConfigFile.GetLocation(), stored))
        return;
    // The file is edited by hand: only the two values this option writes are taken.
    stored.LTrim();
    stored.RTrim();
    if (stored.Compare("1") == 0)
        SetValue(true);
    else if (stored.Compare("0") == 0)
        SetValue(false);
    else
        SetValue(m_DefaultValue);
}

void CTinkerCheckBox::SaveCurrentValueToConfigFile()
{
    if (m_pINIKey)
        WriteINIInt(ConfigFile.GetFileName(), ConfigFile.GetSection(), m_pINIKey, m_Value ? 1 : 0,
                    ConfigFile.GetLocation());
}

void CTinkerCheckBox::CheatCodeTyped()
{
    Increment();
    SaveCurrentValueToConfigFile();
}

// ---- List ----

CTinkerOptionsList* CTinkerOptionsList::Instance()
{
    // Its construction ends before that of any option, so at exit it outlives the global options,
    // whose destructors still call Remove.
    static CTinkerOptionsList s_List;
    return &s_List;
}

CTinkerOption* CTinkerOptionsList::FindBySerial(unsigned int serial) const
{
    for (unsigned int i = 0; i < m_Options.GetCount(); ++i)
        if (m_Options[i]->GetSerial() == serial)
            return m_Options[i];
    return nullptr;
}

void CTinkerOptionsList::LoadAllFromConfigFile()
{
    // A separate pass, because an option is listed before its key and value are set.
    for (unsigned int i = 0; i < m_Options.GetCount(); ++i)
        m_Options[i]->LoadInitialValueFromConfigFile();
}

void CTinkerOptionsList::RegisterCheatCodes()
{
    for (unsigned int i = 0; i < m_Options.GetCount(); ++i) {
        CTinkerOption* option = m_Options[i];
        const CJString code = option->GetKeyboardCheatCode();
        // Serials already registered are skipped, so this can run again after options were added
        // without registering one twice.
        if (code.IsEmpty() || m_CheatsRegistered.Find(option->GetSerial()) >= 0)
            continue;
        m_CheatsRegistered.Add(option->GetSerial());
        CCheatManager::Instance()->AddCheatCode(code.GetCharPtr(), new CTinkerCheatCommand(option->GetSerial()));
    }
}
