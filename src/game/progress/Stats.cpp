// The player statistics store and its records.
#include "game/progress/Stats.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/DamagedFileReport.h"
#include "app/GameBase.h"
#include "game/progress/CurrentPlayer.h"
#include "game/progress/FrontEndListProperties.h"
#include "game/progress/Quests.h"
#include "game/progress/Ranks.h"
#include "game/progress/RecordLists.h"
#include "game/progress/RecordsAbove.h"
#include "game/progress/StatsServices.h"
#include "game/progress/UserDataFiles.h"
#include "image/SequenceList.h"
#include "object/GeneralObjectArray.h"
#include "object/ObjectStream.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyDeclaration.h"
#include "runtime/FileTools.h"
#include "runtime/BackgroundJobs.h"
#include "runtime/Hal.h"
#include "runtime/HostFileReplacer.h"
#include "runtime/LocalizedText.h"
#include "runtime/MemFile.h"
#include "runtime/MiscMath.h"
#include "runtime/SaveAtQuit.h"
#include "runtime/ZLibCompressor.h"

namespace {

// Passed as an index to GetStatsForRoundSet or GetStatsForQuest, this value stands for the current
// selection, which those methods look up through CInfo at the time of the call.
constexpr unsigned int kSelected = 0xFFFFFFFFu;
const char* const kStatsFileName = "Stats.dat";

// GetDifficultyName hands these out for the difficulties 0 to 4, in this order.
CTranslatedJString KidsString("Kids");
CTranslatedJString EasyString("Easy");
CTranslatedJString MediumString("Medium");
CTranslatedJString HardString("Hard");
CTranslatedJString InsaneString("Insane");

// The descriptor of an array of a class, found by its count member.
template <class C>
CPropertyArrayProperty* ArrayProperty(unsigned int C::*count)
{
    // The cast is unchecked, so count must be the count member that the class declared with
    // PropertyArray in its AddProperties; a plain number field would be treated as an array
    // descriptor.
    return static_cast<CPropertyArrayProperty*>(C::SGetClassInfo()->FindPropertyByMember(count));
}

// Inserts an owned object into an array of object pointers at index (grown through its
// descriptor, as reading a file grows it).
template <class C, class T>
void InsertIntoArray(C* owner, unsigned int C::*count, T** C::*items, unsigned int index, T* item)
{
    // SetCount opens the gap at index and moves the later entries up: inserting at 1 into [A, B]
    // gives [A, item, B]. The slot is looked up only afterwards, because growing may move the
    // array.
    ArrayProperty(count)->SetCount(AsInstanceData(owner), owner->*count + 1, index);
    T*& slot = (owner->*items)[index];
    delete slot;  // the fresh element's default, if its class made one
    // From here the array owns the object, so the caller must not delete it.
    slot = item;
}

// Removes element index of an array of object pointers without deleting its object.
template <class C, class T>
T* DetachFromArray(C* owner, unsigned int C::*count, T** C::*items, unsigned int index)
{
    // Nothing here checks index, so the caller must pass one below the count.
    T* item = (owner->*items)[index];
    (owner->*items)[index] = nullptr;
    // The slot is emptied before the array shrinks, so that SetCount finds no object to dispose of
    // in the removed element. The caller owns the object returned below.
    ArrayProperty(count)->SetCount(AsInstanceData(owner), owner->*count - 1, index);
    return item;
}

// Drops the null entries an edited file may leave in an array of object pointers.
template <class C, class T>
void DropEmptyEntries(C* owner, unsigned int C::*count, T** C::*items)
{
    // Running from the end means that a removal shifts only entries already checked. In [A, null,
    // null, B] the entries 2 and then 1 go, leaving [A, B]. The test comes before the decrement,
    // so an empty array never enters the loop.
    for (unsigned int i = owner->*count; i-- > 0;)
        if (!(owner->*items)[i])
            DetachFromArray(owner, count, items, i);
}

// The part of a list entry after its last folder separator.
CJString FileNamePart(const CJString& entry)
{
    const char* full = entry.GetCharPtr();
    return CJString(GetFileNameFromPathName(full));
}

// The level-set list (null while the bricks registered none).
CVirtualArray* LevelSets() { return CRecordLists::Find(ERecordList::eRoundSets); }

// The file name of the level set at that index of the list (empty without the list).
CJString LevelSetFileName(unsigned int index)
{
    CVirtualArray* sets = LevelSets();
    // This file name, not the list index, is what a CPlayerStatsForRoundSet is stored under, so a
    // record stays with its set when the list's order changes.
    return sets ? FileNamePart(sets->GetJString(index)) : CJString();
}

// Grows a property array of numbers with zeros until it holds index.
template <class C>
void GrowToHold(C* owner, unsigned int C::*count, unsigned int index)
{
    // Grows but never shrinks: with 2 entries and index 4 the count becomes 5. Index 0xFFFFFFFF
    // must be kept out by the caller, since index + 1 would wrap to 0 and empty the array.
    if (owner->*count <= index)
        ArrayProperty(count)->SetCount(AsInstanceData(owner), index + 1);
}

}  // namespace

// ======== CGameStats ========

IMPLEMENT_PERSISTENT_CLASS(CGameStats, 1.0f)

