// Tests of CJString: sharing and copy on write, widths, searching, editing, formatting,
// paths, the hex form of 16-bit text and the binary form in file streams.
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DecimalCommaLocale.h"
#include "runtime/File.h"
#include "runtime/JString.h"
#include "runtime/LocalizedText.h"

namespace {

// The characters of a string as plain values, whatever its width.
std::vector<uint16_t> Chars(const CJString& s)
{
    // Widening each character to 16 bits lets an 8-bit and a 16-bit string be compared with the
    // same expected list.
    std::vector<uint16_t> out;
    for (uint32_t i = 0; i < s.GetLen(); ++i)
        out.push_back(s[i]);
    return out;
}

CJString Wide(std::initializer_list<uint16_t> units)
{
    std::vector<uint16_t> text(units);
    // The constructor receives no length, so the zero added here is what marks the end of the
    // text.
    text.push_back(0);
    return CJString(text.data());
}

}  // namespace

TEST(JString, CopiesShareOneBlockUntilOneIsChanged)
{
    CJString a("hello");
    CJString b = a;
    // Equal pointers are the proof of sharing: the copy holds the same block, not just equal text.
    EXPECT_EQ(a.GetCharPtr(), b.GetCharPtr());

    // The change must first give b a block of its own. Writing in place would turn a into "Jello"
    // as well.
    b.SetCharacter(0, 'J');
    EXPECT_STREQ(a.GetCharPtr(), "hello");
    EXPECT_STREQ(b.GetCharPtr(), "Jello");
    EXPECT_NE(a.GetCharPtr(), b.GetCharPtr());

    // Every other kind of change must also leave the copy alone.
    CJString c = a;
    c += " world";
    CJString d = a;
    d.ToLower();
    d.ReplaceChar('l', 'L');
    CJString e = a;
    // Asking for a writable buffer also has to separate the string from a, because the caller may
    // write through the pointer at once.
    e.GetBuffer(10)[0] = 'y';
    CJString f = a;
    f.RTrim();
    f.ConvertToTitleCase();
    EXPECT_STREQ(a.GetCharPtr(), "hello");
    EXPECT_STREQ(c.GetCharPtr(), "hello world");
    EXPECT_STREQ(d.GetCharPtr(), "heLLo");
    EXPECT_STREQ(e.GetCharPtr(), "yello");
    EXPECT_STREQ(f.GetCharPtr(), "Hello");

    // All empty strings share the one global block, and substrings that are the whole
    // string share its block.
    CJString empty1, empty2("");
    EXPECT_EQ(empty1.GetCharPtr(), empty2.GetCharPtr());
    EXPECT_EQ(empty1.GetCharPtr(), CJString::GetGlobalEmptyString().GetCharPtr());
    CJString abc("abc");
    // Asking for 10 characters of a string of 3 is the whole string, so no new block is needed.
    EXPECT_EQ(abc.Right(10).GetCharPtr(), abc.GetCharPtr());
    EXPECT_EQ(abc.Mid(0).GetCharPtr(), abc.GetCharPtr());
    EXPECT_EQ(abc.Mid(0, 3).GetCharPtr(), abc.GetCharPtr());

    // A moved-from string is a valid empty string.
    CJString moved(std::move(abc));
    EXPECT_STREQ(moved.GetCharPtr(), "abc");
    EXPECT_TRUE(abc.IsEmpty());
    abc = "again";
    EXPECT_STREQ(abc.GetCharPtr(), "again");
}

