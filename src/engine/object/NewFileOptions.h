// CNewFileOptions: what the new-asset dialog collects (folder, name, extension, the object to
// copy) and an asset list reads back to add the item; CNewFileOptionsCObject adds the classes
// of lists of objects. The dialog itself belongs to the editors, which derive the concrete
// options and install their maker at start-up.
#pragma once

#include "runtime/JString.h"

class CClassInfo;
class CCommand;
class CJWindow;
class CObject;

class CNewFileOptions {
public:
    CNewFileOptions() = default;
    CNewFileOptions(const CNewFileOptions&) = delete;
    CNewFileOptions& operator=(const CNewFileOptions&) = delete;
    // Deletes the save command and the prototype.
    virtual ~CNewFileOptions();

    // A new dialog over these options (the editors supply it).
    virtual CJWindow* CreateNewFileDialog(CJWindow* parent) = 0;

    // Both are owned from now on; the one held before is deleted.
    void SetSaveCommand(CCommand* command);
    void SetPrototypeToCopy(CObject* prototype);
    CCommand* GetSaveCommand() const { return m_pSaveCommand; }
    // The object to copy ("Duplicate"); null creates a fresh one.
    CObject* GetPrototypeToCopy() const { return m_pPrototype; }

    CJString m_Title;         // "Create new " and the type name
    CJString m_RootFolder;    // the asset list's base folder
    CJString m_Location;      // folder below the root folder
    CJString m_Name;          // file name without extension
    CJString m_Extension;     // the list's save extension, with its dot
    CJString m_TypeName;      // what is being created
    CJString m_RelativePath;  // result: location, name and extension joined

private:
    CCommand* m_pSaveCommand = nullptr;
    CObject* m_pPrototype = nullptr;
};

class CNewFileOptionsCObject : public CNewFileOptions {
public:
    CClassInfo* m_pBaseClass = nullptr;  // objects of this class or derived from it may be made
    CClassInfo* m_pClassToCreate = nullptr;

    // The editors' maker of concrete options; until one is installed, lists offer none.
    using CMaker = CNewFileOptionsCObject* (*)();
    static CMaker SetMaker(CMaker maker);   // answers the previous one
    static CNewFileOptionsCObject* Make();  // null without a maker
};
