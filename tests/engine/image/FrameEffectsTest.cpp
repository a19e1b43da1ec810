// Frame effects: bounds, the frame they produce, each effect's drawing on small frames, the
// texture multiplication, and the effects kept through the object text form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameTestSupport.h"
#include "image/FrameEffects.h"
#include "image/FrameList.h"
#include "runtime/MemFile.h"
#include "object/ObjectStream.h"
#include "object/PObjectProperty.h"
#include "object/PropertyArrayProperty.h"
#include "runtime/Rand.h"


namespace {

// The frame's alpha bytes row by row as text: '#' for 255, '.' for 0, '+' in between.
std::string AlphaMap(const CFrame* frame)
{
    std::string map;
    for (unsigned int y = 0; y < frame->GetHeight(); ++y) {
        for (unsigned int x = 0; x < frame->GetWidth(); ++x) {
            // The Y table gives the start of a row in pixels, so the sum is scaled by 4 to get
            // bytes, and alpha is the fourth byte of a pixel. This holds for 32-bit frames alone,
            // so other depths must not be passed in.
            const unsigned char a = frame->GetBuffer()[(size_t(frame->GetYTable()[y]) + x) * 4 + 3];
            map += a == 255 ? '#' : a == 0 ? '.' : '+';
        }
        // The last row gets a line end as well, so the expected maps in the tests finish with one.
        map += '\n';
    }
    return map;
}

std::string Text(CObject& object)
{
    CObjectStream stream;
    stream.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, CObjectStream::eReferencesOff);
    object.WriteAscii(&stream, true);
    // The order matters: the text is flushed before the length is taken, and the stream goes back
    // to the start before reading, since writing left it at the end.
    stream.Flush();
    std::string bytes(size_t(stream.GetLength()), '\0');
    stream.SeekAbsolute(0);
    stream.Read(bytes.data(), bytes.size());
    return bytes;
}

// The layer's list holds these effects (owned by the layer from now on).
void SetLayers(CFrameEffectLayer* layer, const std::vector<CFrameEffect*>& effects)
{
    // The list is resized through its property instead of by hand, so the slots exist before they
    // are filled by index. A null effect is allowed and leaves its slot empty.
    const CPropertyArrayProperty* list = static_cast<const CPropertyArrayProperty*>(
        CFrameEffectLayer::SGetClassInfo()->FindProperty("Layered Effects List"));
    list->SetCount(AsInstanceData(layer), unsigned(effects.size()));
    for (size_t i = 0; i < effects.size(); ++i)
        layer->m_pLayeredEffects[i] = effects[i];
}

bool ReadText(CObject& object, const std::string& text)
{
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->Write(text.data(), text.size());
    // Writing left the position behind the text; without going back, the stream would start
    // reading at the end.
    buffer->SeekAbsolute(0);
    CObjectStream stream;
    stream.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
    return object.ReadAscii(&stream);
}

}  // namespace

