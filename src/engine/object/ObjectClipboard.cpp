// Copying objects to the clipboard and pasting them back.
#include "object/ObjectClipboard.h"

#include "runtime/Clipboard.h"
#include "object/PropertyDeclaration.h"
#include "runtime/VirtualArray.h"

IMPLEMENT_PERSISTENT_CLASS(CStringWrappedInAnObject, 1.0f)

void CStringWrappedInAnObject::AddProperties()
{
    auto d = Declare<CStringWrappedInAnObject>();
    d.String("String", &CStringWrappedInAnObject::m_String);
}

// The suffix argument is ignored: the description is the bare string.
void CStringWrappedInAnObject::GetDescription(CJString& out, const char*) { out = m_String; }

namespace {

// Null until a function is installed, which GetCurrentFormat treats as no game being edited.
CObjectClipboard::CEditingGameInProgressFunction s_pEditingGameInProgress = nullptr;

// While a clipboard block is read, load messages name the clipboard as the file.
class CClipboardFileNameScope {
public:
    // Keeps a copy of the previous name and puts it back in the destructor, so every return path
    // out of a clipboard read restores it. Copying is disabled because a second destructor would
    // restore the name again at the wrong time.
    CClipboardFileNameScope() : m_Saved(LastPropertyFileOpened) { LastPropertyFileOpened = "Your Clipboard!!!!!!"; }
    ~CClipboardFileNameScope() { LastPropertyFileOpened = m_Saved; }
    CClipboardFileNameScope(const CClipboardFileNameScope&) = delete;
    CClipboardFileNameScope& operator=(const CClipboardFileNameScope&) = delete;

private:
    CJString m_Saved;
};

}  // namespace

const char* const CObjectClipboard::s_ObjectFormat = "CObject 2.0";
const char* const CObjectClipboard::s_DirtyObjectFormat = "Dirty CObject";
const char* const CObjectClipboard::s_OldObjectFormat = "CObject";

CObjectClipboard* CObjectClipboard::Instance()
{
    static CObjectClipboard s_ObjectClipboard;
    return &s_ObjectClipboard;
}

CObjectClipboard::CObjectClipboard() : m_pClipboard(CClipboard::Instance()) {}

// Hands back the replaced function so that a caller can reinstall it later.
CObjectClipboard::CEditingGameInProgressFunction
CObjectClipboard::SetEditingGameInProgressFunction(CEditingGameInProgressFunction function)
{
    CEditingGameInProgressFunction previous = s_pEditingGameInProgress;
    s_pEditingGameInProgress = function;
    return previous;
}

// Asked anew at each copy and each paste, so the format follows the editor's state at that moment.
// A block copied as "Dirty CObject" is not found by a paste made after editing has ended, which
// looks for "CObject 2.0" and then "CObject".
const char* CObjectClipboard::GetCurrentFormat()
{
    const bool editing = s_pEditingGameInProgress && s_pEditingGameInProgress();
    return editing ? s_DirtyObjectFormat : s_ObjectFormat;
}

void CObjectClipboard::CopyToClipboard(CObject* object)
{
    if (!object)
        return;
    // A wrapped string leaves as plain text and loses its class: only GetObjectFromClipboard(true)
    // turns it back into an object.
    if (CStringWrappedInAnObject* text = TemplateSafeCast<CStringWrappedInAnObject>(object)) {
        m_pClipboard->SetText(text->m_String);
        return;
    }
    unsigned long size = 0;
    // The block belongs to this method and is released with delete[]. A null block returns before
    // Set, so this method then leaves the clipboard as it was.
    unsigned char* block = object->WriteToFlatMemoryBlock(&size);
    if (!block)
        return;
    m_pClipboard->Set(GetCurrentFormat(), block, size);
    delete[] block;
}

const unsigned char* CObjectClipboard::GetObjectBlock(size_t* count)
{
    // An empty entry holds no object: it counts as absent.
    size_t size = 0;
    const unsigned char* bytes = m_pClipboard->Get(GetCurrentFormat(), &size);
    if (!bytes || size == 0) {
        // Reset so that a size left by the first read cannot pass for that of the older format.
        size = 0;
        bytes = m_pClipboard->Get(s_OldObjectFormat, &size);
    }
    if (!bytes || size == 0)
        return nullptr;
    *count = size;
    return bytes;
}

CObject* CObjectClipboard::GetObjectFromClipboard(bool acceptText)
{
    size_t count = 0;
    // An object block takes precedence over text. Its result is final even when it is null, so
    // text is not tried after a block that fails to read.
    if (const unsigned char* block = GetObjectBlock(&count)) {
        CClipboardFileNameScope name;
        return CObject::NewFromFlatMemoryBlock(block, (unsigned long)count);
    }
    CJString text;
    if (acceptText && m_pClipboard->GetText(&text))
        return new CStringWrappedInAnObject(text);
    return nullptr;
}

CClassInfo* CObjectClipboard::GetClassInfoFromClipboardObject()
{
    size_t count = 0;
    const unsigned char* block = GetObjectBlock(&count);
    if (!block)
        return nullptr;
    CClipboardFileNameScope name;
    return CObject::GetClassInfoFromFlatMemoryBlock(block, (unsigned long)count);
}

bool CObjectClipboard::ObjectOnClipboardIsA(CClassInfo* classInfo)
{
    CClassInfo* onClipboard = GetClassInfoFromClipboardObject();
    // Null covers plain text too, so text on its own does not match even when
    // CStringWrappedInAnObject is the class asked for.
    return onClipboard && onClipboard->IsA(classInfo);
}