TEST(JString, ConstructionAndWidths)
{
    // The cast picks the constructor for 8-bit text; a null pointer there gives an empty string.
    EXPECT_TRUE(CJString(static_cast<const char*>(nullptr)).IsEmpty());
    // A length copies up to an embedded zero; the length ends there.
    CJString cut("ab\0cd", 5);
    EXPECT_EQ(cut.GetLen(), 2u);
    EXPECT_EQ(CJString("abcdef", 3).GetLen(), 3u);
    EXPECT_STREQ(CJString("ab", 2, "cde", 3).GetCharPtr(), "abcde");

    CJString stars('*', 3);
    EXPECT_STREQ(stars.GetCharPtr(), "***");
    EXPECT_FALSE(stars.IsUnicode());
    // 0x20AC does not fit in 8 bits, so the repeated character makes the string 16-bit, while the
    // stars above stay 8-bit.
    CJString euros(0x20AC, 2);
    EXPECT_TRUE(euros.IsUnicode());
    EXPECT_EQ(Chars(euros), (std::vector<uint16_t>{0x20AC, 0x20AC}));

    const uint16_t emptyWide[] = {0};
    CJString w(emptyWide);
    // A string remembers its width even without characters, so empty and 8-bit are separate
    // matters.
    EXPECT_TRUE(w.IsUnicode());
    EXPECT_TRUE(w.IsEmpty());

    // A 16-bit string assigned 8-bit text becomes 8-bit.
    CJString x = Wide({0x3A9, 'x'});
    x = "plain";
    EXPECT_FALSE(x.IsUnicode());
    EXPECT_STREQ(x.GetCharPtr(), "plain");

    // Setting a string from text inside its own block.
    CJString self("0123456789");
    // The source lies in the very block that is being replaced, so the text has to be taken over
    // before that block is given up or overwritten.
    self.Set(self.GetCharPtr() + 4);
    EXPECT_STREQ(self.GetCharPtr(), "456789");

    // Sizes and the character above 255 that turns the string 16-bit.
    CJString s("abc");
    // The size counts the terminator and the length does not. Three 8-bit characters take 3 + 1 =
    // 4 bytes. Once the string is 16-bit the length is 3 * 2 = 6 bytes and the size 4 * 2 = 8.
    EXPECT_EQ(s.GetSizeInBytes(), 4u);
    s.SetCharacter(1, 0x263A);
    EXPECT_TRUE(s.IsUnicode());
    EXPECT_EQ(Chars(s), (std::vector<uint16_t>{'a', 0x263A, 'c'}));
    EXPECT_EQ(s.GetLengthInBytes(), 6u);
    EXPECT_EQ(s.GetSizeInBytes(), 8u);
    EXPECT_FALSE(s.GetContainsOnlyAsciiCharacters());

    // A sign-extended 8-bit character counts as its byte value.
    CJString latin;
    // Where char is signed this value is -23. Widened without care it would become 0xFFE9 instead
    // of 0xE9, and the search below would miss it.
    latin += char(0xE9);
    EXPECT_EQ(latin.GetCharacter(0), 0xE9);
    EXPECT_EQ(latin.FindCharacter(char(0xE9)), 0);

    // Reading at or past the end gives 0 instead of touching memory outside the text.
    EXPECT_EQ(CJString().GetCharacter(5), 0);
    EXPECT_EQ(CJString("ab").GetCharElse0(2), 0);
}

TEST(JString, LargeStringsComeFromTheHeapAndGrowExactly)
{
    CJString big;
    for (int i = 0; i < 300; ++i)
        big += "xy";
    EXPECT_EQ(big.GetLen(), 600u);
    // 300 appends of two characters give 600, and the capacity is exactly that: growing adds no
    // spare room.
    EXPECT_EQ(big.GetCharacterCapacity(), 600u);
    CJString copy = big;
    // Changes the last character of a large block, which must be copied first just like a small
    // one.
    copy.SetCharacter(599, 'Z');
    EXPECT_EQ(big.GetCharacter(599), 'y');
    EXPECT_EQ(copy.GetCharacter(599), 'Z');

    // Reserved room is used by later appends instead of a new block.
    CJString list("a");
    // The separator goes in when the string already has text, so "a" becomes "a, b". An empty
    // string takes the new text alone, as the last lines of this test show.
    list.AppendStringWithSeparatorIfNeeded(", ", "b");
    list.Expand(40);
    const char* before = list.GetCharPtr();
    list.AppendStringWithSeparatorIfNeeded(", ", "c");
    // An unchanged pointer shows that the append wrote into the reserved room.
    EXPECT_EQ(list.GetCharPtr(), before);
    EXPECT_STREQ(list.GetCharPtr(), "a, b, c");
    CJString first;
    first.AppendStringWithSeparatorIfNeeded(", ", "only");
    EXPECT_STREQ(first.GetCharPtr(), "only");
}

TEST(JString, BufferAccess)
{
    CJString s("abc");
    char* buffer = s.GetBuffer(10);
    // The size of 11 is the 10 characters asked for plus the terminator.
    std::snprintf(buffer, 11, "0123456789");
    // Sets the length to 4 and so cuts the text there. The block keeps its room for 10, which
    // leaves 10 - 4 = 6 characters free.
    s.ReleaseBuffer(4);
    EXPECT_STREQ(s.GetCharPtr(), "0123");
    // Room for max(10, 3) characters, exactly.
    EXPECT_EQ(s.GetCharacterCapacity(), 10u);
    EXPECT_EQ(s.GetAvailableSpaceLeftInBuffer(), 6u);

    s.EmptyContentsButPreserveBuffer();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetCharacterCapacity(), 10u);
    // Asking for less than the block holds keeps the block.
    s.GetBuffer(4);
    EXPECT_EQ(s.GetCharacterCapacity(), 10u);

    CJString shared("xyz");
    CJString other = shared;
    // The block is shared, so it cannot be emptied in place: a zero at its start would also empty
    // the other string.
    other.EmptyContentsButPreserveBuffer();
    EXPECT_STREQ(shared.GetCharPtr(), "xyz");

    CJString w("ab");
    // The text already there is widened along with the block, so a and b survive and the third
    // unit is written behind them.
    uint16_t* units = w.GetUnicodeBuffer(3);
    units[2] = 0x3A9;
    w.ReleaseBuffer(3);
    EXPECT_EQ(Chars(w), (std::vector<uint16_t>{'a', 'b', 0x3A9}));
    EXPECT_EQ(w.GetCharacterCapacity(), 3u);

    CJString fresh("old text");
    char* raw = fresh.GetBufferDiscardOldData(2);
    raw[0] = 'h';
    raw[1] = 'i';
    // No terminator was written by hand; giving the length here is what ends the text after two
    // characters.
    fresh.ReleaseBuffer(2);
    EXPECT_STREQ(fresh.GetCharPtr(), "hi");

    // A write past the room of the block is dropped rather than overrunning it.
    CJString small("ab");
    small.SetCharacter(50, 'x');
    EXPECT_STREQ(small.GetCharPtr(), "ab");
}

