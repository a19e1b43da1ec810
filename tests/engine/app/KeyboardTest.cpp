// The keyboard state: keys, presses and repeats, the typed-character ring and its hooks.
#include <gtest/gtest.h>

#include <vector>

#include "app/Keyboard.h"

namespace {

// The keyboard is one instance shared by all tests, so keys and characters are flushed both before
// and after each of them.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override { m_Keyboard.FlushKeys(eFlushDontPumpEvents); }
    void TearDown() override { m_Keyboard.FlushKeys(eFlushDontPumpEvents); }
    CKeyboard& m_Keyboard = CKeyboard::Instance();
};

bool ConsumeX(unsigned long cookie, unsigned int character)
{
    // The cookie is the address of the test's own counter, passed through the hook as an integer.
    ++*reinterpret_cast<int*>(cookie);
    return character == 'x';
}

}  // namespace

TEST_F(KeyboardTest, TheRingKeepsTheLastNineCharactersOldestFirst)
{
    // Ten digits go into a ring that keeps nine, so the oldest, '0', is pushed out.
    for (unsigned int c = '0'; c <= '9'; ++c)
        m_Keyboard.PutInAsciiBuffer(c);
    // Zero cannot be a stored character because it is also the answer of an empty ring; the
    // reading loop below ends on it.
    m_Keyboard.PutInAsciiBuffer(0);  // ignored
    std::vector<unsigned int> read;
    while (unsigned int c = m_Keyboard.GetAnAsciiChar())
        read.push_back(c);
    EXPECT_EQ(read, (std::vector<unsigned int>{'1', '2', '3', '4', '5', '6', '7', '8', '9'}));
    EXPECT_EQ(m_Keyboard.GetAnAsciiChar(), 0u);
}

TEST_F(KeyboardTest, AHookThatConsumesACharacterKeepsItOutOfTheRing)
{
    int calls = 0;
    m_Keyboard.InstallAsciiCharHook(&ConsumeX, reinterpret_cast<unsigned long>(&calls));
    m_Keyboard.PutInAsciiBuffer('x');
    m_Keyboard.PutInAsciiBuffer('y');
    // The hook is asked about both characters. Only its true answer for 'x' keeps that one out of
    // the ring.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(m_Keyboard.GetNumAsciiChars(), 1u);
    EXPECT_EQ(m_Keyboard.GetAnAsciiChar(), unsigned('y'));
    // The hook is removed by the same function and cookie. It has to go before the test ends,
    // because the counter it writes to is a local variable.
    m_Keyboard.RemoveAsciiCharHook(&ConsumeX, reinterpret_cast<unsigned long>(&calls));
}

// A key has two separate states: a press, which KeyWasPressed consumes, and being down, which
// lasts until SetKeyUp. A repeat sets the press again without any release in between.
TEST_F(KeyboardTest, AHeldKeyReportsOnePressPerRepeatAndStaysDown)
{
    const unsigned int a = 30;
    m_Keyboard.SetKeyDown(a);
    EXPECT_TRUE(m_Keyboard.KeyWasPressed(a));
    EXPECT_FALSE(m_Keyboard.KeyWasPressed(a));
    for (int repeat = 0; repeat < 3; ++repeat) {
        m_Keyboard.SetKeyDown(a);  // SDL's key repeat
        EXPECT_TRUE(m_Keyboard.KeyWasPressed(a));
        EXPECT_FALSE(m_Keyboard.KeyWasPressed(a));
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m_Keyboard.KeyIsDown(a)) << "the down bit is never consumed";
    m_Keyboard.SetKeyUp(a);
    EXPECT_FALSE(m_Keyboard.KeyIsDown(a));
}

TEST_F(KeyboardTest, ModifiersAndTheAnyKeyScans)
{
    m_Keyboard.SetKeyDown(30);
    EXPECT_FALSE(m_Keyboard.KeyWasPressed(30, 42)) << "left Shift is up";
    // Bit 2 holds the press. The modifier is checked before the press is consumed, so the same
    // press can still succeed once Shift goes down.
    EXPECT_EQ(m_Keyboard.GetKeyBits(30) & 2u, 2u) << "the press stays";
    m_Keyboard.SetKeyDown(42);
    EXPECT_TRUE(m_Keyboard.KeyWasPressed(30, 42));
    // Modifier 0 stands for no modifier, so its condition is met whatever is held.
    EXPECT_TRUE(m_Keyboard.ModifierKeyIsDown(0));

    m_Keyboard.FlushKeys(eFlushDontPumpEvents);
    m_Keyboard.SetKeyDown(1);
    EXPECT_EQ(m_Keyboard.AnyKeyWasPressedExcept(1), 0u);
    EXPECT_EQ(m_Keyboard.GetKeyBits(1) & 2u, 0u) << "the excepted key's press was consumed";
    m_Keyboard.SetKeyDown(339);
    EXPECT_EQ(m_Keyboard.AnyKeyWasPressed(), 339u);
    // Keys 1 and 339 are both still down and the lower code is reported. Consuming the press of
    // key 1 did not release it.
    EXPECT_EQ(m_Keyboard.AnyKeyIsDown(), 1u);

    // Key 0 collects keys without a code but the scans skip it.
    m_Keyboard.FlushKeys(eFlushDontPumpEvents);
    m_Keyboard.SetKeyDown(0);
    EXPECT_EQ(m_Keyboard.AnyKeyWasPressed(), 0u);
    EXPECT_TRUE(m_Keyboard.KeyWasPressed(0));
}

TEST_F(KeyboardTest, CodesFromFiveHundredTwelveUpAreNeverDown)
{
    // The last code below the limit is an ordinary key.
    m_Keyboard.SetKeyDown(511);
    EXPECT_TRUE(m_Keyboard.KeyWasPressed(511));
    EXPECT_TRUE(m_Keyboard.KeyIsDown(511));
    EXPECT_TRUE(m_Keyboard.ModifierKeyIsDown(511));
    m_Keyboard.SetKeyDown(30);
    EXPECT_TRUE(m_Keyboard.KeyWasPressed(30, 511)) << "with the key as its modifier";
    m_Keyboard.SetKeyUp(511);
    EXPECT_FALSE(m_Keyboard.KeyIsDown(511));

    // 512 is the first code past the limit; setting it has no effect that a query can see.
    m_Keyboard.SetKeyDown(512);
    EXPECT_FALSE(m_Keyboard.KeyIsDown(512));
    EXPECT_FALSE(m_Keyboard.KeyWasPressed(600));
    EXPECT_FALSE(m_Keyboard.ModifierKeyIsDown(1000));
    m_Keyboard.SetKeyDown(30);
    // The same rule as for a modifier that is up: the check fails first and leaves the press for
    // the next query.
    EXPECT_FALSE(m_Keyboard.KeyWasPressed(30, 700)) << "an impossible modifier is never down";
    EXPECT_TRUE(m_Keyboard.KeyWasPressed(30)) << "and the press is kept";
}

TEST_F(KeyboardTest, KeyNamesComeFromThePlatformOrSayNoKeyMapping)
{
    EXPECT_STREQ(m_Keyboard.GetKeyName(100), "No Key Mapping");
    // The actual name depends on the platform, so the test only asks that it is not the fallback
    // text.
    EXPECT_STRNE(m_Keyboard.GetKeyName(30), "No Key Mapping");
    EXPECT_EQ(CKeyboard::HAL_GetRepeateDelay(), 0.5f);
    EXPECT_EQ(CKeyboard::HAL_GetRepeateInterval(), 0.03f);
}