void CGameStats::AddProperties()
{
    // The quoted texts are the keys used in the file. Changing one cuts the field off from values
    // already saved under the old key, unless that key is kept as a LegacyName.
    auto d = Declare<CGameStats>();
    d.Uint("Starting Round Number", &CGameStats::m_StartingRoundNumber);
    d.Uint("Ending Round Number", &CGameStats::m_EndingRoundNumber);
    d.Uint("Bricks Destroyed", &CGameStats::m_BricksDestroyed);
    d.Uint("Coins Collected", &CGameStats::m_CoinsCollected);
    d.Uint("Num Lives Left", &CGameStats::m_NumLivesLeft);
    d.Uint("Balls Lost", &CGameStats::m_BallsLost);
    d.Uint("Points Scored", &CGameStats::m_PointsScored);
    d.Uint("Gold Rings Collected This Level This Time", &CGameStats::m_GoldRingsCollectedThisLevelThisTime);
    // The three players' points are one array in code and three keys in files.
    static const char* const s_MultiPlayerKeys[3] = {"MultiPlayer Points Scored 0", "MultiPlayer Points Scored 1",
                                                     "MultiPlayer Points Scored 2"};
    // The offset of the first element; key i lies i elements further on, so with four-byte numbers
    // key 2 sits at points + 8. The cast gives the member pointer the CObject form that
    // MemberOffsetInObject takes.
    const uint32_t points =
        MemberOffsetInObject(static_cast<unsigned int(CObject::*)[3]>(&CGameStats::m_MultiPlayerPointsScored));
    for (uint32_t i = 0; i < 3; ++i)
        AddProperty(new CUintProperty(s_MultiPlayerKeys[i], points + i * uint32_t(sizeof(unsigned int)),
                                      uint32_t(sizeof(unsigned int)), nullptr, eEditable, 0));
    d.Float("Seconds Played", &CGameStats::m_SecondsPlayed);
    d.LongLong("Start Time", &CGameStats::m_StartTime);
    d.LongLong("End Time", &CGameStats::m_EndTime);
    d.Uint("Level Of Difficulty", &CGameStats::m_LevelOfDifficulty);
    d.Bool("Used Cheat", &CGameStats::m_UsedCheat);
    d.Uint("Games Finished", &CGameStats::m_GamesFinished);
    d.List<CRecordListProperty<ERecordList::eGameTypes, CStatsListProperty>>("Game Type", &CGameStats::m_GameType,
                                                                             nullptr)
        .Default("Quest");
}

// The persistent classes here pair InitProperties in their own constructor with FreeProperties in
// their own destructor. A constructor added later has to call InitProperties too.
CGameStats::CGameStats() { InitProperties(); }

// The base is built fresh and the values come over through Copy, which needs the fields
// initialised first.
CGameStats::CGameStats(const CGameStats& other) : CObject()
{
    InitProperties();
    Copy(&other);
}

CGameStats::~CGameStats() { FreeProperties(); }

CGameStats& CGameStats::operator=(const CGameStats& other)
{
    if (this != &other)
        Copy(&other);
    return *this;
}

// Folds one game into running totals. Counters are summed, the ending round keeps the higher
// value, and a cheat once used stays marked. Starting round and difficulty mean nothing in a sum
// and are set to 0. Totals of 100 bricks and ending round 7, given a game of 30 bricks and ending
// round 5, become 130 and 7. Times, lives left and game type are left alone.
void CGameStats::Add(const CGameStats* game)
{
    m_StartingRoundNumber = 0;
    m_EndingRoundNumber = std::max(m_EndingRoundNumber, game->m_EndingRoundNumber);
    m_BricksDestroyed += game->m_BricksDestroyed;
    m_CoinsCollected += game->m_CoinsCollected;
    m_PointsScored += game->m_PointsScored;
    m_BallsLost += game->m_BallsLost;
    m_SecondsPlayed += game->m_SecondsPlayed;
    m_LevelOfDifficulty = 0;
    m_UsedCheat = m_UsedCheat || game->m_UsedCheat;
    m_GamesFinished += game->m_GamesFinished;
}

// Each maximum is taken for itself, so the result can mix several games: 900 points with 10 coins
// and 400 points with 25 coins give 900 points and 25 coins. Finished games are still summed, and
// the cheat mark sticks as in Add.
void CGameStats::SetBest(const CGameStats* game)
{
    m_StartingRoundNumber = 0;
    m_EndingRoundNumber = std::max(m_EndingRoundNumber, game->m_EndingRoundNumber);
    m_BricksDestroyed = std::max(m_BricksDestroyed, game->m_BricksDestroyed);
    m_CoinsCollected = std::max(m_CoinsCollected, game->m_CoinsCollected);
    m_PointsScored = std::max(m_PointsScored, game->m_PointsScored);
    m_BallsLost = std::max(m_BallsLost, game->m_BallsLost);
    m_SecondsPlayed = std::max(m_SecondsPlayed, game->m_SecondsPlayed);
    m_LevelOfDifficulty = std::max(m_LevelOfDifficulty, game->m_LevelOfDifficulty);
    m_UsedCheat = m_UsedCheat || game->m_UsedCheat;
    m_GamesFinished += game->m_GamesFinished;
}

IMPLEMENT_PERSISTENT_CLASS(CSuspendedGameStats, 1.0f)

void CSuspendedGameStats::AddProperties()
{
    auto d = Declare<CSuspendedGameStats>();
    d.Uint("Balls Left", &CSuspendedGameStats::m_BallsLeft);
}

CSuspendedGameStats::CSuspendedGameStats() { InitProperties(); }
CSuspendedGameStats::~CSuspendedGameStats() { FreeProperties(); }

// ======== CPlayerStatsForRoundSet ========

IMPLEMENT_PERSISTENT_CLASS(CPlayerStatsForRoundSet, 1.0f)

void CPlayerStatsForRoundSet::AddProperties()
{
    using C = CPlayerStatsForRoundSet;
    auto d = Declare<C>();
    d.String("Round Set Name", &C::m_RoundSetName);
    d.Uint("Last Selected Starting Round", &C::m_LastSelectedStartingRound);
    d.PObject("Suspended Game", &C::m_pSuspendedGame);
    d.Object("Career Totals", &C::m_CareerTotals);
    d.Object("Career Best", &C::m_CareerBest);
    d.Object("Last Game Played", &C::m_LastGamePlayed);
    // Holds a count, one more than the highest round index completed, as SetRoundWasCompleted
    // writes it.
    d.Uint("Number Of Rounds Completed", &C::m_NumberOfRoundsCompleted).LegacyName("Highest Round Completed");
    // One bit mask per round, with bit n set when ring n was found. The checksum array declared
    // next runs parallel to it, and SetWasCoinFound grows both. A file can still give them
    // different lengths, so GetWasCoinFound tests each length separately.
    d.PropertyArray("Which Rings Found Each Round", &C::m_NumWhichRingsFoundPerRound, &C::m_WhichRingsFoundPerRound,
                    CUintElement("Which Rings Found"))
        .Capacity(&C::m_WhichRingsFoundPerRoundCapacity);
    d.PropertyArray("CRC For Ring Found Each Round", &C::m_NumCRCForRoundWhenRingFound, &C::m_CRCForRoundWhenRingFound,
                    CUintElement("CRC For Ring Found"))
        .Capacity(&C::m_CRCForRoundWhenRingFoundCapacity);
    // GetStatsForRoundSet resets each record it makes, and with false that reset leaves a new set
    // without a rating.
    AddProperty(new CNamedClassPObjectProperty("Rating Data", &C::m_pRatingData, "CRatingData", false));
    d.Bool("Has Been Check Marked", &C::m_HasBeenCheckMarked);
    d.Bool("Has Been Revealed", &C::m_HasBeenRevealed);
    d.Uint("Consecutive Non Easy Levels Beat", &C::m_ConsecutiveNonEasyLevelsBeat);
    d.Uint("Consecutive Insane Levels Beat", &C::m_ConsecutiveInsaneLevelsBeat);
}

