// Shapes from outside the game (the clipboard, downloaded levels) are read strictly: a text
// that is not exactly the written form, or holds too many segments, is refused and changes
// nothing, and it fails the read of the object that holds it.
#include <gtest/gtest.h>

#include <string>

#include "GeometryTestClasses.h"

using Kestrovar::CShape2D;

namespace {

// Comparing texts checks the winding rule, the segment types and the coordinates in one go,
// coordinates only to the six digits that are written. The result is a std::string copy because
// the CJString ends with this function.
std::string TextOf(const CShape2D& shape)
{
    CJString text;
    CShape2DProperty::GetShapeAsText(shape, &text);
    return text.GetCharPtr();
}

// Builds a text with exactly count segments for a count of 1 or more: the move is the first, the
// loop adds the others. Lines(3) gives "[ ] :M 0, 0 :L 1, 2 :L 1, 2".
std::string Lines(size_t count)
{
    std::string text = "[ ] :M 0, 0";
    for (size_t i = 1; i < count; ++i)
        text += " :L 1, 2";
    return text;
}

}  // namespace

TEST(Shape2DOutsideTextTest, OnlyTheWrittenFormIsTakenAndARefusalKeepsTheShape)
{
    struct Case {
        std::string text;
        // The word "count" is a marker and not a shape text: that row checks only the number of
        // segments.
        const char* result;  // as written back; null: refused
    };
    // In the fourth row X closes the path, which is written back as a line to the move's point 1,
    // 2. 1e39 is refused because a float ends near 3.4e38. The last two rows sit on either side of
    // the segment limit.
    const Case cases[] = {
        {"", "[ ]"},
        {"[ ]", "[ ]"},
        {"  [EVEN_ODD] :M 1, 2 :L 3, 4  ", "[EVEN_ODD] :M 1, 2 :L 3, 4"},
        {":M 1,2 :L\t3,\n4 :C 1, 2, 3, 4 :Q 1, 2, 3, 4, 5, 6:X",
         "[ ] :M 1, 2 :L 3, 4 :C 1, 2, 3, 4 :Q 1, 2, 3, 4, 5, 6 :L 1, 2"},
        {"[ ] :L -0.5, 1e3", "[ ] :L -0.5, 1000"},
        {"[ ] EVEN_ODD :M 1, 2", nullptr},
        {"[EVEN_ODD :M 1, 2", nullptr},
        {":M 1 , 2", nullptr},
        {":Q 1, 2, 3, 4, 5", nullptr},
        {":m 1, 2", nullptr},
        {":M 1, 2 :", nullptr},
        {":::M 1, 2", nullptr},
        {":M 1, 2 :Z", nullptr},
        {":M 1, 2 junk", nullptr},
        {":M inf, 2", nullptr},
        {":M 1, nan", nullptr},
        {":M 1e39, 2", nullptr},
        {Lines(CShape2DProperty::kMaxOutsideSegments), "count"},
        {Lines(CShape2DProperty::kMaxOutsideSegments + 1), nullptr},
    };
    for (const Case& c : cases) {
        // Starts with content and a winding rule that most accepted texts lack, so both leftovers
        // after an accepted text and changes after a refused one show up.
        CShape2D shape(CShape2D::kEvenOdd, 10);
        shape.MoveTo(50, 50);
        const bool taken = CShape2DProperty::SetShapeFromOutsideText(&shape, c.text.c_str());
        // Shortens the failure message, as the texts at the segment limit are very long.
        const std::string shown = c.text.substr(0, 60);
        EXPECT_EQ(taken, c.result != nullptr) << "\"" << shown << "\"";
        if (!c.result) {
            EXPECT_EQ(TextOf(shape), "[EVEN_ODD] :M 50, 50") << "\"" << shown << "\"";
        } else if (std::string(c.result) == "count") {
            EXPECT_EQ(shape.GetNumSegments(), CShape2DProperty::kMaxOutsideSegments);
        } else {
            EXPECT_EQ(TextOf(shape), c.result) << "\"" << shown << "\"";
        }
    }
}

TEST(Shape2DOutsideTextTest, AnObjectFromOutsideWithAnUnreadableShapeFailsToReadAndShippedDataStaysLenient)
{
    CTestGeometryHolder holder;
    holder.ResetToDefault();
    holder.m_Outline.MoveTo(3, 4);
    const std::string text = WriteTextToMemory(holder);
    const std::string binary = WriteBinaryToMemory(holder);
    const std::string written = "[ ] :M 3, 4";
    // Swaps the first occurrence of the outline's text. EXPECT is used because ASSERT cannot
    // return from a lambda with a result; if the text were missing, replace would throw on npos.
    auto replaced = [&](const std::string& bytes, const std::string& with) {
        std::string changed = bytes;
        const size_t at = changed.find(written);
        EXPECT_NE(at, std::string::npos);
        changed.replace(at, written.size(), with);
        return changed;
    };

    // Replacements as long as the written text, so that the binary form's count still fits.
    struct Case {
        const char* with;
        bool outside;
        bool read;
        const char* outline;
    };
    const Case cases[] = {
        {"[ ] :M 5, 6", true, true, "[ ] :M 5, 6"},
        {"[ ] :M 5,6Z", true, false, nullptr},
        {"[ ] :M 5,6Z", false, true, "[ ] :M 5, 6"},  // shipped data: the rest is ignored
    };
    for (const Case& c : cases) {
        for (bool binaryForm : {false, true}) {
            CTestGeometryHolder back;
            CObjectStream stream;
            OpenMemoryReader(stream, replaced(binaryForm ? binary : text, c.with));
            // Has to come before the read, since it decides whether the shape is parsed strictly
            // or leniently.
            stream.SetDataIsFromOutside(c.outside);
            // A failure may be reported by the return value or by the stream's flag, so a read
            // counts as good only if both agree.
            const bool read =
                (binaryForm ? back.ReadBin(&stream) : back.ReadAscii(&stream)) && !stream.GetLoadHasFailed();
            EXPECT_EQ(read, c.read) << c.with << (binaryForm ? " (binary)" : " (text)");
            // After a failed read the outline is left unchecked; only the failure itself is
            // required.
            if (c.outline) {
                EXPECT_EQ(TextOf(back.m_Outline), c.outline) << c.with;
            }
        }
    }
}
