// The shape property: the shape's text form, its binary and delta forms, default, copy,
// comparison and arrays of shapes.
#include <gtest/gtest.h>

#include <string>

#include "GeometryTestClasses.h"
#include "object/NetworkMessageStream.h"
#include "object/PropertyArrayProperty.h"

using Kestrovar::CShape2D;

namespace {

// Gives tests a plain string to compare, which covers winding rule, types and coordinates
// together. Differences beyond six significant digits do not show.
std::string ShapeText(const CShape2D& shape)
{
    CJString text;
    CShape2DProperty::GetShapeAsText(shape, &text);
    return text.GetCharPtr();
}

// Uses the lenient reader and ignores its outcome, so a mistyped text gives a shorter or empty
// shape instead of an error. Without a winding token the shape is non-zero.
CShape2D ShapeFrom(const char* text)
{
    CShape2D shape(CShape2D::kNonZero, 10);
    CShape2DProperty::SetShapeFromText(&shape, text);
    return shape;
}

}  // namespace

TEST(Shape2DPropertyTest, WritesTheWindingTokenAndOneCommandPerSegment)
{
    CShape2D triangle(CShape2D::kNonZero, 10);
    triangle.MoveTo(0, 0);
    triangle.LineTo(10, 0);
    triangle.LineTo(10, 10);
    triangle.LineTo(0, 0);
    EXPECT_EQ(ShapeText(triangle), "[ ] :M 0, 0 :L 10, 0 :L 10, 10 :L 0, 0");
    // Only the bracket may change here: the winding rule is stored apart from the segments.
    triangle.SetWindingRule(CShape2D::kEvenOdd);
    EXPECT_EQ(ShapeText(triangle), "[EVEN_ODD] :M 0, 0 :L 10, 0 :L 10, 10 :L 0, 0");

    CShape2D curves(CShape2D::kNonZero, 10);
    // Six significant digits turn 1234.5678 into 1234.57, and the small number takes the exponent
    // form 1e-05.
    curves.MoveTo(1234.5678f, 0.00001f);
    curves.CubicCurveTo(1, 2, 3, 4);        // the two-coordinate curve: C
    curves.QuadCurveTo(5, 6, 7, 8, 9, -10);  // the three-coordinate curve: Q
    EXPECT_EQ(ShapeText(curves), "[ ] :M 1234.57, 1e-05 :C 1, 2, 3, 4 :Q 5, 6, 7, 8, 9, -10");
    EXPECT_EQ(ShapeText(CShape2D(CShape2D::kNonZero, 10)), "[ ]");

    // Read back: the same types, coordinates to six significant digits.
    const CShape2D back = ShapeFrom(ShapeText(curves).c_str());
    // An ASSERT, because the lines below index segments and coordinates that must exist.
    ASSERT_EQ(back.GetNumSegments(), 3u);
    EXPECT_EQ(back.GetSegmentType(1), CShape2D::kTwoCoordinateCurve);
    EXPECT_EQ(back.GetSegmentType(2), CShape2D::kThreeCoordinateCurve);
    // Exact comparison works because the expected value is the rounded 1234.57f, not the
    // 1234.5678f first stored. Writing loses digits once; after that, reading and writing again
    // gives the same text.
    EXPECT_EQ(back.GetCoordinate(0).x, 1234.57f);
    EXPECT_EQ(back.GetCoordinate(0).y, 0.00001f);
    EXPECT_EQ(ShapeText(back), ShapeText(curves));

    // In an object file: key, "=", the value, one line.
    CTestGeometryHolder holder;
    holder.ResetToDefault();
    const std::string file = WriteTextToMemory(holder);
    // The \r\n in the searched text proves that the value ends its line. An empty shape is still
    // written, as "[ ]".
    EXPECT_NE(file.find("Shape=[EVEN_ODD] :M 0, 0 :L 10, 0 :L 10, 10 :L 0, 0\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("Outline=[ ]\r\n"), std::string::npos) << file;
}

TEST(Shape2DPropertyTest, ReaderTakesWellFormedCommandsAndIgnoresTheRest)
{
    struct Case {
        const char* text;
        const char* result;  // as written back
    };
    // A command counts only when it is complete: five numbers for Q drop the whole command, not
    // just the last point. Surplus numbers and words after a complete command are skipped, as with
    // 99 junk after C. X adds a line to the path's start, here 0, 0.
    const Case cases[] = {
        {"[ ]", "[ ]"},
        {"", "[ ]"},
        {"[EVEN_ODD] :M 1, 2 :L 3, 4", "[EVEN_ODD] :M 1, 2 :L 3, 4"},
        {"[ EVEN_ODD ] :M 1, 2", "[EVEN_ODD] :M 1, 2"},
        {"EVEN_ODD :M 1, 2", "[ ] :M 1, 2"},  // no bracket: no winding token
        {"[ ] EVEN_ODD :M 1, 2", "[ ] :M 1, 2"},
        {":L 3, 4", "[ ] :L 3, 4"},
        {":M 1 , 2", "[ ]"},              // white space before the comma
        {":Q 1, 2, 3, 4, 5", "[ ]"},      // five numbers
        {":m 1, 2", "[ ]"},               // lower case
        {":M 0, 0 :L 5, 0 :X", "[ ] :M 0, 0 :L 5, 0 :L 0, 0"},
        {":M 1,2 :L\t3,\n4 :C 1, 2, 3, 4, 99 junk :Z 1, 2 :L", "[ ] :M 1, 2 :L 3, 4 :C 1, 2, 3, 4"},
        {":M 1, 2 :", "[ ] :M 1, 2"},
        {":::M 1, 2", "[ ] :M 1, 2"},
        {"stray :M 5, 6 text :L 7", "[ ] :M 5, 6"},
    };
    for (const Case& c : cases) {
        // The member's previous content and winding rule never survive.
        CShape2D shape(CShape2D::kEvenOdd, 10);
        shape.MoveTo(50, 50);
        CShape2DProperty::SetShapeFromText(&shape, c.text);
        EXPECT_EQ(ShapeText(shape), c.result) << "\"" << c.text << "\"";
    }
}

TEST(Shape2DPropertyTest, ResetCopyCompareAndTheValueText)
{
    const CShape2DProperty* shapeProperty = CTestGeometryHolder::ShapeProperty();
    const CShape2DProperty* outline = CTestGeometryHolder::OutlineProperty();
    CTestGeometryHolder holder;
    // Both members get content that differs from the expected result, so a reset that did nothing
    // would be caught.
    holder.m_Shape = ShapeFrom(":M 9, 9");
    holder.m_Outline = ShapeFrom("[EVEN_ODD] :M 9, 9");
    shapeProperty->ResetToDefault(AsInstanceData(&holder));
    outline->ResetToDefault(AsInstanceData(&holder));
    // With a default: a copy, winding rule included. Without: empty, the winding rule kept.
    EXPECT_TRUE(holder.m_Shape == CTestGeometryHolder::DefaultShape());
    EXPECT_EQ(holder.m_Outline.GetNumSegments(), 0u);
    EXPECT_EQ(holder.m_Outline.GetWindingRule(), CShape2D::kEvenOdd);

    // The value text replaces what the string held.
    CJString value("left over");
    shapeProperty->GetValueAsAscii(AsInstanceData(&holder), value);
    EXPECT_STREQ(value.GetCharPtr(), "[EVEN_ODD] :M 0, 0 :L 10, 0 :L 10, 10 :L 0, 0");

    // The last argument names the property through which the second object is read. So this
    // compares m_Outline with m_Shape of the same holder, an empty shape with the default
    // triangle.
    EXPECT_FALSE(outline->IsSame(AsInstanceData(&holder), AsInstanceData(&holder), shapeProperty));
    // Copies across members in the same way, from m_Shape into m_Outline, which makes the next
    // comparison true.
    outline->Copy(AsInstanceData(&holder), AsInstanceData(&holder), shapeProperty);
    EXPECT_TRUE(outline->IsSame(AsInstanceData(&holder), AsInstanceData(&holder), shapeProperty));
    EXPECT_FALSE(outline->IsSame(AsInstanceData(&holder), AsInstanceData(&holder),
                                 CTestGeometryHolder::PathProperty()));

    // Setting from the empty text (the property window's delete) empties it with rule 1.
    outline->SetValueFromAscii(AsInstanceData(&holder), "", nullptr);
    EXPECT_EQ(holder.m_Outline.GetNumSegments(), 0u);
    EXPECT_EQ(holder.m_Outline.GetWindingRule(), CShape2D::kNonZero);
}

TEST(Shape2DPropertyTest, BinaryAndDeltaFormsCarryTheText)
{
    CTestGeometryHolder holder;
    holder.ResetToDefault();
    // Uses a move and both curve kinds, with values that survive six digits, so the exact
    // comparisons after reading can hold.
    holder.m_Outline = ShapeFrom(":M 1.5, 2 :C 3, 4, 5, 6 :Q 7, 8, 9, 10, 11, 12");
    const std::string bytes = WriteBinaryToMemory(holder);
    // The shape sits in the binary data as readable characters, which the truncation below relies
    // on to find its place.
    EXPECT_NE(bytes.find("[EVEN_ODD] :M 0, 0 :L 10, 0"), std::string::npos);

    CTestGeometryHolder back;
    {
        CObjectStream stream;
        OpenMemoryReader(stream, bytes);
        ASSERT_TRUE(back.ReadBin(&stream));
    }
    EXPECT_TRUE(back.m_Shape == holder.m_Shape);
    EXPECT_TRUE(back.m_Outline == holder.m_Outline);

    // A text that runs past the end fails the read.
    const size_t text = bytes.find("[ ] :M 1.5");
    ASSERT_NE(text, std::string::npos);
    CTestGeometryHolder cut;
    CObjectStream stream;
    OpenMemoryReader(stream, bytes.substr(0, text + 5));
    EXPECT_FALSE(cut.ReadBin(&stream));

    const CShape2DProperty* outline = CTestGeometryHolder::OutlineProperty();
    CNetworkMessageStream deltas;
    outline->WriteDeltasToNetwork(AsInstanceData(&holder), &deltas, nullptr);
    CTestGeometryHolder receiver;
    // Reads from the same stream that was just written; the receiver starts as a fresh holder, so
    // its outline can only come from the message.
    outline->ReadDeltasFromNetwork(AsInstanceData(&receiver), &deltas);
    EXPECT_FALSE(deltas.GetFailed());
    EXPECT_TRUE(receiver.m_Outline == holder.m_Outline);

    // An unterminated text fails the stream and changes nothing.
    CNetworkMessageStream shortDeltas;
    // One less than the full length takes away only the end of the text, so a reader that accepts
    // whatever has arrived would wrongly pass for a complete shape.
    shortDeltas.FillBuffer(deltas.GetBuffer(), deltas.GetLength() - 1);
    CTestGeometryHolder untouched;
    // A known shape shows whether the failed read touched the member before it noticed the missing
    // end.
    untouched.m_Outline = ShapeFrom(":M 3, 3");
    outline->ReadDeltasFromNetwork(AsInstanceData(&untouched), &shortDeltas);
    EXPECT_TRUE(shortDeltas.GetFailed());
    EXPECT_EQ(ShapeText(untouched.m_Outline), "[ ] :M 3, 3");
}

TEST(Shape2DPropertyTest, ArraysOfShapesTravelThroughTextAndCopies)
{
    // The cast is needed because AddItem and SetCount are called on the array property.
    const CPropertyArrayProperty* array =
        static_cast<const CPropertyArrayProperty*>(CTestGeometryHolder::ShapesProperty());
    CTestGeometryHolder holder;
    holder.ResetToDefault();
    const char* texts[] = {":M 1, 1 :L 2, 2", "[EVEN_ODD] :M 3, 3", ":M 4, 4 :Q 1, 2, 3, 4, 5, 6", ":M 5, 5"};
    // AddItem returns the new element as raw instance data, hence the cast through void. The
    // pointer is used at once and not kept over the next AddItem.
    for (const char* text : texts)
        CShape2DProperty::SetShapeFromText(
            static_cast<CShape2D*>(static_cast<void*>(array->AddItem(AsInstanceData(&holder)))), text);
    // Going from four to three at index 1 takes out that element, and the later two move down by
    // one. Their differing segment and coordinate counts show whether whole shapes were moved.
    array->SetCount(AsInstanceData(&holder), 3, 1);  // removes the second
    ASSERT_EQ(holder.m_NumShapes, 3u);
    EXPECT_EQ(ShapeText(holder.m_pShapes[0]), "[ ] :M 1, 1 :L 2, 2");
    EXPECT_EQ(ShapeText(holder.m_pShapes[1]), "[ ] :M 4, 4 :Q 1, 2, 3, 4, 5, 6");
    EXPECT_EQ(ShapeText(holder.m_pShapes[2]), "[ ] :M 5, 5");

    const std::string text = WriteTextToMemory(holder);
    CTestGeometryHolder fromText;
    {
        CObjectStream stream;
        OpenMemoryReader(stream, text);
        // The text is printed on failure, since the array's written form is what one needs to see
        // then.
        ASSERT_TRUE(fromText.ReadAscii(&stream)) << text;
    }
    EXPECT_TRUE(fromText.IsSame(&holder)) << text;
    CTestGeometryHolder copy;
    // The copy is compared with the original while both exist, so it is checked without a stream
    // between them.
    copy.Copy(&holder);
    EXPECT_TRUE(copy.IsSame(&holder));
}
