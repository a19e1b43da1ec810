// CCountingCommand: a command that counts its runs into an integer the test keeps.
#pragma once

#include "runtime/Command.h"

class CCountingCommand : public CCommand {
public:
    explicit CCountingCommand(int* runs) : m_pRuns(runs) {}
    void Execute() override { ++*m_pRuns; }

private:
    int* m_pRuns;
};
