// The polygon property: its text form, "POLY2D" binary record, delta form, default, copy,
// comparison and arrays of polygons.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GeometryTestClasses.h"
#include "object/NetworkMessageStream.h"
#include "object/PropertyArrayProperty.h"

namespace {

// Vectors of pairs compare element by element with exact float equality, so the expected values in
// the tests must be the very floats that the conversion yields.
typedef std::vector<std::pair<float, float>> PointPairs;

// The closing point is copied like any other, so the closed default rectangle gives five pairs,
// not four.
PointPairs PairsOf(const CPolygon2D& polygon)
{
    PointPairs out;
    for (uint32_t i = 0; i < polygon.GetNumPoints(); ++i)
        out.emplace_back(polygon.GetPoints()[i].x, polygon.GetPoints()[i].y);
    return out;
}

// Goes through AddPoint, which drops a point equal to the one before it, and does not close the
// outline. A closed polygon must therefore list its first point again at the end.
CPolygon2D PolygonOf(const PointPairs& points)
{
    CPolygon2D polygon;
    for (const auto& p : points)
        polygon.AddPoint(p.first, p.second, CPolygon2D::kNone);
    return polygon;
}

// The string starts out non-empty to prove that GetValueAsAscii replaces the text instead of
// appending to it; without that, the empty polygon's expected "" could not catch an append.
std::string AsText(const CPolygon2DProperty* property, const CTestGeometryHolder& holder)
{
    CJString text("left over");
    property->GetValueAsAscii(AsInstanceData(&holder), text);
    return text.GetCharPtr();
}

}  // namespace

TEST(Polygon2DPropertyTest, WritesSixSignificantDigitsPairByPair)
{
    CTestGeometryHolder holder;
    holder.ResetToDefault();
    const CPolygon2DProperty* poly = CTestGeometryHolder::CollisionPolyProperty();
    const CPolygon2DProperty* path = CTestGeometryHolder::PathProperty();
    EXPECT_EQ(AsText(poly, holder), "-19.75, -11, 19.75, -11, 19.75, 11, -19.75, 11, -19.75, -11");

    struct Case {
        PointPairs points;
        const char* text;
    };
    // Six significant digits, not six decimals: 123.4567 is cut to 123.457, while 1234567 needs an
    // exponent and becomes 1.23457e+06. Only small and large values switch to the exponent form.
    const Case cases[] = {
        {{}, ""},
        {{{123.4567f, 2.0f}}, "123.457, 2"},
        {{{0.00001f, 0.0f}}, "1e-05, 0"},
        {{{1.5f, -2.0f}, {3.0f, 1234567.0f}}, "1.5, -2, 3, 1.23457e+06"},
    };
    for (const Case& c : cases) {
        // The holder is shared by the cases, so each assignment has to replace the points of the
        // case before.
        holder.m_Path = PolygonOf(c.points);
        EXPECT_EQ(AsText(path, holder), c.text);
    }

    // In an object file the value follows the key on one line.
    holder.m_Path = PolygonOf({{1, 2}, {3, 4}});
    const std::string file = WriteTextToMemory(holder);
    // Matching up to the line end proves that nothing follows the last number.
    EXPECT_NE(file.find("Collision Poly=-19.75, -11, 19.75, -11, 19.75, 11, -19.75, 11, -19.75, -11\r\n"),
              std::string::npos)
        << file;
    EXPECT_NE(file.find("Path=1, 2, 3, 4\r\n"), std::string::npos) << file;
}

