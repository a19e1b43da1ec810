// Text substitution lists: the replacement pass, the number forms and the token objects.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "layout/TextSubstitution.h"

namespace {

// Checks how a substitution list rewrites a text, how it formats numbers and bools, and how it
// finds the object attached to a token. Each test fills a list in a chosen order, because the
// order of the entries decides the result, and then compares the text that comes out. This helper
// turns that text into a std::string so that a failed comparison prints it.
std::string Apply(const CTextSubstitutionList& list, const CJString& text)
{
    return list.ApplyToString(text).GetCharPtr();
}

}  // namespace

TEST(TextSubstitution, EntriesApplyInOrderWithoutRegardToCaseAndEachInsertsOnce)
{
    struct CCase {
        std::vector<std::pair<const char*, const char*>> m_Entries;
        const char* m_Text;
        const char* m_Expected;
    };
    // Each entry makes one pass over the text left by the entries before it. With A before B,
    // "%s[A]" becomes "x%s[B]" and then "xy"; with B first, its pass finds nothing and the token
    // that A inserts stays. An entry does not search its own insertion, so A giving "%s[A]%s[A]"
    // ends after one pass.
    const CCase cases[] = {
        {{{"%s[Name]", "Blue"}}, "Hello %S[NAME]!", "Hello Blue!"},
        {{{"%s[A]", "x%s[B]"}, {"%s[B]", "y"}}, "%s[A]", "xy"},
        {{{"%s[B]", "y"}, {"%s[A]", "x%s[B]"}}, "%s[A]", "x%s[B]"},
        {{{"%s[A]", "%s[A]%s[A]"}}, "%s[A]", "%s[A]%s[A]"},
        {{{"%s[A]", "1"}}, "", ""},
        {{{"%s[A]", "1"}}, "no token here", "no token here"},
        {{{"%d[N]", "7"}}, "%d[N] of %D[n]", "7 of 7"},
        // An entry whose token is empty changes nothing.
        {{{"", "boom"}, {"%s[A]", "a"}}, "x%s[A]y", "xay"},
        // The first of two entries with one token wins.
        {{{"%s[A]", "first"}, {"%s[a]", "second"}}, "%s[A]", "first"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Text);
        CTextSubstitutionList list;
        for (const auto& [token, text] : c.m_Entries)
            list.AddSubstitution(token, text);
        EXPECT_EQ(Apply(list, CJString(c.m_Text)), c.m_Expected);
    }
}

TEST(TextSubstitution, SixteenBitTextsAreReplacedToo)
{
    CTextSubstitutionList list;
    list.AddSubstitution("%s[Name]", "Blue");
    // The byte above 0x7F and the 16-bit character inserted below both stand before the token, so
    // the match has to be found past characters outside ASCII.
    CJString text("\xA1%s[NAME]");
    text.ConvertToUnicode();
    text.InsertCharacter(0, 0x263A);
    const CJString result = list.ApplyToString(text);
    // Two leading characters and the four of "Blue" make six; Mid(2) below skips those two.
    ASSERT_EQ(result.GetLen(), 6u);
    EXPECT_EQ(result.GetCharacter(0), 0x263Au);
    EXPECT_EQ(result.Mid(2).Compare("Blue"), 0);
}

TEST(TextSubstitution, NumbersTakeThousandsSeparatorsAndBoolsAreOneOrZero)
{
    CTextSubstitutionList list;
    list.AddSubstitution("%d[Int]", 1234567);
    list.AddSubstitution("%d[Negative]", -1234);
    list.AddSubstitution("%d[Small]", 999);
    // This value is above the largest signed 32-bit integer, 2147483647, so it would print as
    // negative if it went through the signed form.
    list.AddSubstitution("%d[Unsigned]", 3000000000u);
    list.AddSubstitution(CJString("%d[True]"), true);
    list.AddSubstitution("%d[False]", false);
    EXPECT_EQ(Apply(list, "%d[Int]|%d[Negative]|%d[Small]|%d[Unsigned]|%d[True]|%d[False]"),
              "1,234,567|-1,234|999|3,000,000,000|1|0");
    EXPECT_EQ(std::string(FormatUnsignedNumber(4294967295u).GetCharPtr()), "4,294,967,295");
    EXPECT_EQ(std::string(FormatUnsignedNumber(0).GetCharPtr()), "0");
}

TEST(TextSubstitution, TokenObjectsAreFoundByTheFirstEntryOfTheirToken)
{
    // The two lists the entries point to are declared before the list that holds the entries, so
    // they are destroyed after it.
    CTextSubstitutionList planet;
    CTextSubstitutionList other;
    CTextSubstitutionList list;
    list.AddSubstitution("%s[Plain]", "text");
    list.AddSubstitution("%s[PlanetInfo]", "Mars", &planet);
    list.AddSubstitution("%s[PlanetInfo]", "Venus", &other);
    EXPECT_EQ(list.GetTokenInfo("%S[PLANETINFO]"), &planet);
    // Null is the answer both for an entry without an object and for a token that has no entry, so
    // a caller cannot tell the two apart by it.
    EXPECT_EQ(list.GetTokenInfo("%s[Plain]"), nullptr);
    EXPECT_EQ(list.GetTokenInfo("%s[Missing]"), nullptr);
    // The list never deletes the objects its entries point to (they outlive it here).
}

TEST(TextSubstitution, ACopyKeepsEveryEntry)
{
    CTextSubstitutionList list;
    list.AddSubstitution("%s[A]", "one");
    // The line break shows that the copy keeps control characters in a text as they are.
    list.AddSubstitution("%s[B]", "two\r\nlines");
    CTextSubstitutionList copy;
    copy.Copy(&list);
    ASSERT_EQ(copy.GetCount(), 2u);
    EXPECT_EQ(Apply(copy, "%s[A] %s[B]"), "one two\r\nlines");
    EXPECT_TRUE(copy.IsSame(&list));
}
