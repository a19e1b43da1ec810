// Collision polygon: editing, cached geometry, containment, growth and the stored forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/File.h"
#include "runtime/MemFile.h"
#include "geometry/Polygon2D.h"

namespace {

using Points = std::vector<CFPoint>;

// Passing kNone as the index appends. Nothing is closed here, and a point equal to its predecessor
// is dropped, so the stored list can be shorter than the one given.
CPolygon2D MakePolygon(const Points& points)
{
    CPolygon2D poly;
    for (const CFPoint& p : points)
        poly.AddPoint(p.x, p.y, CPolygon2D::kNone);
    return poly;
}

// Takes a copy, so the result stays valid after the polygon is edited.
Points PointsOf(const CPolygon2D& poly)
{
    return Points(poly.GetPoints().begin(), poly.GetPoints().end());
}

// Clockwise as seen on a screen whose y axis points down. The closing point is listed, so there
// are five points but four edges, numbered 0 to 3.
const Points kSquareCW = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
const Points kSquareCCW = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};

// Bytes of a "POLY2D" record with the given version, count and points.
std::string PolyRecord(unsigned char version, uint32_t count, const Points& points)
{
    // The explicit length keeps the zero byte after the letters; built from the pointer alone, the
    // string would end before it.
    std::string bytes("POLY2D\0", 7);
    bytes += char(version);
    // The count is written as given, independent of the number of points, so that a record can
    // promise more than it holds.
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    for (const CFPoint& p : points) {
        bytes.append(reinterpret_cast<const char*>(&p.x), 4);
        bytes.append(reinterpret_cast<const char*>(&p.y), 4);
    }
    return bytes;
}

// A memory stream holding the bytes, positioned at the start.
void OpenBytes(CFile* file, const std::string& bytes)
{
    // A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_TRUE(file->Open(new CMemFileBuf(), FILE_WRITE));
    file->Write(bytes.data(), bytes.size());
    // Writing leaves the position at the end, and a Load from there would find no data.
    file->SeekAbsolute(0);
}

}  // namespace