CPlayerStatsForRoundSet::CPlayerStatsForRoundSet() { InitProperties(); }
CPlayerStatsForRoundSet::~CPlayerStatsForRoundSet() { FreeProperties(); }

// The count only rises: completing round 4 makes it 5, and completing round 2 afterwards leaves it
// at 5. Reaching a later round therefore counts the earlier ones as completed too. Round
// 0xFFFFFFFF has no count above it and is ignored.
void CPlayerStatsForRoundSet::SetRoundWasCompleted(unsigned int round)
{
    if (round < 0xFFFFFFFFu && m_NumberOfRoundsCompleted < round + 1)
        m_NumberOfRoundsCompleted = round + 1;
}

// Finds the set in the level-set list by its file name, ignoring case, and compares its number of
// levels with the rounds completed: 10 levels need a count of at least 10. A set that is not in
// the list counts as not completed.
bool CPlayerStatsForRoundSet::GetWasSetCompleated() const
{
    // Without this test, a set whose summary gives 0 levels would pass the comparison below as 0
    // <= 0 and count as completed before anything was played.
    if (m_NumberOfRoundsCompleted == 0)
        return false;
    CVirtualArray* list = LevelSets();
    for (unsigned int i = 0; list && i < list->GetNumItems(); ++i) {
        if (FileNamePart(list->GetJString(i)).CompareNoCase(m_RoundSetName) != 0)
            continue;
        return CLevelSetSummaries::FindNumLevels(i) <= m_NumberOfRoundsCompleted;
    }
    return false;
}

// Answers for one version of a level, told apart by its checksum; rings found under another
// checksum do not count. A crc of 0 asks about the recorded rings whatever version they were found
// in.
bool CPlayerStatsForRoundSet::GetWasCoinFound(unsigned int round, unsigned int ring, unsigned int crc) const
{
    if (round >= m_NumWhichRingsFoundPerRound)
        return false;
    // A level without a checksum entry (only an edited file has one) was found under checksum 0.
    const unsigned int stored = round < m_NumCRCForRoundWhenRingFound ? m_CRCForRoundWhenRingFound[round] : 0;
    if (crc != 0 && crc != stored)
        return false;
    // The remainder keeps the shift below 32, where a larger one would be undefined. A mask of 34
    // has bits 1 and 5 set, so rings 1 and 5 were found.
    return (m_WhichRingsFoundPerRound[round] >> (ring % 32)) & 1u;
}

// Records or clears one ring of a round. Both arrays are grown before either is indexed, with
// zeros for the rounds skipped on the way.
void CPlayerStatsForRoundSet::SetWasCoinFound(unsigned int round, unsigned int ring, bool found, unsigned int crc)
{
    // In GrowToHold this index would wrap to a count of 0, and the accesses below would then run
    // outside the arrays.
    if (round == 0xFFFFFFFFu)
        return;
    GrowToHold(this, &CPlayerStatsForRoundSet::m_NumCRCForRoundWhenRingFound, round);
    GrowToHold(this, &CPlayerStatsForRoundSet::m_NumWhichRingsFoundPerRound, round);
    // A different checksum means another version of the level, so rings found in the old one are
    // forgotten. With mask 6 stored under one checksum, finding ring 3 under a new one leaves mask
    // 8, not 14. This happens even when found is false.
    if (m_CRCForRoundWhenRingFound[round] != crc) {
        m_CRCForRoundWhenRingFound[round] = crc;
        m_WhichRingsFoundPerRound[round] = 0;
    }
    const unsigned int bit = 1u << (ring % 32);
    if (found)
        m_WhichRingsFoundPerRound[round] |= bit;
    else
        m_WhichRingsFoundPerRound[round] &= ~bit;
}

// Counts bits 1 to 5 of the round's mask and leaves bit 0 out: mask 42 has bits 1, 3 and 5 and
// gives 3. The checksum plays no part, so the rings count for whichever level version was recorded
// last.
unsigned int CPlayerStatsForRoundSet::GetMostRingsFound(unsigned int round) const
{
    // A round beyond the array has had no ring recorded yet.
    if (round >= m_NumWhichRingsFoundPerRound)
        return 0;
    unsigned int count = 0;
    for (unsigned int ring = 1; ring <= 5; ++ring)
        count += (m_WhichRingsFoundPerRound[round] >> ring) & 1u;
    return count;
}

// Adds up the rounds that have a mask, at most five rings each, again without regard to checksums.
// The quest summaries take their found rings from here.
unsigned int CPlayerStatsForRoundSet::GetTotalRingsFound() const
{
    unsigned int total = 0;
    for (unsigned int round = 0; round < m_NumWhichRingsFoundPerRound; ++round)
        total += GetMostRingsFound(round);
    return total;
}

// ======== CPlayerStatsForQuest ========

IMPLEMENT_PERSISTENT_CLASS(CPlayerStatsForQuest, 1.0f)

void CPlayerStatsForQuest::AddProperties()
{
    auto d = Declare<CPlayerStatsForQuest>();
    d.String("Quest Name", &CPlayerStatsForQuest::m_QuestName);
    d.Uint("Num Lives Left", &CPlayerStatsForQuest::m_NumLivesLeft);
}

