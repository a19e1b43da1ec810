// Object deltas: the per-object loop of "unchanged" bits and the value types' encodings, sent
// against a reference copy and applied to the receiver's copy of that reference.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "object/DynamicPropertyRegistry.h"
#include "object/NetworkMessageStream.h"
#include "object/ObjectProperty.h"
#include "object/PropertyDeclaration.h"
#include "object/PropertyTypes.h"
#include "TestClasses.h"

// Every value type, with ranges chosen so that each encoding shows.
class CTestDeltaValues : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestDeltaValues, CObject)
    CTestDeltaValues() { InitProperties(); }
    ~CTestDeltaValues() override { FreeProperties(); }

    int SetPercent(int value)
    {
        ++m_SetterCalls;
        m_Percent = value;
        return value;
    }

    int m_Count = 0;           // "Count", unranged: raw 32 bits
    int m_Percent = 0;         // "Percent", 0..100, with a setter
    int m_Level = 0;           // "Level", 0..7: a range of all ones
    long m_Long = 0;           // "Long Value", -10..10
    long m_LongRaw = 0;        // "Long Raw", unranged
    unsigned int m_Mode = 0;   // "Mode", 1..9 with the special value 0 "none": raw
    unsigned int m_Small = 0;  // "Small", 0..5
    unsigned int m_Big = 0;    // "Big", with units: 0..4294967294, raw
    unsigned int m_Edge = 0;   // "Edge", 0..0x7FFFFFFE: the widest ranged unsigned
    bool m_Enabled = false;    // "Enabled"
    unsigned int m_Bits = 0;   // "Bit One" (mask 1) and "Bit Four" (mask 4)
    float m_Speed = 0.0f;      // "Speed", 0..10
    long long m_Wide = 0;      // "Wide"
    int m_SetterCalls = 0;     // not persistent
};

// An object embedded in another.
class CTestDeltaOwner : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestDeltaOwner, CObject)
    CTestDeltaOwner() { InitProperties(); }
    ~CTestDeltaOwner() override { FreeProperties(); }

    int m_Volume = 0;            // "Volume"
    CTestDeltaValues m_Values;   // "Values"
};

IMPLEMENT_PERSISTENT_CLASS(CTestDeltaValues, 1.0f)

void CTestDeltaValues::AddProperties()
{
    typedef CTestDeltaValues V;
    auto d = Declare<V>();
    d.Int("Count", &V::m_Count).Default(5);
    d.Int("Percent", &V::m_Percent).Setter(&V::SetPercent).Default(50).Range(0, 100);
    d.Int("Level", &V::m_Level).Range(0, 7);
    d.Long("Long Value", &V::m_Long).Default(-1).Range(-10, 10);
    d.Long("Long Raw", &V::m_LongRaw);
    d.Uint("Mode", &V::m_Mode).Default(3).Range(1, 9).SpecialValue(0, "none");
    d.Uint("Small", &V::m_Small).Default(1).Range(0, 5);
    d.Uint("Big", &V::m_Big).Units("units").Default(7);
    d.Uint("Edge", &V::m_Edge).Range(0, 0x7FFFFFFEu);
    d.Bool("Enabled", &V::m_Enabled).Default(true);
    d.Bit("Bit One", &V::m_Bits, 1u);
    d.Bit("Bit Four", &V::m_Bits, 4u).Default(true);
    d.Float("Speed", &V::m_Speed).Default(2.5f).Range(0.0f, 10.0f).Step(0.5f);
    d.LongLong("Wide", &V::m_Wide).Default(1234567890123LL);
}

IMPLEMENT_PERSISTENT_CLASS(CTestDeltaOwner, 1.0f)

void CTestDeltaOwner::AddProperties()
{
    auto d = Declare<CTestDeltaOwner>();
    d.Int("Volume", &CTestDeltaOwner::m_Volume).Default(5);
    d.Object("Values", &CTestDeltaOwner::m_Values);
}

