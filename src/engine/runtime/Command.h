// Command objects: an action with an optional test of whether it can run now. Buttons,
// cheat codes, queued work and completion notices take them and own them.
#pragma once

#include "runtime/List.h"
#include "runtime/PooledClassBase.h"

class CCommand : public CPooledClassBase {
public:
    CCommand() = default;
    CCommand(const CCommand&) = delete;
    CCommand& operator=(const CCommand&) = delete;
    virtual ~CCommand() = default;

    virtual void Execute() = 0;
    virtual bool GetCanExecute() { return true; }
    virtual bool GetHasCanExecuteFunction() { return false; }
    virtual bool CanExecute() { return false; }
};

// Does nothing: the command of an item that only opens its sub-menu.
class CNullCommand : public CCommand {
public:
    void Execute() override {}
};

// Runs a plain function; the optional test says whether it can run now.
class CFunctionCommand : public CCommand {
public:
    typedef void (*ActionFunction)();
    typedef bool (*TestFunction)();

    explicit CFunctionCommand(ActionFunction action, TestFunction test = nullptr)
        : m_pAction(action), m_pTest(test)
    {
    }

    void Execute() override
    {
        if (m_pAction) m_pAction();
    }
    bool GetCanExecute() override { return m_pTest ? m_pTest() : true; }
    bool GetHasCanExecuteFunction() override { return m_pTest != nullptr; }

private:
    ActionFunction m_pAction;
    TestFunction m_pTest;
};

// Runs a member function on an object; the optional member test says whether it can run.
template <class X>
class CObjectFunctionCommand : public CCommand {
public:
    typedef void (X::*ActionMember)();
    typedef bool (X::*TestMember)();

    CObjectFunctionCommand(X* object, ActionMember member, TestMember memberTest = nullptr)
        : m_pObject(object), m_pMember(member), m_pTest(memberTest)
    {
    }

    void Execute() override
    {
        if (m_pObject && m_pMember) (m_pObject->*m_pMember)();
    }
    bool GetCanExecute() override
    {
        if (!m_pTest) return true;
        return m_pObject ? (m_pObject->*m_pTest)() : false;
    }
    bool GetHasCanExecuteFunction() override { return m_pTest != nullptr; }

private:
    X* m_pObject;
    ActionMember m_pMember;
    TestMember m_pTest;
};

// Runs a member function with one stored argument (an index, a record); the optional test is a
// member taking the same argument.
template <class X, class P>
class CObjectFunctionLParamCommand : public CCommand {
public:
    typedef void (X::*ActionMember)(P);
    typedef bool (X::*TestMember)(P);
    CObjectFunctionLParamCommand(X* object, ActionMember member, P value, TestMember memberTest = nullptr)
        : m_pObject(object), m_pMember(member), m_pTest(memberTest), m_Value(value)
    {
    }
    void Execute() override
    {
        if (m_pObject && m_pMember)
            (m_pObject->*m_pMember)(m_Value);
    }
    bool GetCanExecute() override
    {
        if (!m_pTest)
            return true;
        return m_pObject ? (m_pObject->*m_pTest)(m_Value) : false;
    }
    bool GetHasCanExecuteFunction() override { return m_pTest != nullptr; }

private:
    X* m_pObject;
    ActionMember m_pMember;
    TestMember m_pTest;
    P m_Value;
};

// Runs a member function with two stored arguments (a row and its control); the optional test
// is a member taking the same two.
template <class X, class P1, class P2>
class CObjectFunction2ParamCommand : public CCommand {
public:
    typedef void (X::*ActionMember)(P1, P2);
    typedef bool (X::*TestMember)(P1, P2);
    CObjectFunction2ParamCommand(X* object, ActionMember member, P1 first, P2 second, TestMember memberTest = nullptr)
        : m_pObject(object), m_pMember(member), m_pTest(memberTest), m_First(first), m_Second(second)
    {
    }
    void Execute() override
    {
        if (m_pObject && m_pMember)
            (m_pObject->*m_pMember)(m_First, m_Second);
    }
    bool GetCanExecute() override
    {
        if (!m_pTest)
            return true;
        return m_pObject ? (m_pObject->*m_pTest)(m_First, m_Second) : false;
    }
    bool GetHasCanExecuteFunction() override { return m_pTest != nullptr; }

private:
    X* m_pObject;
    ActionMember m_pMember;
    TestMember m_pTest;
    P1 m_First;
    P2 m_Second;
};

// Runs a member function taking one argument: Execute passes the first value; the test is
// the same member called with the second value, whose answer must convert to bool.
template <class X, class P>
class CObjectFunctionCanExecuteLParamCommand : public CCommand {
public:
    typedef bool (X::*Member)(P);

    CObjectFunctionCanExecuteLParamCommand(X* object, Member member, P executeValue, P testValue)
        : m_pObject(object), m_pMember(member), m_ExecuteValue(executeValue), m_TestValue(testValue)
    {
    }

    void Execute() override
    {
        if (m_pObject && m_pMember) (m_pObject->*m_pMember)(m_ExecuteValue);
    }
    bool GetCanExecute() override
    {
        return m_pObject && m_pMember ? (m_pObject->*m_pMember)(m_TestValue) : false;
    }
    bool GetHasCanExecuteFunction() override { return true; }

private:
    X* m_pObject;
    Member m_pMember;
    P m_ExecuteValue;
    P m_TestValue;
};

// Owns a list of commands and runs them in order.
class CMultipleCommands : public CCommand {
public:
    explicit CMultipleCommands(CCommand* first = nullptr);
    ~CMultipleCommands() override;

    // Appends a command and takes ownership of it (null is ignored).
    void AddCommand(CCommand* command);
    unsigned int GetNumCommands() const;

    void Execute() override;
    bool GetCanExecute() override;
    bool GetHasCanExecuteFunction() override;

private:
    CArrayOfOwnedPointers<CCommand*> m_Commands;
};
