// The command that runs a list of commands.
#include "runtime/Command.h"

CMultipleCommands::CMultipleCommands(CCommand* first)
{
    if (first)
        m_Commands.Add(first);
}

// The owned array deletes the commands from the last to the first.
CMultipleCommands::~CMultipleCommands() = default;

void CMultipleCommands::AddCommand(CCommand* command)
{
    if (command)
        m_Commands.Add(command);
}

unsigned int CMultipleCommands::GetNumCommands() const
{
    return m_Commands.GetCount();
}

void CMultipleCommands::Execute()
{
    for (unsigned int i = 0; i < m_Commands.GetCount(); ++i)
        m_Commands[i]->Execute();
}

bool CMultipleCommands::GetCanExecute()
{
    for (unsigned int i = 0; i < m_Commands.GetCount(); ++i) {
        if (!m_Commands[i]->GetCanExecute())
            return false;
    }
    return true;
}

bool CMultipleCommands::GetHasCanExecuteFunction()
{
    for (unsigned int i = 0; i < m_Commands.GetCount(); ++i) {
        if (m_Commands[i]->GetHasCanExecuteFunction())
            return true;
    }
    return false;
}
