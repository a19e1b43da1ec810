// The rank table and the rank icon layout item.
#include "game/progress/Ranks.h"

#include "game/progress/GeneralObjects.h"
#include "game/progress/RecordLists.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayOptions.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Formulas.h"
#include "sound/Audio.h"

// Turns experience points into ranks and lists the ships and balls a player may use, from a table
// edited as data. Each look-up by points finds an index first and then goes through
// GetRankByIndex, whose null past the end covers both an empty table and the lack of a next rank.
// Ships and balls share one helper, which is told by a member pointer which unlock field to read.
// A small layout item with a rank and a position is declared at the end.
CTranslatedJString FinishedString("Finished");

namespace {

using CShipStyleSheetListProperty = CRecordListProperty<ERecordList::ePlayerShipStyleSheets>;

}  // namespace

IMPLEMENT_PERSISTENT_CLASS(CRank, 1.0f)

void CRank::AddProperties()
{
    auto d = Declare<CRank>();
    d.String("Name", &CRank::m_Name);
    d.Uint("Experience Points", &CRank::m_ExperiencePoints);
    d.List<CShipStyleSheetListProperty>("Ship Style Sheet To Unlock", &CRank::m_ShipStyleSheetToUnlock, nullptr);
    d.List("Ball To Unlock", &CRank::m_BallToUnlock, &DefaultSequenceList);
}

CRank::CRank() { InitProperties(); }
CRank::~CRank() { FreeProperties(); }

IMPLEMENT_PERSISTENT_CLASS(CRanks, 1.0f)

void CRanks::AddProperties()
{
    using C = CRanks;
    auto d = Declare<C>();
    d.PropertyArray("Ranks", &C::m_NumRanks, &C::m_Ranks,
                    CPObjectElement<CRank>("Rank").DefaultClass(CRank::SGetClassInfo()))
        .Capacity(&C::m_RanksCapacity);
    // The defaults from here on repeat the member initialisers in the header; keep the two in
    // step.
    d.Uint("XP For Completing Level", &C::m_XpForCompletingLevel).Units("XP").Default(5);
    d.Uint("XP For Getting Rings", &C::m_XpForGettingRings).Units("XP").Default(5);
    d.List("Display/End Of Level Xp Display", &C::m_EndOfLevelXpDisplay, &FrameOverlayOptionsList);
    d.Float("Display/Opacity Of Past Rank Icon", &C::m_OpacityOfPastRankIcon)
        .Default(0.6f)
        .Range(0.0f, 1.0f)
        .Step(0.05f);
    d.Float("Display/Time Before Counting Begins", &C::m_TimeBeforeCountingBegins).Units("Seconds").Default(3.5f);
    d.Float("Display/Time Between Points Counted", &C::m_TimeBetweenPointsCounted).Units("Seconds").Default(0.75f);
    // The sound list is fetched once, while the properties are declared, whereas the ship style
    // sheet list is looked up at each use.
    d.List("Display/Point Counted Sound", &C::m_PointCountedSound, CAudioArray::Instance());
    d.List("Display/Ship Unlocked Sequence", &C::m_ShipUnlockedSequence, &DefaultSequenceList);
    d.List("Display/Ball Unlocked Sequence", &C::m_BallUnlockedSequence, &DefaultSequenceList);
    d.List("Display/Ship Or Ball Unlocked Audio", &C::m_ShipOrBallUnlockedAudio, CAudioArray::Instance());
    d.PropertyArray("PreUnlocked Ships", &C::m_NumPreUnlockedShips, &C::m_PreUnlockedShips,
                    CRecordListElement<ERecordList::ePlayerShipStyleSheets>("PreUnlocked Ship"))
        .Capacity(&C::m_PreUnlockedShipsCapacity);
    d.PropertyArray("PreUnlocked Balls", &C::m_NumPreUnlockedBalls, &C::m_PreUnlockedBalls,
                    CListElement("PreUnlocked Ball", &DefaultSequenceList))
        .Capacity(&C::m_PreUnlockedBallsCapacity);
}

CRanks::CRanks() { InitProperties(); }
CRanks::~CRanks() { FreeProperties(); }

