// Tinker options: developer switches declared as globals anywhere in the program. Each keeps a
// name, an optional configuration key under which its value persists, a category and an
// optional cheat code that toggles it; every option is in one list, so that a tools window can
// give each its control. The one kind is an on/off switch shown as a check box.
#pragma once

#include "runtime/JString.h"
#include "runtime/List.h"

class CJCheckBox;
class CJWindow;

class CTinkerOption {
public:
    // Category "Default"; the option joins CTinkerOptionsList.
    CTinkerOption();
    // Leaves the list (options are globals in the program; tests make short-lived ones).
    virtual ~CTinkerOption();
    CTinkerOption(const CTinkerOption&) = delete;
    CTinkerOption& operator=(const CTinkerOption&) = delete;

    // Adds the option's control below the last child of parent.
    virtual void AddControl(CJWindow* parent) = 0;
    virtual void LoadInitialValueFromConfigFile() = 0;
    // True when the notice came from the option's own control and was handled.
    virtual bool ParentNotify(CJWindow* window, unsigned int code) = 0;
    virtual CJString GetName() const = 0;
    virtual CJString GetKeyboardCheatCode() const { return CJString(); }
    virtual CJString GetDisplayValueString() const { return CJString(); }
    virtual void Increment() {}
    virtual void Decrement() {}
    // The option's cheat code was typed: the base steps it on (Increment).
    virtual void CheatCodeTyped() { Increment(); }

    const CJString& GetCategory() const { return m_Category; }
    // A number no other option of the process has.
    unsigned int GetSerial() const { return m_Serial; }

protected:
    CJString m_Category;

private:
    unsigned int m_Serial;
};

class CTinkerCheckBox : public CTinkerOption {
public:
    // The strings are kept by pointer and must outlive the option (literals); a null INI key
    // means the value is never read or written.
    CTinkerCheckBox(const char* name, const char* iniKey, bool value, const char* cheatCode);
    CTinkerCheckBox(const char* name, const char* iniKey, const char* category, bool value, const char* cheatCode);

    // A check box titled with the name, below the last child (default spacing), set to the value.
    void AddControl(CJWindow* parent) override;
    // The stored value under the key in the configuration's section: "1" on, "0" off; any
    // other stored text counts as the declared default; a missing key keeps the value.
    void LoadInitialValueFromConfigFile() override;
    // Code 0 from the option's check box: takes its state and saves it (true).
    bool ParentNotify(CJWindow* window, unsigned int code) override;
    CJString GetName() const override;
    CJString GetKeyboardCheatCode() const override;
    // "Yes" or "No".
    CJString GetDisplayValueString() const override;
    // Both invert the value.
    void Increment() override { m_Value = !m_Value; }
    void Decrement() override { m_Value = !m_Value; }
    // Inverts the value and saves it, so a toggle by cheat code outlives the session.
    void CheatCodeTyped() override;

    // Stores the value only (a check box shown already keeps its state).
    virtual void SetValue(bool value) { m_Value = value; }
    // Writes the value as 1 or 0 under the key of the configuration's section.
    virtual void SaveCurrentValueToConfigFile();

    bool GetValue() const { return m_Value; }
    bool GetDefaultValue() const { return m_DefaultValue; }
    const char* GetINIKey() const { return m_pINIKey; }

private:
    const char* m_pName;
    const char* m_pCheatCode;
    const char* m_pINIKey;
    bool m_Value;
    bool m_DefaultValue;
    CJCheckBox* m_pCheckBox = nullptr;  // owned by the window it was added to
};

// Every tinker option, in construction order; the options are not owned.
class CTinkerOptionsList {
public:
    static CTinkerOptionsList* Instance();

    unsigned int GetCount() const { return m_Options.GetCount(); }
    CTinkerOption* Get(unsigned int i) const { return i < m_Options.GetCount() ? m_Options[i] : nullptr; }
    CTinkerOption* FindBySerial(unsigned int serial) const;
    void Add(CTinkerOption* option) { m_Options.Add(option); }
    void Remove(CTinkerOption* option) { m_Options.RemoveByValue(option); }

    // Every option reads its value from the configuration file.
    void LoadAllFromConfigFile();
    // Registers the cheat code of every listed option not registered yet with the cheat
    // manager; a code runs the option's CheatCodeTyped while the option exists.
    void RegisterCheatCodes();

private:
    CTinkerOptionsList() = default;

    CArrayPOD<CTinkerOption*> m_Options;
    CArrayPOD<unsigned int> m_CheatsRegistered;  // serial numbers
};

// "Enable Loading Messages" (category "Debug", kept under the key of the same name, off): the
// start-up status printer's switch. The printer shows nothing on this platform.
extern CTinkerCheckBox EnableLoadingMessages;
