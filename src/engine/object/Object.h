// CObject: the root of every persistent class. Constructing, freeing, copying, comparing,
// resetting, describing, reading and writing all walk the property list of the object's class.
#pragma once

#include <cstdint>

#include "object/ClassInfo.h"
#include "runtime/JString.h"
#include "runtime/PooledClassBase.h"
#include "object/Property.h"
#include "runtime/Subscriber.h"

class CObjectStream;
class CObjectEditor;
class CEditorChangeNotification;
class CEditingContext;
class CNetworkMessageStream;
class CDynamicPropertyManager;
class CDynamicPropertyProperty;
class CFile;
class CFileBuf;
class CGenericTypedCObjectPointer;
class CListPropertyABC;

// Visits the objects of a property tree (an object and the objects its properties hold).
class CPropertyTreeSearchCallBack {
public:
    CPropertyTreeSearchCallBack() = default;
    virtual ~CPropertyTreeSearchCallBack() = default;
    virtual void ProcessObject(CObject* object) = 0;
    virtual void DoneProcessingObject(CObject* object);
    virtual void ProcessListIndexProperty(unsigned int index, const CListPropertyABC* property,
                                          const CInstanceData* instance);

    // The object whose properties are being searched.
    CObject* m_pCurrentObject = nullptr;
};

class CObject : public CSubscriber, public CPooledClassBase {
public:
    CObject();
    virtual ~CObject();
    // Objects are copied with Copy (field by field through the property list), never bitwise.
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    // ---- The root's class record ("CObject", abstract, one property "Dynamic Properties") ----
    typedef CObject CBaseClass;
    static CClassInfo* sm_pClassInfo;
    static CClassInfo* SGetClassInfo();
    static void AddProperty2(CProperty* property, const char* file, unsigned int line);
    static void AddProperty(CProperty* property) { AddProperty2(property, nullptr, 0xFFFFFFFFu); }
    static void AddProperties();

