// The shipped art as a player meets it in a level: the ball and the capsules stand out against
// every background a shipped level names (in lightness and in hue), the ship's side pods stay inside the playfield at
// both ends of its travel, the planets' glow fades out inside their pictures, and every level
// of the level sets carries the thumbnail the game captured of it.
#include <algorithm>
#include <cmath>
#include <set>

#include "DataTestSupport.h"
#include "game/core/Backgrounds.h"
#include "game/core/BrickLayout.h"
#include "game/core/PowerUps.h"
#include "game/core/RoundSet.h"
#include "image/Sequence.h"

namespace {

// A mean colour, channels 0 to 1.
struct CMean {
    double r = 0.0, g = 0.0, b = 0.0;
    // Rec. 709 luma of the stored values, 0 to 1.
    double Luma() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
    double Saturation() const
    {
        const double high = std::max({r, g, b});
        return high > 0.0 ? (high - std::min({r, g, b})) / high : 0.0;
    }
    // The hue in degrees, 0 to 360.
    double Hue() const
    {
        const double high = std::max({r, g, b}), low = std::min({r, g, b}), range = high - low;
        if (range <= 0.0)
            return 0.0;
        double hue = high == r ? (g - b) / range : high == g ? 2.0 + (b - r) / range : 4.0 + (r - g) / range;
        hue *= 60.0;
        return hue < 0.0 ? hue + 360.0 : hue;
    }
};

double HueDistance(const CMean& a, const CMean& b)
{
    const double d = std::fabs(a.Hue() - b.Hue());
    return std::min(d, 360.0 - d);
}

// A sequence's mean colour over all its frames, each pixel weighted by its alpha.
CMean MeanColour(CSequence* sequence)
{
    CMean mean;
    double weight = 0.0;
    for (unsigned int f = 0; f < sequence->GetTotalFrames(); ++f) {
        CFrame* frame = sequence->GetpFrame(f);
        for (int y = 0; frame && y < int(frame->GetHeight()); ++y)
            for (int x = 0; x < int(frame->GetWidth()); ++x) {
                CColor c;
                frame->PPoint(frame->GetUpperLeftOffsetX() + x, frame->GetUpperLeftOffsetY() + y, &c);
                const double a = c.GetAlpha() / 255.0;
                mean.r += a * c.GetRed() / 255.0;
                mean.g += a * c.GetGreen() / 255.0;
                mean.b += a * c.GetBlue() / 255.0;
                weight += a;
            }
    }
    if (weight > 0.0)
        mean = CMean{mean.r / weight, mean.g / weight, mean.b / weight};
    return mean;
}

// The playfield (x 11 to 626) at the height where the ship holds and meets the ball and catches
// capsules: from 60 pixels above the ships' line (y 560) down to it.
constexpr int kPlayfieldLeft = 11, kPlayfieldRight = 626;
constexpr int kBandTop = 500, kBandBottom = 560;
// How far apart the lumas must lie (scale 0 to 1), and the hues of two coloured things (a teal
// ball on teal water is as light as ever and still hard to follow).
constexpr double kLeastContrast = 0.25;
constexpr double kLeastHueDistance = 60.0;
constexpr double kColoured = 0.2;

CMean BandColour(CFrame* background)
{
    CMean mean;
    int count = 0;
    for (int y = kBandTop; y < kBandBottom; ++y)
        for (int x = kPlayfieldLeft; x < kPlayfieldRight; ++x, ++count) {
            CColor c;
            background->PPoint(x, y, &c);
            mean.r += c.GetRed() / 255.0;
            mean.g += c.GetGreen() / 255.0;
            mean.b += c.GetBlue() / 255.0;
        }
    return CMean{mean.r / count, mean.g / count, mean.b / count};
}

// The levels every shipped level set plays.
std::vector<CBrickLayout*> LevelsOfTheSets()
{
    std::vector<CBrickLayout*> levels;
    CRoundSetList* sets = CRoundSetList::Instance();
    for (unsigned int s = 0; s < sets->GetNumItems(); ++s)
        if (CRoundSet* set = sets->GetObject(s))
            for (unsigned int r = 0; r < set->GetNumRounds(); ++r)
                levels.push_back(set->GetRound(r));
    return levels;
}

}  // namespace

using PlayfieldArt = CShippedDataTest;

TEST_F(PlayfieldArt, TheBallAndTheCapsulesStandOutAgainstEveryLevelsBackground)
{
    WithoutFatal([] {
        // The backgrounds the shipped levels (the sets' and the menu's) are played on.
        std::set<unsigned int> backgrounds;
        CRoundList* rounds = CRoundList::Instance();
        for (unsigned int i = 0; i < rounds->GetNumItems(); ++i)
            if (CBrickLayout* level = rounds->GetObject(i))
                if (CBackgroundDefinition* look =
                        CBackgroundDefinitionList::Instance()->GetObject(level->m_BackgroundType))
                    if (look->m_BackgroundImage)
                        backgrounds.insert(look->m_BackgroundImage);
        ASSERT_GE(backgrounds.size(), 3u) << "the two planets' backgrounds and the menu's";

        std::vector<std::pair<std::string, CMean>> art = {
            {"Ball", MeanColour(DefaultSequenceList.GetObject(DefaultSequenceList.FindNoFail("Ball")))}};
        CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
        for (unsigned int t = 1; t < types->GetNumItems(); ++t) {
            CPowerUpBase* type = types->GetObject(t);
            ASSERT_NE(type, nullptr);
            if (type->m_PrimarySequence)
                art.emplace_back(types->GetJString(t).GetCharPtr(),
                                 MeanColour(DefaultSequenceList.GetObject(type->m_PrimarySequence)));
        }
        ASSERT_GE(art.size(), 5u) << "the ball and the capsules";
        for (unsigned int background : backgrounds) {
            const std::string name = DefaultFrameList.GetJString(background).GetCharPtr();
            const CMean band = BandColour(DefaultFrameList.GetObject(background));
            for (const auto& [item, colour] : art) {
                EXPECT_GE(std::fabs(colour.Luma() - band.Luma()), kLeastContrast)
                    << item << " (luma " << colour.Luma() << ") against " << name << " (luma " << band.Luma() << ")";
                if (colour.Saturation() >= kColoured && band.Saturation() >= kColoured) {
                    EXPECT_GE(HueDistance(colour, band), kLeastHueDistance)
                        << item << " (hue " << colour.Hue() << ") against " << name << " (hue " << band.Hue() << ")";
                }
            }
        }
    });
}