TEST(JString, SubstringsAndSearching)
{
    CJString abc("abc");
    // A start at or past the end gives an empty string, and a count that reaches too far is cut to
    // what is left.
    EXPECT_TRUE(abc.Mid(5).IsEmpty());
    EXPECT_TRUE(abc.Mid(3).IsEmpty());
    EXPECT_STREQ(abc.Mid(1, 10).GetCharPtr(), "bc");
    EXPECT_STREQ(abc.Mid(1, 1).GetCharPtr(), "b");
    EXPECT_STREQ(abc.Right(2).GetCharPtr(), "bc");
    EXPECT_TRUE(abc.Right(0).IsEmpty());

    CJString s("Hello, hello World");
    EXPECT_EQ(s.FindString("hello"), 7);
    EXPECT_EQ(s.FindStringNoCase("HELLO"), 0);
    EXPECT_EQ(s.FindStringNoCase("HELLO", 1), 7);
    EXPECT_EQ(s.FindString("zzz"), -1);
    EXPECT_EQ(s.FindString("o", 100), -1);
    EXPECT_EQ(s.FindCharacter('o'), 4);
    // The last argument turns the direction: the search goes back from index 17 and meets the o of
    // World at 14. The next line searches back from 3 and finds the H at 0.
    EXPECT_EQ(s.FindCharacter('o', 17, false), 14);
    EXPECT_EQ(s.FindCharacter('H', 3, false), 0);
    EXPECT_EQ(s.CountOccurrencesOfCharacter('l'), 5u);
    // The count is one more than the line breaks, so text without a closing break still counts its
    // last line.
    EXPECT_EQ(CJString("a\nb\nc").GetNumberOfLinesInString(), 3u);

    // An 8-bit and a 16-bit string holding the same characters find each other.
    CJString wide = Wide({'x', 0xE9, 'y', 0x20AC});
    EXPECT_EQ(wide.FindString(CJString("y")), 2);
    const char e9[] = {char(0xE9), 0};
    EXPECT_EQ(wide.FindString(e9), 1);
    EXPECT_EQ(CJString("xYz").FindStringNoCase(Wide({'Y', 'Z'})), 1);

    CJString ws(" \t\r\n");
    EXPECT_TRUE(ws.IsAllWhiteSpace());
    EXPECT_TRUE(CJString().IsAllWhiteSpace());
    // When everything is white space the result is the length of the string, here 4, rather than
    // -1.
    EXPECT_EQ(ws.FindFirstNonWhiteSpace(), 4u);
    EXPECT_TRUE(CJString("  x ").ContainsSomethingOtherThanWhiteSpace());
    EXPECT_EQ(CJString::GetWhiteSpaceChars().GetLen(), 4u);
}

TEST(JString, Comparison)
{
    const char e9[] = {char(0xE9), 0};
    EXPECT_EQ(CJString(e9).Compare(Wide({0xE9})), 0);
    EXPECT_EQ(Wide({0xE9}).Compare(e9), 0);

    struct Case {
        const char* a;
        const char* b;
        int sign;        // Compare
        int signNoCase;  // CompareNoCase
    };
    const Case cases[] = {
        {"", "", 0, 0},
        {"", "a", -1, -1},
        {"a", "", 1, 1},
        {"abc", "abd", -1, -1},
        {"abc", "ABC", 1, 0},
        {"ab", "abc", -1, -1},
        {e9, "z", 1, 1},  // bytes compare as values 0 to 255
    };
    // The size of a comparison result carries no meaning for this table, so it is reduced to -1, 0
    // or 1 before it is compared.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(sign(CJString(c.a).Compare(c.b)), c.sign);
        EXPECT_EQ(sign(CJString(c.a).Compare(CJString(c.b))), c.sign);
        EXPECT_EQ(sign(CJString(c.a).CompareNoCase(c.b)), c.signNoCase);
        // The same with one side 16-bit.
        CJString wideA(c.a);
        // Widening one side sends the same pair through the mixed-width comparison, which must
        // give the same order.
        wideA.ConvertToUnicode();
        EXPECT_EQ(sign(wideA.Compare(CJString(c.b))), c.sign);
        EXPECT_EQ(sign(wideA.CompareNoCase(CJString(c.b))), c.signNoCase);
    }
    // A null pointer compares like empty text: the first character is set against 0, so the result
    // is the value of 'a'.
    EXPECT_EQ(CJString("abc").Compare(static_cast<const char*>(nullptr)), 'a');
    EXPECT_EQ(CJString("abcdef").ComparePartial("abcxyz", 3), 0);
    // The limit decides the outcome: the first three characters agree, while the fourth sets d
    // against x and gives a negative result.
    EXPECT_LT(CJString("abcdef").ComparePartial("abcxyz", 4), 0);
    EXPECT_EQ(CJString("ABCdef").ComparePartialNoCase("abcXYZ", 3), 0);
    // A limit beyond both strings stops at their ends, so equal texts stay equal.
    EXPECT_EQ(CJString("abc").ComparePartialNoCase("ABC", 10), 0);
    EXPECT_EQ(CJString("abc").ComparePartial("xyz", 0), 0);
}