CPlayerStatsForQuest::CPlayerStatsForQuest() { InitProperties(); }
CPlayerStatsForQuest::~CPlayerStatsForQuest() { FreeProperties(); }

// ======== CWinStats ========

IMPLEMENT_PERSISTENT_CLASS(CWinStats, 1.0f)

void CWinStats::AddProperties()
{
    // The values are finished texts rather than numbers, so a stored summary keeps the figures as
    // they stood when CWinSums::Texts wrote them.
    auto d = Declare<CWinStats>();
    d.String("DateAwarded", &CWinStats::m_DateAwarded);
    d.String("RingsFound", &CWinStats::m_RingsFound);
    d.String("TotalRings", &CWinStats::m_TotalRings);
    d.String("RingPercent", &CWinStats::m_RingPercent);
    d.String("TournamentScore", &CWinStats::m_TournamentScore);
    d.String("BricksDestroyed", &CWinStats::m_BricksDestroyed);
    d.String("BallsLost", &CWinStats::m_BallsLost);
    d.String("BallsRemaining", &CWinStats::m_BallsRemaining);
    d.String("TotalTimePlayed", &CWinStats::m_TotalTimePlayed);
}

CWinStats::CWinStats() { InitProperties(); }

CWinStats::CWinStats(const CWinStats& other) : CObject()
{
    InitProperties();
    Copy(&other);
}

CWinStats::~CWinStats() { FreeProperties(); }

CWinStats& CWinStats::operator=(const CWinStats& other)
{
    if (this != &other)
        Copy(&other);
    return *this;
}

namespace {

// What the summaries add up over the planets of quests.
struct CWinSums {
    unsigned int m_RingsFound = 0;
    unsigned int m_TotalRings = 0;
    // These three add up 32-bit values from many sets, so they are kept in 64 bits and limited
    // only when Texts turns them into text.
    unsigned long long m_Score = 0;
    unsigned long long m_Bricks = 0;
    unsigned long long m_BallsLost = 0;
    float m_Seconds = 0.0f;

    // Adds the current player's records for the level sets of the quest's planets. It can be
    // called for several quests in turn; a null quest or planet adds nothing.
    void AddQuest(const CQuest* quest)
    {
        if (!quest)
            return;
        CPlayerStats* player = CStats::Instance()->GetCurrentPlayer();
        for (unsigned int i = 0; i < quest->GetNumPlanets(); ++i) {
            const CPlanetInfo* planet = quest->GetPlanet(i);
            if (!planet)
                continue;
            // Never null: a set the player has not touched gets a fresh record here, which adds
            // only its default values and stays in the profile.
            const CPlayerStatsForRoundSet* set = player->GetStatsForRoundSet(planet->m_RoundSetIndex);
            m_RingsFound += set->GetTotalRingsFound();
            // The quests' sets are the shipped ones, with five rings in every level; counting
            // from the summaries keeps the quest's end from loading every set.
            m_TotalRings += 5 * CLevelSetSummaries::FindNumLevels(planet->m_RoundSetIndex);
            // The career best takes in a game only at CloseCurrentGameStats, while the last game
            // may already hold a higher score. A best of 5000 and a last game of 7200 add 7200.
            m_Score += std::max(set->m_CareerBest.m_PointsScored, set->m_LastGamePlayed.m_PointsScored);
            m_Bricks += set->m_CareerTotals.m_BricksDestroyed;
            m_BallsLost += set->m_CareerTotals.m_BallsLost;
            m_Seconds += set->m_CareerTotals.m_SecondsPlayed;
        }
    }

    // Turns the sums into a new CWinStats that the caller owns. Bricks, lost balls and time get
    // the current game's figures added, because the career totals lack them until
    // CloseCurrentGameStats. Called after that, it would count the same game twice.
    CWinStats* Texts() const
    {
        const CGameStats* game = CStats::Instance()->GetCurrentGameStats();
        auto* stats = new CWinStats;
        // The Append calls below add to the text already there, so the fields are first put at
        // their defaults.
        stats->ResetToDefault();
        stats->m_DateAwarded = CRunningGame::FindDateLongString();
        stats->m_RingsFound.AppendDecimal(int32_t(m_RingsFound));
        stats->m_TotalRings.AppendDecimal(int32_t(m_TotalRings));
        stats->m_RingPercent.AppendDecimal(
            ConvertFractionToPercentWithSpecialRounding(float(m_RingsFound), float(m_TotalRings)));
        // The limit is applied before the narrowing: a sum of 3000000000 shows as 2147483647
        // instead of turning negative.
        stats->m_TournamentScore.FormatNumber(int32_t(std::min<unsigned long long>(m_Score, 0x7FFFFFFF)));
        stats->m_BricksDestroyed.AppendDecimal(
            int32_t(std::min<unsigned long long>(m_Bricks + game->m_BricksDestroyed, 0x7FFFFFFF)));
        stats->m_BallsLost.AppendDecimal(
            int32_t(std::min<unsigned long long>(m_BallsLost + game->m_BallsLost, 0x7FFFFFFF)));
        stats->m_BallsRemaining.AppendDecimal(int32_t(CRunningGame::FindNumLivesLeft()));
        stats->m_TotalTimePlayed.FormatTimeHMS(m_Seconds + game->m_SecondsPlayed);
        return stats;
    }
};

}  // namespace

// An index past the end of the quest list still gives a summary, made from the current game and
// zero sums, so the result is never null. The caller owns it.
CWinStats* CWinStats::CalculateQuestWinStats(unsigned int questIndex)
{
    CWinSums sums;
    CQuestArray& quests = CQuestArray::Instance();
    if (questIndex < quests.GetNumItems())
        sums.AddQuest(quests.GetObject(questIndex));
    return sums.Texts();
}