    // ---- Virtual operations ----
    virtual CClassInfo* GetClassInfo() const;
    virtual void NewCustomEditor(CObjectEditor* editor);
    // Called by property editors after each edit.
    virtual void EditorChangedTheValueOfAProperty(CEditorChangeNotification* notification);
    virtual void EditorDoneAttaching(CObjectEditor* editor);
    virtual void EditorDoneEditing();
    virtual bool GetShouldPObjectPropertyEditorBeInlinedWhenPointingToThisObject(CEditingContext* context);
    virtual const char* GetLegacyName();
    virtual void PreloadNow();
    virtual void SearchPropertyTree(CPropertyTreeSearchCallBack* callback);
    // Open flags added when the object is written to a named text file.
    virtual unsigned long GetAdditionalWriteAsciiFileFlags();
    virtual void WriteCustomPropertiesAscii(CObjectStream* stream);
    virtual bool GetIndentAsciiFiles();
    virtual bool GetShouldEnableReferencesWhenSaving();
    virtual bool GetSupressDefaultValuesInASCIIFiles();
    // A key that is no property: tried as a dynamic property, else skipped together with the
    // block that may follow it. Classes override it to accept older keys and call this for
    // the rest.
    virtual void ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream);
    virtual void WriteCustomPropertiesXML(CObjectStream* stream);
    virtual void WriteCustomPropertiesBin(CObjectStream* stream);
    virtual bool ReadCustomPropertiesBin(CObjectStream* stream);
    // Net-play deltas against a reference object (the bit-packed record stream): one bit per
    // descriptor, set when unchanged, then each changed field; a null reference sends all.
    // Reading stores fields directly and stops at a short or malformed record, which fails
    // the stream; the fields read before the fault stay applied.
    virtual void WriteDeltasToNetwork(CNetworkMessageStream* stream, const CObject* reference);
    virtual void ReadDeltasFromNetwork(const CNetworkMessageStream* stream);
    virtual void PreReadCleanUp();
    // After a successful text read, with the slot that holds the object (or null).
    virtual void PostReadCleanUp(CGenericTypedCObjectPointer* holder);
    virtual void PreWriteCleanUp();
    virtual void ResetToDefault();
    virtual void Copy(const CObject* source);
    virtual uint32_t GetMemorySize();
    virtual void GetDescription(CJString& out, const char* suffix);
    virtual bool SetParent(CObject* parent);

    // ---- Field set-up: each constructor and destructor, for its own class level ----
    void InitProperties();
    void FreeProperties();

    // ---- Class, comparison and creation ----
    bool IsA(const CClassInfo* classInfo) const { return GetClassInfo()->IsA(classInfo); }
    // Same class and every descriptor reports equal fields.
    bool IsSame(const CObject* other) const;
    bool operator!=(const CObject& other) const { return !IsSame(&other); }
    CObject* NewObject(const char* file, unsigned int line) const;
    // A new object of the same class with every field copied; null for abstract classes.
    CObject* CloneObject(const char* file, unsigned int line) const;
    bool GetAllPropertiesHaveDefaultValue() const;

    void GetPropertyAsAscii(const CProperty* property, CJString& out, bool append) const;
    void SetPropertyFromAscii(const CProperty* property, const char* value, CObjectStream* stream);
    void SetPropertyFromAscii(const CProperty* property, const char* name, const char* value,
                              CObjectStream* stream, unsigned long position);

    // One global callback that every text and binary object read calls first (the loading
    // screen keeps itself updated with it).
    static void SetNotifyReadObjectCallback(void (*callback)());
    static void CallNotifyReadObjectCallback();

    // The attached dynamic properties (null until one is attached).
    CDynamicPropertyManager* GetDynamicPropertyManager() const { return m_pDynamicPropertyManager; }
    // The dynamic properties usable on the object's class.
    CDynamicPropertyRegistry* GetDynamicPropertyRegistry() const { return GetClassInfo()->GetDynamicPropertyRegistry(); }

    // ---- Dynamic properties of this object (the manager is made on the first attach) ----
    // Attaches the descriptor with a value block that has only been initialised (Init); null
    // when it is attached already.
    CInstanceData* AddWithUninitializedValue(const CProperty* property);
    // The same, then the descriptor's default value.
    CInstanceData* AddWithDefaultValue(const CProperty* property);
    // The attached value, or a newly attached uninitialised one.
    CInstanceData* FindOrAddDynamicPropertyWithUninitializedValue(const CProperty* property);
    // The attached value, or null.
    CInstanceData* FindDynamicProperty(const CProperty* property) const;
    bool HasA(const CProperty* property) const;
    // Frees the value and detaches the descriptor; false when it was not attached.
    bool Remove(const CProperty* property);
    void RemoveAllDynamicProperties();

    // ---- Text form ----
    // The object's text; the class line and the braces only with writeClassLine.
    void WriteAscii(CObjectStream* stream, bool writeClassLine);
    // Resets, then reads the braced block; true on success.
    bool ReadAscii(CObjectStream* stream);
    // Reads keys into the object without resetting it. In partial mode the body starts at the
    // current position and ends before a repeated key, a closing brace or a foreign key.
    bool ReadAsciiNoReset(CObjectStream* stream, bool partial);
    // A named file (references off). When it cannot be opened the object is reset and the
    // result is false. dataIsFromOutside marks user files (see NewAndLoad).
    bool ReadAscii(const char* path, unsigned long openFlags, bool dataIsFromOutside = false);
    // Writes a named file; a file that already holds the same text is left untouched.
    // True when the file now holds the object.
    bool WriteAscii(const char* path, unsigned long openFlags);
    // The object's text with its class line (references off), packed at the zlib level into the
    // open file as a compressed block; false when the text cannot be made or is too large to pack.
    bool WritePackedAscii(CFile* packed, int level);

    // Creates and reads an object from a named file. *loaded (when given) holds the object
    // while it reads; *error (when given) receives the failure message. With resave the file
    // is written back in the current form. dataIsFromOutside marks downloaded or user files:
    // their faults fail the load with a message instead of ending the process.
    static CObject* NewAndLoad(CJString* path, unsigned long openFlags, bool resave, CObject** loaded,
                               bool references, bool fatalIfClassMissing, CJString* error,
                               bool dataIsFromOutside = false);
    // The same over an open buffer; when streamOwnsBuffer is false the caller keeps it.
    static CObject* NewAndLoad(CFileBuf* buffer, unsigned long openFlags, CObject** loaded, bool references,
                               bool streamOwnsBuffer, bool fatalIfClassMissing, CJString* error,
                               bool dataIsFromOutside = false);
    // Reads a class line, then creates and reads that object; null on failure.
    static CObject* NewFromAsciiFile(CObjectStream* stream);
    // Clipboard blocks (outside data: faults fail, never end the process).
    static CObject* NewFromFlatMemoryBlock(const unsigned char* data, unsigned long size);
    static CClassInfo* GetClassInfoFromFlatMemoryBlock(const unsigned char* data, unsigned long size);
    // The object's text with its class line in a new block (free it with delete[]).
    unsigned char* WriteToFlatMemoryBlock(unsigned long* size);
    void WriteXML(CObjectStream* stream);

    // ---- Binary form ----
    void WriteBin(CObjectStream* stream);
    bool ReadBin(CObjectStream* stream);

