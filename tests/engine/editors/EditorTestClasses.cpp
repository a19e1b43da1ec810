/*
 * Declares the properties of four persistent classes, tying each property name to a member and
 * adding ranges, defaults, setters and editable flags. Some defaults differ from the members'
 * initial values, so a test that counts on them resets its object first, as the fixture does with
 * ResetToDefault.
 */
#include "EditorTestClasses.h"

#include "object/PropertyDeclaration.h"

// The initialiser runs once, on the first call; later calls return the same list, which is not
// deleted. "Green" has to stay in it as the default of "Colour".
CDynamicList* GetEditorTestColourList()
{
    static CDynamicList* s_pList = [] {
        CDynamicList* list = new CDynamicList;
        list->Add("Red");
        list->Add("Green");
        list->Add("Blue");
        return list;
    }();
    return s_pList;
}

IMPLEMENT_PERSISTENT_CLASS(CEditorTestPart, 1.0f)

void CEditorTestPart::AddProperties()
{
    auto d = Declare<CEditorTestPart>();
    // The default 3 differs from the member's initial 0, which tells an applied default from an
    // untouched field.
    d.Int("Size", &CEditorTestPart::m_Size).Default(3).Range(0, 9);
}

IMPLEMENT_PERSISTENT_CLASS(CEditorTestAll, 1.0f)

void CEditorTestAll::AddProperties()
{
    auto d = Declare<CEditorTestAll>();
    d.Int("Count", &CEditorTestAll::m_Count).Range(0, 50);
    // Both special values lie outside 0..100, so no ordinary number can be mistaken for one; the
    // default 1000 is itself "Auto".
    d.Uint("Mode", &CEditorTestAll::m_Mode)
        .Range(0, 100)
        .SpecialValue(1000, "Auto")
        .SpecialValue(2000, "Off")
        .Default(1000);
    d.Uint("Delay", &CEditorTestAll::m_Delay).Units("ms").Range(0, 500).SpecialValue(9999, "Never");
    d.Long("Long Value", &CEditorTestAll::m_Long).Range(-10, 10);
    d.Float("Speed", &CEditorTestAll::m_Speed).Range(0.0f, 20.0f).Step(0.0f);
    d.LongLong("Big", &CEditorTestAll::m_Big).Range(0, 100);
    // The setter counts each call but drops the value while m_Locked is set, so the member can
    // keep its old value after a write.
    d.Bool("Visible", &CEditorTestAll::m_Visible).Setter(&CEditorTestAll::SetVisible);
    d.Bit("Glows", &CEditorTestAll::m_Flags, 2u);
    d.String("Name", &CEditorTestAll::m_Name).Default("Plain");
    d.Point("Where", &CEditorTestAll::m_Where).Setter(&CEditorTestAll::SetWhere);
    d.FPoint("Aim", &CEditorTestAll::m_Aim);
    d.Int("Hidden", &CEditorTestAll::m_Hidden).Editable(eNotEditable);
    d.Int("Fixed", &CEditorTestAll::m_Fixed).Editable(eEditableDisabled);
    d.Int("A Name Much Longer Than Any Label May Be", &CEditorTestAll::m_Long2);
    d.Add<CColorRow>("Art/Tint", &CEditorTestAll::m_Tint).Default(10, 20, 30, 40).IncludeAlpha();
    d.Add<CColorRow>("art/Shade", &CEditorTestAll::m_Shade);
    d.Int("/Plain", &CEditorTestAll::m_Empty);
    // Count and pointer describe one array and have to change together: a count of 2 needs two
    // ints behind m_pLevels.
    d.PropertyArray("Levels", &CEditorTestAll::m_NumLevels, &CEditorTestAll::m_pLevels, CIntElement("Level"));
    d.ObjectArray("Parts", &CEditorTestAll::m_NumParts, &CEditorTestAll::m_pParts);
}

IMPLEMENT_PERSISTENT_CLASS(CEditorTestNothing, 1.0f)

void CEditorTestNothing::AddProperties()
{
    auto d = Declare<CEditorTestNothing>();
    // An editable property added here would take away the case of an object with nothing to edit.
    d.Int("Secret", &CEditorTestNothing::m_Secret).Editable(eNotEditable);
}

IMPLEMENT_PERSISTENT_CLASS(CEditorTestLookups, 1.0f)

void CEditorTestLookups::AddProperties()
{
    auto d = Declare<CEditorTestLookups>();
    d.List("Colour", &CEditorTestLookups::m_Colour, GetEditorTestColourList()).Default("Green");
    d.PObject("Part", &CEditorTestLookups::m_pPart).DefaultClass(CEditorTestPart::SGetClassInfo());
    d.PropertyArray("Values", &CEditorTestLookups::m_NumValues, &CEditorTestLookups::m_pValues, CIntElement("Value"));
    // Has no setter, unlike the property of the same name in CEditorTestAll, so writes to it are
    // not counted.
    d.Point("Where", &CEditorTestLookups::m_Where);
}
