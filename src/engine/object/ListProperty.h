// List properties: a field holding the index of an item of a named list (an asset list, a
// class list, a code table). Indexes change whenever a list is rebuilt, so files store the
// item's name and reading resolves it again; deltas send a list index the receiver translates.
//
//     d.List("Art", &CBrickStyle::m_ArtIndex, GetFrameList()).Default("Plain").FallBackToDefault();
#pragma once

#include <cstdint>

#include "object/Object.h"
#include "object/Property.h"

class CVirtualArray;
class CListFilter;
class CObjectFileArray;

// The common part of list properties; subclasses decide which list an instance indexes.
class CListPropertyABC : public CProperty {
public:
    static constexpr unsigned int NotFound = 0xFFFFFFFFu;

    CListPropertyABC(const char* name, const CFieldLocation<unsigned int>& field, CEditableFlag editable,
                     const char* defaultName, CPropertySetter<unsigned int> setter, bool rebuildDialog);
    explicit CListPropertyABC(const CListPropertyABC* other);

    // ---- Declaration settings (set right after construction) ----
    // A text that names no item but is a valid index number selects that index.
    void SetAcceptIndexNumbers(bool on) { m_AcceptIndexNumbers = on; }
    bool GetAcceptIndexNumbers() const { return m_AcceptIndexNumbers; }
    // A name the list lacks selects the default item instead of failing.
    void SetFallBackToDefault(bool on) { m_FallBackToDefault = on; }
    bool GetFallBackToDefault() const { return m_FallBackToDefault; }
    // A name read from a file that the list lacks is added to the list and selected.
    void SetAddMissingNames(bool on) { m_AddMissingNames = on; }
    bool GetAddMissingNames() const { return m_AddMissingNames; }
    // The text form shows only the part of the item name after the last "/" or "\".
    void SetWriteFileNamePartOnly(bool on) { m_WriteFileNamePartOnly = on; }
    bool GetWriteFileNamePartOnly() const { return m_WriteFileNamePartOnly; }
    // Buttons of the list editor.
    void SetShowEditButtons(bool on) { m_ShowEditButtons = on; }
    bool GetShowEditButtons() const { return m_ShowEditButtons; }
    void SetShowNewAssetButtons(bool on) { m_ShowNewAssetButtons = on; }
    bool GetShowNewAssetButtons() const { return m_ShowNewAssetButtons; }
    void SetRebuildDialogWhenValueChanges(bool on) { m_RebuildDialog = on; }
    bool GetRebuildDialogWhenValueChanges() const { return m_RebuildDialog; }
    // Limits the items the list editor offers (not owned).
    void SetListFilter(CListFilter* filter) { m_pListFilter = filter; }
    // A field read from text that stays at the first item takes the item named like the
    // object that owns the field in this asset list (not owned; null: off).
    void SetAutomaticValueSource(CObjectFileArray* source) { m_pAutomaticValueSource = source; }
    CObjectFileArray* GetAutomaticValueSource() const { return m_pAutomaticValueSource; }

    const char* GetDefaultItemName() const { return m_pDefaultName; }
    void SetDefaultItemName(const char* name) { m_pDefaultName = name; }

    // ---- Values ----
    unsigned int GetFieldValue(const CInstanceData* instance) const { return *m_Field.Get(instance); }
    // Through the setter when there is one, else stored.
    void SetInternalValue(CInstanceData* instance, unsigned int index) const;
    // Resolves a name (see ResolveName) and stores the index as above.
    void SetInternalValue(CInstanceData* instance, const char* text, CObjectStream* stream) const;
    // Takes the item named like the owning object in the automatic-value source, when there is one.
    void SetAutomaticValue(CInstanceData* instance) const;
    // 0 without a default name, else the default item's index (NotFound when missing).
    unsigned int GetIndexForDefaultValue(const CInstanceData* instance) const;
    // The index stored in the object's value of this descriptor, else the default's index.
    unsigned int GetValue(const CObject* object) const;

    // The list an instance's field indexes.
    virtual CVirtualArray* GetList(const CInstanceData* instance) const = 0;
    virtual CListFilter* GetListFilter() const { return m_pListFilter; }

    // ---- CProperty ----
    bool CanBeUsedByDynamicProperties() const override { return true; }
    void Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const override;
    bool IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const override;
    void ResetToDefault(CInstanceData* instance) const override;
    // The item's name; the empty text for an index outside the list.
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    bool GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* instance) const override;
    bool GetHasDefaultValue(const CInstanceData* instance) const override;
    // The item's name as a counted string (the empty name for an index outside the list).
    void WriteBin(const CInstanceData* instance, CObjectStream* stream) const override;
    bool ReadBin(CInstanceData* instance, CObjectStream* stream) const override;
    void WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                              const CInstanceData* reference) const override;
    void ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const override;
    void PreloadNow(const CInstanceData* instance) const override;
    void SearchPropertyTree(CInstanceData* instance, CPropertyTreeSearchCallBack* callback) const override;

    // Longest item name the binary reader accepts.
    static constexpr uint32_t kMaxBinaryNameLength = 255;
    // What LastPropertyFileOpened names while the built-in default is looked up.
    static const char* const kBuiltInDefaultLabel;

protected:
    // The index for a text: empty text gives 0; then the list's lookup, the optional flags,
    // and finally a recorded load failure (index NotFound) or the fatal not-found message.
    unsigned int ResolveName(const CInstanceData* instance, const char* text, CObjectStream* stream) const;

    CFieldLocation<unsigned int> m_Field;
    const char* m_pDefaultName;
    bool m_RebuildDialog;
    bool m_AcceptIndexNumbers = false;
    bool m_FallBackToDefault = false;
    bool m_ShowEditButtons = true;
    bool m_ShowNewAssetButtons = true;
    CPropertySetter<unsigned int> m_Setter;
    bool m_WriteFileNamePartOnly = false;
    CListFilter* m_pListFilter = nullptr;
    bool m_AddMissingNames = false;
    CObjectFileArray* m_pAutomaticValueSource = nullptr;
};

// A list property over one fixed list.
class CListProperty : public CListPropertyABC {
public:
    template <class C>
    CListProperty(const char* name, unsigned int C::*field, CVirtualArray* list, CEditableFlag editable,
                  const char* defaultName = nullptr, CPropertySetter<unsigned int> setter = nullptr,
                  bool rebuildDialog = false)
        : CListPropertyABC(name, CFieldLocation<unsigned int>(field), editable, defaultName, setter, rebuildDialog),
          m_pList(list)
    {
    }
    // A field by byte offset (dynamic-property values, property-array elements); no setter.
    CListProperty(const char* name, uint32_t offset, uint32_t size, unsigned int* typed, CVirtualArray* list,
                  CEditableFlag editable, const char* defaultName = nullptr, bool rebuildDialog = false);
    explicit CListProperty(const CListProperty* other) : CListPropertyABC(other), m_pList(other->m_pList) {}

    CProperty* Clone() const override { return new CListProperty(this); }
    CVirtualArray* GetList(const CInstanceData*) const override { return m_pList; }

private:
    CVirtualArray* m_pList;
};
