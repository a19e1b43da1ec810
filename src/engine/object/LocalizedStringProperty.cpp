/*
 * Rebuilds the local text by copying the English text and translating the copy in place.
 */
#include "object/LocalizedStringProperty.h"

#include "runtime/LocalizedText.h"

void CLocalizedStringProperty::EnglishChanged_FixLocal()
{
    m_LocalString = m_EnglishString;
    LocalizedText.Translate(m_LocalString, nullptr, CLocalizedText::eSimulateTranslation);
}
