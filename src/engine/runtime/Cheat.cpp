// Cheat-code matching over the typed characters.
#include "runtime/Cheat.h"

// Matches typed characters against a linked list of registered codes and runs the commands of
// those completed. Registration first applies the text substitutions known so far, then hands the
// command to a definition that the manager owns until it is destroyed. A character starts a cursor
// for every code that begins with it, then advances or drops the cursors in progress. The static
// flags and the installer pointer let codes and the keyboard layer arrive in either order, while
// the hook still goes in only once.
CCheatManager::HookInstaller CCheatManager::s_pInstaller = nullptr;
bool CCheatManager::s_HookWanted = false;
bool CCheatManager::s_HookInstalled = false;

CCheatManager& CheatManager = *CCheatManager::Instance();

namespace {

// Codes match without regard to case. Only a to z fold, whatever the process locale.
unsigned int FoldCase(unsigned int c)
{
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

}  // namespace

CCheatManager* CCheatManager::Instance()
{
    static CCheatManager s_Manager;
    return &s_Manager;
}

CCheatManager::~CCheatManager()
{
    while (m_pDefinitions) {
        CCheatDefinition* next = m_pDefinitions->m_pNext;
        delete m_pDefinitions;
        m_pDefinitions = next;
    }
}

void CCheatManager::AddCheatCodeTextSubstitution(const char* token, const char* text)
{
    CTextSubstitution substitution;
    substitution.m_Token = token;
    substitution.m_Text = text;
    m_TextSubstitutions.Add(substitution);
}

void CCheatManager::AddCheatCodeTextSubstitution(const char* token, unsigned int character)
{
    CTextSubstitution substitution;
    substitution.m_Token = token;
    substitution.m_Text = CJString(int(character), 1);
    m_TextSubstitutions.Add(substitution);
}

void CCheatManager::AddCheatCode(const char* code, CCommand* command)
{
    CJString text(code);
    // Substitutions run in the order they were added, so a later token also matches text an
    // earlier one put in. Codes registered before a substitution keep their text.
    for (unsigned int i = 0; i < m_TextSubstitutions.GetCount(); ++i) {
        const CTextSubstitution& substitution = m_TextSubstitutions[i];
        if (substitution.m_Token.ContainsSomething())
            text.ReplaceAllStrings(substitution.m_Token, substitution.m_Text);
    }
    m_pDefinitions = new CCheatDefinition(text, command, m_pDefinitions);
    s_HookWanted = true;
    InstallHookIfNeeded();
}

void CCheatManager::AddCheatCode(const char* code, void (*function)())
{
    AddCheatCode(code, new CFunctionCommand(function));
}

void CCheatManager::CharPressed(unsigned int character)
{
    // Cursors already in progress keep their position while cheats are disabled.
    if (!m_Enabled)
        return;
    unsigned int c = FoldCase(character);

    // A new cursor starts at position 0 and is matched against this same character by the walk
    // below. Overlaps therefore work: with the code AAB, typing AAAB completes it through the
    // cursor the second A started. Empty codes get no cursor, which keeps the position below the
    // code's length.
    for (CCheatDefinition* d = m_pDefinitions; d; d = d->m_pNext) {
        if (d->m_Code.GetLen() > 0 && FoldCase(d->m_Code.GetCharacter(0)) == c)
            m_Cursors.Add(CCursor{d, 0});
    }

    // Completed codes run after the walk, so a command that registers codes or types
    // characters itself cannot disturb the cursors being walked.
    CArrayPOD<CCommand*> completed;
    // Going down from the end, a removal at i cannot make the walk skip a cursor it has not
    // visited.
    for (unsigned int i = m_Cursors.GetCount(); i-- > 0;) {
        CCursor& cursor = m_Cursors[i];
        const CJString& code = cursor.m_pDefinition->m_Code;
        if (FoldCase(code.GetCharacter(cursor.m_Position)) == c) {
            ++cursor.m_Position;
            if (cursor.m_Position >= code.GetLen()) {
                if (cursor.m_pDefinition->m_pCommand)
                    completed.Add(cursor.m_pDefinition->m_pCommand);
                m_Cursors.RemoveByIndex(i);
            }
        } else {
            m_Cursors.RemoveByIndex(i);
        }
    }
    for (unsigned int i = 0; i < completed.GetCount(); ++i)
        completed[i]->Execute();
}

unsigned int CCheatManager::GetNumCursors() const
{
    return m_Cursors.GetCount();
}

bool CCheatManager::KeyboardHook(unsigned long, unsigned int character)
{
    Instance()->CharPressed(character);
    return false;
}

CCheatManager::HookInstaller CCheatManager::SetKeyboardHookInstaller(HookInstaller installer)
{
    HookInstaller old = s_pInstaller;
    s_pInstaller = installer;
    Instance()->InstallHookIfNeeded();
    return old;
}

void CCheatManager::InstallHookIfNeeded()
{
    if (s_HookWanted && !s_HookInstalled && s_pInstaller) {
        // Set before the call, so a code registered from inside the installer cannot install the
        // hook a second time.
        s_HookInstalled = true;
        s_pInstaller(&CCheatManager::KeyboardHook, 0);
    }
}