TEST(Polygon2DTest, EditingKeepsClosedPolygonsClosedAndDropsDuplicates)
{
    struct Case {
        const char* name;
        Points start;
        void (*edit)(CPolygon2D&);
        Points expected;
    };
    // In a closed polygon the first and last entries are one vertex, so setting either moves both,
    // and deleting the first makes the next point the new closing point. Closing twice adds one
    // point only, and a single point has nothing to close.
    const Case cases[] = {
        {"duplicate dropped", {{3, 4}}, [](CPolygon2D& p) { p.AddPoint(3, 4, CPolygon2D::kNone); }, {{3, 4}}},
        {"insert after index", {{0, 0}, {10, 0}}, [](CPolygon2D& p) { p.AddPoint(5, 5, 0); },
         {{0, 0}, {5, 5}, {10, 0}}},
        {"close appends first", {{0, 0}, {10, 0}, {10, 10}}, [](CPolygon2D& p) { p.Close(); p.Close(); },
         {{0, 0}, {10, 0}, {10, 10}, {0, 0}}},
        {"close one point", {{5, 5}}, [](CPolygon2D& p) { p.Close(); }, {{5, 5}}},
        {"set first moves last", kSquareCW, [](CPolygon2D& p) { p.SetPoint(0, -1, -2); },
         {{-1, -2}, {10, 0}, {10, 10}, {0, 10}, {-1, -2}}},
        {"set last moves first", kSquareCW, [](CPolygon2D& p) { p.SetPoint(4, 1, 1); },
         {{1, 1}, {10, 0}, {10, 10}, {0, 10}, {1, 1}}},
        {"delete first stays closed", kSquareCW, [](CPolygon2D& p) { p.DeletePoint(0); },
         {{10, 0}, {10, 10}, {0, 10}, {10, 0}}},
        {"offset", {{1, 1}, {2, 2}}, [](CPolygon2D& p) { p.OffsetPoint(1, 3, -1); }, {{1, 1}, {5, 1}}},
        // Indices past the end leave the polygon alone.
        {"out of range", kSquareCW,
         [](CPolygon2D& p) {
             // Five points are numbered 0 to 4, so 5 is the first index out of range.
             p.SetPoint(5, 1, 1);
             p.OffsetPoint(99, 1, 1);
             p.DeletePoint(5);
         },
         kSquareCW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPolygon2D poly = MakePolygon(c.start);
        c.edit(poly);
        EXPECT_EQ(PointsOf(poly), c.expected);
    }
}

TEST(Polygon2DTest, OutOfRangeQueriesAnswerZero)
{
    CPolygon2D poly = MakePolygon(kSquareCW);
    // Non-zero start values show that the query writes the zeros itself instead of leaving its
    // outputs alone.
    float x = 7, y = 7;
    poly.GetPoint(9, &x, &y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    // Point 4 exists, but no edge starts there, so edge indices end one earlier than point
    // indices.
    EXPECT_EQ(poly.GetSideLength(4), 0.0f);
    EXPECT_EQ(poly.GetEdge(100).m_Length, 0.0f);
    CFPoint on(7, 7);
    poly.GetPointOnLine(4, 1.0f, &on);
    EXPECT_EQ(on, CFPoint(0, 0));
    // A count past the last edge is cut to the four that exist: 4 * 10 = 40.
    EXPECT_EQ(poly.GetCircumference(99), 40.0f);
}

TEST(Polygon2DTest, BoundsAndCentre)
{
    struct Case {
        Points points;
        CRect bounds;
        CFPoint centre;
    };
    // Bounds round outwards: 0.5 goes down to 0, 2.5 up to 3 and 3.2 up to 4. A side without
    // extent is widened to one, so x from 2 to 2 gives 2 to 3. The centre is the mean of the
    // points, here (0.5 + 2.5) / 2 = 1.5.
    const Case cases[] = {
        {{{0.5f, 0.5f}, {2.5f, 3.2f}}, {0, 0, 3, 4}, {1.5f, 1.85f}},
        {{{2, 1}, {2, 7}}, {2, 1, 3, 7}, {2, 4}},
        // x near 0 snaps to 0; y does not.
        {{{-0.02f, 4}, {0.06f, 6}}, {-1, 4, 1, 6}, {0, 5}},
        {{{4, -0.02f}, {6, 0.06f}}, {4, -1, 6, 1}, {5, 0.02f}},
        // The closing duplicate does not weigh in the centre.
        {kSquareCW, {0, 0, 10, 10}, {5, 5}},
    };
    for (const Case& c : cases) {
        CPolygon2D poly = MakePolygon(c.points);
        EXPECT_EQ(poly.GetBounds(), c.bounds);
        EXPECT_FLOAT_EQ(poly.GetCenter().x, c.centre.x);
        EXPECT_FLOAT_EQ(poly.GetCenter().y, c.centre.y);
    }
    CPolygon2D square = MakePolygon(kSquareCW);
    // The position is rounded to whole pixels with ties going to the even number: 10.5 becomes 10
    // and 3.5 becomes 4, and the 10 x 10 size is kept.
    EXPECT_EQ(square.GetBounds(CFPoint(10.5f, 3.5f)), CRect(10, 4, 20, 14));

    // A polygon that loses its last point keeps its bounds; DeleteAllPoints clears them.
    CPolygon2D one = MakePolygon({{3, 3}});
    one.DeletePoint(0);
    EXPECT_EQ(one.GetBounds(), CRect(3, 3, 4, 4));
    square.DeleteAllPoints();
    EXPECT_EQ(square.GetBounds(), CRect(0, 0, 0, 0));
    EXPECT_EQ(square.GetFlags(), 0u);
}

TEST(Polygon2DTest, PointInPolyCountsMinimumSidesInsideInBothOrientations)
{
    struct Case {
        float x, y;
        bool inside;
    };
    // Points on the left and top sides count as inside, those on the right and bottom do not. Two
    // squares sharing a side thus never both claim a point on it.
    const Case cases[] = {
        {5, 5, true}, {5, 0, true}, {0, 5, true}, {0, 0, true},
        {5, 10, false}, {10, 5, false}, {11, 5, false}, {5, -0.5f, false},
    };
    // The direction in which the points are listed must not change the answer.
    for (const Points* points : {&kSquareCW, &kSquareCCW}) {
        CPolygon2D poly = MakePolygon(*points);
        for (const Case& c : cases)
            EXPECT_EQ(poly.PointInPoly(c.x, c.y), c.inside) << c.x << ", " << c.y;
    }
    CPolygon2D empty;
    EXPECT_FALSE(empty.PointInPoly(0, 0));
}

TEST(Polygon2DTest, EdgeCacheNormalsAndFlags)
{
    CPolygon2D cw = MakePolygon(kSquareCW);
    EXPECT_EQ(cw.GetEdge(0).m_Normal, CFPoint(0, -1));   // outwards, up the screen
    EXPECT_EQ(cw.GetEdge(1).m_Normal, CFPoint(1, 0));
    // Four quarter turns of the same sign add up to 2 * pi.
    EXPECT_FLOAT_EQ(cw.GetSumOfAngles(), 6.2831855f);
    EXPECT_EQ(cw.GetFlags(), CPolygon2D::kFlagClockwise);
    EXPECT_EQ(MakePolygon(kSquareCCW).GetFlags(), 0u);

    // An L shape: the corner at (10, 10) turns against the others, which makes the polygon
    // concave.
    CPolygon2D ell = MakePolygon({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}, {0, 0}});
    EXPECT_TRUE(ell.GetFlags() & CPolygon2D::kFlagConcave);

    // An edit empties the cache; the next access rebuilds it for the new points.
    cw.SetPoint(1, 10, 5);
    // Edge 0 now runs from (0, 0) to (10, 5), giving sqrt(100 + 25). Edge 1 shrinks to 5, and the
    // other two keep their length of 10.
    EXPECT_FLOAT_EQ(cw.GetSideLength(0), std::sqrt(125.0f));
    EXPECT_FLOAT_EQ(cw.GetCircumference(), std::sqrt(125.0f) + 5.0f + 10.0f + 10.0f);
    CFPoint mid;
    // Edge 2 runs from (10, 10) to (0, 10), so five units along it is (5, 10).
    cw.GetPointOnLine(2, 5.0f, &mid);
    EXPECT_EQ(mid, CFPoint(5, 10));
}

TEST(Polygon2DTest, UniformExpandMovesEveryEdgeOutwards)
{
    CPolygon2D cw = MakePolygon(kSquareCW);
    cw.UniformExpand(0.5f);
    // Each side moves half a unit along its normal and the corners are put where the moved sides
    // meet. The closing point has to move with the first, or the outline would open.
    EXPECT_EQ(PointsOf(cw), (Points{{-0.5f, -0.5f}, {10.5f, -0.5f}, {10.5f, 10.5f}, {-0.5f, 10.5f}, {-0.5f, -0.5f}}));
    EXPECT_EQ(cw.GetBounds(), CRect(-1, -1, 11, 11));

    // Listed anticlockwise the normals point inwards: the same call shrinks it.
    CPolygon2D ccw = MakePolygon(kSquareCCW);
    ccw.UniformExpand(0.5f);
    EXPECT_EQ(PointsOf(ccw), (Points{{0.5f, 0.5f}, {0.5f, 9.5f}, {9.5f, 9.5f}, {9.5f, 0.5f}, {0.5f, 0.5f}}));
}

TEST(Polygon2DTest, FindClosestPointSkipsTheExcludedVertex)
{
    CPolygon2D poly = MakePolygon(kSquareCW);
    CFPoint p(9, 1);
    float d = -1;
    EXPECT_EQ(poly.FindClosestPoint(&p, &d, CPolygon2D::kNone), 1u);
    // The distance comes back squared: from (9, 1) to (10, 0) it is 1 + 1 = 2. Callers comparing
    // it with a length must square that length first.
    EXPECT_FLOAT_EQ(d, 2.0f);
    // Without vertex 1, both (0, 0) and (10, 10) are at 81 + 1 = 82.
    EXPECT_EQ(poly.FindClosestPoint(&p, nullptr, 1), 0u);   // (0,0) and (10,10) tie: lower index
    // The nearest vertex is 19990 units away, beyond the reach of the search, so a polygon with
    // points can still answer kNone.
    CFPoint far(20000, 0);
    EXPECT_EQ(poly.FindClosestPoint(&far, nullptr, CPolygon2D::kNone), CPolygon2D::kNone);
}

TEST(Polygon2DTest, CopyKeepsStoredStateAssignmentRecomputes)
{
    CPolygon2D source = MakePolygon(kSquareCW);
    // Asking for the flags fills the edge cache before the copy is made, so Copy has computed
    // state to carry over.
    source.GetFlags();
    CPolygon2D copy;
    copy.Copy(&source);
    EXPECT_TRUE(copy == source);
    EXPECT_EQ(copy.GetBounds(), source.GetBounds());
    EXPECT_EQ(copy.GetFlags(), CPolygon2D::kFlagClockwise);

    CPolygon2D assigned;
    assigned = source;
    EXPECT_TRUE(assigned == source);
    EXPECT_EQ(assigned.GetCenter(), CFPoint(5, 5));
    // Moving one point by one unit is enough to break equality.
    assigned.SetPoint(2, 10, 11);
    EXPECT_FALSE(assigned == source);
}

TEST(Polygon2DTest, BinaryFormRoundTripsAndRefusesBadRecords)
{
    CPolygon2D source = MakePolygon({{-19.75f, -11}, {19.75f, -11}, {19.75f, 11}, {-19.75f, 11}, {-19.75f, -11}});
    CFile file;
    ASSERT_TRUE(file.Open(new CMemFileBuf(), FILE_WRITE));
    ASSERT_TRUE(source.Save(&file));
    // A 12-byte header and eight bytes for each of the five points, the closing one included.
    EXPECT_EQ(file.GetLength(), 12 + 5 * 8);
    file.SeekAbsolute(0);
    unsigned char header[12];
    ASSERT_EQ(file.Read(header, 12), 12u);
    // Six letters and a zero byte, the version byte 7, then the count 5 as four bytes with the
    // lowest first.
    EXPECT_EQ(std::memcmp(header, "POLY2D\0\7\5\0\0\0", 12), 0);
    file.SeekAbsolute(0);
    // Starts with a point of its own to show that Load replaces the contents instead of adding to
    // them.
    CPolygon2D loaded = MakePolygon({{1, 1}});
    ASSERT_TRUE(loaded.Load(&file));
    EXPECT_TRUE(loaded == source);
    EXPECT_EQ(loaded.GetBounds(), CRect(-20, -11, 20, 11));

    const Points kept = {{1, 2}, {3, 4}};
    struct Bad {
        const char* name;
        std::string bytes;
    };
    // Each record is spoiled in one respect, so a refusal points to one check. The huge count
    // matters because 0xFFFFFFFF * 8 wraps in 32 bits; the size test must not depend on such a
    // product.
    const Bad bad[] = {
        {"version 6", PolyRecord(6, 2, {{5, 5}, {6, 6}})},
        {"wrong magic", "POLY3D" + PolyRecord(7, 0, {}).substr(6)},
        {"short header", PolyRecord(7, 0, {}).substr(0, 10)},
        {"count beyond the data", PolyRecord(7, 3, {{5, 5}, {6, 6}})},
        {"huge count", PolyRecord(7, 0xFFFFFFFFu, {{5, 5}})},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        CPolygon2D poly = MakePolygon(kept);
        CFile in;
        OpenBytes(&in, b.bytes);
        EXPECT_FALSE(poly.Load(&in));
        // A refused record must leave the old points in place, so loading may not clear them
        // before the checks have passed.
        EXPECT_EQ(PointsOf(poly), kept);
    }
}

TEST(Polygon2DTest, DeltaFormChecksTheCountAgainstTheBytes)
{
    CPolygon2D source = MakePolygon(kSquareCW);
    // The caller provides the buffer, and GetDeltaFormSize says how large it must be: 4 + 5 * 8 =
    // 44 bytes here.
    std::vector<unsigned char> bytes(source.GetDeltaFormSize());
    ASSERT_EQ(bytes.size(), 4u + 5 * 8);
    source.WriteDeltaForm(bytes.data());

    CPolygon2D back = MakePolygon({{9, 9}});
    size_t used = 0;
    // The size passed may exceed the record, as when other data follows. The count alone decides
    // how much is consumed, and used reports 44, not 47.
    ASSERT_TRUE(back.ReadDeltaForm(bytes.data(), bytes.size() + 3, &used));
    EXPECT_EQ(used, bytes.size());
    EXPECT_TRUE(back == source);

    // One byte short: refused, nothing used, the polygon as it was.
    CPolygon2D kept = MakePolygon({{9, 9}});
    // used still holds 44 from the read before, so the zero expected next has to be written by the
    // refused call.
    EXPECT_FALSE(kept.ReadDeltaForm(bytes.data(), bytes.size() - 1, &used));
    EXPECT_EQ(used, 0u);
    EXPECT_EQ(PointsOf(kept), (Points{{9, 9}}));

    // Consecutive duplicates are dropped on reading.
    const uint32_t three = 3;
    // Three points are promised and read, but the second equals the first, so two remain.
    const float xy[6] = {1, 2, 1, 2, 5, 6};
    std::vector<unsigned char> dup(4 + sizeof(xy));
    std::memcpy(dup.data(), &three, 4);
    std::memcpy(dup.data() + 4, xy, sizeof(xy));
    // The output for the bytes used is optional.
    ASSERT_TRUE(kept.ReadDeltaForm(dup.data(), dup.size(), nullptr));
    EXPECT_EQ(PointsOf(kept), (Points{{1, 2}, {5, 6}}));
}

TEST(Polygon2DTest, TextFormWritesSixDigitsAndReadsPairs)
{
    CPolygon2D rect = MakePolygon({{-19.75f, -11}, {19.75f, -11}, {19.75f, 11}, {-19.75f, 11}, {-19.75f, -11}});
    CJString text;
    rect.AppendAsText(&text);
    EXPECT_STREQ(text.GetCharPtr(), "-19.75, -11, 19.75, -11, 19.75, 11, -19.75, 11, -19.75, -11");
    CPolygon2D back;
    back.AddPointsFromText(text.GetCharPtr());
    EXPECT_TRUE(back == rect);

    CJString small;
    MakePolygon({{0.00001f, 0}, {123.4567f, 0}}).AppendAsText(&small);
    EXPECT_STREQ(small.GetCharPtr(), "1e-05, 0, 123.457, 0");

    struct Case {
        const char* text;
        Points expected;
    };
    // Parsing ends at the first text that is not a number instead of skipping it: "1, 2, y, 4, 5,
    // 6" keeps (1, 2) and never reaches 5, 6. A last number without a partner is dropped, and
    // white space before a number is allowed.
    const Case cases[] = {
        {"1,2,3,4", {{1, 2}, {3, 4}}},
        {"1, 2, 1, 2, 5, 6", {{1, 2}, {5, 6}}},
        {"5, 7", {{5, 7}}},
        {"12, 7, 3", {{12, 7}}},
        // A lone point whose text holds an "e" is kept.
        {"1e-05, 0", {{0.00001f, 0}}},
        {"1e1, 7", {{10, 7}}},
        {"", {}},
        {"x, 3", {}},
        {"1, 2, y, 4, 5, 6", {{1, 2}}},
        {"  -3.5,\t\n 4", {{-3.5f, 4}}},
    };
    for (const Case& c : cases) {
        CPolygon2D poly;
        poly.AddPointsFromText(c.text);
        EXPECT_EQ(PointsOf(poly), c.expected) << c.text;
    }
}
