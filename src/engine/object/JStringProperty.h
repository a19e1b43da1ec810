// CJStringProperty: a text field, a plain CJString or a translatable CLocalizedStringProperty
// (the English text is what files store; its translation follows every change). Texts with
// line breaks are written as a "multi-line" block.
//
//     d.String("Title", &CLevel::m_Title).Default("Untitled");
//     d.String("Hint", &CLevel::m_Hint).Lines(4);  // 4 lines shown
#pragma once

#include <cstdint>

#include "runtime/JString.h"
#include "object/LocalizedStringProperty.h"
#include "object/Object.h"
#include "object/Property.h"

class CJStringProperty : public CProperty {
public:
    // A CJString member. The setter (a member function taking the new text) stores it instead
    // of the field; lines is how many lines the editor shows (more than 1: multi-line).
    template <class C>
    CJStringProperty(const char* name, CJString C::*field, CEditableFlag editable, const char* defaultText = nullptr,
                     CPropertySetter<CJString> setter = nullptr, uint32_t lines = 1)
        : CProperty(name, nullptr, 0, uint32_t(sizeof(CJString)), editable), m_Default(defaultText), m_Setter(setter),
          m_Plain(field)
    {
        SetLines(lines);
        SetFieldLocation(m_Plain.GetOffset(), uint32_t(sizeof(CJString)));
    }
    // A translatable member: its English text is the value.
    template <class C>
    CJStringProperty(const char* name, CLocalizedStringProperty C::*field, CEditableFlag editable,
                     const char* defaultText = nullptr, CPropertySetter<CJString> setter = nullptr, uint32_t lines = 1)
        : CProperty(name, nullptr, 0, uint32_t(sizeof(CLocalizedStringProperty)), editable), m_Localized(true),
          m_Default(defaultText), m_Setter(setter), m_LocalizedField(field)
    {
        SetLines(lines);
        SetFieldLocation(m_LocalizedField.GetOffset(), uint32_t(sizeof(CLocalizedStringProperty)));
    }
    // Fields by byte offset (dynamic-property values, property-array elements); no setter.
    CJStringProperty(const char* name, uint32_t offset, uint32_t size, CJString* typed, CEditableFlag editable,
                     const char* defaultText = nullptr, uint32_t lines = 1);
    CJStringProperty(const char* name, uint32_t offset, uint32_t size, CLocalizedStringProperty* typed,
                     CEditableFlag editable, const char* defaultText = nullptr, uint32_t lines = 1);
    explicit CJStringProperty(const CJStringProperty* other);

    void SetDefaultValue(const char* text) { m_Default = text; }
    void SetDefaultValue(const CJString* text) { m_Default = text ? *text : CJString(); }
    const CJString& GetDefaultValue() const { return m_Default; }
    bool GetIsLocalized() const { return m_Localized; }
    bool GetIsMultiLine() const { return m_MultiLine; }
    uint32_t GetLinesOfTextToShow() const { return m_Lines; }

    // The (English) text of an instance.
    const CJString& GetText(const CInstanceData* instance) const;
    // The value of this descriptor attached to the object as a dynamic property, else the default.
    CJString GetValue(const CObject* object) const;
    // Through the setter when there is one, else stored; a translation then follows the text.
    void SetInternalValue(CInstanceData* instance, const CJString& value) const;

    // ---- CProperty ----
    CProperty* Clone() const override { return new CJStringProperty(this); }
    bool CanBeUsedByDynamicProperties() const override { return true; }
    void Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const override;
    // Case-sensitive.
    bool IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const override;
    // Makes the field an empty text (also in storage whose constructor never ran) / releases it.
    void Init(CInstanceData* instance) const override;
    void Free(CInstanceData* instance) const override;
    void ResetToDefault(CInstanceData* instance) const override;
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    // "multi-line" (any case) reads the braced block of lines that follows.
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    bool GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* instance) const override;
    bool GetHasDefaultValue(const CInstanceData* instance) const override;
    void WriteAscii(const CInstanceData* instance, CObjectStream* stream) const override;
    // The counted string form; a count past the end of the file fails.
    void WriteBin(const CInstanceData* instance, CObjectStream* stream) const override;
    bool ReadBin(CInstanceData* instance, CObjectStream* stream) const override;
    void WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                              const CInstanceData* reference) const override;
    void ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const override;

private:
    void SetLines(uint32_t lines)
    {
        m_Lines = lines;
        m_MultiLine = lines > 1;
    }
    CJString& Text(CInstanceData* instance) const;
    // After every change: a translatable field fixes up its translation.
    void HandleChange(CInstanceData* instance) const;
    // Stores directly (reset and reading), then the change hook.
    void StoreDirectly(CInstanceData* instance, const CJString& value) const;

    bool m_Localized = false;
    CJString m_Default;
    uint32_t m_Lines = 1;
    bool m_MultiLine = false;
    CPropertySetter<CJString> m_Setter;
    CFieldLocation<CJString> m_Plain;
    CFieldLocation<CLocalizedStringProperty> m_LocalizedField;
};
