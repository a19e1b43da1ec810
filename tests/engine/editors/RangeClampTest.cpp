// Values typed into a number row beyond its property's range are stored clamped by the type's
// own rules (signed, unsigned, floating and 64-bit comparisons), special values excepted; among
// them the ones the spin's own check lets through because it compares in single precision. Keys
// typed one after another build the number.
#include <gtest/gtest.h>

#include <string>

#include "EditorTestSupport.h"
#include "editors/ValuePropertyEditors.h"
#include "gui/JEdit.h"
#include "gui/JSpin.h"
#include "object/PropertyDeclaration.h"

// One ranged property of every number type, and the edges where a float cannot tell the limit
// from the value next to it.
class CEditorTestRanges : public CObject {
    DECLARE_PERSISTENT_CLASS(CEditorTestRanges, CObject)
    CEditorTestRanges() { InitProperties(); }
    ~CEditorTestRanges() override { FreeProperties(); }

    int m_Count = 0;             // "Count", 0..50
    int m_Free = 0;              // "Free", no range
    long m_Level = 0;            // "Level", -10..10
    unsigned int m_Percent = 0;  // "Percent", 0..100
    unsigned int m_Budget = 0;   // "Budget" in "coins", 0..4294967294
    unsigned int m_Mode = 0;     // "Mode", 0..100, special "Auto" (1000)
    float m_Scale = 1.0f;        // "Scale", 0.5..4
    long long m_Score = 0;       // "Score", -16777219..16777219
};

IMPLEMENT_PERSISTENT_CLASS(CEditorTestRanges, 1.0f)

void CEditorTestRanges::AddProperties()
{
    auto d = Declare<CEditorTestRanges>();
    d.Int("Count", &CEditorTestRanges::m_Count).Range(0, 50);
    d.Int("Free", &CEditorTestRanges::m_Free);
    d.Long("Level", &CEditorTestRanges::m_Level).Range(-10, 10);
    d.Uint("Percent", &CEditorTestRanges::m_Percent).Range(0, 100);
    d.Uint("Budget", &CEditorTestRanges::m_Budget).Units("coins").Range(0, 4294967294u);
    d.Uint("Mode", &CEditorTestRanges::m_Mode).Range(0, 100).SpecialValue(1000, "Auto");
    d.Float("Scale", &CEditorTestRanges::m_Scale).Default(1.0f).Range(0.5f, 4.0f).Step(0.5f);
    d.LongLong("Score", &CEditorTestRanges::m_Score).Range(-16777219, 16777219);
}

namespace {

// The field as text, whatever its type.
std::string Stored(CEditorTestRanges& object, const char* row)
{
    CJString text;
    object.GetClassInfo()->FindProperty(row)->GetValueAsAscii(AsInstanceData(&object), text);
    return text.GetCharPtr();
}

}  // namespace

class CRangeClampTest : public CObjectEditorTest {
protected:
    void SetUp() override
    {
        CObjectEditorTest::SetUp();
        m_Ranges.ResetToDefault();
    }
    // The keys typed one per screen update, as a player types them.
    void TypeKeys(const char* keys)
    {
        for (const char* key = keys; *key; ++key) {
            Type((unsigned char)*key);
            Step();
        }
    }
    CEditorTestRanges m_Ranges;
};

TEST_F(CRangeClampTest, ValuesBeyondTheRangeAreStoredClampedByTheTypesOwnRules)
{
    struct CCase {
        const char* m_Row;
        const char* m_Text;
        const char* m_Stored;
    };
    const CCase cases[] = {
        {"Count", "75", "50"},
        {"Count", "-3", "0"},
        {"Count", "99999999999", "50"},
        {"Count", "12", "12"},
        {"Free", "-99999999999", "-2147483648"},  // no range: only the type's own limit
        {"Level", "11", "10"},
        {"Level", "-400", "-10"},
        {"Percent", "101", "100"},
        {"Percent", "4294967295", "100"},
        {"Budget", "4294967295", "4294967294"},
        {"Mode", "1000", "Auto"},  // a special value is stored as it is
        {"Mode", "250", "100"},
        {"Scale", "4.5", "4"},
        {"Scale", "0.25", "0.5"},
        {"Scale", "1e30", "4"},
        {"Scale", "2.5", "2.5"},
        {"Score", "16777220", "16777219"},
        {"Score", "-16777220", "-16777219"},
        {"Score", "1e19", "16777219"},
    };
    Open(&m_Ranges);
    for (const CCase& c : cases) {
        CJSpin* spin = SpinOf(Row(c.m_Row));
        ASSERT_NE(spin, nullptr) << c.m_Row;
        // The text as the spin reports a typed value to its row.
        spin->GetField()->SetTitle(CJString(c.m_Text));
        spin->ParentNotify(spin->GetField(), eNotifyValueChanged);
        EXPECT_EQ(Stored(m_Ranges, c.m_Row), c.m_Stored) << c.m_Row << " typed " << c.m_Text;
    }
}

TEST_F(CRangeClampTest, TypedKeysBuildTheNumberAndTheLimitsAFloatCannotTellApartHold)
{
    struct CCase {
        const char* m_Row;
        const char* m_Typed;
        const char* m_Stored;
    };
    // Each key stores the text so far, and the field keeps what was typed ("2." stays "2.").
    // The field checks typed text against its range in single precision: 4294967294 and
    // 16777219 round up, so the value one beyond passes it.
    const CCase cases[] = {
        {"Scale", "2.75", "2.75"},
        {"Level", "-7", "-7"},
        {"Budget", "4294967295", "4294967294"},
        {"Score", "16777220", "16777219"},
    };
    Open(&m_Ranges);
    for (const CCase& c : cases) {
        CPropertyEditor* row = Row(c.m_Row);
        Window()->SetCurPropertyEditor(row);
        Step();
        SpinOf(row)->GetField()->SelectAll();
        TypeKeys(c.m_Typed);
        EXPECT_EQ(Stored(m_Ranges, c.m_Row), c.m_Stored) << c.m_Row << " typed " << c.m_Typed;
    }
    // Typing goes on digit after digit; a key that takes the text beyond what the field allows
    // is refused and the value stays.
    CPropertyEditor* count = Row("Count");
    Window()->SetCurPropertyEditor(count);
    Step();
    SpinOf(count)->GetField()->SelectAll();
    TypeKeys("75");
    EXPECT_EQ(m_Ranges.m_Count, 7);
}
