// The generator's machinery: object records applied through each property's own parser (nested
// objects included) and refused with the file and key named; the synthesiser's level and WAVE
// form; the PNG encoder against the engine's reader.
#include <gtest/gtest.h>

#include <cmath>

#include "DataFiles.h"
#include "ObjectRecords.h"
#include "Synth.h"
#include "TempDataFolder.h"
#include "image/Frame.h"
#include "image/PNGFileIO.h"
#include "object/JStringProperty.h"
#include "object/ListProperty.h"
#include "object/ObjectArrayProperty.h"
#include "object/ObjectProperty.h"
#include "object/PObjectProperty.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyTypes.h"
#include "runtime/VirtualArray.h"

namespace {

// Code and name pairs: a record's "Blue" is stored as 2. The last row repeats Red's 0, so only its
// null name sets it apart.
const CCodeStringTable kColours[] = {{0, "Red", nullptr}, {1, "Green", nullptr}, {2, "Blue", nullptr}, {0, nullptr, nullptr}};
CCodeTableList s_ColourList(kColours);

}  // namespace

// "Strength" (default 3) and "Label".
class CRecipePart : public CObject {
    DECLARE_PERSISTENT_CLASS(CRecipePart, CObject)
    CRecipePart() { InitProperties(); }
    ~CRecipePart() override { FreeProperties(); }

    // Starts at 0 while the property's default is 3, so a 3 read back shows that the default was
    // applied by the property and not by this initialiser.
    int m_Strength = 0;
    CJString m_Label;
};

// A part with "Glow" too.
class CRecipeFancyPart : public CRecipePart {
    DECLARE_PERSISTENT_CLASS(CRecipeFancyPart, CRecipePart)
    CRecipeFancyPart() { InitProperties(); }
    ~CRecipeFancyPart() override { FreeProperties(); }

    float m_Glow = 0.0f;
};

// One key of every kind a record may set.
class CRecipeHolder : public CObject {
    DECLARE_PERSISTENT_CLASS(CRecipeHolder, CObject)
    CRecipeHolder() { InitProperties(); }
    ~CRecipeHolder() override { FreeProperties(); }

    int m_Count = 0;
    unsigned int m_Colour = 0;
    // Typed as the base part, but the object behind it may be of a derived class, as the fancy
    // part in the first test is.
    CRecipePart* m_pPart = nullptr;
    CRecipePart m_Embedded;
    // One block of parts held by value, so every element is exactly a CRecipePart. Parts of mixed
    // classes need m_pPointers, where each element is an object of its own.
    CRecipePart* m_pParts = nullptr;
    unsigned int m_NumParts = 0;
    CObject** m_pPointers = nullptr;
    unsigned int m_NumPointers = 0;
};

IMPLEMENT_PERSISTENT_CLASS(CRecipePart, 1.0f)

void CRecipePart::AddProperties()
{
    AddProperty(new CIntProperty("Strength", &CRecipePart::m_Strength, eEditable, 3));
    AddProperty(new CJStringProperty("Label", &CRecipePart::m_Label, eEditable, ""));
}

IMPLEMENT_PERSISTENT_CLASS(CRecipeFancyPart, 1.0f)

void CRecipeFancyPart::AddProperties()
{
    AddProperty(new CFloatProperty("Glow", &CRecipeFancyPart::m_Glow, eEditable, 0.25f));
}

IMPLEMENT_PERSISTENT_CLASS(CRecipeHolder, 1.0f)

void CRecipeHolder::AddProperties()
{
    AddProperty(new CIntProperty("Count", &CRecipeHolder::m_Count, eEditable, 1, nullptr, 0, 100));
    AddProperty(new CListProperty("Colour", &CRecipeHolder::m_Colour, &s_ColourList, eEditable, "Red"));
    // The class given here bounds what the key takes: a CRecipeFancyPart passes because it derives
    // from CRecipePart, a CRecipeHolder is refused.
    AddProperty(new CPObjectProperty("Part", &CRecipeHolder::m_pPart, CRecipePart::SGetClassInfo(), eEditable));
    AddProperty(new CObjectProperty("Embedded", &CRecipeHolder::m_Embedded, eEditable));
    AddProperty(new CObjectArrayProperty("Parts", &CRecipeHolder::m_NumParts, nullptr, &CRecipeHolder::m_pParts,
                                         eEditable));
    // The inner property describes one slot of the array, not a member of the holder, so it gets
    // the size of one pointer and a typed null instead of a member's address.
    AddProperty(new CPropertyArrayProperty("Pointers", &CRecipeHolder::m_NumPointers, &CRecipeHolder::m_pPointers,
                                           new CPObjectProperty("Pointer", 0, sizeof(CObject*), (CObject**)nullptr,
                                                                CRecipePart::SGetClassInfo(), eEditable),
                                           eEditable));
}

