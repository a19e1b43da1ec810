// The object clipboard: copies any persistent object to the clipboard in its text form and
// makes a new object from it again; plain text travels as a string object.
#pragma once

#include "runtime/JString.h"
#include "object/Object.h"

class CClipboard;

// A string as a persistent object, so that text can be pasted where objects are.
class CStringWrappedInAnObject : public CObject {
    DECLARE_PERSISTENT_CLASS(CStringWrappedInAnObject, CObject)
    CStringWrappedInAnObject() { InitProperties(); }
    explicit CStringWrappedInAnObject(const CJString& text)
    {
        InitProperties();
        ResetToDefault();
        m_String = text;
    }
    ~CStringWrappedInAnObject() override { FreeProperties(); }

    // The string itself.
    void GetDescription(CJString& out, const char* suffix) override;

    CJString m_String;  // "String"
};

class CObjectClipboard {
public:
    static CObjectClipboard* Instance();
    CObjectClipboard(const CObjectClipboard&) = delete;
    CObjectClipboard& operator=(const CObjectClipboard&) = delete;

    // A string object goes out as text, any other object as its text form with the class line.
    void CopyToClipboard(CObject* object);
    // A new object (the caller owns it) made from the clipboard, or null. Plain text becomes a
    // string object when acceptText is true. The clipboard is outside data: a block that does
    // not read gives null.
    CObject* GetObjectFromClipboard(bool acceptText);
    // The class of the object on the clipboard; null for text or nothing.
    CClassInfo* GetClassInfoFromClipboardObject();
    // True when an object on the clipboard is of the class or derived from it.
    bool ObjectOnClipboardIsA(CClassInfo* classInfo);

    // The editor answers whether a game is being edited: objects copied then travel under a
    // format of their own, so that they do not mix with others. Until it installs its
    // function, no game is being edited.
    typedef bool (*CEditingGameInProgressFunction)();
    static CEditingGameInProgressFunction SetEditingGameInProgressFunction(CEditingGameInProgressFunction function);

    // The object formats.
    static const char* const s_ObjectFormat;       // "CObject 2.0"
    static const char* const s_DirtyObjectFormat;  // "Dirty CObject"
    static const char* const s_OldObjectFormat;    // "CObject", read only

private:
    CObjectClipboard();

    // The format objects are written under and read from now.
    static const char* GetCurrentFormat();
    // The object block on the clipboard (current format, else the older one), or null. The
    // clipboard keeps the bytes until its next read.
    const unsigned char* GetObjectBlock(size_t* count);

    CClipboard* m_pClipboard;
};