namespace {

typedef CTestDeltaValues V;

CIntProperty* const g_pDeltaBonus =
    new CIntProperty("Delta Bonus", 0, uint32_t(sizeof(int)), nullptr, eEditable, 0, 0, 1000);
CAutoRegisterDynamicProperty s_RegisterDeltaBonus(g_pDeltaBonus, CTestDeltaValues::SGetClassInfo(),
                                                  CDynamicPropertyRegistry::eAttachedByCodeOnly, nullptr);

// Descriptors: 0 is the root's "Dynamic Properties", then the fields above in order.
constexpr uint32_t kDescriptorCount = 15;

const CProperty* Descriptor(const char* key) { return V::SGetClassInfo()->FindProperty(key); }

// Every field away from its default.
void ChangeEverything(V& v)
{
    v.m_Count = -123456789;
    v.m_Percent = 37;
    v.m_Level = 7;
    v.m_Long = -10;
    v.m_LongRaw = -2000000000L;
    v.m_Mode = 0;
    v.m_Small = 5;
    v.m_Big = 0xFFFFFFFEu;
    v.m_Edge = 0x7FFFFFFEu;
    v.m_Enabled = false;
    v.m_Bits = 1u;
    v.m_Speed = -3.75f;  // raw on the wire: a float is never clamped there
    v.m_Wide = LLONG_MIN;
}

// What the sender wrote, as a receiver's stream.
void Deliver(const CNetworkMessageStream& sent, CNetworkMessageStream& received, uint32_t length)
{
    received.FillBuffer(sent.GetBuffer(), length);
}

}  // namespace

TEST(ObjectDelta, ChangesReachTheReceiversCopyOfTheReference)
{
    const struct {
        const char* name;
        std::function<void(V&)> change;
    } cases[] = {
        {"nothing", [](V&) {}},
        {"unranged int", [](V& v) { v.m_Count = INT_MIN; }},
        {"ranged int at its ends", [](V& v) { v.m_Percent = 100; v.m_Level = 7; }},
        {"ranged int in the short codes", [](V& v) { v.m_Percent = 63; }},
        {"long", [](V& v) { v.m_Long = 10; v.m_LongRaw = INT_MAX; }},
        {"unsigned special value", [](V& v) { v.m_Mode = 0; }},
        {"unsigned ranged", [](V& v) { v.m_Small = 0; v.m_Edge = 0x3FFFFFFFu; }},
        {"unsigned full range", [](V& v) { v.m_Big = 0xFFFFFFFEu; }},
        {"bool and bits", [](V& v) { v.m_Enabled = false; v.m_Bits = 1u; }},
        {"float and 64-bit", [](V& v) { v.m_Speed = 9.75f; v.m_Wide = -1; }},
        {"dynamic property", [](V& v) { g_pDeltaBonus->SetValue(&v, 777); }},
        {"everything", [](V& v) { ChangeEverything(v); g_pDeltaBonus->SetValue(&v, 3); }},
    };
    V reference;
    reference.ResetToDefault();
    for (const auto& c : cases) {
        V sender;
        sender.Copy(&reference);
        c.change(sender);
        for (const bool withReference : {true, false}) {
            CNetworkMessageStream sent;
            sender.WriteDeltasToNetwork(&sent, withReference ? &reference : nullptr);

            V receiver;
            receiver.Copy(&reference);
            receiver.m_Bits |= 0x100u;  // no property's bit: deltas must leave it alone
            receiver.m_SetterCalls = 0;
            CNetworkMessageStream received;
            Deliver(sent, received, sent.GetLength());
            receiver.ReadDeltasFromNetwork(&received);

            EXPECT_FALSE(received.GetFailed()) << c.name;
            EXPECT_EQ(received.GetReadPosition(), sent.GetLength()) << c.name;
            EXPECT_TRUE(receiver.IsSame(&sender)) << c.name << (withReference ? "" : " (no reference)");
            EXPECT_EQ(receiver.m_SetterCalls, 0) << c.name;
            EXPECT_EQ(receiver.m_Bits & 0x100u, 0x100u) << c.name;
        }
    }
}

TEST(ObjectDelta, AnUnchangedObjectSendsOneSetBitPerDescriptor)
{
    ASSERT_EQ(V::SGetClassInfo()->GetPropertyCount(), kDescriptorCount);
    V reference, sender;
    reference.ResetToDefault();
    ChangeEverything(reference);
    g_pDeltaBonus->SetValue(&reference, 12);
    sender.Copy(&reference);

    CNetworkMessageStream sent;
    sender.WriteDeltasToNetwork(&sent, &reference);
    // 15 set bits, least significant first.
    ASSERT_EQ(sent.GetLength(), 2u);
    EXPECT_EQ(sent.GetBuffer()[0], 0xFF);
    EXPECT_EQ(sent.GetBuffer()[1], 0x7F);

    // An embedded object that did not change costs its owner's one bit, not its own fields.
    CTestDeltaOwner owner, ownerReference;
    ownerReference.ResetToDefault();
    owner.Copy(&ownerReference);
    CNetworkMessageStream ownerSent;
    owner.WriteDeltasToNetwork(&ownerSent, &ownerReference);
    ASSERT_EQ(ownerSent.GetLength(), 1u);
    EXPECT_EQ(ownerSent.GetBuffer()[0], 0x07);
}

