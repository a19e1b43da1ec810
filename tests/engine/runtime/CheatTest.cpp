#include <gtest/gtest.h>

#include <string>

#include "runtime/Cheat.h"

namespace {

std::string g_Fired;

template <char Name>
void Fire()
{
    g_Fired += Name;
}

// Types a text into the manager; a character no code starts with first drops the cursors
// other tests may have left.
void Type(const char* text)
{
    for (const char* p = text; *p; ++p)
        CheatManager.CharPressed((unsigned char)*p);
}

void DropCursors()
{
    CheatManager.CharPressed(1);
}

// The manager lives for the whole process and codes are never removed: each test registers its
// codes once per process, so a repeated or reordered run does not find them twice (a code
// registered twice fires twice). No test types a character that starts another test's code.
#define REGISTER_ONCE(statements)                                                              \
    do {                                                                                       \
        static const bool s_Registered = [&] {                                                 \
            statements;                                                                        \
            return true;                                                                       \
        }();                                                                                   \
        (void)s_Registered;                                                                    \
    } while (false)

}  // namespace

TEST(Cheat, CodesInProgressAtOnce)
{
    CCheatManager* manager = CCheatManager::Instance();
    EXPECT_EQ(manager, &CheatManager);
    REGISTER_ONCE(manager->AddCheatCode("AB", &Fire<'1'>); manager->AddCheatCode("b", &Fire<'2'>);
                  manager->AddCheatCode("AAB", &Fire<'3'>));
    manager->EnableCheats();

    struct Case {
        const char* typed;
        const char* fired;  // in firing order
    } cases[] = {
        {"ab", "21"},    // "B" starts at the second character; later cursors complete first
        {"aaab", "213"}, // a new cursor starts at each a
        {"AaB", "213"},  // case does not matter
        {"axb", "2"},    // a mistake drops only the cursors it breaks
        {"a", ""},
        {"b", "2"},      // a one-character code fires at once
    };
    for (const Case& c : cases) {
        DropCursors();
        g_Fired.clear();
        Type(c.typed);
        EXPECT_EQ(g_Fired, c.fired) << c.typed;
    }
    DropCursors();
}

TEST(Cheat, DisabledTypingStartsNothingButKeepsCursors)
{
    CCheatManager* manager = CCheatManager::Instance();
    REGISTER_ONCE(manager->AddCheatCode("KQ", &Fire<'k'>));
    manager->EnableCheats();
    DropCursors();
    g_Fired.clear();

    Type("k");
    unsigned int cursors = manager->GetNumCursors();
    EXPECT_GE(cursors, 1u);
    manager->DisableCheats();
    Type("kq");  // ignored entirely
    EXPECT_EQ(g_Fired, "");
    EXPECT_EQ(manager->GetNumCursors(), cursors);
    manager->EnableCheats();
    Type("q");   // the cursor from before the pause completes
    EXPECT_EQ(g_Fired, "k");
    DropCursors();
}

TEST(Cheat, TextSubstitutionsApplyToLaterCodes)
{
    CCheatManager* manager = CCheatManager::Instance();
    REGISTER_ONCE(manager->AddCheatCode("[UP]J", &Fire<'n'>);  // before the substitution: literal text
                  manager->AddCheatCodeTextSubstitution("[UP]", 6u);
                  manager->AddCheatCodeTextSubstitution("[JUMP]", "JJ");
                  manager->AddCheatCode("[UP][UP][JUMP]", &Fire<'u'>));
    manager->EnableCheats();
    DropCursors();
    g_Fired.clear();

    const unsigned int keys[] = {6, 6, 'j', 'j'};
    for (unsigned int k : keys)
        CheatManager.CharPressed(k);
    EXPECT_EQ(g_Fired, "u");
    DropCursors();
    g_Fired.clear();
    Type("[up]j");
    EXPECT_EQ(g_Fired, "n");
    DropCursors();
}

namespace {
int g_Installs = 0;
CCheatManager::AsciiCharHook g_pHook = nullptr;
void FakeInstaller(CCheatManager::AsciiCharHook hook, unsigned long)
{
    ++g_Installs;
    g_pHook = hook;
}
}  // namespace

TEST(Cheat, HookIsInstalledOnceAndNeverConsumes)
{
    CCheatManager* manager = CCheatManager::Instance();
    REGISTER_ONCE(manager->AddCheatCode("WZ", &Fire<'w'>);
                  CCheatManager::SetKeyboardHookInstaller(&FakeInstaller);  // codes exist: installs now
                  manager->AddCheatCode("WY", &Fire<'y'>));
    CCheatManager::SetKeyboardHookInstaller(&FakeInstaller);
    EXPECT_EQ(g_Installs, 1);  // in the whole process
    ASSERT_NE(g_pHook, nullptr);

    manager->EnableCheats();
    DropCursors();
    g_Fired.clear();
    EXPECT_FALSE(g_pHook(0, 'w'));
    EXPECT_FALSE(g_pHook(0, 'z'));
    EXPECT_EQ(g_Fired, "w");
    DropCursors();
}