namespace {

using StarterRecords = CTempDataFolderTest;

// The caller owns the object that comes back and deletes it.
CObject* LoadBack(const char* path)
{
    CJString name(path);
    return CObject::NewAndLoad(&name, 0, false, nullptr, false, true, nullptr);
}

}  // namespace

// Writes the record to disk and loads the file again, so each value has to survive both the parser
// and the saved form.
TEST_F(StarterRecords, EveryKeyGoesThroughItsPropertysParserNestedObjectsToo)
{
    const CObjectRecord record{
        "CRecipeHolder",
        "Records/Holder.Object.txt",
        {{"Count", "7"},
         {"Colour", "Blue"},
         {"Part", Nested("CRecipeFancyPart", {{"Strength", "9"}, {"Glow", "0.5"}})},
         {"Embedded", Nested("CRecipePart", {{"Label", "Inside"}})},
         {"Parts", std::vector<CRecipeObject>{Nested("CRecipePart", {{"Strength", "1"}}),
                                              Nested("CRecipePart", {{"Strength", "2"}})}},
         {"Pointers", std::vector<CRecipeObject>{Nested("CRecipePart"), Nested("CRecipeFancyPart", {{"Label", "Two"}})}}}};
    std::string error;
    ASSERT_TRUE(WriteObjectRecord(record, &error)) << error;

    CObject* loaded = LoadBack("Records/Holder.Object.txt");
    auto* holder = TemplateSafeCast<CRecipeHolder>(loaded);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->m_Count, 7);
    EXPECT_EQ(holder->m_Colour, 2u);
    // The member's static type says only CRecipePart. The cast shows that the derived class named
    // in the record was kept, without which "Glow" would have nowhere to go.
    auto* part = TemplateSafeCast<CRecipeFancyPart>(holder->m_pPart);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->m_Strength, 9);
    // Exact comparison is fine here, as 0.5 has an exact binary form.
    EXPECT_EQ(part->m_Glow, 0.5f);
    EXPECT_STREQ(holder->m_Embedded.m_Label.GetCharPtr(), "Inside");
    // The record sets only "Label" on the embedded part, so its strength must be the property's
    // default.
    EXPECT_EQ(holder->m_Embedded.m_Strength, 3);
    ASSERT_EQ(holder->m_NumParts, 2u);
    EXPECT_EQ(holder->m_pParts[0].m_Strength, 1);
    EXPECT_EQ(holder->m_pParts[1].m_Strength, 2);
    ASSERT_EQ(holder->m_NumPointers, 2u);
    // Compares the exact class, since a cast to CRecipePart would also succeed for a fancy part.
    EXPECT_EQ(holder->m_pPointers[0]->GetClassInfo(), CRecipePart::SGetClassInfo());
    auto* second = TemplateSafeCast<CRecipeFancyPart>(holder->m_pPointers[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->m_Label.GetCharPtr(), "Two");
    delete loaded;
}