CRanks* CRanks::Instance() { return GeneralObjectNamed<CRanks>("Ranks"); }

// Stops at the first rank that asks for more than xp and returns the one before it, so the table
// must be in rising order. With ranks at 0, 100 and 250 points, 120 stops at index 2 and gives 1,
// while exactly 250 gives 2. An empty entry is stepped over but keeps its index, so it can itself
// be the result.
unsigned int CRanks::GetRankIndexExperiencePoints(unsigned int xp) const
{
    for (unsigned int i = 1; i < m_NumRanks; ++i)
        if (m_Ranks[i] && m_Ranks[i]->m_ExperiencePoints > xp)
            return i - 1;
    // No later rank asked for more, so the last one is held. The zero test keeps the subtraction
    // from wrapping round on an empty table.
    return m_NumRanks == 0 ? 0 : m_NumRanks - 1;
}

CRank* CRanks::GetCurrentRankForExperiencePoints(unsigned int xp) const
{
    return GetRankByIndex(GetRankIndexExperiencePoints(xp));
}

CRank* CRanks::GetNextRankForExperiencePoints(unsigned int xp) const
{
    return GetRankByIndex(GetRankIndexExperiencePoints(xp) + 1);
}

namespace {

// The nth of the pre-unlocked items, else of the ranks' unlocked items (item 0 of a rank
// unlocks nothing) up to and including rankShown.
unsigned int UnlockableItem(const CRanks& ranks, unsigned int n, unsigned int rankShown,
                            const unsigned int* preUnlocked, unsigned int numPreUnlocked, unsigned int CRank::*unlocks)
{
    // Pre-unlocked items are returned as stored, and rankShown has no say in them.
    if (n < numPreUnlocked)
        return preUnlocked[n];
    // Counts down over the ranks that unlock something. With 2 pre-unlocked items and n = 3,
    // wanted starts at 1: the first such rank takes it to 0 and the second supplies the item.
    unsigned int wanted = n - numPreUnlocked;
    for (unsigned int i = 0; i < ranks.m_NumRanks && i <= rankShown; ++i) {
        const CRank* rank = ranks.m_Ranks[i];
        // Ranks that unlock nothing use up no number, so the numbering has no gaps and raising n
        // from 0 reaches each item before NotFound. Repeats are not removed: an item both
        // pre-unlocked and unlocked by a rank comes up under two numbers.
        if (!rank || rank->*unlocks == 0)
            continue;
        if (wanted == 0)
            return rank->*unlocks;
        --wanted;
    }
    return CRanks::NotFound;
}

}  // namespace

unsigned int CRanks::GetUnlockableShip(unsigned int n, unsigned int rankShown) const
{
    return UnlockableItem(*this, n, rankShown, m_PreUnlockedShips, m_NumPreUnlockedShips,
                          &CRank::m_ShipStyleSheetToUnlock);
}

unsigned int CRanks::GetUnlockableBall(unsigned int n, unsigned int rankShown) const
{
    return UnlockableItem(*this, n, rankShown, m_PreUnlockedBalls, m_NumPreUnlockedBalls, &CRank::m_BallToUnlock);
}

// ---- The rank icon ----

IMPLEMENT_PERSISTENT_CLASS(CFrameOverlayRankImage, 1.0f)

void CFrameOverlayRankImage::AddProperties()
{
    auto d = Declare<CFrameOverlayRankImage>();
    // The formula is for display; m_Rank itself counts from 0.
    d.Uint("Rank", &CFrameOverlayRankImage::m_Rank).DisplayFormula(&Add1Formula);
    d.Point("Position", &CFrameOverlayRankImage::m_Position);
}

CFrameOverlayRankImage::CFrameOverlayRankImage() { InitProperties(); }
CFrameOverlayRankImage::~CFrameOverlayRankImage() { FreeProperties(); }

void CFrameOverlayRankImage::Draw(CDrawParams*) {}

// The offsets are added to the stored position, so successive moves build up.
void CFrameOverlayRankImage::Move(int dx, int dy)
{
    m_Position.x += dx;
    m_Position.y += dy;
}
