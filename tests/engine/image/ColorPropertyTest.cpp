// Colour properties: text, binary and delta forms, comparison and defaults.
#include <gtest/gtest.h>

#include <string>

#include "image/ColorProperty.h"
#include "runtime/MemFile.h"
#include "object/NetworkMessageStream.h"
#include "object/ObjectStream.h"
#include "object/PropertyDeclaration.h"

namespace {

// "Tint" without alpha (default white), "Glow" with alpha (default: opaque black).
class CTestColors : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestColors, CObject)
    CTestColors() { InitProperties(); }
    // Pairs with the constructor's InitProperties, so every CTestColors sets up and gives back its
    // property data exactly once.
    ~CTestColors() override { FreeProperties(); }

    CColor m_Tint;
    CColor m_Glow;
};

IMPLEMENT_PERSISTENT_CLASS(CTestColors, 1.0f)

void CTestColors::AddProperties()
{
    auto d = Declare<CTestColors>();
    // No IncludeAlpha here, so the text, binary and delta forms of Tint carry three channels, and
    // alpha comes back as 255.
    d.Add<CColorRow>("Tint", &CTestColors::m_Tint).Default(255, 255, 255, 255);
    d.Add<CColorRow>("Glow", &CTestColors::m_Glow).IncludeAlpha();
}

// The cast is unchecked, so the key must name a property declared with CColorRow; here that means
// Tint or Glow.
const CColorProperty* Property(const char* key)
{
    return static_cast<const CColorProperty*>(CTestColors::SGetClassInfo()->FindProperty(key));
}

// Writes the object into a memory stream and reads the same stream back. Writing leaves the
// position at the end, so the stream must be sought to 0 before the read, and the string is sized
// from the stream length first.
std::string Text(CObject& object)
{
    CObjectStream stream;
    stream.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, CObjectStream::eReferencesOff);
    object.WriteAscii(&stream, true);
    stream.Flush();
    std::string bytes(size_t(stream.GetLength()), '\0');
    stream.SeekAbsolute(0);
    stream.Read(bytes.data(), bytes.size());
    return bytes;
}

// The bytes go into the buffer before the stream is opened on it, and the buffer is rewound so
// that the first read starts at byte 0.
void OpenReader(CObjectStream& stream, const std::string& bytes)
{
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->Write(bytes.data(), bytes.size());
    buffer->SeekAbsolute(0);
    stream.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
}

// Packs red into the top byte and alpha into the lowest, so expected values read in r, g, b, a
// order: (1, 2, 3, 4) gives 0x01020304. GetColor32 differs, as it has alpha on top.
uint32_t Channels(const CColor& color)
{
    return color.GetRed() << 24 | color.GetGreen() << 16 | color.GetBlue() << 8 | color.GetAlpha();
}

}  // namespace

