// A small tree of assets for the new-file dialog and the list browser: gadgets (a class with a
// derived one) kept as "<name>.Gadget.txt" files below the data folder's "Gadgets", a second
// list of gadget notes that offers no new files, and the fixture that writes the tree into the
// temporary data folder and lists it.
#pragma once

#include <string>

#include "EditorTestSupport.h"
#include "editors/NewFileDialog.h"
#include "gui/JMessageBox.h"
#include "object/ObjectFileArray.h"

class CGadget : public CObject {
    DECLARE_PERSISTENT_CLASS(CGadget, CObject)
    CGadget() { InitProperties(); }
    ~CGadget() override { FreeProperties(); }

    int m_Power = 0;  // "Power"
};

class CGadgetLamp : public CGadget {
    DECLARE_PERSISTENT_CLASS(CGadgetLamp, CGadget)
    CGadgetLamp() { InitProperties(); }
    ~CGadgetLamp() override { FreeProperties(); }
};

// No class derives from it: nothing of it can be made.
class CGadgetIdea : public CObject {
    DECLARE_PERSISTENT_CLASS(CGadgetIdea, CObject)
    CGadgetIdea() { InitProperties(); }
    ~CGadgetIdea() override { FreeProperties(); }
};

class CGadgetExtension {
public:
    static const char* GetSourceDataFileMask() { return "Gadget.txt"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return "Gadget.txt"; }
};

// Notes name no save extension of their own, so their list offers no new files.
class CGadgetNoteExtension {
public:
    static const char* GetSourceDataFileMask() { return "Note.txt"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }
};

typedef CObjectArrayTemplate<CGadget, CGadgetExtension> CGadgetList;
typedef CObjectArrayTemplate<CGadget, CGadgetNoteExtension> CGadgetNoteList;

// "Gadgets" over the data folder's "Gadgets", and "Gadget Notes" over its "Notes".
CGadgetList& GadgetList();
CGadgetNoteList& GadgetNoteList();

class CAssetTreeTest : public CObjectEditorTest {
protected:
    void SetUp() override
    {
        CObjectEditorTest::SetUp();
        WriteWholeFile(m_Folder->Data("Gadgets/Plain.Gadget.txt"), "CGadget\n{\n\tPower=3\n}\n");
        WriteWholeFile(m_Folder->Data("Gadgets/Lamps/Desk.Gadget.txt"), "CGadgetLamp\n{\n\tPower=7\n}\n");
        WriteWholeFile(m_Folder->Data("Notes/First.Note.txt"), "CGadget\n{\n}\n");
        RebuildList(&GadgetList(), "Gadgets", "Gadgets");
        RebuildList(&GadgetNoteList(), "Gadget Notes", "Notes");
        m_PreviousMaker = CNewFileOptionsCObject::SetMaker(nullptr);
        InstallNewFileDialogs();
    }
    void TearDown() override
    {
        CNewFileOptionsCObject::SetMaker(m_PreviousMaker);
        CObjectEditorTest::TearDown();
        GadgetList().UnloadAllItems();
        GadgetNoteList().UnloadAllItems();
    }

    static void Press(CJWindow* button)
    {
        ASSERT_NE(dynamic_cast<CJButton*>(button), nullptr);
        CJWindowDispatchScope dispatch;
        static_cast<CJButton*>(button)->Pressed();
    }
    static void Key(CJWindow* window, unsigned int character)
    {
        CJWindowDispatchScope dispatch;
        window->KeyDown(character);
    }
    // The open new-file dialog for gadgets.
    CNewFileDialog* Dialog() { return dynamic_cast<CNewFileDialog*>(FindByTitle(Screen(), "Create new Gadget")); }
    // The open box titled "Error", or null.
    CJMessageBox* ErrorBox() { return dynamic_cast<CJMessageBox*>(FindByTitle(Screen(), "Error")); }
    // The text of the error box, which is then answered with its first button; "" without one.
    std::string TakeError()
    {
        CJMessageBox* box = ErrorBox();
        if (!box)
            return "";
        std::string text;
        for (CJWindow* child = box->GetFirstChild(); child && text.empty(); child = child->GetNext())
            if (dynamic_cast<CJStatic*>(child))
                text = child->GetTitleASCII();
        Press(box->GetFirstButton());
        return text;
    }
    // The index of the named gadget, or NotFound.
    static unsigned int Gadget(const char* name) { return GadgetList().Find(name); }

    CNewFileOptionsCObject::CMaker m_PreviousMaker = nullptr;
};
