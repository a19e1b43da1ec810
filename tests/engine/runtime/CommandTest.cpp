/*
 * Drives the command classes that wrap a free function, a member function or a list of other
 * commands, and checks how running one differs from asking whether it may run. Free actions append
 * letters to g_Log, while member actions record into a CTarget, so each expectation compares
 * recorded text or a count. Both tests share g_Log and clear it before they rely on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/Command.h"

namespace {

std::string g_Log;

void ActionA() { g_Log += "A"; }
void ActionB() { g_Log += "B"; }
bool No() { return false; }
bool Yes() { return true; }

class CTarget {
public:
    void Run() { ++m_Runs; }
    bool Ready() { return m_Ready; }
    void RunWith(unsigned int value) { m_Values += std::to_string(value); }
    bool ReadyFor(unsigned int value) { return m_Ready && value != 0; }
    // Used as both the action and the test of one command; the recorded numbers show which value
    // each call passed.
    bool Paste(int query)
    {
        m_Queries += std::to_string(query);
        return m_Ready;
    }
    int m_Runs = 0;
    bool m_Ready = false;
    std::string m_Queries;
    std::string m_Values;
};

// Logs its destruction so the order can be checked.
class CLoggedCommand : public CCommand {
public:
    explicit CLoggedCommand(char name, bool (*test)() = nullptr) : m_Name(name), m_pTest(test) {}
    ~CLoggedCommand() override { g_Log += std::string("~") + m_Name; }
    void Execute() override { g_Log += m_Name; }
    bool GetCanExecute() override { return m_pTest ? m_pTest() : true; }
    bool GetHasCanExecuteFunction() override { return m_pTest != nullptr; }
    char m_Name;
    bool (*m_pTest)();
};

}  // namespace

TEST(Command, FunctionCommandsAndTests)
{
    struct Case {
        bool (*test)();
        bool canExecute;
        bool hasTest;
    } cases[] = {{nullptr, true, false}, {&Yes, true, true}, {&No, false, true}};
    for (const Case& c : cases) {
        g_Log.clear();
        CFunctionCommand command(&ActionA, c.test);
        EXPECT_EQ(command.GetCanExecute(), c.canExecute);
        EXPECT_EQ(command.GetHasCanExecuteFunction(), c.hasTest);
        // False for all three cases, even where GetCanExecute() is true, so the two calls cannot
        // stand in for each other.
        EXPECT_FALSE(command.CanExecute());
        command.Execute();  // runs whatever the test says
        EXPECT_EQ(g_Log, "A");
    }

    CTarget target;
    CObjectFunctionCommand<CTarget> plain(&target, &CTarget::Run);
    CObjectFunctionCommand<CTarget> tested(&target, &CTarget::Run, &CTarget::Ready);
    EXPECT_TRUE(plain.GetCanExecute());
    EXPECT_FALSE(plain.GetHasCanExecuteFunction());
    EXPECT_FALSE(tested.GetCanExecute());
    target.m_Ready = true;
    EXPECT_TRUE(tested.GetCanExecute());
    EXPECT_TRUE(tested.GetHasCanExecuteFunction());
    plain.Execute();
    tested.Execute();
    EXPECT_EQ(target.m_Runs, 2);

    // GetCanExecute() calls Paste(0) and Execute() calls Paste(1), which leaves "01" in m_Queries.
    CObjectFunctionCanExecuteLParamCommand<CTarget, int> lparam(&target, &CTarget::Paste, 1, 0);
    EXPECT_TRUE(lparam.GetHasCanExecuteFunction());
    EXPECT_TRUE(lparam.GetCanExecute());
    lparam.Execute();
    EXPECT_EQ(target.m_Queries, "01") << "the test asks with the second value, Execute uses the first";

    CObjectFunctionLParamCommand<CTarget, unsigned int> stored(&target, &CTarget::RunWith, 7u);
    // m_Ready is already true here, so ReadyFor refuses only because the stored value is 0.
    CObjectFunctionLParamCommand<CTarget, unsigned int> gated(&target, &CTarget::RunWith, 0u, &CTarget::ReadyFor);
    EXPECT_TRUE(stored.GetCanExecute());
    EXPECT_FALSE(stored.GetHasCanExecuteFunction());
    EXPECT_TRUE(gated.GetHasCanExecuteFunction());
    EXPECT_FALSE(gated.GetCanExecute()) << "the test is asked with the stored value";
    stored.Execute();
    // Execute does not ask the test first: "0" is added after the "7" although GetCanExecute() was
    // false.
    gated.Execute();
    EXPECT_EQ(target.m_Values, "70");
}

TEST(Command, MultipleCommands)
{
    g_Log.clear();
    {
        CMultipleCommands all(new CLoggedCommand('x'));
        all.AddCommand(new CLoggedCommand('y', &No));
        all.AddCommand(new CFunctionCommand(&ActionB));
        // A null command is dropped: x, y and the ActionB command make the count of 3.
        all.AddCommand(nullptr);
        EXPECT_EQ(all.GetNumCommands(), 3u);
        EXPECT_FALSE(all.GetCanExecute()) << "one command cannot run";
        EXPECT_TRUE(all.GetHasCanExecuteFunction());
        all.Execute();
        EXPECT_EQ(g_Log, "xyB") << "Execute still runs every command, in order";
        // Drops "xyB" so that only text from the destructors is left. The CFunctionCommand logs
        // nothing when deleted, which is why two names appear for three commands.
        g_Log.clear();
    }
    EXPECT_EQ(g_Log, "~y~x") << "owned commands are deleted last first";

    // An empty list may run, has no test, and does nothing when executed.
    CMultipleCommands none;
    EXPECT_TRUE(none.GetCanExecute());
    EXPECT_FALSE(none.GetHasCanExecuteFunction());
    none.Execute();

    // One tested command among untested ones is enough for the list to report a test.
    CMultipleCommands untested(new CFunctionCommand(&ActionA));
    untested.AddCommand(new CFunctionCommand(&ActionB, &Yes));
    EXPECT_TRUE(untested.GetCanExecute());
    EXPECT_TRUE(untested.GetHasCanExecuteFunction());
}