TEST(FrameEffect, BoundsOfEachEffect)
{
    CFrameEffectBlit half;
    half.m_Offset = CFPoint(0.5f, 0.0f);
    CFrameEffectBlit back;
    back.m_Offset = CFPoint(-1.5f, 2.0f);
    CFrameEffectBlur blur;
    blur.m_BlurSize = 3;
    blur.m_Offset = CFPoint(1.0f, 0.0f);
    CFrameEffectExpand expand;
    expand.m_Radius = CFPoint(1.5f, 0.25f);
    CFrameEffectTexturize texturize;

    // Bounds are moved or grown first and then widened to whole pixels, the low edges down and the
    // high edges up. Blit by -1.5 turns 0..10 into -1.5..8.5, so -2..9. Blur adds its size on each
    // side before the offset: 0 - 3 + 1 is -2 and 10 + 3 + 1 is 14. Expand by 0.25 still costs a
    // whole pixel on both sides.
    struct Case {
        const char* what;
        CFrameEffect* effect;
        CRect expected;
    } cases[] = {
        {"blit (0.5, 0)", &half, CRect(0, 0, 11, 10)},
        {"blit (-1.5, 2)", &back, CRect(-2, 2, 9, 12)},
        {"blur 3 at (1, 0)", &blur, CRect(-2, -3, 14, 13)},
        {"expand (1.5, 0.25)", &expand, CRect(-2, -1, 12, 11)},
        {"texturize", &texturize, CRect(0, 0, 10, 10)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.effect->GetProcessedBounds(CRect(0, 0, 10, 10)), c.expected) << c.what;
}

TEST(FrameEffect, LayerBoundsAreTheUnionOverThePreEffectsBounds)
{
    CFrameEffectLayer layer;
    EXPECT_EQ(layer.GetProcessedBounds(CRect(1, 2, 3, 4)), CRect(1, 2, 3, 4));  // no layered effect

    CFrameEffectExpand* pre = new CFrameEffectExpand();
    pre->m_Radius = CFPoint(1.0f, 1.0f);
    // The layer takes the effect as a plain pointer, and with no layered effects in the list the
    // bounds are those of this effect.
    layer.m_pApplyBeforeLayering = pre;
    EXPECT_EQ(layer.GetProcessedBounds(CRect(0, 0, 10, 10)), CRect(-1, -1, 11, 11));

    CFrameEffectBlit* left = new CFrameEffectBlit();
    left->m_Offset = CFPoint(-3.0f, 0.0f);
    CFrameEffectBlit* down = new CFrameEffectBlit();
    down->m_Offset = CFPoint(0.0f, 2.5f);
    // Both blits start from the expanded (-1, -1, 11, 11). The first gives (-4, -1, 8, 11), the
    // second (-1, 1, 11, 14) after 1.5 is rounded down and 13.5 up, and their union is the
    // expected rectangle.
    SetLayers(&layer, {left, nullptr, down});  // an empty slot counts for nothing
    EXPECT_EQ(layer.GetProcessedBounds(CRect(0, 0, 10, 10)), CRect(-4, -1, 11, 14));
}

TEST(FrameEffect, ProcessedFrameKeepsTheHotSpotAndCoversTheBounds)
{
    // A 3 x 2 opaque block with its hot spot at buffer (1, 1), inside a transparent border.
    CFrame* source = MakeFilledFrame(5, 4, CFrameInterface::NOTHING, 1, 1);
    const CRect block(0, 0, 3, 2);
    // FillBox works in hot-spot coordinates, so the block that starts at (0, 0) lands at (1, 1) in
    // the buffer and leaves a border the effect has to trim.
    source->FillBox(&block, CColor(10, 20, 30, 255));
    CFrameEffectBlit effect;
    effect.m_Offset = CFPoint(2.0f, 1.0f);
    CFrame* out = effect.GetProcessedFrame(source);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetBitDepth(), 32u);
    // Set pixels (1, 1, 4, 3) of the buffer moved by (2, 1): (3, 2, 6, 4); the output's buffer
    // starts there, in the source's hot-spot coordinates (-1 + 3, -1 + 2).
    EXPECT_EQ(out->GetWidth(), 3u);
    EXPECT_EQ(out->GetHeight(), 2u);
    EXPECT_EQ(out->GetUpperLeftOffsetX(), 2);
    EXPECT_EQ(out->GetUpperLeftOffsetY(), 1);
    EXPECT_EQ(AlphaMap(out), "###\n###\n");
    // RGBAAt also counts from the hot spot, so (2, 1) is the first pixel of the output; the value
    // is 10, 20, 30 and 255 in hex.
    EXPECT_EQ(RGBAAt(out, 2, 1), 0x0A141EFFu);
    delete out;
    delete source;
}

TEST(FrameEffect, ProcessedFrameOfAnEmptySourceIsTwoByTwoTransparent)
{
    CFrame* source = MakeFilledFrame(4, 4, CFrameInterface::NOTHING, 2, 2);
    CFrameEffectBlit effect;
    CFrame* out = effect.GetProcessedFrame(source);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetWidth(), 2u);
    EXPECT_EQ(out->GetHeight(), 2u);
    // The source's corner lies at (-2, -2) from its hot spot, and the placeholder starts one pixel
    // further up and to the left. Callers thus get a valid frame even when there is nothing to
    // draw.
    EXPECT_EQ(out->GetUpperLeftOffsetX(), -3);
    EXPECT_EQ(out->GetUpperLeftOffsetY(), -3);
    EXPECT_EQ(AlphaMap(out), "..\n..\n");
    delete out;
    delete source;
}

