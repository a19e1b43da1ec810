// The new-file dialog: the name and location checks with their messages, missing folders made
// only inside the list's folder and only when asked, the keys, and the class chooser of lists of
// objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AssetTreeTestSupport.h"
#include "gui/JComboBox.h"
#include "gui/JEdit.h"
#include "runtime/Command.h"

namespace {

// What the dialog answers for one location and name.
struct CSaveCase {
    const char* m_Location;
    const char* m_Name;
    const char* m_Error;         // the message shown, or null when the file may be made
    const char* m_RelativePath;  // when it may be made
};

}  // namespace

class CNewFileDialogTest : public CAssetTreeTest {
protected:
    // The gadget list's options with a save command counting into m_Saves, in an open dialog.
    CNewFileDialog* OpenDialog(const char* location = "", CObject* prototype = nullptr)
    {
        // The list knows its folder once it has been listed, as the windows that ask for
        // options have done.
        GadgetList().GetNumItems();
        m_pOptions.reset(GadgetList().AlocateAndSetNewFileOptions());
        if (!m_pOptions)
            return nullptr;
        m_pOptions->m_Title = "Create new Gadget";
        m_pOptions->m_Location = location;
        m_pOptions->SetPrototypeToCopy(prototype);
        m_pOptions->SetSaveCommand(new CCountingCommand(&m_Saves));
        CJWindow* dialog = m_pOptions->CreateNewFileDialog(Screen());
        Screen()->OpenModalWindow(dialog, eWinPosCentred);
        return dynamic_cast<CNewFileDialog*>(dialog);
    }
    static void Fill(CNewFileDialog* dialog, const char* location, const char* name)
    {
        dialog->GetLocationField()->SetTitle(CJString(location));
        dialog->GetNameField()->SetTitle(CJString(name));
    }
    CNewFileOptionsCObject* Options() const { return static_cast<CNewFileOptionsCObject*>(m_pOptions.get()); }

    std::unique_ptr<CNewFileOptions> m_pOptions;
    int m_Saves = 0;
};

TEST_F(CNewFileDialogTest, TheDialogShowsTheOptionsAndTheListsExtensionReadOnly)
{
    CNewFileDialog* dialog = OpenDialog("Lamps");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->GetModalFlag());
    EXPECT_STREQ(dialog->GetLocationField()->GetTitleASCII(), "Lamps");
    EXPECT_STREQ(dialog->GetNameField()->GetTitleASCII(), "");
    EXPECT_STREQ(dialog->GetExtensionField()->GetTitleASCII(), ".Gadget.txt");
    EXPECT_FALSE(dialog->GetExtensionField()->IsEnabled());
    EXPECT_TRUE(dialog->GetNameField()->IsActive());
    for (const char* label : {"Location:", "Name:", "Extension:", "Save", "Cancel"})
        EXPECT_NE(FindByTitle(dialog, label), nullptr) << label;
    EXPECT_EQ(dialog->GetSaveButton()->GetWidth(), dialog->GetCancelButton()->GetWidth());
    // The location reaches the right edge less the spacing.
    EXPECT_EQ(dialog->GetLocationField()->GetPos().right, dialog->GetWidth() - dialog->GetSpacingX());

    // Typing refuses what no name may hold; the location keeps "/" between folders.
    Fill(dialog, "", "");
    dialog->ActivateChild(dialog->GetNameField());
    TypeText("a/b:c*d");
    dialog->ActivateChild(dialog->GetLocationField());
    TypeText("x/y\\z|");
    Step();
    EXPECT_STREQ(dialog->GetNameField()->GetTitleASCII(), "abcd");
    EXPECT_STREQ(dialog->GetLocationField()->GetTitleASCII(), "x/yz");
}

TEST_F(CNewFileDialogTest, SaveChecksTheNameAndThePlaceAndEveryRefusalLeavesTheDialogOpen)
{
    const char* const exists = "Cannot create file.  File with same name already exists.";
    const char* const badPlace = "Cannot create file.  The location must stay inside the list's folder.";
    const char* const badName = "Cannot create file.  \".\" and \"..\" are not file names.";
    const std::vector<CSaveCase> cases = {
        {"", "   ", "You must specify a file name.", nullptr},
        {"", "Plain", exists, nullptr},
        {"Lamps", "desk", exists, nullptr},
        {"../x", "Thing", badPlace, nullptr},
        {"/tmp", "Thing", badPlace, nullptr},
        {"Lamps/../../x", "Thing", badPlace, nullptr},
        {"Lamps/.", "Thing", badPlace, nullptr},
        {"", "..", badName, nullptr},
        {"", ".", badName, nullptr},
        // An empty location is the list's own folder; blanks around the texts go.
        {"", "Fresh", nullptr, "Fresh.Gadget.txt"},
        {"  Lamps ", "  Bright ", nullptr, "Lamps/Bright.Gadget.txt"},
    };
    for (const CSaveCase& c : cases) {
        SCOPED_TRACE(std::string("'") + c.m_Location + "' '" + c.m_Name + "'");
        m_Saves = 0;
        CNewFileDialog* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        Fill(dialog, c.m_Location, c.m_Name);
        Press(dialog->GetSaveButton());
        if (c.m_Error) {
            EXPECT_EQ(TakeError(), c.m_Error);
            EXPECT_EQ(m_Saves, 0);
            ASSERT_EQ(Dialog(), dialog);
            // The fields stay as typed.
            EXPECT_STREQ(dialog->GetNameField()->GetTitleASCII(), c.m_Name);
            Press(dialog->GetCancelButton());
        } else {
            EXPECT_EQ(ErrorBox(), nullptr);
            EXPECT_EQ(m_Saves, 1);
            EXPECT_STREQ(m_pOptions->m_RelativePath.GetCharPtr(), c.m_RelativePath);
        }
        EXPECT_EQ(Dialog(), nullptr);
    }
    // Nothing was made outside the list's folder.
    EXPECT_FALSE(PathExists(m_Folder->Data("x")));
    EXPECT_FALSE(PathExists(m_Folder->Root() + "/x"));
}

