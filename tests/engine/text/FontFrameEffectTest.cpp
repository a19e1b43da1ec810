// A font's frame effect: every glyph the font makes is replaced by the effect's output, and the
// effect travels with the font's text form.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "image/FrameEffects.h"
#include "runtime/MemFile.h"
#include "object/ObjectStream.h"
#include "object/PObjectProperty.h"
#include "TextTestSupport.h"

using FontFrameEffect = CTextTest;

namespace {

// Gives the font an effect that moves every glyph by (3, 2) and paints it red.
void GiveRedShiftEffect(CFont* font)
{
    CFrameEffectBlit* effect = new CFrameEffectBlit();
    effect->m_Offset = CFPoint(3.0f, 2.0f);
    effect->m_BlitColor.SetFast(255, 0, 0, 255);
    const CPObjectProperty* property =
        static_cast<const CPObjectProperty*>(CFont::SGetClassInfo()->FindProperty("Frame Effect"));
    ASSERT_NE(property, nullptr);
    property->SetInternalValue(AsInstanceData(font), effect);
}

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

// Every set pixel of the plain glyph appears in the processed one moved by (3, 2), red; the
// processed glyph covers exactly the plain glyph's set pixels, moved.
void ExpectRedShiftOf(const CFrame* plain, const CFrame* processed)
{
    CRect set;
    plain->GetNot0Rect(&set);
    ASSERT_GT(set.GetWidth(), 0);
    EXPECT_EQ(processed->GetBitDepth(), 32u);
    EXPECT_EQ(int32_t(processed->GetWidth()), set.GetWidth());
    EXPECT_EQ(int32_t(processed->GetHeight()), set.GetHeight());
    EXPECT_EQ(processed->GetUpperLeftOffsetX(), plain->GetUpperLeftOffsetX() + set.left + 3);
    EXPECT_EQ(processed->GetUpperLeftOffsetY(), plain->GetUpperLeftOffsetY() + set.top + 2);
    int opaque = 0;
    for (int32_t y = set.top; y < set.bottom; ++y)
        for (int32_t x = set.left; x < set.right; ++x) {
            const int32_t hx = x + plain->GetUpperLeftOffsetX(), hy = y + plain->GetUpperLeftOffsetY();
            CColor before, after;
            ASSERT_TRUE(plain->PPoint(hx, hy, &before));
            ASSERT_TRUE(processed->PPoint(hx + 3, hy + 2, &after));
            EXPECT_EQ(after.GetGreen(), 0u);
            EXPECT_EQ(after.GetBlue(), 0u);
            if (before.GetAlpha() == 255) {
                ++opaque;
                EXPECT_EQ(after.GetRed(), 255u);
                EXPECT_EQ(after.GetAlpha(), 255u);
            }
        }
    EXPECT_GT(opaque, 0);
}

}  // namespace

TEST_F(FontFrameEffect, EveryGlyphIsTheEffectsOutput)
{
    std::unique_ptr<CFont> plain(NewTrueTypeFont(24.0f));
    std::unique_ptr<CFont> effected(NewTrueTypeFont(24.0f));
    GiveRedShiftEffect(effected.get());
    for (unsigned int code : {unsigned('A'), unsigned('g'), unsigned('.'), unsigned('W')}) {
        SCOPED_TRACE(code);
        const CFrame* a = plain->GetCharacter(code);
        const CFrame* b = effected->GetCharacter(code);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        ExpectRedShiftOf(a, b);
        // The advance is the glyph's own, not the effect's.
        EXPECT_EQ(effected->GetFrameCache(code)->m_Advance, plain->GetFrameCache(code)->m_Advance);
    }
}

TEST_F(FontFrameEffect, TheEffectTravelsWithTheFontsText)
{
    std::unique_ptr<CFont> font(NewTrueTypeFont(24.0f));
    GiveRedShiftEffect(font.get());
    const std::string text = Text(*font);
    EXPECT_NE(text.find("Frame Effect"), std::string::npos);

    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->Write(text.data(), text.size());
    buffer->SeekAbsolute(0);
    CObjectStream stream;
    stream.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
    std::unique_ptr<CFont> read(new CFont);
    ASSERT_TRUE(read->ReadAscii(&stream));
    CJString effectClass;
    read->GetPropertyAsAscii(CFont::SGetClassInfo()->FindProperty("Frame Effect"), effectClass, false);
    EXPECT_STREQ(effectClass.GetCharPtr(), "CFrameEffectBlit");

    std::unique_ptr<CFont> plain(NewTrueTypeFont(24.0f));
    const CFrame* a = plain->GetCharacter('R');
    const CFrame* b = read->GetCharacter('R');
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ExpectRedShiftOf(a, b);

    // A font without an effect writes none and keeps its glyphs as made.
    std::unique_ptr<CFont> bare(NewTrueTypeFont(24.0f));
    CJString none;
    bare->GetPropertyAsAscii(CFont::SGetClassInfo()->FindProperty("Frame Effect"), none, false);
    EXPECT_STREQ(none.GetCharPtr(), "");
}