TEST(FrameEffect, BlitTintsTheCopy)
{
    CFrame* source = MakeFilledFrame(2, 2, CColor(200, 100, 40, 255));
    CFrameEffectBlit effect;
    // The blit colour scales each channel: 255 keeps red 200 (0xC8) and blue 40 (0x28) as they
    // are, and 0 removes the green.
    effect.m_BlitColor.SetFast(255, 0, 255, 255);
    CFrame* out = effect.GetProcessedFrame(source);
    EXPECT_EQ(RGBAAt(out, 0, 0), 0xC80028FFu);
    EXPECT_EQ(RGBAAt(out, 1, 1), 0xC80028FFu);
    delete out;
    delete source;
}

TEST(FrameEffect, ExpandStampsEveryWholeOffsetInsideTheEllipse)
{
    // With a single white pixel as the source, the alpha map is a direct picture of the offsets
    // that were stamped.
    CFrame* source = MakeFilledFrame(1, 1, CFrameInterface::WHITE);
    // An offset counts when (x / rx)² + (y / ry)² is at most 1. For radius 1.5 the diagonal (1, 1)
    // gives 0.89 and is in, while (2, 0) gives 1.78 and is out, although the bounds round up to 5
    // x 5. For (2, 1) the point (2, 0) gives exactly 1 and is in, but (1, 1) gives 1.25. A zero
    // radius keeps its 1 x 7 bounds and draws not even the source pixel.
    struct Case {
        float rx, ry;
        const char* map;
    } cases[] = {
        {1.0f, 1.0f, ".#.\n###\n.#.\n"},
        {0.0f, 3.0f, ".\n.\n.\n.\n.\n.\n.\n"},  // a radius of 0 draws nothing
        {2.0f, 1.0f, "..#..\n#####\n..#..\n"},
        {1.5f, 1.5f, ".....\n.###.\n.###.\n.###.\n.....\n"},  // the corners of the bounds stay empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rx << ", " << c.ry);
        CFrameEffectExpand effect;
        effect.m_Radius = CFPoint(c.rx, c.ry);
        CFrame* out = effect.GetProcessedFrame(source);
        EXPECT_EQ(AlphaMap(out), c.map);
        delete out;
    }
    delete source;
}

TEST(FrameEffect, BlurSpreadsTheSourceSymmetrically)
{
    CFrame* source = MakeFilledFrame(1, 1, CFrameInterface::WHITE);
    CFrameEffectBlur effect;
    // Size 2 adds two pixels on each side, so the single pixel becomes 5 x 5 with its corner at
    // -2.
    effect.m_BlurSize = 2;
    CFrame* out = effect.GetProcessedFrame(source);
    ASSERT_EQ(out->GetWidth(), 5u);
    ASSERT_EQ(out->GetHeight(), 5u);
    EXPECT_EQ(out->GetUpperLeftOffsetX(), -2);
    // RGBAAt keeps alpha in the lowest byte, so the mask picks out the coverage. The checks ask
    // for a falling and symmetrical shape and not for exact values, which leaves the blur's
    // weights free to change.
    const uint32_t centre = RGBAAt(out, 0, 0) & 0xFF;
    EXPECT_GT(centre, 0u);
    EXPECT_LT(centre, 255u);
    EXPECT_GT(RGBAAt(out, 1, 0) & 0xFF, 0u);
    EXPECT_LT(RGBAAt(out, 1, 0) & 0xFF, centre);
    EXPECT_EQ(RGBAAt(out, 1, 0) & 0xFF, RGBAAt(out, -1, 0) & 0xFF);
    EXPECT_EQ(RGBAAt(out, 0, 1) & 0xFF, RGBAAt(out, 0, -1) & 0xFF);
    delete out;
    delete source;
}