// Both quests go into one set of sums, so the percentage is that of all their rings together. With
// 40 of 50 and 50 of 100 found, it is worked out from 90 of 150, not from the mean of the two
// shares.
CWinStats* CWinStats::CalculateRingMasterWinStats()
{
    CWinSums sums;
    CQuestArray& quests = CQuestArray::Instance();
    // A quest the data does not hold adds nothing.
    for (const char* name : {"Orbalith Quenzara", "Radezaz 2"}) {
        const unsigned int index = quests.Find(name);
        if (index != CVirtualArray::NotFound)
            sums.AddQuest(quests.GetObject(index));
    }
    return sums.Texts();
}

// ======== CPlayerStats ========

IMPLEMENT_PERSISTENT_CLASS(CPlayerStats, 1.0f)

void CPlayerStats::AddProperties()
{
    using C = CPlayerStats;
    auto d = Declare<C>();
    d.String("Name", &C::m_Name);
    d.List<CRecordListProperty<ERecordList::ePlayerShipStyleSheets, CStatsListProperty>>("Ship Art", &C::m_ShipArt,
                                                                                         nullptr)
        .Default("Default Player Ship");
    d.List<CStatsListProperty>("Ball Art", &C::m_BallArt, &DefaultSequenceList).Default("Ball");
    // Difficulty 2 is the one GetDifficultyName calls Medium.
    d.Uint("Difficulty", &C::m_Difficulty).Default(2);
    d.PropertyArray("Stats For Round Sets", &C::m_NumLevelSets, &C::m_LevelSets,
                    CPObjectElement<CPlayerStatsForRoundSet>("Round Set"))
        .Capacity(&C::m_LevelSetsCapacity);
    d.PropertyArray("Stats For Quests", &C::m_NumQuests, &C::m_Quests, CPObjectElement<CPlayerStatsForQuest>("Quest"))
        .Capacity(&C::m_QuestsCapacity);
    d.List<CStatsListProperty>("Quest Selected", &C::m_QuestSelected, &CQuestArray::Instance());
    d.List<CRecordListProperty<ERecordList::eRoundSets, CStatsListProperty>>("Selected Round Set",
                                                                             &C::m_SelectedRoundSet, nullptr)
        .LegacyName("Round Set");
    d.Bool("A RoundSet Has Been Selected", &C::m_ARoundSetHasBeenSelected);
    d.Uint("Experience Points", &C::m_ExperiencePoints);
    d.List<CRecordListProperty<ERecordList::eGameTypes, CStatsListProperty>>("Last Selected Game Type",
                                                                             &C::m_LastSelectedGameType, nullptr)
        .Default("Quest");
    AddProperty(new CNamedClassPObjectProperty("CatalogFilter", &C::m_pCatalogFilter, "CCatalogFilter", true));
    d.Object("Standard Quest Win Stats", &C::m_StandardQuestWinStats).Editable(eNotEditable);
    d.Object("Radezaz 2 Quest Win Stats", &C::m_Radezaz2QuestWinStats).Editable(eNotEditable);
    d.Object("Ring Master Win Stats", &C::m_RingMasterWinStats).Editable(eNotEditable);
    d.Bool("Has Seen Suggest Other Modes", &C::m_HasSeenSuggestOtherModes);
}

CPlayerStats::CPlayerStats() { InitProperties(); }
CPlayerStats::~CPlayerStats() { FreeProperties(); }

namespace {

// This has to order names exactly as the search in GetStatsForRoundSetNamed and the insertion in
// GetStatsForRoundSet do, ignoring case. It reads both records, so neither may be null.
bool RecordNameBefore(const CPlayerStatsForRoundSet* a, const CPlayerStatsForRoundSet* b)
{
    return a->m_RoundSetName.CompareNoCase(b->m_RoundSetName) < 0;
}

}  // namespace

// Brings records read from a file into the state the look-ups rely on: no null entries, and round
// sets in name order. The nulls must go before the sort, whose comparison reads through each
// pointer.
void CPlayerStats::PostReadCleanUp(CGenericTypedCObjectPointer* holder)
{
    CObject::PostReadCleanUp(holder);
    DropEmptyEntries(this, &CPlayerStats::m_NumLevelSets, &CPlayerStats::m_LevelSets);
    DropEmptyEntries(this, &CPlayerStats::m_NumQuests, &CPlayerStats::m_Quests);
    // A file may hold the sets in another order, and the binary search would then miss records
    // that exist. The stable sort keeps records of equal name in file order.
    std::stable_sort(m_LevelSets, m_LevelSets + m_NumLevelSets, &RecordNameBefore);
}

