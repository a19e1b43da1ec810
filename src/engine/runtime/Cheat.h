// Cheat codes: watches every typed character and runs a command when a registered code
// has been typed. Any number of codes may be in progress at once.
#pragma once

#include "runtime/Command.h"
#include "runtime/JString.h"
#include "runtime/List.h"

class CCheatManager {
public:
    // The keyboard's typed-character hook: (cookie, character) -> consumed.
    typedef bool (*AsciiCharHook)(unsigned long cookie, unsigned int character);
    // Installs a hook among the keyboard's hooks; the keyboard layer provides it.
    typedef void (*HookInstaller)(AsciiCharHook hook, unsigned long cookie);

    static CCheatManager* Instance();
    ~CCheatManager();
    CCheatManager(const CCheatManager&) = delete;
    CCheatManager& operator=(const CCheatManager&) = delete;

    // Registers a code; takes ownership of the command. Text substitutions added so far
    // are applied to the code first.
    void AddCheatCode(const char* code, CCommand* command);
    void AddCheatCode(const char* code, void (*function)());
    void AddCheatCodeTextSubstitution(const char* token, const char* text);
    void AddCheatCodeTextSubstitution(const char* token, unsigned int character);
    void EnableCheats() { m_Enabled = 1; }
    void DisableCheats() { m_Enabled = 0; }
    bool GetCheatsEnabled() const { return m_Enabled != 0; }
    // Feeds one typed character to the matcher (ignored while disabled).
    void CharPressed(unsigned int character);

    // The hook the keyboard calls for every typed character; it never consumes one.
    static bool KeyboardHook(unsigned long cookie, unsigned int character);
    // Set by the keyboard layer. The manager's hook is installed through it once: at the
    // first registration of a code, or at once when codes were registered before it was set.
    // Answers the previous installer.
    static HookInstaller SetKeyboardHookInstaller(HookInstaller installer);

    unsigned int GetNumCursors() const;

    class CCheatDefinition {
    public:
        CCheatDefinition(const CJString& code, CCommand* command, CCheatDefinition* next)
            : m_Code(code), m_pCommand(command), m_pNext(next)
        {
        }
        ~CCheatDefinition() { delete m_pCommand; }
        CCheatDefinition(const CCheatDefinition&) = delete;
        CCheatDefinition& operator=(const CCheatDefinition&) = delete;

        CJString m_Code;
        CCommand* m_pCommand;
        CCheatDefinition* m_pNext;
    };

    struct CCursor {
        CCheatDefinition* m_pDefinition;
        unsigned int m_Position;
    };

    struct CTextSubstitution {
        CJString m_Token;
        CJString m_Text;
    };

private:
    CCheatManager() = default;
    void InstallHookIfNeeded();

    CCheatDefinition* m_pDefinitions = nullptr;
    unsigned char m_Enabled = 0;
    CArrayPOD<CCursor> m_Cursors;
    CArrayNonPOD<CTextSubstitution> m_TextSubstitutions;

    static HookInstaller s_pInstaller;
    static bool s_HookWanted;
    static bool s_HookInstalled;
};

// The same manager as CCheatManager::Instance(); use Instance() during static initialisation.
extern CCheatManager& CheatManager;