TEST(ColorProperty, ReadsThreeOrFourChannelsAndAlphaDefaultsTo255)
{
    struct Case {
        const char* key;
        const char* text;
        uint32_t expected;  // r, g, b, a bytes
    } cases[] = {
        {"Tint", "255,0,128", 0xFF0080FF},
        {"Tint", "1,2,3,4", 0x010203FF},  // no alpha form: the fourth number is not read
        {"Glow", "1,2,3,4", 0x01020304},
        {"Glow", "1,2,3", 0x010203FF},
        {"Glow", "300,-5,7,1000", 0xFF0007FF},  // channels are kept within 0..255
        {"Tint", "9", 0x09FFFFFF},               // missing channels keep their value
        {"Tint", "junk", 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        CTestColors colors;
        colors.ResetToDefault();
        // Glow starts with alpha 5, so the 255 expected for "1,2,3" can only come from reading the
        // text, not from a value left in place. Tint starts from its white default, which is why
        // "9" gives 0x09FFFFFF.
        colors.m_Glow.SetFast(5, 5, 5, 5);
        colors.SetPropertyFromAscii(Property(c.key), c.text, nullptr);
        const CColor& color = std::string(c.key) == "Tint" ? colors.m_Tint : colors.m_Glow;
        EXPECT_EQ(Channels(color), c.expected);
        // Holds for "junk" too: the colour ends up with fast lookup on even when no channel was
        // read.
        EXPECT_TRUE(color.GetFlags() & CColor::kFastIndexLookup);
    }
}

TEST(ColorProperty, WritesTheTextFormAndComparesWithoutAlpha)
{
    CTestColors colors;
    colors.ResetToDefault();
    EXPECT_EQ(Channels(colors.m_Glow), 0x000000FFu);  // no default colour: opaque black
    // The declared default has the fast lookup flag clear, unlike a colour that was read from
    // text.
    EXPECT_FALSE(Property("Tint")->GetDefaultValue().GetFlags() & CColor::kFastIndexLookup);
    // Alpha 7 must not show up in the text below, while Glow's alpha 4 must.
    colors.m_Tint.SetFast(255, 0, 128, 7);
    colors.m_Glow.SetFast(1, 2, 3, 4);
    EXPECT_EQ(Text(colors), "CTestColors\r\n{\r\n\tTint=255,0,128\r\n\tGlow=1,2,3,4\r\n}\r\n");

    CTestColors other;
    other.ResetToDefault();
    other.Copy(&colors);
    // Only the alphas now differ from the source, 200 against 7 and 99 against 4. The objects
    // still compare as the same, even for Glow, which stores its alpha.
    other.m_Tint.SetFast(255, 0, 128, 200);
    other.m_Glow.SetFast(1, 2, 3, 99);
    EXPECT_TRUE(other.IsSame(&colors));
    // One step in blue, 3 to 4, is enough to make the objects differ.
    other.m_Glow.SetFast(1, 2, 4, 4);
    EXPECT_FALSE(other.IsSame(&colors));
    // A colour is always written, even when it holds its default.
    EXPECT_FALSE(Property("Tint")->GetHasDefaultValue(AsInstanceData(&other)));
}

TEST(ColorProperty, BinaryIsBlueGreenRedAndDeltasRedGreenBlue)
{
    CTestColors colors;
    colors.ResetToDefault();
    colors.m_Tint.SetFast(10, 20, 30, 40);
    colors.m_Glow.SetFast(50, 60, 70, 80);

    CObjectStream writer;
    writer.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, CObjectStream::eReferencesOff);
    // Written property by property, so the data holds bare channel bytes with no names: three for
    // Tint, then four for Glow.
    Property("Tint")->WriteBin(AsInstanceData(&colors), &writer);
    Property("Glow")->WriteBin(AsInstanceData(&colors), &writer);
    std::string bytes(size_t(writer.GetLength()), '\0');
    writer.SeekAbsolute(0);
    writer.Read(bytes.data(), bytes.size());
    // Tint is 30, 20, 10 and Glow is 70, 60, 50, 80, with alpha last. The literal ends at its
    // first zero byte, so test colours used here must have no zero channel.
    EXPECT_EQ(bytes, std::string("\x1e\x14\x0a\x46\x3c\x32\x50"));

    CTestColors back;
    back.ResetToDefault();
    CObjectStream reader;
    OpenReader(reader, bytes);
    // Nothing in the data tells the properties apart, so they must be read in the order they were
    // written.
    ASSERT_TRUE(Property("Tint")->ReadBin(AsInstanceData(&back), &reader));
    ASSERT_TRUE(Property("Glow")->ReadBin(AsInstanceData(&back), &reader));
    // Tint's alpha of 40 was never written, so it is 255 here.
    EXPECT_EQ(Channels(back.m_Tint), 0x0A141EFFu);
    EXPECT_EQ(Channels(back.m_Glow), 0x323C4650u);
    EXPECT_FALSE(Property("Glow")->ReadBin(AsInstanceData(&back), &reader));  // the data has ended

    CNetworkMessageStream stream;
    Property("Tint")->WriteDeltasToNetwork(AsInstanceData(&colors), &stream, nullptr);
    Property("Glow")->WriteDeltasToNetwork(AsInstanceData(&colors), &stream, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength()),
              std::string("\x0a\x14\x1e\x32\x3c\x46\x50"));
    CTestColors received;
    received.ResetToDefault();
    // The stream that was written is read directly, with no seek in between, and again in writing
    // order.
    Property("Tint")->ReadDeltasFromNetwork(AsInstanceData(&received), &stream);
    Property("Glow")->ReadDeltasFromNetwork(AsInstanceData(&received), &stream);
    EXPECT_FALSE(stream.GetFailed());
    EXPECT_EQ(Channels(received.m_Tint), 0x0A141EFFu);
    EXPECT_EQ(Channels(received.m_Glow), 0x323C4650u);
}

TEST(ColorProperty, TextThenBinaryThenTextRoundTrip)
{
    CTestColors colors;
    colors.ResetToDefault();
    colors.m_Tint.SetFast(0, 128, 255, 255);
    colors.m_Glow.SetFast(7, 8, 9, 10);
    const std::string text = Text(colors);

    CTestColors fromText;
    CObjectStream textReader;
    OpenReader(textReader, text);
    ASSERT_TRUE(fromText.ReadAscii(&textReader));

    CObjectStream writer;
    writer.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, CObjectStream::eReferencesOff);
    fromText.WriteBin(&writer);
    std::string binary(size_t(writer.GetLength()), '\0');
    writer.SeekAbsolute(0);
    writer.Read(binary.data(), binary.size());
    CTestColors fromBinary;
    CObjectStream binaryReader;
    OpenReader(binaryReader, binary);
    ASSERT_TRUE(fromBinary.ReadBin(&binaryReader));
    EXPECT_TRUE(fromBinary.IsSame(&colors));
    // IsSame ignores alpha, so this text comparison is what proves that Glow's alpha of 10
    // survived both trips.
    EXPECT_EQ(Text(fromBinary), text);
}