TEST(JString, EditingTheText)
{
    CJString s("abcdef");
    s.InsertCharacter(0, '>');
    // After the first insertion the text has 7 characters, so position 7 is its end and the
    // insertion acts as an append.
    s.InsertString(7, "<");
    EXPECT_STREQ(s.GetCharPtr(), ">abcdef<");
    s.RemovePartOfString(1, 3);
    EXPECT_STREQ(s.GetCharPtr(), ">def<");
    s.ReplaceString(1, 3, CJString("XY"));
    EXPECT_STREQ(s.GetCharPtr(), ">XY<");
    // A count larger than the text is cut to what is there, which empties the string.
    s.RemovePartOfString(0, 100);
    EXPECT_TRUE(s.IsEmpty());

    CJString r("one two one two");
    // The search starts at index 5, just past the start of the first "two" at 4, so the one at 12
    // is replaced.
    EXPECT_TRUE(r.ReplaceString("two", "2", 5));
    EXPECT_STREQ(r.GetCharPtr(), "one two one 2");
    EXPECT_FALSE(r.ReplaceString("three", "3"));

    // Replacing every occurrence goes on after the inserted text, so a replacement that
    // holds the search text does not loop; an empty search text replaces nothing.
    struct Case {
        const char* text;
        const char* find;
        const char* with;
        uint32_t count;
        const char* result;
    };
    const Case cases[] = {
        {"a.b.c", ".", "/", 2, "a/b/c"},
        {"aaa", "a", "aa", 3, "aaaaaa"},
        {"abcabc", "abc", "", 2, ""},
        {"xyz", "", "q", 0, "xyz"},
        {"Path\\To\\File", "\\", "/", 2, "Path/To/File"},
    };
    for (const Case& c : cases) {
        CJString t(c.text);
        EXPECT_EQ(t.ReplaceAllStrings(c.find, c.with), c.count) << c.text;
        EXPECT_STREQ(t.GetCharPtr(), c.result);
    }
    CJString nc("Red red RED");
    EXPECT_EQ(nc.ReplaceAllStringsNoCase(CJString("red"), CJString("blue")), 3u);
    EXPECT_STREQ(nc.GetCharPtr(), "blue blue blue");

    // Appending a string to itself and text from its own block.
    CJString self("ab");
    // Source and target are the same block, which may be replaced while growing, so the text must
    // not be read from a block already given up.
    self += self;
    EXPECT_STREQ(self.GetCharPtr(), "abab");
    // The pointer leads into the string itself: two characters from index 1 of "abab" are "ba",
    // which gives "ababba".
    self.Concatenate(self.GetCharPtr() + 1, 2);
    EXPECT_STREQ(self.GetCharPtr(), "ababba");
    self.Concatenate(CJString("xyz"), 2);
    EXPECT_STREQ(self.GetCharPtr(), "ababbaxy");

    // A 16-bit piece turns the string 16-bit; 8-bit text is widened into a 16-bit string.
    CJString mixed("a");
    mixed += Wide({0x3A9});
    mixed += "b";
    EXPECT_EQ(Chars(mixed), (std::vector<uint16_t>{'a', 0x3A9, 'b'}));
    EXPECT_TRUE((CJString("x") + "y").Compare("xy") == 0);
}