TEST_F(CNewFileDialogTest, MissingFoldersAreMadeOnlyWhenAskedAndThenTheSaveCompletes)
{
    CNewFileDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    Fill(dialog, "Deep/Deeper", "Thing");

    // "Cancel" leaves the dialog open and makes nothing.
    Press(dialog->GetSaveButton());
    CJMessageBox* question = ErrorBox();
    ASSERT_NE(question, nullptr);
    ASSERT_NE(FindByTitle(question, "Create Folder"), nullptr);
    EXPECT_STREQ(question->GetFirstButton()->GetTitleASCII(), "Cancel");
    EXPECT_EQ(TakeError(), "Folder does not exist.  Would you like to create a new folder named \"Deep/Deeper\"");
    EXPECT_EQ(ErrorBox(), nullptr);
    EXPECT_EQ(Dialog(), dialog);
    EXPECT_EQ(m_Saves, 0);
    EXPECT_FALSE(PathExists(m_Folder->Data("Gadgets/Deep")));

    // "Create Folder" makes both levels and saves.
    Press(dialog->GetSaveButton());
    ASSERT_NE(ErrorBox(), nullptr);
    Press(FindByTitle(ErrorBox(), "Create Folder"));
    Step();  // the answered box goes at the next update
    EXPECT_TRUE(std::filesystem::is_directory(m_Folder->Data("Gadgets/Deep/Deeper")));
    EXPECT_EQ(m_Saves, 1);
    EXPECT_STREQ(m_pOptions->m_RelativePath.GetCharPtr(), "Deep/Deeper/Thing.Gadget.txt");
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(ErrorBox(), nullptr);
}

TEST_F(CNewFileDialogTest, EnterSavesAndEscCloses)
{
    // Typed into the name field, as the player types.
    CNewFileDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->GetNameField()->IsActive());
    Type(kCharEnter);
    Step();
    EXPECT_EQ(TakeError(), "You must specify a file name.");
    Step();
    TypeText("Fresh");
    Type(kCharEnter);
    Step();
    EXPECT_EQ(ErrorBox(), nullptr);
    EXPECT_EQ(m_Saves, 1);
    EXPECT_STREQ(m_pOptions->m_RelativePath.GetCharPtr(), "Fresh.Gadget.txt");
    EXPECT_EQ(Dialog(), nullptr);

    dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    Fill(dialog, "", "Fresh");
    Key(dialog, kCharEscape);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(m_Saves, 1);
}

TEST_F(CNewFileDialogTest, TheClassRowIsOfferedOnlyForSeveralClassesWithoutAPrototype)
{
    struct CCase {
        const char* m_What;
        CClassInfo* m_pBase;
        bool m_Prototype;
        bool m_Chooser;
        CClassInfo* m_pExpected;  // the class to create once the dialog is open
    };
    const std::vector<CCase> cases = {
        {"two classes", CGadget::SGetClassInfo(), false, true, nullptr},
        {"two classes, a copy", CGadget::SGetClassInfo(), true, false, nullptr},
        {"one class", CGadgetLamp::SGetClassInfo(), false, false, CGadgetLamp::SGetClassInfo()},
        // Nothing can be made of the class: what the options held stays.
        {"no class", CGadgetIdea::SGetClassInfo(), false, false, CGadget::SGetClassInfo()},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_What);
        auto* options = new CNewFileDialogOptionsCObject;
        m_pOptions.reset(options);
        options->m_Title = "Create new Gadget";
        options->m_RootFolder = "Gadgets";
        options->m_pBaseClass = c.m_pBase;
        options->m_pClassToCreate = CGadget::SGetClassInfo();
        options->SetPrototypeToCopy(c.m_Prototype ? new CGadget : nullptr);
        auto* dialog = dynamic_cast<CNewFileDialogCObject*>(options->CreateNewFileDialog(Screen()));
        ASSERT_NE(dialog, nullptr);
        Screen()->OpenModalWindow(dialog, eWinPosCentred);

        EXPECT_EQ(dialog->GetClassChooser() != nullptr, c.m_Chooser);
        EXPECT_EQ(FindByTitle(dialog, "Class:") != nullptr, c.m_Chooser);
        CTypedDynamicList<CClassInfo*>& classes = dialog->GetClassList();
        if (c.m_pExpected) {
            EXPECT_EQ(Options()->m_pClassToCreate, c.m_pExpected);
        } else {
            // The first creatable class, by its name without "C".
            ASSERT_EQ(classes.GetNumItems(), 2u);
            EXPECT_EQ(Options()->m_pClassToCreate, classes.GetData(0));
            EXPECT_NE(classes.Find("Gadget"), CVirtualArray::NotFound);
            EXPECT_NE(classes.Find("gadgetlamp"), CVirtualArray::NotFound);
        }
        if (dialog->GetClassChooser()) {
            EXPECT_EQ(dialog->GetClassChooser()->GetCurSel(), 0u);
            {
                CJWindowDispatchScope dispatch;
                dialog->GetClassChooser()->SetCurSel(1, eNotifyParent);
            }
            EXPECT_EQ(Options()->m_pClassToCreate, classes.GetData(1));
        }
        Press(dialog->GetCancelButton());
        EXPECT_EQ(Dialog(), nullptr);
    }
}
