/*
 * Fills one object with values for many kinds of property, then checks that it survives a trip
 * through text and binary and that copying it is deep. Fill writes plain fields directly, but
 * sizes the arrays and sets the blob through properties looked up on the class record, because
 * elements need storage before they are assigned. Both tests judge equality in two ways, by IsSame
 * and by comparing the output of ObjectText.
 */
#include <gtest/gtest.h>

#include <string>

#include "PropertyTestClasses.h"
#include "TestClasses.h"

namespace {

// An object whose every field differs from its default.
void Fill(CTestEveryType& object)
{
    // Has to come first: m_pSlots, m_pSlotSpeeds and m_pMainPart are written below without being
    // sized or allocated here, so they rely on what construction and this reset set up.
    object.ResetToDefault();
    CClassInfo* record = CTestEveryType::SGetClassInfo();
    CInstanceData* instance = AsInstanceData(&object);
    object.m_Title = "Every type";
    object.m_Notes = "line one\n\n  line three";
    object.m_Position = CPoint(-3, 7);
    // Neither 0.1 nor 1e-7 is exact in binary floating point, so the text must carry enough digits
    // to read back the same floats.
    object.m_Velocity = CFPoint(0.1f, 1e-7f);
    const unsigned char thumbnail[] = {0, 1, '!', '{', '}', 0xFF, ' ', 'x'};
    static_cast<const CBlobProperty*>(record->FindProperty("Thumbnail"))->SetData(instance, thumbnail, 8);
    object.m_Brick = 3;

    static_cast<const CObjectArrayProperty*>(record->FindProperty("Elements"))->SetCount(instance, 2);
    object.m_pElements[0].m_Name = "first";
    object.m_pElements[1].m_Score = -4;
    object.m_pSlots[2].m_Name = "right";

    static_cast<const CPropertyArrayProperty*>(record->FindProperty("Numbers"))->SetCount(instance, 3);
    object.m_pNumbers[0] = 1;
    object.m_pNumbers[1] = -2;
    object.m_pNumbers[2] = 2147483647;
    const CPropertyArrayProperty* words = static_cast<const CPropertyArrayProperty*>(record->FindProperty("Words"));
    words->SetCount(instance, 2);
    object.m_pWords[0] = "a word";
    object.m_pWords[1] = "two\nlines";
    static_cast<const CPropertyArrayProperty*>(record->FindProperty("Bricks"))->SetCount(instance, 1);
    object.m_pBricks[0] = 2;
    const CPropertyArrayProperty* parts = static_cast<const CPropertyArrayProperty*>(record->FindProperty("Parts"));
    // Index 1 is given no object, while 0 and 2 hold different classes, so the formats must keep
    // both the gap and each element's own type.
    parts->SetCount(instance, 3);
    CTestFancyPart* fancy = new CTestFancyPart;
    fancy->ResetToDefault();
    fancy->m_Glow = 4.5f;
    fancy->m_Label = "shiny";
    object.m_pParts[0] = fancy;
    object.m_pParts[2] = new CTestPart;
    object.m_pParts[2]->ResetToDefault();
    object.m_pSlotSpeeds[0] = 0.5f;

    object.m_pMainPart->m_Strength = 8;
    object.m_pSpare = new CTestFancyPart;
    object.m_pSpare->ResetToDefault();
}

}  // namespace

TEST(EveryPropertyType, TextThenBinaryThenTextGivesTheSameObjectAndText)
{
    ResetTestBrickList();
    CTestEveryType original;
    Fill(original);
    const std::string text = ObjectText(original);

    CTestEveryType fromText;
    ASSERT_TRUE(ReadObjectText(fromText, text));
    EXPECT_TRUE(fromText.IsSame(&original));

    CTestEveryType fromBinary;
    ASSERT_TRUE(ReadObjectBinary(fromBinary, WriteBinaryToMemory(fromText, CObjectStream::eReferencesOff)));
    // The blob is kept out of binary files: it comes back empty.
    EXPECT_EQ(fromBinary.m_ThumbnailSize, 0u);
    EXPECT_FALSE(fromBinary.IsSame(&original));
    const CProperty* thumbnail = CTestEveryType::SGetClassInfo()->FindProperty("Thumbnail");
    // Copying this one property makes the objects equal again, which shows that the blob was the
    // only difference.
    thumbnail->Copy(AsInstanceData(&fromBinary), AsInstanceData(&fromText), thumbnail);
    EXPECT_TRUE(fromBinary.IsSame(&original));
    EXPECT_EQ(ObjectText(fromBinary), text);
}

TEST(EveryPropertyType, CopyMakesAnIndependentEqualObject)
{
    CTestEveryType original;
    Fill(original);
    CTestEveryType copy;
    copy.ResetToDefault();
    copy.Copy(&original);
    EXPECT_TRUE(copy.IsSame(&original));
    EXPECT_EQ(ObjectText(copy), ObjectText(original));
    // Owned objects and buffers are copies, not shared.
    EXPECT_NE(copy.m_pParts[0], original.m_pParts[0]);
    EXPECT_NE(copy.m_pThumbnail, original.m_pThumbnail);
    // The cast is valid because Fill puts a CTestFancyPart at index 0. Its glow goes from 4.5 to
    // 0, a change IsSame can only notice by looking inside the owned part.
    static_cast<CTestFancyPart*>(copy.m_pParts[0])->m_Glow = 0.0f;
    EXPECT_FALSE(copy.IsSame(&original));

    // Resetting gives the defaults back.
    copy.ResetToDefault();
    CTestEveryType fresh;
    fresh.ResetToDefault();
    EXPECT_TRUE(copy.IsSame(&fresh));
    EXPECT_EQ(copy.m_NumSlots, 3u);
    EXPECT_EQ(copy.m_NumElements, 0u);
}