TEST(Polygon2DPropertyTest, ReadingReplacesThePointsWithThePairsRead)
{
    struct Case {
        const char* text;
        PointPairs points;
    };
    // Reading stops at the first thing that does not fit, and the pairs completed before it stay.
    // The "e" rule applies only when a single point was read: "1e1, 7" gives nothing, but "1e1, 7,
    // 3, 4" keeps (10, 7). It belongs to the property, since the polygon's own AddPointsFromText
    // keeps such a lone point. Text without a pair gives an empty polygon even for "Collision
    // Poly", not its default.
    const Case cases[] = {
        {"-19.75, -11, 19.75, -11, 19.75, 11, -19.75, 11, -19.75, -11",
         {{-19.75f, -11}, {19.75f, -11}, {19.75f, 11}, {-19.75f, 11}, {-19.75f, -11}}},
        {"1,2,3,4", {{1, 2}, {3, 4}}},
        {"1, 2, 1, 2, 5, 6", {{1, 2}, {5, 6}}},  // a repeated point is dropped
        {"5, 7", {{5, 7}}},
        {"12, 7, 3", {{12, 7}}},                 // an odd number left over
        {"1, 2, 3 , 4", {{1, 2}}},               // white space before a comma ends the pairs
        {"1,\t\n2", {{1, 2}}},
        {"1e1, 7", {}},                          // one point and an "e": no polygon
        {"1e-05, 0", {}},
        {"1e1, 7, 3, 4", {{10, 7}, {3, 4}}},
        {"", {}},
        {"none", {}},
        {"5", {}},
    };
    // With and without a default, what the member held before never survives a read.
    for (const CPolygon2DProperty* property :
         {CTestGeometryHolder::CollisionPolyProperty(), CTestGeometryHolder::PathProperty()}) {
        for (const Case& c : cases) {
            CTestGeometryHolder holder;
            // The two points written through this pointer appear in no expected result, so a read
            // that leaves the member untouched or adds to it fails in each case.
            CPolygon2D* member = property->GetPolygon(AsInstanceData(&holder));
            *member = PolygonOf({{100, 100}, {200, 200}});
            property->SetValueFromAscii(AsInstanceData(&holder), c.text, nullptr);
            EXPECT_EQ(PairsOf(*member), c.points) << property->GetName() << ": \"" << c.text << "\"";
        }
    }

    // A written polygon reads back equal.
    CTestGeometryHolder holder;
    holder.ResetToDefault();
    CTestGeometryHolder back;
    const CPolygon2DProperty* poly = CTestGeometryHolder::CollisionPolyProperty();
    poly->SetValueFromAscii(AsInstanceData(&back), AsText(poly, holder).c_str(), nullptr);
    EXPECT_TRUE(back.m_CollisionPoly == CTestGeometryHolder::DefaultPolygon());
}

// Both members get the same two points first, so the reset must take them to different ends: the
// rectangle for the one with a default, no points for the one without. Bounds, flags and centre
// are compared as well because they are derived from the points and would expose values left from
// the old polygon.
TEST(Polygon2DPropertyTest, ResetCopyAndCompare)
{
    const CPolygon2DProperty* poly = CTestGeometryHolder::CollisionPolyProperty();
    const CPolygon2DProperty* path = CTestGeometryHolder::PathProperty();
    CTestGeometryHolder holder;
    holder.ResetToDefault();
    holder.m_CollisionPoly = PolygonOf({{1, 1}, {2, 5}});
    holder.m_Path = PolygonOf({{1, 1}, {2, 5}});
    poly->ResetToDefault(AsInstanceData(&holder));
    path->ResetToDefault(AsInstanceData(&holder));

    const CPolygon2D& expected = CTestGeometryHolder::DefaultPolygon();
    EXPECT_EQ(PairsOf(holder.m_CollisionPoly), PairsOf(expected));
    EXPECT_EQ(holder.m_CollisionPoly.GetBounds(), expected.GetBounds());
    EXPECT_EQ(holder.m_CollisionPoly.GetFlags(), expected.GetFlags());
    EXPECT_EQ(holder.m_CollisionPoly.GetCenter().x, expected.GetCenter().x);
    EXPECT_EQ(holder.m_CollisionPoly.GetCenter().y, expected.GetCenter().y);
    EXPECT_EQ(holder.m_Path.GetNumPoints(), 0u);

    // Copy and compare work across descriptors of the same type (the other's field is found
    // through the other's descriptor).
    EXPECT_FALSE(path->IsSame(AsInstanceData(&holder), AsInstanceData(&holder), poly));
    // One holder can stand on both sides because the descriptors select different members: the
    // destination is m_Path, the source m_CollisionPoly.
    path->Copy(AsInstanceData(&holder), AsInstanceData(&holder), poly);
    EXPECT_TRUE(path->IsSame(AsInstanceData(&holder), AsInstanceData(&holder), poly));
    EXPECT_EQ(PairsOf(holder.m_Path), PairsOf(expected));
    // A descriptor of another property type never counts as the same, whatever the members hold.
    EXPECT_FALSE(path->IsSame(AsInstanceData(&holder), AsInstanceData(&holder),
                              CTestGeometryHolder::ShapeProperty()));

    CTestGeometryHolder other;
    other.ResetToDefault();
    // The rectangle copied into m_Path is the only difference from a freshly reset holder, so
    // deleting its points makes the two equal again.
    EXPECT_FALSE(holder.IsSame(&other));
    holder.m_Path.DeleteAllPoints();
    EXPECT_TRUE(holder.IsSame(&other));
}

