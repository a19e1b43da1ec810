// Text pasted into a row is outside data: the property's own reader takes it in its
// outside-data mode, and whatever it refuses leaves the value as it was, with the error sound.
#include <gtest/gtest.h>

#include <string>

#include "EditorTestSupport.h"
#include "editors/ValuePropertyEditors.h"

namespace {

// A row whose value travels as its text form, over any property.
class CTextFormRow : public CPropertyEditor {
public:
    using CPropertyEditor::CPropertyEditor;
    void AddControls(bool) override {}
    bool ParentNotify(CJWindow*, unsigned int) override { return false; }
    bool UseAsciiForClipboard() override { return true; }
    void SetEnabled(bool) override {}
    void Refresh() override { ++m_Refreshes; }
    int m_Refreshes = 0;
};

std::string ValueText(const CObject& object, const char* key)
{
    CJString text;
    object.GetPropertyAsAscii(object.GetClassInfo()->FindProperty(key), text, false);
    return text.GetCharPtr();
}

}  // namespace

TEST_F(CObjectEditorTest, PastedTextThatTheReaderRefusesLeavesTheValueAndSoundsTheError)
{
    CEditorTestLookups lookups;
    lookups.ResetToDefault();
    lookups.m_pPart->m_Size = 7;
    Open(&lookups);

    struct CCase {
        const char* m_Key;
        std::string m_Text;
    };
    std::string manyValues = "100000";
    const CCase cases[] = {
        {"Colour", "Purple"},   {"Part", "CNoSuchClassAnywhere"},     {"Part", "CEditorTestAll"},
        {"Values", manyValues}, {"Where", std::string("12,\0-4", 6)}, {"Where", "12,\n-4"},
        {"Colour", "Red\r\n"},
    };
    for (const CCase& c : cases) {
        const CProperty* property = lookups.GetClassInfo()->FindProperty(c.m_Key);
        ASSERT_NE(property, nullptr) << c.m_Key;
        CTextFormRow row(property, property, Window(), AsInstanceData(&lookups));
        const std::string before = ValueText(lookups, c.m_Key);
        SetClipboardBytes(c.m_Text);
        m_Sounds.m_Names.clear();
        EXPECT_TRUE(row.Paste(false)) << c.m_Key;
        EXPECT_EQ(ValueText(lookups, c.m_Key), before) << c.m_Key << " <- " << c.m_Text;
        EXPECT_EQ(row.m_Refreshes, 0) << c.m_Key;
        ASSERT_EQ(m_Sounds.m_Names.size(), 1u) << c.m_Key << " <- " << c.m_Text;
        EXPECT_EQ(m_Sounds.m_Names[0], kSoundPlayerError);
    }
    // The owned object survived the refused class names whole.
    ASSERT_NE(lookups.m_pPart, nullptr);
    EXPECT_EQ(lookups.m_pPart->m_Size, 7);

    // Text the readers accept goes in.
    const CProperty* colour = lookups.GetClassInfo()->FindProperty("Colour");
    CTextFormRow row(colour, colour, Window(), AsInstanceData(&lookups));
    SetClipboardText("Blue");
    EXPECT_TRUE(row.Paste(false));
    EXPECT_EQ(ValueText(lookups, "Colour"), "Blue");
    EXPECT_EQ(row.m_Refreshes, 1);
}

TEST_F(CObjectEditorTest, APointRowRefusesPastedTextWithALineBreak)
{
    m_All.m_Where = CPoint(1, 2);
    Open(&m_All);
    auto* where = RowAs<CPointPropertyEditor>("Where");
    SetClipboardBytes("5,6\n7,8");
    EXPECT_TRUE(where->Paste(false));
    EXPECT_EQ(m_All.m_Where, CPoint(1, 2));
}
