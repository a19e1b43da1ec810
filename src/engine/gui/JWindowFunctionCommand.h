// CJWindowFunctionCommand: a command that calls a member function of a window, with an optional
// query of whether it can run now. Column headers re-sort their list through one; dialogs run
// their own actions through them.
#pragma once

#include "gui/JWindow.h"
#include "runtime/Command.h"

class CJWindowFunctionCommand : public CCommand {
public:
    typedef void (CJWindow::*CAction)();
    typedef bool (CJWindow::*CEnabledQuery)();

    // A null query means the command can always run. The window is not owned; once it is
    // deleted the command does nothing and cannot run.
    CJWindowFunctionCommand(CJWindow* window, CAction action, CEnabledQuery enabled = nullptr)
        : m_pWindow(window), m_pAction(action), m_pEnabled(enabled)
    {
    }

    // A member of a class derived from CJWindow, called on that window.
    template <class TWindow>
    CJWindowFunctionCommand(TWindow* window, void (TWindow::*action)(), bool (TWindow::*enabled)() = nullptr)
        : m_pWindow(window), m_pAction(static_cast<CAction>(action)), m_pEnabled(static_cast<CEnabledQuery>(enabled))
    {
    }

    void Execute() override
    {
        if (CJWindow* window = m_pWindow.Get(); window && m_pAction)
            (window->*m_pAction)();
    }
    bool GetCanExecute() override
    {
        CJWindow* window = m_pWindow.Get();
        if (!window)
            return false;
        return m_pEnabled ? (window->*m_pEnabled)() : true;
    }
    bool GetHasCanExecuteFunction() override { return m_pEnabled != nullptr; }

private:
    CJWindowPointer m_pWindow;
    CAction m_pAction;
    CEnabledQuery m_pEnabled;
};