TEST(JString, TrimCaseAndConversions)
{
    CJString t(" \t hello world \r\n");
    t.LTrim();
    EXPECT_STREQ(t.GetCharPtr(), "hello world \r\n");
    t.RTrim();
    EXPECT_STREQ(t.GetCharPtr(), "hello world");

    CJString title("the qUICK\tbrown-fox 9lives");
    // A word starts after white space, not after a hyphen, so the f of fox stays small. The other
    // letters of a word become small, and a digit at the start is left as it is.
    title.ConvertToTitleCase();
    EXPECT_STREQ(title.GetCharPtr(), "The Quick\tBrown-fox 9lives");

    CJString w = Wide({'a', 0x20AC, 'b'});
    // A character that does not fit 8 bits is replaced by an asterisk, so the length stays the
    // same.
    w.ConvertToASCII();
    EXPECT_FALSE(w.IsUnicode());
    EXPECT_STREQ(w.GetCharPtr(), "a*b");

    CJString u("x\xE9");
    u.ConvertToUnicode();
    EXPECT_TRUE(u.IsUnicode());
    // The byte 0xE9 must widen to 0x00E9 and not to the sign-extended 0xFFE9.
    EXPECT_EQ(Chars(u), (std::vector<uint16_t>{'x', 0xE9}));

    CJString strip(" a b\tc\r\nd ");
    strip.StripWhiteSpace();
    EXPECT_STREQ(strip.GetCharPtr(), "abcd");
    CJString keep("a1b2c3");
    keep.StripAllBut("0123456789");
    EXPECT_STREQ(keep.GetCharPtr(), "123");
    CJString lower("MiXeD \xC9");
    lower.ToLower();
    // The byte 0xC9 lies outside the ASCII letters and is left unchanged.
    EXPECT_STREQ(lower.GetCharPtr(), "mixed \xC9");

    CJString image("Image.TGA");
    // Suffix and prefix are compared without regard to case. The result tells whether something
    // was removed, and an empty suffix counts as not present.
    EXPECT_TRUE(image.StripSufixIfPresent(".tga"));
    EXPECT_STREQ(image.GetCharPtr(), "Image");
    EXPECT_FALSE(image.StripSufixIfPresent(".tga"));
    EXPECT_FALSE(image.StripSufixIfPresent(""));
    CJString prefixed("Data/Frames");
    EXPECT_TRUE(prefixed.StripPrefixIfPresent("data/"));
    EXPECT_STREQ(prefixed.GetCharPtr(), "Frames");

    // Leading blanks are skipped and reading stops at the first character that is not a digit.
    EXPECT_EQ(CJString("  -42xyz").Atol(), -42);
    EXPECT_EQ(Wide({' ', '1', '7'}).Atol(), 17);
    EXPECT_DOUBLE_EQ(CJString("2.5e1").Atof(), 25.0);
    EXPECT_DOUBLE_EQ(Wide({'-', '0', '.', '5'}).Atof(), -0.5);

    uint8_t bytes[4] = {};
    // Two hex digits of either case make one byte, and the result is the number of bytes written:
    // 0A gives 10 and 1b gives 27.
    EXPECT_EQ(CJString("0A1b").HexStringToBin(bytes, 4), 2u);
    EXPECT_EQ(bytes[0], 10);
    EXPECT_EQ(bytes[1], 27);
}

TEST(JString, FormatSizesItsBufferForEveryConversion)
{
    CJString s;
    s.Format("%08X|%x|%o|%s", 0xBEEFu, 255u, 8u, "end");
    EXPECT_STREQ(s.GetCharPtr(), "0000BEEF|ff|10|end");

    // Far longer than any estimate of the format alone.
    std::string longText(2000, 'q');
    s.Format("[%s]%.3f", longText.c_str(), 1e30);
    // The parts are 2000 letters, 2 brackets and 35 characters for the number: 1e30 has 31 digits
    // before the point, then the point and 3 decimals.
    EXPECT_EQ(s.GetLen(), 2000u + 2 + 35);

    // Arguments that point into the string itself.
    CJString self("abc");
    // The arguments are read while the new text is being made, so the old text has to stay intact
    // until formatting is done.
    self.Format("%s-%s", self.GetCharPtr(), self.GetCharPtr());
    EXPECT_STREQ(self.GetCharPtr(), "abc-abc");
    self.AppendFormat("+%s", self.GetCharPtr());
    EXPECT_STREQ(self.GetCharPtr(), "abc-abc+abc-abc");

    CJString w = Wide({0x3A9});
    // The formatted text is 8-bit and has to be widened as it joins the 16-bit string.
    w.AppendFormat("%d", 42);
    EXPECT_EQ(Chars(w), (std::vector<uint16_t>{0x3A9, '4', '2'}));

    CJString n;
    n.Itoa(-305);
    EXPECT_STREQ(n.GetCharPtr(), "-305");
}

TEST(JString, FormattingIgnoresTheProcessLocale)
{
    CDecimalCommaLocale locale;
    if (!locale.IsInForce())
        GTEST_SKIP() << "no locale with a decimal comma is available";
    const std::string check = CDecimalCommaLocale::PrintHalf();
    CJString s;
    s.Format("%.2f", 2.5);
    CJString f("%f");
    f.ReplaceFloat(0.5, 0, 0, 0);
    const double parsed = CJString("1.25").Atof();
    CJString wide("-0.75");
    wide.ConvertToUnicode();
    const double parsedWide = wide.Atof();
    // Results are gathered while the locale is in force and checked after leaving it, so the
    // checks and their messages run under the usual one.
    locale.Leave();
    EXPECT_EQ(check, "0,5");  // the locale really is in force
    EXPECT_STREQ(s.GetCharPtr(), "2.50");
    EXPECT_STREQ(f.GetCharPtr(), "0.5");
    EXPECT_DOUBLE_EQ(parsed, 1.25);
    EXPECT_DOUBLE_EQ(parsedWide, -0.75);
}