// Reads a whole object back, then one whose second polygon record is cut short, to show that a
// polygon is replaced only once its record has been read in full.
TEST(Polygon2DPropertyTest, BinaryRecordRoundTripsAndRefusesShortRecords)
{
    CTestGeometryHolder holder;
    holder.ResetToDefault();
    holder.m_Path = PolygonOf({{1.25f, -2}, {3, 4}, {-5, 6.5f}});
    const std::string bytes = WriteBinaryToMemory(holder);
    ASSERT_NE(bytes.find("POLY2D"), std::string::npos);

    CTestGeometryHolder back;
    {
        CObjectStream stream;
        OpenMemoryReader(stream, bytes);
        ASSERT_TRUE(back.ReadBin(&stream));
    }
    EXPECT_EQ(PairsOf(back.m_CollisionPoly), PairsOf(holder.m_CollisionPoly));
    EXPECT_EQ(PairsOf(back.m_Path), PairsOf(holder.m_Path));
    EXPECT_TRUE(back.IsSame(&holder));

    // The path's record promises three points: cut inside them, the read fails and the member
    // keeps what it had.
    const size_t record = bytes.find("POLY2D", bytes.find("POLY2D") + 1);
    // The search began one past the first match, so this is the record of "Path", which is
    // declared after "Collision Poly".
    ASSERT_NE(record, std::string::npos);
    CTestGeometryHolder cut;
    cut.m_Path = PolygonOf({{9, 9}});
    CObjectStream stream;
    // 12 bytes of header and 20 of the 24 bytes of points: two whole points and half of the third.
    // The record before it stays complete, so the failure can come only from the path.
    OpenMemoryReader(stream, bytes.substr(0, record + 12 + 20));
    EXPECT_FALSE(cut.ReadBin(&stream));
    EXPECT_EQ(PairsOf(cut.m_Path), (PointPairs{{9, 9}}));
}

