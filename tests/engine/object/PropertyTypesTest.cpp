/*
 * Checks how scalar property descriptors parse, clamp, print, compare and convert values. Most
 * tests look a descriptor up by key on CTestValues, write through it and then inspect either the
 * member or the text read back; others build a descriptor on the spot over a bare variable. Values
 * are local to each test and are reset to their defaults before use. The editor feature function
 * is shared state, so the test that swaps it also puts the old one back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "object/ClassInfoList.h"
#include "TestClasses.h"

namespace {

const CProperty* Descriptor(const char* key)
{
    return CTestValues::SGetClassInfo()->FindProperty(key, nullptr);
}

// Reads the value back through the descriptor's own formatting, so a special value comes back as
// its name. The result is copied because the CJString is local.
std::string TextOf(const CObject& object, const char* key)
{
    CJString out;
    object.GetPropertyAsAscii(Descriptor(key), out, false);
    return out.GetCharPtr();
}

}  // namespace

TEST(PropertyTypes, TextValuesAreParsedClampedAndNamed)
{
    struct Case {
        const char* key;
        const char* text;
        std::string stored;  // the value as written back afterwards
    };
    // Parsing takes a leading number: "  42xyz" gives 42, while "abc" has none and gives 0.
    // Clamping follows, so Percent 250 ends at 100. Mode 0 lies outside 1..9 but is kept because
    // it is a named special value. 99999999999 does not fit an int and stops at 2147483647. Speed
    // 0.1 returns as 0.10000000149 since a float cannot hold 0.1 exactly and the text shows 11
    // significant digits. 1e39 is beyond the largest float, about 3.4e38, and becomes inf.
    const Case cases[] = {
        // int 0..100 (with a setter) and unranged
        {"Percent", "250", "100"},
        {"Percent", "-5", "0"},
        {"Percent", "abc", "0"},
        {"Percent", "  42xyz", "42"},
        {"Count", "99999", "99999"},
        {"Count", "-7", "-7"},
        {"Count", "99999999999", "2147483647"},
        // long -10..10, kept in 32 bits
        {"Long Value", "50", "10"},
        {"Long Value", "-50", "-10"},
        // unsigned 1..9 with the special value 0 "none"
        {"Mode", "none", "none"},
        {"Mode", "NONE", "none"},
        {"Mode", "0", "none"},
        {"Mode", "5", "5"},
        {"Mode", "50", "9"},
        // unsigned declared without a range: with units up to 4294967294, without up to 4294967295
        {"Big", "4294967295", "4294967294"},
        {"Huge", "4294967295", "4294967295"},
        {"Huge", "-1", "4294967295"},
        // bool: a leading number, non-zero is true; words read as false
        {"Enabled", "1", "1"},
        {"Enabled", "7", "1"},
        {"Enabled", "true", "0"},
        {"Enabled", "0", "0"},
        // bit
        {"Bit One", "3", "1"},
        {"Bit One", "0", "0"},
        // float 0..10, and unranged with the special value -1 "Unlimited"
        {"Speed", "12.5", "10"},
        {"Speed", "-1", "0"},
        {"Speed", "3.25", "3.25"},
        {"Speed", "0.1", "0.10000000149"},
        {"Free Float", "Unlimited", "0"},  // unranged: names are not looked up
        {"Free Float", "-1", "Unlimited"},
        {"Free Float", "1e-3", "0.0010000000475"},
        {"Free Float", "1e39", "inf"},
        // 64-bit
        {"Wide", "-9000000000", "-9000000000"},
        {"Wide", "", "0"},
    };
    for (const Case& c : cases) {
        // A fresh object for each row keeps one row's result from reaching the next.
        CTestValues values;
        values.ResetToDefault();
        values.SetPropertyFromAscii(Descriptor(c.key), c.text, nullptr);
        EXPECT_EQ(TextOf(values, c.key), c.stored) << c.key << " = \"" << c.text << "\"";
    }
}

TEST(PropertyTypes, BitsShareAWordIndependently)
{
    CTestValues values;
    values.ResetToDefault();
    EXPECT_EQ(values.m_Bits, 4u);  // "Bit Four" defaults to set
    values.SetPropertyFromAscii(Descriptor("Bit One"), "1", nullptr);
    // Bit One has the value 1 and Bit Four the value 4, so 4 becomes 5 here, and clearing Bit Four
    // below leaves 1.
    EXPECT_EQ(values.m_Bits, 5u);
    values.SetPropertyFromAscii(Descriptor("Bit Four"), "0", nullptr);
    EXPECT_EQ(values.m_Bits, 1u);
    values.m_Bits |= 0xF0;  // bits no descriptor owns are never touched
    values.ResetToDefault();
    // The word was 0xF1 before the reset. Bit One goes back to clear and Bit Four to set, giving 4
    // in the low half, while 0xF0 survives.
    EXPECT_EQ(values.m_Bits, 0xF4u);
}

TEST(PropertyTypes, SetterIsCalledFromTextCopyAndDisplayButNotFromResetOrBinary)
{
    CTestValues values;
    values.ResetToDefault();
    EXPECT_EQ(values.m_SetterCalls, 0);
    values.SetPropertyFromAscii(Descriptor("Percent"), "30", nullptr);
    EXPECT_EQ(values.m_SetterCalls, 1);

    CTestValues copy;
    copy.ResetToDefault();
    // Copy assigns through the target's setter, which is why the target's own counter moves from 0
    // to 1.
    copy.Copy(&values);
    EXPECT_EQ(copy.m_SetterCalls, 1);
    EXPECT_EQ(copy.m_Percent, 30);

    // The cast is unchecked, so it holds only while Percent is declared as an int property.
    const auto* percent = static_cast<const CIntProperty*>(Descriptor("Percent"));
    percent->SetValueFromDisplayAscii(AsInstanceData(&copy), "250");  // no clamping on this path
    EXPECT_EQ(copy.m_SetterCalls, 2);
    EXPECT_EQ(copy.m_Percent, 250);

    // Written from values, which still holds 30, and not from copy, which now holds 250.
    const std::string binary = WriteBinaryToMemory(values, CObjectStream::eReferencesOff);
    CTestValues read;
    read.ResetToDefault();
    CObjectStream stream;
    OpenMemoryReader(stream, binary, CObjectStream::eReferencesOff);
    // A failed read ends the test here, so the checks below never run on a partly read object.
    ASSERT_TRUE(read.ReadBin(&stream));
    EXPECT_EQ(read.m_Percent, 30);
    EXPECT_EQ(read.m_SetterCalls, 0);
}

TEST(PropertyTypes, DefaultsAndComparison)
{
    CTestValues values;
    values.ResetToDefault();
    EXPECT_TRUE(values.GetAllPropertiesHaveDefaultValue());
    // NaN compares unequal to everything, the default included, so a single such field makes the
    // whole object non-default.
    values.m_Free = NAN;
    EXPECT_FALSE(values.GetAllPropertiesHaveDefaultValue());
    CTestValues other;
    other.ResetToDefault();
    other.m_Free = NAN;
    EXPECT_FALSE(values.IsSame(&other));  // a NaN never equals itself
    const std::string nan = TextOf(values, "Free Float");
    // The sign printed for a NaN varies between C libraries, so both spellings pass.
    EXPECT_TRUE(nan == "nan" || nan == "-nan") << nan;

    // The bool is written while it holds its default only because write-even-when-empty is on.
    const CProperty* enabled = Descriptor("Enabled");
    EXPECT_TRUE(enabled->GetHasAValueThatShouldBeWrittenToAscii(AsInstanceData(&other)));
}

TEST(PropertyTypes, DisplayFormulasConvertBothWays)
{
    const auto* speed = static_cast<const CFloatProperty*>(Descriptor("Speed"));
    EXPECT_NE(speed->GetDisplayFormula(), nullptr);
    // The null pointer only conveys the field type. With offset 0, the address of a bare float can
    // stand in for a whole object in the calls below.
    CFloatProperty degrees("Angle", "degrees", 0, sizeof(float), static_cast<float*>(nullptr), eEditable, 0.0f);
    degrees.SetDisplayFormula(&RadToDegFormula);
    float angle = 0.0f;
    // The formula turns stored radians into shown degrees; typed text takes the inverse way, so
    // 180 is stored as about 3.14159.
    degrees.SetValueFromDisplayAscii(reinterpret_cast<CInstanceData*>(&angle), "180");
    EXPECT_NEAR(angle, 3.14159265f, 1e-5f);
    EXPECT_NEAR(degrees.GetInternalDisplayValue(reinterpret_cast<CInstanceData*>(&angle)), 180.0f, 1e-3f);

    long long wide = 0;
    CLongLongProperty wideProperty("Wide", 0, sizeof(long long), static_cast<long long*>(nullptr), eEditable, 0);
    wideProperty.SetValueFromDisplayAscii(reinterpret_cast<CInstanceData*>(&wide), "-7.9");
    EXPECT_EQ(wide, -7);  // truncated toward zero
}

TEST(PropertyTypes, DescriptorKeysCategoriesAndEditableFlags)
{
    int* typed = nullptr;
    CIntProperty thumbnail("Thumbnail/Compressed Thumbnail", 0, 4, typed, eEditable, 0);
    EXPECT_STREQ(thumbnail.GetCatagory(), "Thumbnail");
    EXPECT_STREQ(thumbnail.GetName(), "Compressed Thumbnail");
    // Only the first slash separates category from name; later ones stay in the name.
    CIntProperty twoSlashes("A/B/C", 0, 4, typed, eEditable, 0);
    EXPECT_STREQ(twoSlashes.GetCatagory(), "A");
    EXPECT_STREQ(twoSlashes.GetName(), "B/C");

    CIntProperty hidden("Hidden", 0, 4, typed, eNeverShown, 0);
    EXPECT_STREQ(hidden.GetCatagory(), "Debug");
    EXPECT_FALSE(hidden.GetWriteToAscii());
    EXPECT_FALSE(hidden.GetWriteToBinary());
    EXPECT_EQ(hidden.GetEditableFlag(), 0u);

    CIntProperty disabled("Disabled", 0, 4, typed, eEditableDisabled, 0);
    EXPECT_EQ(disabled.GetEditableFlag(), 3u);

    CIntProperty makerOnly("Maker", 0, 4, typed, eEditableMakerOnly, 0);
    EXPECT_EQ(makerOnly.GetEditableFlag(), 0u);
    // The lambda captures nothing, so it can convert to a plain function pointer. The previous
    // function is kept to be restored below.
    auto old = CProperty::SetEditorFeatureAccessibleFunction(
        [](const char* feature) { return std::string(feature) == "Kestrovar Only Property"; });
    // The flag is worked out on each call rather than stored at construction: the same descriptor
    // gives 0, then 1, then 0 again as the function changes.
    EXPECT_EQ(makerOnly.GetEditableFlag(), 1u);
    CProperty::SetEditorFeatureAccessibleFunction(old);
    EXPECT_EQ(makerOnly.GetEditableFlag(), 0u);

    // A clone copies every field, the special values included.
    CUintProperty named("Named", 0, 4, static_cast<unsigned int*>(nullptr), eEditable, 0u, 1u, 5u);
    named.AddNamedSpecialValue(0, "off");
    named.SetLegacyName("Old Named");
    CProperty* clone = named.Clone();
    // Zero lies outside the range 1..5, so the clone can print "off" only if the special value was
    // copied with it.
    unsigned int field = 0;
    CJString text;
    clone->GetValueAsAscii(reinterpret_cast<CInstanceData*>(&field), text);
    EXPECT_STREQ(text.GetCharPtr(), "off");
    EXPECT_STREQ(clone->GetLegacyName(), "Old Named");
    // Clone returns a new object that the caller owns.
    delete clone;
}
