#include "object/EditorInfoProperty.h"

const char* g_NumberSpinPropertyEditorUnitsNameHack = nullptr;

CEditorInfoProperty::CEditorInfoProperty(const char* name, uint32_t offset, const char* info)
    : CProperty(name, nullptr, offset, 0, eEditable), m_Info(info)
{
    // Nothing to store: the binary form leaves it out altogether.
    SetWriteToBinary(false);
}

CEditorInfoProperty::CEditorInfoProperty(const CEditorInfoProperty* other) : CProperty(other), m_Info(other->m_Info) {}
