// Object converters: which converters offer themselves for an object, and what converting keeps.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "object/PropertyDeclaration.h"
#include "object/Translator.h"

namespace {

// Builds a small class tree, a shape above a square and a circle with a rounded square below the
// square, and runs three converters over it. CanTranslate tells whether a converter applies and
// gives its label and target class; DoTranslate then swaps the object for one of the target class.
// Converters link themselves into one global list when constructed, so their order of definition
// matters, and the tests pick their own three out of that list. The counter of destroyed squares
// shows that a converted object was deleted.
int s_SquaresDestroyed = 0;

}  // namespace

class CTestShape : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestShape, CObject)
    CTestShape() { InitProperties(); }
    ~CTestShape() override { FreeProperties(); }
    int m_Colour = 0;  // "Colour", default 1
};

// Stands in the middle of the chain, so that the tests can tell an object of exactly this class
// from one derived from it.
class CTestSquare : public CTestShape {
    DECLARE_PERSISTENT_CLASS(CTestSquare, CTestShape)
    CTestSquare() { InitProperties(); }
    ~CTestSquare() override
    {
        FreeProperties();
        // Also runs when a rounded square is destroyed, so a test compares with a count taken just
        // before and not with a fixed number.
        ++s_SquaresDestroyed;
    }
    int m_Side = 0;  // "Side", default 2
};

class CTestRoundedSquare : public CTestSquare {
    DECLARE_PERSISTENT_CLASS(CTestRoundedSquare, CTestSquare)
    CTestRoundedSquare() { InitProperties(); }
    ~CTestRoundedSquare() override { FreeProperties(); }
    int m_Corner = 0;  // "Corner", default 3
};

class CTestCircle : public CTestShape {
    DECLARE_PERSISTENT_CLASS(CTestCircle, CTestShape)
    CTestCircle() { InitProperties(); }
    ~CTestCircle() override { FreeProperties(); }
    int m_Radius = 0;  // "Radius", default 4
};

IMPLEMENT_PERSISTENT_CLASS(CTestShape, 1.0f)
void CTestShape::AddProperties() { Declare<CTestShape>().Int("Colour", &CTestShape::m_Colour).Default(1); }
IMPLEMENT_PERSISTENT_CLASS(CTestSquare, 1.0f)
void CTestSquare::AddProperties() { Declare<CTestSquare>().Int("Side", &CTestSquare::m_Side).Default(2); }
IMPLEMENT_PERSISTENT_CLASS(CTestRoundedSquare, 1.0f)
void CTestRoundedSquare::AddProperties()
{
    Declare<CTestRoundedSquare>().Int("Corner", &CTestRoundedSquare::m_Corner).Default(3);
}
IMPLEMENT_PERSISTENT_CLASS(CTestCircle, 1.0f)
void CTestCircle::AddProperties() { Declare<CTestCircle>().Int("Radius", &CTestCircle::m_Radius).Default(4); }

namespace {

// Registered like the game's converters: static objects, constructed in this order.
CGenericTranslator<CTestSquare, CTestSquare> s_ToSquare("Square");
// Takes squares and classes derived from them. The value of "Side" goes into "Radius", while a
// property both classes inherit, such as "Colour", needs no mapping.
CGenericTranslator<CTestSquare, CTestCircle> s_SquareToCircle("Side", "Radius", "Circle");
// Without a label the converter is offered as "TestRoundedSquare", the class name less its leading
// C.
CGenericTranslator<CTestShape, CTestRoundedSquare> s_ToRoundedSquare;

// Compares addresses, because the list is global and may hold converters defined elsewhere, whose
// labels could be the same.
bool IsOneOfOurs(const CTranslator* translator)
{
    return translator == &s_ToSquare || translator == &s_SquareToCircle || translator == &s_ToRoundedSquare;
}

// The labels offered for the object, as the class chooser collects them.
std::set<std::string> Offers(CObject* object)
{
    // A set drops the order of the list, which has a test of its own, and would merge two equal
    // labels into one.
    std::set<std::string> labels;
    for (CTranslator* t = CTranslator::GetpFirstTranslator(); t; t = t->GetpNextTranslator()) {
        if (!IsOneOfOurs(t))
            continue;
        // Reset for each converter, so that a target left by an earlier one cannot satisfy the
        // check below.
        CClassInfo* target = nullptr;
        if (const char* label = t->CanTranslate(object, &target)) {
            EXPECT_NE(target, nullptr);
            labels.insert(label);
        }
    }
    return labels;
}

TEST(Translator, OffersEachConverterThatAppliesUnderItsLabel)
{
    CTestShape shape;
    CTestSquare square;
    CTestRoundedSquare rounded;
    CTestCircle circle;
    struct {
        CObject* m_pObject;
        std::set<std::string> m_Labels;
    } const cases[] = {
        // Exactly a square: not offered "Square"; the unlabelled converter offers its class name.
        {&square, {"Circle", "TestRoundedSquare"}},
        // A kind of square but not exactly one: offered "Square"; already the rounded class.
        {&rounded, {"Square", "Circle"}},
        {&circle, {"TestRoundedSquare"}},
        {&shape, {"TestRoundedSquare"}},
        {nullptr, {}},
    };
    // A circle is a shape but no square, so both converters that start from a square pass it by. A
    // null object gets no offers at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pObject ? c.m_pObject->GetClassInfo()->GetClassName() : "null");
        EXPECT_EQ(Offers(c.m_pObject), c.m_Labels);
    }