TEST(Polygon2DPropertyTest, DeltaCarriesTheWholePolygonAndRefusesShortRecords)
{
    const CPolygon2DProperty* path = CTestGeometryHolder::PathProperty();
    CTestGeometryHolder sender;
    sender.m_Path = PolygonOf({{1, 2}, {3, 4}, {5, 6}});
    CNetworkMessageStream stream;
    path->WriteDeltasToNetwork(AsInstanceData(&sender), &stream, nullptr);
    // A four-byte count, then two four-byte floats for each of the three points: 28 bytes.
    EXPECT_EQ(stream.GetLength(), 4u + 3 * 8);

    CTestGeometryHolder receiver;
    receiver.m_Path = PolygonOf({{7, 7}});
    path->ReadDeltasFromNetwork(AsInstanceData(&receiver), &stream);
    EXPECT_FALSE(stream.GetFailed());
    EXPECT_EQ(PairsOf(receiver.m_Path), PairsOf(sender.m_Path));

    // Short records, and a count far beyond the data, fail the stream and change nothing.
    const std::string whole(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength());
    std::string huge = whole.substr(0, 4);
    // The count is stored low byte first, so changing byte 3 turns 3 into 0x7F000003 with no point
    // data behind it. The reader must compare the count with the bytes left before it makes room
    // for the points.
    huge[3] = char(0x7F);
    // Half a count (2 bytes), one byte too few (27 of 28), and the huge count alone (4 bytes).
    for (const std::string& bytes : {whole.substr(0, 2), whole.substr(0, whole.size() - 1), huge}) {
        CNetworkMessageStream shortStream;
        shortStream.FillBuffer(bytes.data(), uint32_t(bytes.size()));
        CTestGeometryHolder target;
        target.m_Path = PolygonOf({{7, 7}});
        path->ReadDeltasFromNetwork(AsInstanceData(&target), &shortStream);
        EXPECT_TRUE(shortStream.GetFailed()) << bytes.size();
        EXPECT_EQ(PairsOf(target.m_Path), (PointPairs{{7, 7}})) << bytes.size();
    }
}

// Each element gets a last point (i, 100) as a tag on top of the five default points. The tags
// show which elements survive and in what order: 0 1 2 3 4 becomes 0 3 4 after the removal, then
// default 0 3 4 after the insertion.
TEST(Polygon2DPropertyTest, ArraysOfPolygonsGrowShrinkAndTravel)
{
    const CPropertyArrayProperty* array =
        static_cast<const CPropertyArrayProperty*>(CTestGeometryHolder::PolygonsProperty());
    CTestGeometryHolder holder;
    // New elements take the element's default; every place keeps exactly one polygon through
    // insertions and removals at either end and in the middle (the sanitiser checks the rest).
    for (int i = 0; i < 5; ++i) {
        CInstanceData* element = array->AddItem(AsInstanceData(&holder));
        // An element's instance data is the polygon itself, so the pointer is only reinterpreted,
        // with no member offset to add.
        static_cast<CPolygon2D*>(static_cast<void*>(element))->AddPoint(float(i), 100.0f, CPolygon2D::kNone);
    }
    ASSERT_EQ(holder.m_NumPolygons, 5u);
    EXPECT_EQ(holder.m_pPolygons[0].GetNumPoints(), 6u);
    array->SetCount(AsInstanceData(&holder), 3, 1);  // removes elements 1 and 2
    array->SetCount(AsInstanceData(&holder), 4, 0);  // inserts a default one in front
    ASSERT_EQ(holder.m_NumPolygons, 4u);
    EXPECT_EQ(PairsOf(holder.m_pPolygons[0]), PairsOf(CTestGeometryHolder::DefaultPolygon()));
    EXPECT_EQ(PairsOf(holder.m_pPolygons[1]).back(), (std::pair<float, float>(0, 100)));
    EXPECT_EQ(PairsOf(holder.m_pPolygons[2]).back(), (std::pair<float, float>(3, 100)));
    EXPECT_EQ(PairsOf(holder.m_pPolygons[3]).back(), (std::pair<float, float>(4, 100)));

    const std::string text = WriteTextToMemory(holder);
    CTestGeometryHolder fromText;
    {
        CObjectStream stream;
        OpenMemoryReader(stream, text);
        ASSERT_TRUE(fromText.ReadAscii(&stream)) << text;
    }
    EXPECT_TRUE(fromText.IsSame(&holder)) << text;

    CTestGeometryHolder copy;
    copy.Copy(&holder);
    EXPECT_TRUE(copy.IsSame(&holder));
    // Emptying the copy must leave the source at four elements, which shows that the two holders
    // do not share one array.
    array->SetCount(AsInstanceData(&copy), 0);
    EXPECT_EQ(copy.m_NumPolygons, 0u);
    EXPECT_EQ(holder.m_NumPolygons, 4u);
}
