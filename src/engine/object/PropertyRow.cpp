// The options every declared descriptor takes (object/PropertyRow.h).
#include "object/PropertyRow.h"

// Carries the options a row has collected over to its finished descriptor. A setter runs only for
// an option that was named. m_Editable is left out here because the rows pass it to the
// descriptor's constructor, which runs before this.
void CPropertyOptions::ApplyTo(CProperty* property) const
{
    if (m_pDescription)
        property->SetDescription(m_pDescription);
    if (m_pLegacyName)
        property->SetLegacyName(m_pLegacyName);
    if (m_pItemName)
        property->SetItemName(m_pItemName);
    if (m_OmitFromTextIfDefault)
        property->SetOmmitFromAsciiFileIfDefaultValue(true);
    if (m_NotInText)
        property->SetWriteToAscii(false);
    if (m_NotInBinary)
        property->SetWriteToBinary(false);
    if (m_NotInOrdinaryFiles)
        property->SetInOrdinaryFiles(false);
    if (m_NotInSaveGames)
        property->SetInSaveGameFiles(false);
    if (m_SkipInTextWhenEmpty)
        property->SetWriteToAsciiEvenWhenEmpty(false);
    if (m_NoEditorLabel)
        property->SetNoEditorLabel(true);
}