TEST(ObjectDelta, EachTypeUsesItsOwnEncoding)
{
    // bits: the width of the field's delta; ranged integers as the range needs (a range whose
    // size is not a power of two gives the offsets around its middle one bit less), anything
    // unranged or with special values as its raw value.
    const struct {
        const char* key;
        std::function<void(V&)> set;
        uint32_t bits;
    } cases[] = {
        {"Percent", [](V& v) { v.m_Percent = 50; }, 6},   // 0..100: offsets 37..63 in 6 bits
        {"Percent", [](V& v) { v.m_Percent = 10; }, 7},
        {"Percent", [](V& v) { v.m_Percent = 100; }, 7},
        {"Level", [](V& v) { v.m_Level = 5; }, 3},        // 0..7: always 3 bits
        {"Long Value", [](V& v) { v.m_Long = 0; }, 4},    // -10..10: -5..5 in 4 bits
        {"Long Value", [](V& v) { v.m_Long = -10; }, 5},
        {"Long Value", [](V& v) { v.m_Long = 10; }, 5},
        {"Small", [](V& v) { v.m_Small = 2; }, 2},        // 0..5: offsets 2 and 3 in 2 bits
        {"Small", [](V& v) { v.m_Small = 5; }, 3},
        {"Edge", [](V& v) { v.m_Edge = 0x3FFFFFFFu; }, 30},
        {"Edge", [](V& v) { v.m_Edge = 7u; }, 31},
        {"Enabled", [](V& v) { v.m_Enabled = true; }, 1},
        {"Bit Four", [](V& v) { v.m_Bits = 4u; }, 1},
        {"Count", [](V& v) { v.m_Count = 9; }, 32},
        {"Long Raw", [](V& v) { v.m_LongRaw = -9; }, 32},
        {"Mode", [](V& v) { v.m_Mode = 4; }, 32},         // has a special value
        {"Big", [](V& v) { v.m_Big = 4; }, 32},           // range beyond 0x7FFFFFFE
        {"Speed", [](V& v) { v.m_Speed = 4.0f; }, 32},
        {"Wide", [](V& v) { v.m_Wide = 4; }, 64},
    };
    for (const auto& c : cases) {
        V sender;
        sender.ResetToDefault();
        c.set(sender);
        const CProperty* property = Descriptor(c.key);
        ASSERT_NE(property, nullptr) << c.key;
        CNetworkMessageStream sent;
        property->WriteDeltasToNetwork(AsInstanceData(&sender), &sent, nullptr);
        sent.WriteBits(0xA5, 8);  // a marker right behind the field's bits

        CNetworkMessageStream received;
        Deliver(sent, received, sent.GetLength());
        for (uint32_t left = c.bits; left > 0;) {
            const uint32_t n = left > 32 ? 32 : left;
            received.ReadBits(n);
            left -= n;
        }
        EXPECT_EQ(received.ReadBits(8), 0xA5u) << c.key << " " << c.bits;
        EXPECT_EQ(received.GetReadPosition(), sent.GetLength()) << c.key << " " << c.bits;
        EXPECT_FALSE(received.GetFailed()) << c.key;
    }

    // Raw values are little-endian and exactly their own size.
    V sender;
    sender.ResetToDefault();
    sender.m_Count = 0x12345678;
    CNetworkMessageStream sent;
    Descriptor("Count")->WriteDeltasToNetwork(AsInstanceData(&sender), &sent, nullptr);
    ASSERT_EQ(sent.GetLength(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(sent.GetBuffer(), sent.GetBuffer() + 4),
              (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12}));
}

