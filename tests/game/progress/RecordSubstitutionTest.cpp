// Every property of a record becomes a text-substitution token: the win statistics the
// completion screens show, and the numbers and flags of the running game.
#include <gtest/gtest.h>

#include "game/progress/Stats.h"
#include "layout/TextSubstitution.h"
#include "object/ClassInfo.h"

TEST(RecordSubstitutions, EveryPropertyOfARecordBecomesAToken)
{
    CWinStats win;
    win.m_DateAwarded = "May 04, 2025";
    win.m_RingsFound = "7";
    win.m_TotalRings = "15";
    win.m_TotalTimePlayed = "00:12:05";
    CTextSubstitutionList list;
    AddTextSubstitutionForAllProperties(&list, &win);
    EXPECT_EQ(list.GetCount(), win.GetClassInfo()->GetPropertyCount());
    EXPECT_STREQ(
        list.ApplyToString("%s[DateAwarded]: %s[RingsFound] of %s[TotalRings] in %s[TotalTimePlayed]%s[BallsLost]")
            .GetCharPtr(),
        "May 04, 2025: 7 of 15 in 00:12:05");

    // Numbers and flags as an object file writes them; keys with blanks keep them.
    CGameStats game;
    game.m_PointsScored = 1234;
    game.m_UsedCheat = true;
    CTextSubstitutionList numbers;
    AddTextSubstitutionForAllProperties(&numbers, &game);
    EXPECT_STREQ(numbers.ApplyToString("%s[Points Scored]/%s[Balls Lost]").GetCharPtr(), "1234/0");

    // Nothing to add from nothing.
    AddTextSubstitutionForAllProperties(nullptr, &win);
    AddTextSubstitutionForAllProperties(&numbers, nullptr);
}
