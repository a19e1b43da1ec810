// CLocalizedStringProperty: the value of a translatable text field: the English text that data
// files store and editors show, and its translation that the game draws.
#pragma once

#include "runtime/JString.h"

class CLocalizedStringProperty {
public:
    // Both texts start empty.
    CLocalizedStringProperty() = default;

    const CJString& GetEnglishString() const { return m_EnglishString; }
    CJString& GetEnglishString() { return m_EnglishString; }
    const CJString& GetLocalString() const { return m_LocalString; }

    // Call after every change of the English text: the local text becomes its translation
    // through the translation table.
    void EnglishChanged_FixLocal();

private:
    CJString m_EnglishString;
    CJString m_LocalString;
};