TEST(ObjectDelta, RangedValuesOutsideTheirRangeArriveClamped)
{
    const struct {
        const char* key;
        std::function<void(V&)> set;
        std::function<long long(const V&)> get;
        long long expected;
    } cases[] = {
        {"Percent", [](V& v) { v.m_Percent = 250; }, [](const V& v) { return (long long)v.m_Percent; }, 100},
        {"Percent", [](V& v) { v.m_Percent = -5; }, [](const V& v) { return (long long)v.m_Percent; }, 0},
        {"Long Value", [](V& v) { v.m_Long = 1000; }, [](const V& v) { return (long long)v.m_Long; }, 10},
        // Compared as unsigned: a value above 0x7FFFFFFF is above the maximum, not below the minimum.
        {"Small", [](V& v) { v.m_Small = 0x80000000u; }, [](const V& v) { return (long long)v.m_Small; }, 5},
    };
    for (const auto& c : cases) {
        V sender, receiver;
        sender.ResetToDefault();
        receiver.ResetToDefault();
        c.set(sender);
        CNetworkMessageStream sent, received;
        Descriptor(c.key)->WriteDeltasToNetwork(AsInstanceData(&sender), &sent, nullptr);
        Deliver(sent, received, sent.GetLength());
        Descriptor(c.key)->ReadDeltasFromNetwork(AsInstanceData(&receiver), &received);
        EXPECT_FALSE(received.GetFailed()) << c.key;
        EXPECT_EQ(c.get(receiver), c.expected) << c.key;
    }
}

TEST(ObjectDelta, EmbeddedObjectsSendTheirOwnDeltas)
{
    CTestDeltaOwner reference, sender, receiver;
    reference.ResetToDefault();
    sender.Copy(&reference);
    sender.m_Values.m_Percent = 99;
    sender.m_Values.m_Wide = 42;
    receiver.Copy(&reference);

    CNetworkMessageStream sent, received;
    sender.WriteDeltasToNetwork(&sent, &reference);
    Deliver(sent, received, sent.GetLength());
    receiver.ReadDeltasFromNetwork(&received);
    EXPECT_FALSE(received.GetFailed());
    EXPECT_TRUE(receiver.IsSame(&sender));
}

TEST(ObjectDelta, AReferenceOfAnotherClassCountsAsNone)
{
    V sender;
    sender.ResetToDefault();
    ChangeEverything(sender);
    CTestOneProperty stranger;  // smaller, with other fields: never compared field by field
    stranger.ResetToDefault();

    CNetworkMessageStream againstStranger, againstNothing;
    sender.WriteDeltasToNetwork(&againstStranger, &stranger);
    sender.WriteDeltasToNetwork(&againstNothing, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(againstStranger.GetBuffer(), againstStranger.GetBuffer() + againstStranger.GetLength()),
              std::vector<uint8_t>(againstNothing.GetBuffer(), againstNothing.GetBuffer() + againstNothing.GetLength()));
}

TEST(ObjectDelta, ATruncatedDeltaFailsTheStreamAndAppliesOnlyWholeFields)
{
    V reference, sender;
    reference.ResetToDefault();
    sender.Copy(&reference);
    ChangeEverything(sender);
    CClassInfo* record = V::SGetClassInfo();

    for (const bool withReference : {true, false}) {
        CNetworkMessageStream sent;
        sender.WriteDeltasToNetwork(&sent, withReference ? &reference : nullptr);
        for (uint32_t length = 0; length < sent.GetLength(); ++length) {
            V receiver;
            receiver.Copy(&reference);
            receiver.m_SetterCalls = 0;
            CNetworkMessageStream received;
            Deliver(sent, received, length);
            receiver.ReadDeltasFromNetwork(&received);
            EXPECT_TRUE(received.GetFailed()) << length;
            EXPECT_EQ(receiver.m_SetterCalls, 0) << length;

            // Every field holds the sender's value up to the fault and its own after it; none
            // holds anything else.
            bool pastTheFault = false;
            for (uint32_t i = 1; i < record->GetPropertyCount(); ++i) {
                const CProperty* property = record->GetProperty(i);
                const bool asSent = property->IsSame(AsInstanceData(&receiver), AsInstanceData(&sender), property);
                const bool asBefore =
                    property->IsSame(AsInstanceData(&receiver), AsInstanceData(&reference), property);
                EXPECT_TRUE(asSent || asBefore) << length << " " << property->GetName();
                if (!asSent)
                    pastTheFault = true;
                else
                    EXPECT_FALSE(pastTheFault) << length << " " << property->GetName();
            }

            // Once failed, the stream applies nothing more.
            V next;
            next.Copy(&reference);
            next.ReadDeltasFromNetwork(&received);
            EXPECT_TRUE(next.IsSame(&reference)) << length;
        }
    }
}
