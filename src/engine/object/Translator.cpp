// The global list of object converters.
#include "object/Translator.h"

CTranslator::CTranslator() { AddTranslatorToList(); }

CTranslator::~CTranslator()
{
    for (CTranslator** link = GetppFirstTranslator(); *link; link = &(*link)->m_pNextTranslator) {
        if (*link == this) {
            *link = m_pNextTranslator;
            break;
        }
    }
    m_pNextTranslator = nullptr;
}

CTranslator** CTranslator::GetppFirstTranslator()
{
    // A plain pointer: it needs no construction, so converters built during static
    // initialisation in any file find it ready.
    static CTranslator* s_pFirstTranslator = nullptr;
    return &s_pFirstTranslator;
}

void CTranslator::AddTranslatorToList()
{
    CTranslator** head = GetppFirstTranslator();
    m_pNextTranslator = *head;
    *head = this;
}