protected:
    // A key that no declared property answers, tried among the dynamic properties usable on
    // the class. True when it was taken as one.
    bool ReadDynamicPropertyAscii(const char* name, const char* value, CObjectStream* stream);

    CDynamicPropertyManager* m_pDynamicPropertyManager;

private:
    friend class CDynamicPropertyProperty;
    friend class CDynamicPropertyManager;

    static void SkipUnknownKeyBlock(CObjectStream* stream);
};

// Registers the root record (done once during static initialisation).
void RegisterCObjectClassInfo();

// The class no object can be of: it types the pointer slot that accepts no object.
class CClassThatCanNotBeConstructedOrDerivedFrom final : public CObject {
    DECLARE_PERSISTENT_CLASS(CClassThatCanNotBeConstructedOrDerivedFrom, CObject)
private:
    CClassThatCanNotBeConstructedOrDerivedFrom() = delete;
};

// ---- Pointer slots that accept only objects of one class ----
class CGenericTypedCObjectPointer {
public:
    virtual ~CGenericTypedCObjectPointer() = default;
    virtual void SetValue(CObject* object) = 0;
    virtual CObject* GetValue() const = 0;
    virtual CClassInfo* GetBaseClassInfo() const = 0;
};

// The object when it is of class T (or derived from it), else null.
template <class T>
T* TemplateSafeCast(CObject* object)
{
    if (object && object->IsA(T::SGetClassInfo()))
        return static_cast<T*>(object);
    return nullptr;
}

// A slot holding a T pointer: SetValue stores the object when it is a T, else null.
template <class T>
class CTypedCObjectPointer : public CGenericTypedCObjectPointer {
public:
    explicit CTypedCObjectPointer(T** slot) : m_ppSlot(slot) {}
    void SetValue(CObject* object) override { *m_ppSlot = TemplateSafeCast<T>(object); }
    CObject* GetValue() const override { return *m_ppSlot; }
    CClassInfo* GetBaseClassInfo() const override { return T::SGetClassInfo(); }

private:
    T** m_ppSlot;
};

// A slot holding a CObject pointer that accepts objects of the given class.
class CUntypedCObjectPointer : public CGenericTypedCObjectPointer {
public:
    CUntypedCObjectPointer(CObject** slot, CClassInfo* classInfo) : m_ppSlot(slot), m_pClassInfo(classInfo) {}
    void SetValue(CObject* object) override
    {
        *m_ppSlot = (object && object->IsA(m_pClassInfo)) ? object : nullptr;
    }
    CObject* GetValue() const override { return *m_ppSlot; }
    CClassInfo* GetBaseClassInfo() const override { return m_pClassInfo; }

private:
    CObject** m_ppSlot;
    CClassInfo* m_pClassInfo;
};