TEST(JString, FillingTranslatedTexts)
{
    CJString s("%s scored 100%% in %s");
    // Each call fills the first open %s and turns %% into a single percent sign. The lone % left
    // after "100" must not be taken for a placeholder by the next call, which goes on to the
    // second %s.
    EXPECT_TRUE(s.ReplaceString(CJString("Ann")));
    EXPECT_STREQ(s.GetCharPtr(), "Ann scored 100% in %s");
    EXPECT_TRUE(s.ReplaceString(CJString("Zorb")));
    EXPECT_FALSE(s.ReplaceString(CJString("x")));
    EXPECT_STREQ(s.GetCharPtr(), "Ann scored 100% in Zorb");

    struct DecimalCase {
        const char* text;
        int32_t value;
        int leadingZero;
        int width;
        bool replaced;
        const char* result;
    };
    // The width is a minimum, filled with zeros or blanks according to the leading-zero argument.
    // In the row "%u then %d" the %d is filled although %u comes first, so the kind of placeholder
    // counts before its position.
    const DecimalCase decimals[] = {
        {"Level %d", 7, 0, 0, true, "Level 7"},
        {"Level %d", 7, 1, 3, true, "Level 007"},
        {"Level %d", 7, 0, 3, true, "Level   7"},
        {"x%uy", 12, 0, 0, true, "x12y"},
        {"x%iy", -12, 0, 0, true, "x-12y"},
        {"%u then %d", 5, 0, 0, true, "%u then 5"},
        {"none", 5, 0, 0, false, "none"},
        {"50%% %d", 5, 0, 0, true, "50% 5"},
    };
    for (const DecimalCase& c : decimals) {
        CJString t(c.text);
        EXPECT_EQ(t.ReplaceDecimal(c.value, c.leadingZero, c.width), c.replaced) << c.text;
        EXPECT_STREQ(t.GetCharPtr(), c.result);
    }

    struct FloatCase {
        const char* text;
        double value;
        int leadingZero;
        int width;
        int precision;
        const char* result;
    };
    // With width and precision both 0 the number appears in its short form, 2.5. With a width of 3
    // and a precision of 0, 3.75 is rounded to 4 and padded. A width of -1 makes the precision
    // count significant digits, so 1234.5678 with 3 becomes 1.23e+03. The value 2.25 is an exact
    // tie and gives 2.2.
    const FloatCase floats[] = {
        {"%f", 2.5, 0, 5, 2, " 2.50"},
        {"%f", 2.5, 0, 0, 0, "2.5"},
        {"%f", 2.5, 1, 6, 2, "002.50"},
        {"%f", 2.25, 0, 0, 1, "2.2"},
        {"%f", 3.75, 0, 3, 0, "  4"},
        {"%f", 1234.5678, 0, -1, 3, "1.23e+03"},
        {"%f", 2.5, 0, -1, 0, "2.5"},
        {"a %g b", 0.5, 0, 0, 0, "a 0.5 b"},
    };
    for (const FloatCase& c : floats) {
        CJString t(c.text);
        EXPECT_TRUE(t.ReplaceFloat(c.value, c.leadingZero, c.width, c.precision));
        EXPECT_STREQ(t.GetCharPtr(), c.result) << c.value << " " << c.width << " " << c.precision;
    }
    CJString nothing("no placeholder");
    EXPECT_FALSE(nothing.ReplaceFloat(1.0, 0, 0, 0));

    CJString appended("Score: ");
    appended.AppendDecimal(42, 1, 4);
    appended += " Time: ";
    appended.AppendFloat(1.5, 0, 0, 1);
    EXPECT_STREQ(appended.GetCharPtr(), "Score: 0042 Time: 1.5");
}

TEST(JString, FormatNumberGroupsThousands)
{
    struct Case {
        int32_t value;
        const char* text;
    };
    // Groups are counted from the right over the digits alone, so -123 gets no separator after its
    // sign. INT32_MIN is included because its positive counterpart does not fit in 32 bits.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-123, "-123"},
        {-1234, "-1,234"},
        {-123456, "-123,456"},
        {INT32_MAX, "2,147,483,647"},
        {INT32_MIN, "-2,147,483,648"},
    };
    for (const Case& c : cases) {
        CJString s;
        s.FormatNumber(c.value);
        EXPECT_STREQ(s.GetCharPtr(), c.text) << c.value;
    }

    // The separator is the translated text, whatever its length.
    const CJString saved(ThousandsSeparatorString);
    ThousandsSeparatorString = " ";
    CJString s;
    s.FormatNumber(-1234567);
    // The separator is a shared global text, so it is put back before the check rather than after
    // it.
    ThousandsSeparatorString = saved;
    EXPECT_STREQ(s.GetCharPtr(), "-1 234 567");
}

TEST(JString, FormatTimes)
{
    CJString s;
    // 3909.5 seconds are 1 hour (3600), 5 minutes (300) and 9.5 seconds. The half second is
    // dropped, not rounded up.
    s.FormatTimeHMS(3909.5f);
    EXPECT_STREQ(s.GetCharPtr(), "01:05:09");
    s.FormatTimeHMS(0.0f);
    EXPECT_STREQ(s.GetCharPtr(), "00:00:00");
    s.FormatTimeHMS(36000.0f + 59 * 60 + 59);
    EXPECT_STREQ(s.GetCharPtr(), "10:59:59");

    const CJString savedHour(HourMinuteSeparatorString);
    const CJString savedMinute(MinuteSecondsSeparatorString);
    HourMinuteSeparatorString = "h";
    MinuteSecondsSeparatorString = "m";
    // Both separators are read at the time of formatting, so changing the global texts shows at
    // once. They are put back before the result is checked.
    s.FormatTimeHMS(3909.5f);
    HourMinuteSeparatorString = savedHour;
    MinuteSecondsSeparatorString = savedMinute;
    EXPECT_STREQ(s.GetCharPtr(), "01h05m09");

    // The format receives minutes, seconds and hundredths in this order: 125.5 gives 2, 5 and 50.
    s.FormatTime("%d:%02d.%02d", 125.5f);
    EXPECT_STREQ(s.GetCharPtr(), "2:05.50");
    s.FormatTime("%d:%02d.%02d", 59.75f);
    EXPECT_STREQ(s.GetCharPtr(), "0:59.75");
}