TEST_F(StarterRecords, AFaultyRecordStopsNamingItsFileAndKey)
{
    struct Case {
        CObjectRecord m_Record;
        const char* m_Expected;
    };
    // Each record has a single fault: an unknown class, a misspelt key, a key in the wrong case, a
    // value outside the colour table, a misspelt key one level down, an object of an unrelated
    // class, and an object given to a plain number. The nested misspelling must be reported
    // against the inner class, not the holder.
    const Case cases[] = {
        {{"CNoSuchClass", "Records/A.Object.txt", {}}, "unknown class \"CNoSuchClass\""},
        {{"CRecipeHolder", "Records/B.Object.txt", {{"Cuont", "3"}}}, "unknown key \"Cuont\" for CRecipeHolder"},
        {{"CRecipeHolder", "Records/C.Object.txt", {{"count", "3"}}}, "(the key is \"Count\")"},
        {{"CRecipeHolder", "Records/D.Object.txt", {{"Colour", "Purple"}}},
         "key \"Colour\": Fatal not found when looking for Purple"},
        {{"CRecipeHolder", "Records/E.Object.txt", {{"Part", Nested("CRecipePart", {{"Strenght", "1"}})}}},
         "unknown key \"Strenght\" for CRecipePart"},
        {{"CRecipeHolder", "Records/F.Object.txt", {{"Part", Nested("CRecipeHolder")}}}, "key \"Part\""},
        {{"CRecipeHolder", "Records/G.Object.txt", {{"Count", Nested("CRecipePart")}}}, "key \"Count\" holds no objects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Record.m_Path);
        std::string error;
        EXPECT_FALSE(WriteObjectRecord(c.m_Record, &error));
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: the message must begin with the record's path, a colon and a space.
        EXPECT_EQ(error.rfind(c.m_Record.m_Path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.m_Expected), std::string::npos) << error;
        // A refused record must leave no file behind.
        EXPECT_FALSE(Exists(Data(c.m_Record.m_Path)));
    }
}

TEST_F(StarterRecords, RecordsWaitForEveryClassTheyName)
{
    std::string missing;
    EXPECT_TRUE(RecordClassesAreRegistered({"CRecipeHolder", "x", {{"Part", Nested("CRecipeFancyPart")}}}, &missing));
    // The outer class is registered here, so the refusal can come only from looking into the
    // nested object.
    EXPECT_FALSE(RecordClassesAreRegistered({"CRecipeHolder", "x", {{"Part", Nested("CLaterPart")}}}, &missing));
    EXPECT_EQ(missing, "CLaterPart");
    EXPECT_FALSE(RecordClassesAreRegistered({"CLaterLayout", "x", {}}, &missing));
    // The string still held "CLaterPart" from the call before, so this also shows that a new
    // failure overwrites it.
    EXPECT_EQ(missing, "CLaterLayout");
}

TEST(StarterSynth, EffectsPeakAtMinus3dBAndWriteSixteenBitPcm)
{
    CVoice tone;
    tone.m_Wave = CWave::eSquare;
    tone.m_Frequency = 440.0f;
    tone.m_Volume = 5.0f;  // far too loud before normalising
    const CSoundRecipe recipe{"Sounds/Test.wav", 0.1f, {tone}};
    const std::vector<float> samples = RenderSound(recipe);
    // 0.1 s giving 2205 samples means 22050 samples a second.
    ASSERT_EQ(samples.size(), 2205u);
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    // A level in decibels becomes an amplitude by 10^(dB/20), here about 0.708 of full scale.
    EXPECT_NEAR(peak, std::pow(10.0f, -3.0f / 20.0f), 1e-5f);
    EXPECT_EQ(RenderSound(recipe), samples) << "the same recipe renders the same samples";

    // With no voices the peak is 0, so there is nothing to scale by. A division by that peak would
    // give NaN, which the comparison with 0 below would catch.
    const CSoundRecipe silence{"Sounds/Quiet.wav", 0.05f, {}};
    const std::vector<float> quiet = RenderSound(silence);
    // 0.05 s comes to 1102.5 samples, and the half is rounded up.
    EXPECT_EQ(quiet.size(), 1103u);
    EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](float s) { return s == 0.0f; }));

    const std::vector<unsigned char> wav = EncodeWAV({0.5f, -1.0f, 2.0f}, 1, kSoundRate);
    // A 44-byte header, then three mono samples of two bytes each, low byte first.
    ASSERT_EQ(wav.size(), 44u + 6u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // Full scale is 32767, so 0.5 comes to 16383.5 before rounding.
    EXPECT_EQ(wav[44] | (wav[45] << 8), 16384);                      // 0.5 rounded
    // The two bytes combine to the positive int 32769. The cast to 16 bits brings the sign back.
    EXPECT_EQ(int16_t(wav[46] | (wav[47] << 8)), -32767);            // -1
    EXPECT_EQ(int16_t(wav[48] | (wav[49] << 8)), 32767);             // clipped
}

TEST(StarterPng, OpaqueFramesAreRgbAndTranslucentOnesRgbaPixelForPixel)
{
    for (const unsigned int alpha : {255u, 128u}) {
        SCOPED_TRACE(alpha);
        CFrame frame;
        // Width and height differ, and red follows x while green follows y, so swapped axes or
        // channels would show. The largest values, 160 and 140, stay within a byte.
        frame.Initialize(5, 3, 32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                frame.PSet(x, y, CColor(unsigned(40 * x), unsigned(70 * y), 200, alpha));
        const std::vector<unsigned char> png = EncodePNG(frame);
        CPNGFileIO reader;
        // The encoder picks the format from the pixels: full alpha throughout gives 24 bits, while
        // 128 needs the fourth channel.
        EXPECT_EQ(reader.GetBitDepth(png.data(), png.size()), alpha == 255 ? 24u : 32u);
        CFrame back;
        ASSERT_NE(reader.ReadBitsFromBuffer(&back, png.data(), png.size(), "test.png", 32), 0u);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                CColor a;
                CColor b;
                // The expected colour is read from the source frame, not worked out again, so both
                // sides pass through the same pixel access.
                frame.PPoint(x, y, &a);
                back.PPoint(x, y, &b);
                EXPECT_EQ(b.GetRed(), a.GetRed());
                EXPECT_EQ(b.GetGreen(), a.GetGreen());
                EXPECT_EQ(b.GetBlue(), a.GetBlue());
                // The opaque file stores no alpha, so there is none to compare in that case.
                if (alpha != 255) {
                    EXPECT_EQ(b.GetAlpha(), a.GetAlpha());
                }
            }
        EXPECT_EQ(EncodePNG(frame), png) << "the same pixels make the same file";
    }
}