TEST(FrameEffect, LaterLayersLieOnTopOfEarlierOnes)
{
    CFrame* source = MakeFilledFrame(1, 1, CFrameInterface::WHITE);
    CFrameEffectLayer layer;
    CFrameEffectBlit* red = new CFrameEffectBlit();
    red->m_BlitColor.SetFast(255, 0, 0, 255);
    CFrameEffectBlit* blue = new CFrameEffectBlit();
    blue->m_BlitColor.SetFast(0, 0, 255, 255);
    blue->m_Offset = CFPoint(1.0f, 0.0f);
    CFrameEffectBlit* green = new CFrameEffectBlit();
    green->m_BlitColor.SetFast(0, 255, 0, 255);
    green->m_Offset = CFPoint(1.0f, 0.0f);
    // Blue and green are both moved to x = 1, so that pixel shows which of them was drawn last;
    // red stays alone at x = 0.
    SetLayers(&layer, {red, blue, green});
    CFrame* out = layer.GetProcessedFrame(source);
    ASSERT_EQ(out->GetWidth(), 2u);
    EXPECT_EQ(RGBAAt(out, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(RGBAAt(out, 1, 0), 0x00FF00FFu);
    delete out;

    // With a pre-effect the layers work on its output.
    CFrameEffectExpand* expand = new CFrameEffectExpand();
    expand->m_Radius = CFPoint(1.0f, 1.0f);
    layer.m_pApplyBeforeLayering = expand;
    // A blit with its default settings copies its input unchanged, so the plus shape in the output
    // can come from the expand step alone.
    SetLayers(&layer, {new CFrameEffectBlit()});
    out = layer.GetProcessedFrame(source);
    EXPECT_EQ(AlphaMap(out), ".#.\n###\n.#.\n");
    EXPECT_EQ(out->GetUpperLeftOffsetX(), -1);
    delete out;
    delete source;
}

TEST(FrameEffect, MultiplyIntoDestShadesTheTexture)
{
    // Each texture byte t becomes (t x s + 255) / 256 for the source byte s. Adding 255 makes s =
    // 255 an exact identity: (200 x 255 + 255) / 256 is 200. With s = 128 the result is 25855 /
    // 256, cut to 100 (0x64), and the alpha 16 becomes 8 in the same way.
    struct Case {
        CColor source;
        uint32_t expected;  // bytes of the result pixel, r << 24 | g << 16 | b << 8 | a
    } cases[] = {
        {CColor(255, 255, 255, 255), 0xC8643210u},  // opaque white keeps every byte
        {CColor(0, 0, 0, 0), 0x00000000u},          // black (and transparent) clears them
        {CColor(128, 128, 128, 128), 0x64321908u},  // (t x 128 + 255) / 256, rounded down
    };
    for (const Case& c : cases) {
        CFrame* source = MakeFilledFrame(2, 2, c.source);
        CFrame* texture = MakeFilledFrame(3, 3, CColor(200, 100, 50, 16));
        // The texture now covers 1 to 3 on both axes and the source 0 to 1, which leaves a single
        // shared pixel to check against an untouched one.
        texture->SetUpperLeftOffset(1, 1);  // meets the source at (1, 1) only
        CFrameEffectTexturize effect;
        // The result is written into the second frame, so a fresh texture is needed for each case.
        effect.MultiplyIntoDest(source, texture);
        EXPECT_EQ(RGBAAt(texture, 1, 1), c.expected);
        EXPECT_EQ(RGBAAt(texture, 2, 2), 0xC8643210u);  // outside the source: unchanged
        delete texture;
        delete source;
    }
}

TEST(FrameEffect, TexturizeFillsTheShapeWithTheListsTexture)
{
    CFrame* texture = MakeFilledFrame(4, 4, CColor(0, 0, 255, 255));
    // The effect refers to its texture by an index into the global list, so the frame has to be
    // added there before it can be used.
    const unsigned int index = DefaultFrameList.AddObjectToList(texture, CJString("Effect Test Texture"));

    // A 4 x 4 shape: a white opaque square inside a transparent 6 x 6 frame.
    CFrame* source = MakeFilledFrame(6, 6, CFrameInterface::NOTHING);
    const CRect square(1, 1, 5, 5);
    source->FillBox(&square, CFrameInterface::WHITE);

    CFrameEffectTexturize effect;
    effect.m_TextureFrameIndex = index;
    CFrame* out = effect.GetProcessedFrame(source);
    EXPECT_EQ(out->GetWidth(), 4u);
    // The output starts at (1, 1) in hot-spot coordinates, so (2, 2) and (3, 3) both lie inside
    // it. White in the shape leaves the texture's blue unchanged.
    EXPECT_EQ(RGBAAt(out, 2, 2), 0x0000FFFFu);
    EXPECT_EQ(RGBAAt(out, 3, 3), 0x0000FFFFu);
    delete out;

    // No set pixels: nothing drawn.
    CFrame* empty = MakeFilledFrame(3, 3, CFrameInterface::NOTHING);
    out = effect.GetProcessedFrame(empty);
    EXPECT_EQ(AlphaMap(out), "..\n..\n");
    delete out;
    delete empty;
    delete source;
    // The list is shared by the whole program, so it is emptied again for the tests that follow.
    DefaultFrameList.RemoveAll();
}

TEST(FrameEffect, EffectsPersistThroughTheTextForm)
{
    CFrameEffectTexturize fresh;
    ASSERT_NE(fresh.m_pPolicy, nullptr);
    // A new texturize effect already has a policy, the stretching one, so code that uses it need
    // not choose one first.
    EXPECT_TRUE(fresh.m_pPolicy->IsA(CFrameEffectStretchTexture::SGetClassInfo()));

    CFrameEffectLayer layer;
    CFrameEffectBlur* blur = new CFrameEffectBlur();
    blur->m_BlurSize = 5;
    blur->m_Offset = CFPoint(1.5f, -2.0f);
    blur->m_BlitColor.SetFast(10, 20, 30, 40);
    CFrameEffectTexturize* texturize = new CFrameEffectTexturize();
    CFrameEffectTileTexture* tile = new CFrameEffectTileTexture();
    tile->m_RandomizeTileOffset = false;
    // The default policy is deleted before the pointer is overwritten, since plain assignment
    // would leak it.
    delete texturize->m_pPolicy;
    texturize->m_pPolicy = tile;
    texturize->m_BlitColor.SetFast(1, 2, 3, 4);
    CFrameEffectExpand* pre = new CFrameEffectExpand();
    pre->m_Radius = CFPoint(3.0f, 0.5f);
    layer.m_pApplyBeforeLayering = pre;
    SetLayers(&layer, {blur, texturize, new CFrameEffectBlit()});

    const std::string text = Text(layer);
    // Searching for each name first means that a property missing from the text is reported by
    // name and not just as a difference between two long strings.
    for (const char* key : {"Layered Effects List", "Apply Before Layering", "Blur Size", "Radius", "Policy",
                            "Randomize Tile Offset", "Blit Color"})
        EXPECT_NE(text.find(key), std::string::npos) << key;

    CFrameEffectLayer read;
    ASSERT_TRUE(ReadText(read, text));
    // Writing the object again must give the same text. A field missing from both passes would
    // slip through this comparison, so single values are checked below as well.
    EXPECT_EQ(Text(read), text);
    ASSERT_EQ(read.m_NumLayeredEffects, 3u);
    ASSERT_TRUE(read.m_pLayeredEffects[0]->IsA(CFrameEffectBlur::SGetClassInfo()));
    // The cast is valid because the class was asserted just above; an ASSERT stops the test there,
    // where an EXPECT would go on to the cast.
    const CFrameEffectBlur* readBlur = static_cast<const CFrameEffectBlur*>(read.m_pLayeredEffects[0]);
    EXPECT_EQ(readBlur->m_BlurSize, 5u);
    EXPECT_EQ(readBlur->m_Offset, CFPoint(1.5f, -2.0f));
    EXPECT_EQ(readBlur->m_BlitColor.GetAlpha(), 40u);
    ASSERT_TRUE(read.m_pLayeredEffects[1]->IsA(CFrameEffectTexturize::SGetClassInfo()));
    const CFrameEffectTexturize* readTexturize = static_cast<const CFrameEffectTexturize*>(read.m_pLayeredEffects[1]);
    ASSERT_TRUE(readTexturize->m_pPolicy->IsA(CFrameEffectTileTexture::SGetClassInfo()));
    EXPECT_FALSE(static_cast<const CFrameEffectTileTexture*>(readTexturize->m_pPolicy)->m_RandomizeTileOffset);
    ASSERT_NE(read.m_pApplyBeforeLayering, nullptr);
    EXPECT_TRUE(read.m_pApplyBeforeLayering->IsA(CFrameEffectExpand::SGetClassInfo()));
    // The last check leaves the comparison to the objects themselves, with the layer that was
    // written as the reference.
    EXPECT_TRUE(read.IsSame(&layer));
}
