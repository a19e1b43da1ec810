/*
 * Frees or replaces the two objects the options own, and routes creation of concrete options
 * through one process-wide function pointer.
 */
#include "object/NewFileOptions.h"

#include "object/Object.h"
#include "runtime/Command.h"

namespace {

CNewFileOptionsCObject::CMaker s_Maker = nullptr;

}  // namespace

CNewFileOptions::~CNewFileOptions()
{
    delete m_pSaveCommand;
    delete m_pPrototype;
}

void CNewFileOptions::SetSaveCommand(CCommand* command)
{
    // Passing the pointer already held must not delete it, or the member would dangle.
    if (command != m_pSaveCommand)
        delete m_pSaveCommand;
    m_pSaveCommand = command;
}

void CNewFileOptions::SetPrototypeToCopy(CObject* prototype)
{
    if (prototype != m_pPrototype)
        delete m_pPrototype;
    m_pPrototype = prototype;
}

CNewFileOptionsCObject::CMaker CNewFileOptionsCObject::SetMaker(CMaker maker)
{
    const CMaker previous = s_Maker;
    // Null is accepted and uninstalls the maker, so Make answers null again.
    s_Maker = maker;
    return previous;
}

CNewFileOptionsCObject* CNewFileOptionsCObject::Make() { return s_Maker ? s_Maker() : nullptr; }
