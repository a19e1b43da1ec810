// The property window's test fixture: the toolkit's headless fixture with a temporary data
// folder, files given to objects by the test, and a clean history and hooks for every test.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "EditorTestClasses.h"
#include "GuiTestSupport.h"
#include "TempDataFolder.h"
#include "editors/ObjectEditor.h"
#include "editors/PropertyEditor.h"
#include "editors/ValuePropertyEditors.h"
#include "gui/JSpin.h"
#include "gui/JTabControl.h"
#include "gui/JWindowControls.h"
#include "object/SaveHack.h"

// The files the test gave to objects (names relative to the data folder, or rooted).
inline std::map<const CObject*, std::string>& TestObjectFiles()
{
    static std::map<const CObject*, std::string> s_Files;
    return s_Files;
}

// The objects whose files the test declares read-only.
inline std::set<const CObject*>& ReadOnlyTestObjects()
{
    static std::set<const CObject*> s_Objects;
    return s_Objects;
}

// The spin of a number row, whatever its type.
inline CJSpin* SpinOf(CPropertyEditor* row)
{
    if (auto* r = dynamic_cast<CNumberSpinPropertyEditor<CIntProperty>*>(row))
        return r->GetSpin();
    if (auto* r = dynamic_cast<CNumberSpinPropertyEditor<CUintProperty>*>(row))
        return r->GetSpin();
    if (auto* r = dynamic_cast<CNumberSpinPropertyEditor<CLongProperty>*>(row))
        return r->GetSpin();
    if (auto* r = dynamic_cast<CNumberSpinPropertyEditor<CFloatProperty>*>(row))
        return r->GetSpin();
    if (auto* r = dynamic_cast<CNumberSpinPropertyEditor<CLongLongProperty>*>(row))
        return r->GetSpin();
    return nullptr;
}

class CObjectEditorTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_Folder.emplace();
        static const bool s_Registered = [] {
            RegisterObjectPathNameFunc([](CObject* object, CJString* path) {
                auto found = TestObjectFiles().find(object);
                if (found == TestObjectFiles().end())
                    return false;
                *path = found->second.c_str();
                return true;
            });
            GetIsWritableFuncList().Add([](CObject* object, bool& writable) {
                if (!ReadOnlyTestObjects().count(object))
                    return false;
                writable = false;
                return true;
            });
            return true;
        }();
        (void)s_Registered;
        TestObjectFiles().clear();
        ReadOnlyTestObjects().clear();
        CObjectEditor::History.Reset();
        CObjectEditor::SetHooks(nullptr, nullptr);
        m_All.ResetToDefault();
        m_Other.ResetToDefault();
    }
    void TearDown() override
    {
        CGuiTest::TearDown();
        CObjectEditor::History.Reset();
        TestObjectFiles().clear();
        ReadOnlyTestObjects().clear();
        m_Folder.reset();
    }

    // The window over the object (its own file object unless one is given), opened on the screen.
    CObjectEditor* Open(CObject* object, CObject* fileObject = nullptr, bool keepHistory = false)
    {
        return CObjectEditor::Open(Screen(), object, fileObject ? fileObject : object, keepHistory);
    }
    static CObjectEditor* Window() { return CObjectEditor::m_pGlobalObjectEditor; }

    // The row whose label reads "<name>:".
    static CPropertyEditor* Row(const char* name, CObjectEditor* window = Window())
    {
        const std::string title = std::string(name) + ":";
        for (CPropertyEditor* editor : window->GetPropertyEditors())
            if (editor->GetLabel() && title == editor->GetLabel()->GetTitleASCII())
                return editor;
        return nullptr;
    }
    template <class TEditor>
    static TEditor* RowAs(const char* name)
    {
        return dynamic_cast<TEditor*>(Row(name));
    }
    static CJWindow* Page(unsigned int index) { return Window()->GetTabControl()->GetPage(index); }

    // Gives the object a file under the data folder; answers its host path.
    std::string GiveFile(const CObject* object, const std::string& name)
    {
        TestObjectFiles()[object] = name;
        return m_Folder->Data(name);
    }

    std::optional<CTempDataFolder> m_Folder;
    CEditorTestAll m_All;
    CEditorTestAll m_Other;
};
