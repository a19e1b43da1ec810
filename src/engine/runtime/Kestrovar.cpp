/*
 * Runs a plain function from a constructor or destructor, skipping null.
 */
#include "runtime/Kestrovar.h"

CKickStart::CKickStart(Function function)
{
    if (function)
        function();
}

CCallAtShutdown::CCallAtShutdown(Function function) : m_pFunction(function) {}

CCallAtShutdown::~CCallAtShutdown() { CallNow(); }

void CCallAtShutdown::CallNow()
{
    // The member is cleared before the call, so a re-entrant CallNow finds null.
    Function function = m_pFunction;
    m_pFunction = nullptr;
    if (function)
        function();
}