// A binary search over the half-open range from low to high, ignoring case. Looking for "d" among
// "a", "c", "e" tries "c", then "e", and ends with low and high both 2. It returns null and
// creates nothing, unlike GetStatsForRoundSet.
CPlayerStatsForRoundSet* CPlayerStats::GetStatsForRoundSetNamed(const char* name) const
{
    const CJString wanted(name);
    unsigned int low = 0;
    unsigned int high = m_NumLevelSets;
    while (low < high) {
        const unsigned int middle = low + (high - low) / 2;
        const int order = m_LevelSets[middle]->m_RoundSetName.CompareNoCase(wanted);
        if (order == 0)
            return m_LevelSets[middle];
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return nullptr;
}

// Returns the record for a level set and makes it on first use, so the result is never null. The
// player owns it. The array holds pointers, so records handed out earlier stay where they are when
// one is inserted.
CPlayerStatsForRoundSet* CPlayerStats::GetStatsForRoundSet(unsigned int index)
{
    // The selection is that of the store's current player, even when this method is called on
    // another profile.
    if (index == kSelected)
        index = CInfo::GetSelectedRoundsetIndex();
    const CJString name = LevelSetFileName(index);
    if (CPlayerStatsForRoundSet* found = GetStatsForRoundSetNamed(name.GetCharPtr()))
        return found;
    auto* record = new CPlayerStatsForRoundSet;
    // The reset comes before the name is set, since it would otherwise wipe the name again.
    record->ResetToDefault();
    record->m_RoundSetName = name;
    // Kept in name order: the record goes where the binary search expects it.
    unsigned int at = 0;
    // With records "a" and "c", a new "b" stops at 1 and goes between them. Appending it instead
    // would break the order the search needs.
    while (at < m_NumLevelSets && m_LevelSets[at]->m_RoundSetName.CompareNoCase(name) < 0)
        ++at;
    InsertIntoArray(this, &CPlayerStats::m_NumLevelSets, &CPlayerStats::m_LevelSets, at, record);
    return record;
}

// Works as GetStatsForRoundSet does, making the record on first use, but the quests are kept in
// the order they were added and searched one by one.
CPlayerStatsForQuest* CPlayerStats::GetStatsForQuest(unsigned int index)
{
    if (index == kSelected)
        index = CInfo::GetSelectedQuestIndex();
    const CJString name = FileNamePart(CQuestArray::Instance().GetJString(index));
    for (unsigned int i = 0; i < m_NumQuests; ++i)
        if (m_Quests[i]->m_QuestName.CompareNoCase(name) == 0)
            return m_Quests[i];
    auto* record = new CPlayerStatsForQuest;
    record->ResetToDefault();
    record->m_QuestName = name;
    InsertIntoArray(this, &CPlayerStats::m_NumQuests, &CPlayerStats::m_Quests, m_NumQuests, record);
    return record;
}

// ======== CStats ========

IMPLEMENT_PERSISTENT_CLASS(CStats, 1.0f)

void CStats::AddProperties()
{
    auto d = Declare<CStats>();
    d.PropertyArray("Players", &CStats::m_NumPlayers, &CStats::m_Players, CPObjectElement<CPlayerStats>("Player"))
        .Capacity(&CStats::m_PlayersCapacity);
    d.Uint("Current Player", &CStats::m_CurrentPlayer);
    d.Uint("Program Launches Since Version Check", &CStats::m_ProgramLaunchesSinceVersionCheck).Default(3);
    d.Object("All Players Totals", &CStats::m_AllPlayersTotals);
    d.Object("All Players Best", &CStats::m_AllPlayersBest);
    d.Object("Current Game", &CStats::m_CurrentGame);
    d.String("SessionID", &CStats::m_SessionID);
    d.Uint("Program Launches", &CStats::m_ProgramLaunches);
    d.Uint("Frames Running", &CStats::m_FramesRunning);
    d.Uint("Frames Played", &CStats::m_FramesPlayed);
    d.Uint("Frames Played Zimbo Frolic", &CStats::m_FramesPlayedZimboFrolic);
    AddProperty(
        new CNamedClassPObjectProperty("URL Directory", &CStats::m_pURLDirectory, "CCatalogWebResponse", false));
}

CStats::CStats() { InitProperties(); }
CStats::~CStats() { FreeProperties(); }

namespace {

void SaveStatsAtQuit() { CStats::Instance()->Save(); }

bool s_LoadAtNextUse = false;  // ResetInstance was called

// The store the game uses: loaded when it is made, saved when the program ends: on the quit
// path (which ends the process at once) and when the process's objects are destroyed. For the
// latter the file's place is worked out while loading: by then the file layer's look-ups by
// name may be gone already (their per-thread state ends before the process's objects do).
class CStatsHolder : public CStats {
public:
    CStatsHolder()
    {
        // A ResetInstance call made before the first use is met by the load below; left set, the
        // flag would make Instance open the file a second time at once.
        s_LoadAtNextUse = false;
        // The lists the store's fields name are made before it, so that they outlive it: it is
        // written while the process's objects are destroyed.
        for (ERecordList which :
             {ERecordList::ePlayerShipStyleSheets, ERecordList::eGameTypes, ERecordList::eRoundSets})
            CRecordLists::Find(which);
        Open();
        // Registered only after the load, so the quit path has no store to write before its
        // contents are there.
        RegisterSaveAtQuit(&SaveStatsAtQuit);
    }
    // Runs before the CStats destructor frees the properties, so the fields and the path are still
    // whole while the file is written.
    ~CStatsHolder() override { WriteTo(m_ExitPath.c_str()); }

    void Open()
    {
        Load();
        m_ExitPath = UserDataHostPath(kStatsFileName);
    }
    // Everything dropped (the running game's start of level too, which is never stored), then
    // opened as at the first use.
    void Reopen()
    {
        ResetToDefault();
        *GetCurrentGameStatsAtLevelStart() = CSuspendedGameStats();
        Open();
    }

private:
    std::string m_ExitPath;
};

}  // namespace

// The store is built at the first call. A pending reset is carried out here, in the same object,
// so a CStats pointer stays good across it, while player and record pointers taken earlier must be
// fetched again.
CStats* CStats::Instance()
{
    static CStatsHolder s_Holder;
    if (s_LoadAtNextUse) {
        // Cleared before the work, so an Instance call made during Reopen gets the store back
        // instead of starting another Reopen.
        s_LoadAtNextUse = false;
        s_Holder.Reopen();
    }
    return &s_Holder;
}

// Only leaves a request; the store is dropped and read again at the next Instance call. Nothing is
// saved on the way, so changes not yet written are lost.
void CStats::ResetInstance() { s_LoadAtNextUse = true; }

// Reads the store and returns the current player's index. A file that cannot be opened gives
// default values; a file that fails to read is kept aside and reported, and what was read before
// the failure stays in use. In each case the store ends with at least one profile and a current
// index that fits.
unsigned int CStats::Load()
{
    CBackgroundJobs::Finish();  // a file still being written behind a fade is read whole
    m_LastLoadFailure.Empty();
    bool rejected = false;
    {
        // The inner block ends the stream's life before the damaged file is dealt with, which is
        // why the outcome is carried out of it in a flag.
        CObjectStream stream;
        if (stream.Open(kStatsFileName, FILE_BASE_USER | FILE_IN_MEMORY | FILE_COMPRESSED | FILE_READ,
                        CObjectStream::eReferencesOff)) {
            stream.SetDataIsFromOutside(true);
            const bool read = ReadAscii(&stream);
            // A read can fail in two ways: ReadAscii returns false, or it returns true while the
            // stream has noted a failure. The stream's own message is used when there is one.
            if (!read || stream.GetLoadHasFailed()) {
                rejected = true;
                m_LastLoadFailure = stream.GetLoadHasFailed() ? stream.GetLoadFailureMessage()
                                                              : CJString("the file holds no player statistics");
            }
            stream.Close();
        } else {
            ResetToDefault();
        }
    }
    if (rejected) {
        // Kept for the player (or for us) to look at, never over a copy kept before; the next
        // save starts a new file.
        const std::string kept = KeepDamagedFileAside(UserDataHostPath(kStatsFileName).c_str());
        ReportDamagedFileKeptAside(CJString("The player statistics file \"Stats.dat\" is damaged"), kept,
                                   m_LastLoadFailure);
        // A read that stopped part-way never cleaned up what it had read.
        for (unsigned int i = 0; i < m_NumPlayers; ++i)
            if (m_Players[i])
                m_Players[i]->PostReadCleanUp(nullptr);
    }
    // Null entries must go before EnsureAProfile, which only looks at the count. A file whose one
    // player is null would otherwise pass as having a profile, and GetCurrentPlayer would return
    // null.
    DropEmptyEntries(this, &CStats::m_NumPlayers, &CStats::m_Players);
    EnsureAProfile();
    return m_CurrentPlayer;
}

// The caller owns the new profile; EnsureAProfile hands it straight to the store's array.
CPlayerStats* CPlayerStats::CreateDefaultProfile()
{
    auto* player = new CPlayerStats;
    player->ResetToDefault();
    player->m_Name.Empty();
    // The first ship every player owns; without one (or without the ranks record) the profile
    // keeps its default ship.
    if (CGeneralObjectArray::Instance()->Find("Ranks") != CVirtualArray::NotFound) {
        CRanks* ranks = CRanks::Instance();
        if (ranks->m_NumPreUnlockedShips > 0)
            player->m_ShipArt = ranks->m_PreUnlockedShips[0];
    }
    return player;
}

// Restores the two rules GetCurrentPlayer depends on: at least one profile, and a current index
// inside the array. The profile is added first, so that the count minus 1 cannot wrap. A current
// index of 5 with 3 players becomes 2.
void CStats::EnsureAProfile()
{
    if (m_NumPlayers == 0)
        InsertIntoArray(this, &CStats::m_NumPlayers, &CStats::m_Players, 0, CPlayerStats::CreateDefaultProfile());
    if (m_CurrentPlayer >= m_NumPlayers)
        m_CurrentPlayer = m_NumPlayers - 1;
}

// Returns whether the file was written. The path is worked out at each call, unlike the write at
// exit, which passes WriteTo a path found while loading.
bool CStats::Save()
{
    return SaveObjectCompressedAtomically(this, UserDataHostPath(kStatsFileName).c_str(), 6, false, true);
}

// The write may still be going on after this returns, and no result comes back. Load waits for it
// through CBackgroundJobs::Finish.
void CStats::SaveBehindFade() { SaveObjectCompressedBehindFade(this, UserDataHostPath(kStatsFileName).c_str(), 6); }

bool CStats::WriteTo(const char* hostPath) { return WriteObjectCompressedAtomically(this, hostPath, 6, false, true); }

// Checks the store on each call, so the result is valid even after RemovePlayerAt left the current
// index past the end.
CPlayerStats* CStats::GetCurrentPlayer()
{
    EnsureAProfile();
    return m_Players[m_CurrentPlayer];
}

// An index outside the array is ignored and the selection stays as it was.
void CStats::SelectCurrentPlayer(unsigned int i)
{
    if (i < m_NumPlayers)
        m_CurrentPlayer = i;
}

// Takes ownership of the player and makes it current. It goes in before the last profile, which
// stays last: adding C to [A, B] gives [A, C, B] with current index 1. In an empty store it takes
// place 0.
void CStats::AddPlayer(CPlayerStats* player)
{
    if (!player)
        return;
    const unsigned int at = m_NumPlayers == 0 ? 0 : m_NumPlayers - 1;
    InsertIntoArray(this, &CStats::m_NumPlayers, &CStats::m_Players, at, player);
    m_CurrentPlayer = at;
}

// Deletes the profile with its records but leaves m_CurrentPlayer alone; DeletePlayerStats
// corrects that. The index must be below the count.
void CStats::RemovePlayerAt(unsigned int i)
{
    delete DetachFromArray(this, &CStats::m_NumPlayers, &CStats::m_Players, i);
}

bool CStats::DeletePlayerStats(unsigned int i)
{
    // A store without profiles has no current player: the last one stays.
    if (i >= m_NumPlayers || m_NumPlayers <= 1)
        return false;
    RemovePlayerAt(i);
    // Keeps the same player current when an earlier one goes: with A, B, C and C current at 2,
    // deleting A moves the index to 1, still C. When the current player is deleted, the first one
    // takes over.
    if (i == m_CurrentPlayer)
        m_CurrentPlayer = 0;
    else if (i < m_CurrentPlayer)
        --m_CurrentPlayer;
    return true;
}

CPlayerStatsForRoundSet* CStats::GetCurrentPlayerStats() { return GetCurrentPlayer()->GetStatsForRoundSet(kSelected); }

// May return null, because a look-up by name makes no record, whereas GetCurrentPlayerStats does.
CPlayerStatsForRoundSet* CStats::GetCurrentPlayerStatsForRoundsetNamed(const char* name)
{
    return GetCurrentPlayer()->GetStatsForRoundSetNamed(name);
}

CPlayerStatsForQuest* CStats::GetCurrentPlayerQuestStats() { return GetCurrentPlayer()->GetStatsForQuest(kSelected); }

// The first query of a profile settles its choice: the default set is stored and marked as
// selected, so a later change of the default no longer affects this player. The separate flag is
// needed because index 0 is also a valid choice.
unsigned int CStats::GetRoundSetSelected()
{
    CPlayerStats* player = GetCurrentPlayer();
    if (!player->m_ARoundSetHasBeenSelected)
        SetRoundSetSelectedToDefault();
    return player->m_SelectedRoundSet;
}

void CStats::SetRoundSetSelected(unsigned int index)
{
    CPlayerStats* player = GetCurrentPlayer();
    player->m_SelectedRoundSet = index;
    player->m_ARoundSetHasBeenSelected = true;
}

void CStats::SetRoundSetSelectedToDefault()
{
    const CJString name = CLevelSetSummaries::FindDefaultSetName();
    CVirtualArray* list = LevelSets();
    // Without a default set named, the first set is the default; a data folder without any
    // level set has nothing to look up.
    SetRoundSetSelected(name.IsEmpty() || !list || list->GetNumItems() == 0 ? 0 : list->FindNoFail(name));
}

// CloseCurrentGameStats leaves the figures of the finished game in place. Without this reset the
// next game would build on them and add them to the totals again.
void CStats::BeginNewGame() { m_CurrentGame.ResetToDefault(); }

// Copies the running game into the selected set's record, taking the lives left from the game at
// this moment. Totals and bests are not touched, and nothing is saved.
void CStats::SetLastGamePlayedToCurrentGameStats()
{
    m_CurrentGame.m_NumLivesLeft = CRunningGame::FindNumLivesLeft();
    GetCurrentPlayerStats()->m_LastGamePlayed = m_CurrentGame;
}

// Adds the finished game to the totals and bests of the selected set and of all players, then
// saves; the result tells whether the save worked. It must run once per game, as a second call
// would add the same figures again.
bool CStats::CloseCurrentGameStats()
{
    // Set before the four calls below, which add this field up, so that each of them counts one
    // more game.
    m_CurrentGame.m_GamesFinished = 1;
    CPlayerStatsForRoundSet* set = GetCurrentPlayerStats();
    set->m_CareerTotals.Add(&m_CurrentGame);
    set->m_CareerBest.SetBest(&m_CurrentGame);
    m_AllPlayersTotals.Add(&m_CurrentGame);
    m_AllPlayersBest.SetBest(&m_CurrentGame);
    return Save();
}

// Difficulty 2 and values outside 0 to 4, such as a 7 from an edited file, give the medium name.
CJString CStats::GetDifficultyName(unsigned int difficulty)
{
    switch (difficulty) {
    case 0: return KidsString;
    case 1: return EasyString;
    case 3: return HardString;
    case 4: return InsaneString;
    default: return MediumString;
    }
}

namespace {

// The statistics' current player is the one whose records the tutorial pages read.
class CStatsCurrentPlayer : public CCurrentPlayer {
public:
    // Looked up at each call, so the answer follows a change of player or a reload of the store.
    CObject* GetProfile() override { return CStats::Instance()->GetCurrentPlayer(); }
};

// Never destroyed: records are still written while the program's objects go.
const bool s_CurrentPlayerRegistered = (CCurrentPlayer::Register(new CStatsCurrentPlayer), true);

}  // namespace

// ======== CInfo ========

namespace {

// CInfo goes through these two helpers at each call and keeps no pointer of its own. SetRecord
// makes the selected set's record when it is missing, so even a plain query can add one to the
// profile.
CPlayerStats* Player() { return CStats::InstancePC()->GetCurrentPlayer(); }
CPlayerStatsForRoundSet* SetRecord() { return CStats::InstancePC()->GetCurrentPlayerStats(); }

}  // namespace

CJString CInfo::GetPlayerName() { return Player()->m_Name; }
unsigned int CInfo::GetSelectedQuestIndex() { return Player()->m_QuestSelected; }
void CInfo::SetSelectedQuestIndex(unsigned int quest) { Player()->m_QuestSelected = quest; }
unsigned int CInfo::GetSelectedRoundsetIndex() { return CStats::InstancePC()->GetRoundSetSelected(); }
// The second parameter has no effect; the set index alone decides.
void CInfo::SetSelectedRoundsetIndex(unsigned int set, unsigned int) { CStats::InstancePC()->SetRoundSetSelected(set); }
bool CInfo::GetWasRoundCompleted(unsigned int round) { return SetRecord()->GetWasRoundCompleted(round); }
void CInfo::SetRoundWasCompleted(unsigned int round) { SetRecord()->SetRoundWasCompleted(round); }

// Marks the round in the set given, which need not be the selected one. The first two parameters
// are ignored.
void CInfo::SetRoundWasCompleted(unsigned int, unsigned int, unsigned int set, unsigned int round)
{
    Player()->GetStatsForRoundSet(set)->SetRoundWasCompleted(round);
}

// Asking about a set without a record creates an empty one and returns its default count.
unsigned int CInfo::GetNumberOfRoundsCompleted(unsigned int, unsigned int, unsigned int set)
{
    return Player()->GetStatsForRoundSet(set)->m_NumberOfRoundsCompleted;
}

unsigned int CInfo::GetExperiencePoints() { return Player()->m_ExperiencePoints; }

// Points are taken away only as far as there are any: 30 with -50 gives 0, and 100 with -30 gives
// 70.
void CInfo::AddToExperiencePoints(int points)
{
    CPlayerStats* player = Player();
    if (points >= 0)
        player->m_ExperiencePoints += unsigned(points);
    else
        player->m_ExperiencePoints -= std::min(player->m_ExperiencePoints, 0u - unsigned(points));
}

unsigned int CInfo::GetLastSelectedLevelIndex() { return SetRecord()->m_LastSelectedStartingRound; }
void CInfo::SetLastSelectedLevelIndex(unsigned int round) { SetRecord()->m_LastSelectedStartingRound = round; }
unsigned int CInfo::GetLevelOfDifficulty() { return Player()->m_Difficulty; }
void CInfo::SetLevelOfDifficulty(unsigned int difficulty) { Player()->m_Difficulty = difficulty; }

bool CInfo::GetWasCoinFound(unsigned int round, unsigned int ring, unsigned int levelCrc)
{
    return SetRecord()->GetWasCoinFound(round, ring, levelCrc);
}

void CInfo::SetWasCoinFound(unsigned int round, unsigned int ring, bool found, unsigned int levelCrc)
{
    SetRecord()->SetWasCoinFound(round, ring, found, levelCrc);
}

// No checksum is passed, so the count covers the level version whose rings were recorded last.
unsigned int CInfo::GetNumberCoinFoundOnLevel(unsigned int round) { return SetRecord()->GetMostRingsFound(round); }