TEST(JString, Paths)
{
    CJString p("Data");
    // A slash is added when the folder is not empty and does not end in one already. This keeps
    // "Data/" from getting two, and an empty folder from turning the name into an absolute path.
    p.AppendFileToFolder("Frames");
    EXPECT_STREQ(p.GetCharPtr(), "Data/Frames");
    p.AppendFileToFolder(CJString("a.tga"));
    EXPECT_STREQ(p.GetCharPtr(), "Data/Frames/a.tga");
    CJString slash("Data/");
    slash.AppendFileToFolder("x", 1);
    EXPECT_STREQ(slash.GetCharPtr(), "Data/x");
    CJString none;
    none.AppendFileToFolder("x");
    EXPECT_STREQ(none.GetCharPtr(), "x");

    CJString m;
    m.MakePathName("Sounds", "Boom.wav");
    EXPECT_STREQ(m.GetCharPtr(), "Sounds/Boom.wav");
    // The third part is an ending and joins the name without a slash.
    m.MakePathName("Cache", "Level", ".bin");
    EXPECT_STREQ(m.GetCharPtr(), "Cache/Level.bin");
    // The folder may be the string itself.
    m.MakePathName(m, "x");
    // The folder is read from the string that is being written, so its old text must still be
    // available while the new path is put together.
    EXPECT_STREQ(m.GetCharPtr(), "Cache/Level.bin/x");

    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    // The split is at the last slash of either kind, and that slash belongs to neither part. A
    // path that ends in a slash therefore has an empty name.
    const Case cases[] = {
        {"a/b/c.txt", "a/b", "c.txt"},
        {"a\\b\\c.txt", "a\\b", "c.txt"},
        {"c.txt", "", "c.txt"},
        {"/c.txt", "", "c.txt"},
        {"a/b/", "a/b", ""},
    };
    for (const Case& c : cases) {
        // Starting from "junk" shows that both results are written even when they come out empty.
        CJString folder("junk"), name("junk");
        CJString::SplitPathName(c.path, &folder, &name);
        EXPECT_STREQ(folder.GetCharPtr(), c.folder) << c.path;
        EXPECT_STREQ(name.GetCharPtr(), c.name) << c.path;
    }
    CJString path("x/y/z");
    // The path is source and result at once, and a null pointer for the name means that this part
    // is not wanted.
    CJString::SplitPathName(path, &path, nullptr);
    EXPECT_STREQ(path.GetCharPtr(), "x/y");

    CJString dash;
    // The dash goes before the last folder of the second argument: "Sequences/Ship" becomes
    // "Sequences/-Ship". A null ending adds nothing.
    dash.MakeDashFolderPathName("Resources", "Sequences/Ship", "Properties.txt", nullptr);
    EXPECT_STREQ(dash.GetCharPtr(), "Resources/Sequences/-Ship/Properties.txt");
    dash.MakeDashFolderPathName("Cache", "Ship", "Frames", ".bin");
    EXPECT_STREQ(dash.GetCharPtr(), "Cache/-Ship/Frames.bin");
}

TEST(JString, HexFormOfWideText)
{
    CJString both = Wide({0xE9, 0x20AC});
    CJString hex = both.EncodeUnicodeAsHex();
    EXPECT_FALSE(hex.IsUnicode());
    // Each character is written as four hex digits with the low byte first, so 0x00E9 becomes E900
    // and 0x20AC becomes AC20.
    EXPECT_STREQ(hex.GetCharPtr(), "UNICODE-HEX<E900AC20>");
    hex.DecodeHexUnicode();
    EXPECT_TRUE(hex.IsUnicode());
    EXPECT_EQ(Chars(hex), Chars(both));

    // A 16-bit string of characters up to 255 encodes as plain 8-bit text; an 8-bit
    // string encodes as itself.
    CJString abc = Wide({'a', 'b', 'c'});
    CJString plain = abc.EncodeUnicodeAsHex();
    EXPECT_FALSE(plain.IsUnicode());
    EXPECT_STREQ(plain.GetCharPtr(), "abc");
    CJString eight("text");
    // Equal pointers show that the 8-bit string is handed back as a shared copy, without being
    // built again.
    EXPECT_EQ(eight.EncodeUnicodeAsHex().GetCharPtr(), eight.GetCharPtr());

    struct Case {
        const char* text;
        bool wide;
        std::vector<uint16_t> chars;
    };
    // Rows marked false must come back unchanged and 8-bit, so their character list is not used. A
    // decoded marker makes the string 16-bit even when it was empty. In "ac2041" the first four
    // digits give 0x20AC and the remaining "41" is dropped.
    const Case cases[] = {
        // No ">" after the marker: left as it is.
        {"UNICODE-HEX<4100", false, {}},
        // An empty marker is simply removed.
        {"aUNICODE-HEX<>b", true, {'a', 'b'}},
        // Text around a marker stays; several markers are all decoded.
        {"x UNICODE-HEX<A903> y UNICODE-HEX<4100AC20>!", true, {'x', ' ', 0x3A9, ' ', 'y', ' ', 'A', 0x20AC, '!'}},
        // Lower-case hex digits; a digit group shorter than 4 is dropped.
        {"UNICODE-HEX<ac2041>", true, {0x20AC}},
        // The marker is case-sensitive.
        {"unicode-hex<4100>", false, {}},
    };
    for (const Case& c : cases) {
        CJString s(c.text);
        s.DecodeHexUnicode();
        EXPECT_EQ(s.IsUnicode(), c.wide) << c.text;
        if (c.wide)
            EXPECT_EQ(Chars(s), c.chars) << c.text;
        else
            EXPECT_STREQ(s.GetCharPtr(), c.text);
    }
}