    CClassInfo* target = nullptr;
    ASSERT_NE(s_SquareToCircle.CanTranslate(&square, &target), nullptr);
    EXPECT_EQ(target, CTestCircle::SGetClassInfo());
    // The target parameter is optional: with null the label still comes back.
    EXPECT_STREQ(s_SquareToCircle.CanTranslate(&square, nullptr), "Circle");
}

TEST(Translator, ListRunsFromTheLastConstructedAndForgetsConvertersThatGoAway)
{
    // Ours were constructed together, so they stand in reverse order.
    std::vector<CTranslator*> ours;
    for (CTranslator* t = CTranslator::GetpFirstTranslator(); t; t = t->GetpNextTranslator())
        if (IsOneOfOurs(t))
            ours.push_back(t);
    // A new converter goes to the front, so construction in the order square, circle, rounded
    // square reads back the other way round.
    EXPECT_EQ(ours, (std::vector<CTranslator*>{&s_ToRoundedSquare, &s_SquareToCircle, &s_ToSquare}));

    CTranslator* head = CTranslator::GetpFirstTranslator();
    {
        // Lives in a block of its own so that its destructor runs before the last check. It must
        // unlink itself there, or the list would start at a dead stack object.
        CGenericTranslator<CTestCircle, CTestSquare> local("Local");
        EXPECT_EQ(CTranslator::GetpFirstTranslator(), &local);
        EXPECT_EQ(local.GetpNextTranslator(), head);
    }
    EXPECT_EQ(CTranslator::GetpFirstTranslator(), head);
}

TEST(Translator, ConvertingKeepsSharedAndMappedPropertiesAndDeletesTheOld)
{
    CTestSquare* square = new CTestSquare;
    square->ResetToDefault();
    square->m_Colour = 7;
    square->m_Side = 9;
    const int destroyedBefore = s_SquaresDestroyed;
    // Consumes its argument: square dangles after this call, and the returned object belongs to
    // the caller, who deletes it.
    CObject* converted = s_SquareToCircle.DoTranslate(square);
    EXPECT_EQ(s_SquaresDestroyed, destroyedBefore + 1);
    CTestCircle* circle = TemplateSafeCast<CTestCircle>(converted);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetClassInfo(), CTestCircle::SGetClassInfo());
    EXPECT_EQ(circle->m_Colour, 7);  // shared by both classes
    EXPECT_EQ(circle->m_Radius, 9);  // "Side" -> "Radius"
    delete circle;

    // Down to a base class: what the base declares stays, the rest is gone.
    CTestRoundedSquare* rounded = new CTestRoundedSquare;
    rounded->ResetToDefault();
    rounded->m_Colour = 3;
    rounded->m_Side = 12;
    rounded->m_Corner = 8;
    converted = s_ToSquare.DoTranslate(rounded);
    ASSERT_NE(converted, nullptr);
    // Compares the exact class, since a rounded square would pass a cast to CTestSquare as well.
    EXPECT_EQ(converted->GetClassInfo(), CTestSquare::SGetClassInfo());
    // Built from the defaults plus the two values that should survive, so IsSame also catches a
    // change in a property not named here. The corner of 8 has no place in a square.
    CTestSquare expected;
    expected.ResetToDefault();
    expected.m_Colour = 3;
    expected.m_Side = 12;
    EXPECT_TRUE(converted->IsSame(&expected));
    delete converted;

    // Up to a derived class: the new fields take their defaults.
    CTestShape* shape = new CTestShape;
    shape->ResetToDefault();
    shape->m_Colour = 5;
    CTestRoundedSquare* grown = TemplateSafeCast<CTestRoundedSquare>(s_ToRoundedSquare.DoTranslate(shape));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->m_Colour, 5);
    // The shape had no side or corner to copy, so the declared defaults 2 and 3 appear.
    EXPECT_EQ(grown->m_Side, 2);
    EXPECT_EQ(grown->m_Corner, 3);
    delete grown;
}

}  // namespace