TEST_F(PlayfieldArt, TheShipsPodsStayInsideThePlayfieldAtBothEndsOfItsTravel)
{
    WithoutFatal([] {
        // The ship's centre travels from 35 to 602; the playfield runs from 11 to 626.
        CSequence* ship = DefaultSequenceList.GetObject(DefaultSequenceList.FindNoFail("Player Ship/Default Ship"));
        ASSERT_NE(ship, nullptr);
        for (unsigned int f = 0; f < ship->GetTotalFrames(); ++f) {
            CFrame* frame = ship->GetpFrame(f);
            ASSERT_NE(frame, nullptr);
            int left = 1000, right = -1000;
            for (int y = 0; y < int(frame->GetHeight()); ++y)
                for (int x = 0; x < int(frame->GetWidth()); ++x) {
                    CColor c;
                    const int at = frame->GetUpperLeftOffsetX() + x;
                    frame->PPoint(at, frame->GetUpperLeftOffsetY() + y, &c);
                    if (c.GetAlpha() > 0) {
                        left = std::min(left, at);
                        right = std::max(right, at);
                    }
                }
            EXPECT_GE(35 + left, kPlayfieldLeft) << "frame " << f << ": the left pod slides under the frame";
            EXPECT_LT(602 + right, kPlayfieldRight) << "frame " << f << ": the right pod slides under the frame";
        }
    });
}

TEST_F(PlayfieldArt, ThePlanetsGlowFadesOutInsideTheirPictures)
{
    WithoutFatal([] {
        unsigned int planets = 0;
        for (unsigned int i = 0; i < DefaultSequenceList.GetNumItems(); ++i) {
            const std::string name = DefaultSequenceList.GetJString(i).GetCharPtr();
            if (name.rfind("Planets/", 0) != 0)
                continue;
            ++planets;
            CFrame* picture = DefaultSequenceList.GetObject(i)->GetpFrame(0);
            ASSERT_NE(picture, nullptr) << name;
            const int w = int(picture->GetWidth()), h = int(picture->GetHeight());
            const int x0 = picture->GetUpperLeftOffsetX(), y0 = picture->GetUpperLeftOffsetY();
            unsigned int edge = 0;
            for (int i2 = 0; i2 < std::max(w, h); ++i2)
                for (const CPoint& p : {CPoint(std::min(i2, w - 1), 0), CPoint(std::min(i2, w - 1), h - 1),
                                        CPoint(0, std::min(i2, h - 1)), CPoint(w - 1, std::min(i2, h - 1))}) {
                    CColor c;
                    picture->PPoint(x0 + p.x, y0 + p.y, &c);
                    edge = std::max(edge, c.GetAlpha());
                }
            EXPECT_EQ(edge, 0u) << name << ": the glow reaches the picture's edge and is cut off there";
        }
        EXPECT_GE(planets, 6u) << "three sizes of the two planets";
    });
}

TEST_F(PlayfieldArt, EveryLevelOfTheSetsCarriesItsCapturedThumbnail)
{
    WithoutFatal([] {
        const std::vector<CBrickLayout*> levels = LevelsOfTheSets();
        ASSERT_GE(levels.size(), 6u);
        std::set<std::string> pictures;
        for (CBrickLayout* level : levels) {
            ASSERT_NE(level, nullptr);
            const std::string name = level->GetDisplayName().GetCharPtr();
            ASSERT_GT(level->m_CompressedThumbnailSize, 0u) << name << " has no thumbnail";
            // Captured from the level as it stands.
            EXPECT_EQ(level->m_CRCOfLayoutAtTimeOfLastCatupre,
                      level->CaulculateCRCForBrickLayout(CBrickLayout::eWholeLevel))
                << name;
            ASSERT_TRUE(level->DecompressThumbnail()) << name;
            CFrame* thumbnail = level->GetThumbnail();
            ASSERT_EQ(thumbnail->GetWidth(), CBrickLayout::kThumbnailWidth) << name;
            ASSERT_EQ(thumbnail->GetHeight(), CBrickLayout::kThumbnailHeight) << name;
            // A picture of its own: the levels differ, so do their thumbnails.
            std::string pixels;
            for (int y = 0; y < int(thumbnail->GetHeight()); ++y)
                for (int x = 0; x < int(thumbnail->GetWidth()); ++x) {
                    CColor c;
                    thumbnail->PPoint(x, y, &c);
                    pixels += {char(c.GetRed()), char(c.GetGreen()), char(c.GetBlue())};
                }
            EXPECT_TRUE(pictures.insert(pixels).second) << name << " shows another level's picture";
        }
    });
}