// Gives each test a new folder of its own and removes it with its contents afterwards, so the
// tests cannot see each other's files.
class JStringFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/jstring-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }

    std::string PathOf(const char* name) const { return m_Folder + "/" + name; }

    // Writes with plain C calls instead of CFile, so a test can lay down counts that do not match
    // the bytes behind them.
    void WriteBytes(const char* name, const std::vector<uint8_t>& bytes) const
    {
        FILE* f = std::fopen(PathOf(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    std::string m_Folder;
};

TEST_F(JStringFile, BinaryFormRoundTrip)
{
    const CJString wide = Wide({'A', 0x20AC, 0x3A9});
    const CJString latin = Wide({'c', 0xE9});  // 16-bit, but every character fits 8 bits
    {
        CFile out;
        ASSERT_TRUE(out.Open(PathOf("strings.bin").c_str(), FILE_CREATE | FILE_WRITE));
        out << CJString("plain") << CJString() << wide << latin;
        // Closed before the file is read back, so that everything written has reached it.
        out.Close();
    }
    // Byte for byte: count, then bytes without terminator.
    FILE* raw = std::fopen(PathOf("strings.bin").c_str(), "rb");
    ASSERT_NE(raw, nullptr);
    std::vector<uint8_t> bytes(256);
    // The buffer is larger than the file needs; it is cut to the number of bytes really read, so
    // that the size check below means something.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), raw));
    std::fclose(raw);
    // These are the count 5 with its letters, the count 0 of the empty string, and the count of
    // the third string. That one is stored in hex form, with 12 characters for the opening marker,
    // 3 * 4 digits and the closing bracket, which makes 25. It starts at byte 17 and ends before
    // 42.
    const std::vector<uint8_t> head = {5, 0, 0, 0, 'p', 'l', 'a', 'i', 'n', 0, 0, 0, 0, 25, 0, 0, 0};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + head.size()), head);
    EXPECT_EQ(std::string(bytes.begin() + 17, bytes.begin() + 42), "UNICODE-HEX<4100AC20A903>");

    CFile in;
    ASSERT_TRUE(in.Open(PathOf("strings.bin").c_str(), FILE_READ));
    CJString a("x"), b("x"), c, d;
    in >> a >> b >> c >> d;
    EXPECT_EQ(errno, 0);
    EXPECT_STREQ(a.GetCharPtr(), "plain");
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_TRUE(c.IsUnicode());
    EXPECT_EQ(Chars(c), Chars(wide));
    // The width is not kept when the characters fit 8 bits: this string was written as plain bytes
    // and comes back 8-bit with the same characters.
    EXPECT_FALSE(d.IsUnicode());
    EXPECT_EQ(Chars(d), Chars(latin));
}

TEST_F(JStringFile, CountPastTheEndSetsErangeAndKeepsTheString)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The first count asks for 6 bytes where 5 are left, the second is the largest count there is,
    // and the third file ends inside the count itself.
    const Case cases[] = {
        {"long.bin", {6, 0, 0, 0, 'a', 'b', 'c', 'd', 'e'}},
        {"huge.bin", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}},
        {"short.bin", {1, 0}},
    };
    for (const Case& c : cases) {
        WriteBytes(c.name, c.bytes);
        CFile in;
        ASSERT_TRUE(in.Open(PathOf(c.name).c_str(), FILE_READ));
        CJString s("unchanged");
        // Cleared first, so that the ERANGE checked below can come from this read and not from an
        // earlier call.
        errno = 0;
        in >> s;
        EXPECT_EQ(errno, ERANGE) << c.name;
        EXPECT_STREQ(s.GetCharPtr(), "unchanged") << c.name;
    }

    // Exactly the bytes left is fine.
    WriteBytes("exact.bin", {3, 0, 0, 0, 'x', 'y', 'z'});
    CFile in;
    ASSERT_TRUE(in.Open(PathOf("exact.bin").c_str(), FILE_READ));
    CJString s;
    // Set to an error on purpose: a successful read has to clear it, or a caller that checks errno
    // afterwards would see an old failure.
    errno = ERANGE;
    in >> s;
    EXPECT_EQ(errno, 0);
    EXPECT_STREQ(s.GetCharPtr(), "xyz");
}
