// Property-window hooks of properties: CEditorInfoProperty, a property that stores nothing and
// only shows an information text under its key (text files carry the key with an empty value,
// which reading ignores; the binary form carries nothing), and the number editor's units label.
// In the property window its row is a read-only text (editors/StaticTextPropertyEditor.h);
// subclasses show their own text by finding their copy of the property by name and SetInfo.
//
//     d.Add<CEditorInfoRow>("Operator").Info("undefined");
#pragma once

#include "object/ClassInfo.h"
#include "object/PropertyRow.h"

// The units label the property window's in-place number editor shows, read when that editor is
// built; a property that wants another label sets it around building its editors and puts the
// previous text back afterwards.
extern const char* g_NumberSpinPropertyEditorUnitsNameHack;

class CEditorInfoProperty : public CProperty {
public:
    // The descriptor lies at offset bytes of the object, with no bytes of its own.
    CEditorInfoProperty(const char* name, uint32_t offset, const char* info);
    explicit CEditorInfoProperty(const CEditorInfoProperty* other);

    void SetInfo(const char* info) { m_Info = info; }
    const CJString& GetInfo() const { return m_Info; }

    CProperty* Clone() const override { return new CEditorInfoProperty(this); }
    bool CanBeUsedByDynamicProperties() const override { return false; }
    void Copy(CInstanceData*, const CInstanceData*, const CProperty*) const override {}
    bool IsSame(const CInstanceData*, const CInstanceData*, const CProperty*) const override { return true; }
    void ResetToDefault(CInstanceData*) const override {}
    void GetValueAsAscii(const CInstanceData*, CJString& out) const override { out.Empty(); }
    void SetValueFromAscii(CInstanceData*, const char*, CObjectStream*) const override {}
    bool GetHasDefaultValue(const CInstanceData*) const override { return false; }
    void WriteBin(const CInstanceData*, CObjectStream*) const override {}
    bool ReadBin(CInstanceData*, CObjectStream*) const override { return true; }
    // Every information property of a class may sit at the same place: none has bytes.
    bool GetAllowDuplicateOffsets() const override { return true; }
    CInstanceData* ArrayAlloc(unsigned long, const char*, unsigned int) const override { return nullptr; }
    void ArrayDealloc(CInstanceData*) const override {}

private:
    CJString m_Info;
};

// The declaration row: the descriptor sits where the declaring class's own fields start.
template <class C>
class CEditorInfoRow : public CPropertyRowOptions<CEditorInfoRow<C>> {
public:
    explicit CEditorInfoRow(const char* key) : CEditorInfoRow::CPropertyRowOptions(key) {}
    ~CEditorInfoRow()
    {
        AddDeclaredProperty<C>(
            this->Finish(new CEditorInfoProperty(this->m_pKey, C::SGetClassInfo()->GetOwnFieldsStart(), m_pInfo)));
    }

    CEditorInfoRow&& Info(const char* info) &&
    {
        m_pInfo = info;
        return this->Self();
    }

private:
    const char* m_pInfo = "";
};
