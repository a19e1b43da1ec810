// Frame effects: each effect knows the area its output covers and draws itself into a
// prepared 32-bit frame with transformed blits that respect the destination's alpha.

#include "image/FrameEffects.h"

#include <cmath>

#include "blit/BlitNormal.h"
#include "image/BlitX.h"
#include "blit/BlurRenderer.h"
#include "image/ColorProperty.h"
#include "object/FPointProperty.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "object/ListProperty.h"
#include "object/PObjectProperty.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyDeclaration.h"
#include "object/PropertyTypes.h"
#include "runtime/Rand.h"

namespace {

// The tiling policy fills a rectangle shape with the texture, through the textured shape
// renderer once it has installed itself.
constinit CFrameEffectTileTexture::CTileHook s_TileHook = nullptr;

// (floor(left + dx), floor(top + dy), ceil(right + dx), ceil(bottom + dy)).
CRect OffsetBounds(const CRect& r, float dx, float dy)
{
    // Left and top round down while right and bottom round up, so a fractional offset can't cut
    // off a partly covered edge pixel: left 0 and right 10 moved by 0.5 give 0 and 11.
    return CRect(int32_t(std::floor(float(r.left) + dx)), int32_t(std::floor(float(r.top) + dy)),
                 int32_t(std::ceil(float(r.right) + dx)), int32_t(std::ceil(float(r.bottom) + dy)));
}

// A frame whose pixels can be read and written as plain 32-bit words.
bool IsPlain32Bit(const CFrame* frame)
{
    // The null test has to come first, as the rest dereference the frame. Compressed frames are
    // refused because run-length rows can't be indexed by pixel position.
    return frame && frame->GetBitDepth() == 32 && !frame->IsCompressed() && frame->GetBuffer() &&
           frame->GetYTable();
}

}  // namespace

// ---- CFrameEffect ----

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CFrameEffect, 1.0f)

void CFrameEffect::AddProperties() {}

CFrameEffect::CFrameEffect() { InitProperties(); }

CFrameEffect::~CFrameEffect() { FreeProperties(); }

// Measures the source's set pixels, asks the effect how far its output reaches, builds a 32-bit
// frame of that size and lets ProcessFrame draw into it. The caller owns the returned frame and
// must delete it; a null source gives null.
CFrame* CFrameEffect::GetProcessedFrame(CFrame* source)
{
    if (!source)
        return nullptr;
    CRect set;
    source->GetNot0Rect(&set);
    // The set rectangle is in the source's buffer coordinates, so these bounds are too, and left
    // or top can go negative when an effect reaches past the buffer's edge.
    CRect bounds = GetProcessedBounds(set);
    // A source without set pixels measures (0, 0, 0, 0). An effect that doesn't enlarge it would
    // ask for a zero-sized frame, so an empty axis is widened to two pixels, from -1 to 1.
    if (bounds.GetWidth() == 0) {
        bounds.left -= 1;
        bounds.right += 1;
    }
    if (bounds.GetHeight() == 0) {
        bounds.top -= 1;
        bounds.bottom += 1;
    }
    CFrame* frame = new CFrame();
    // An effect may return inverted bounds. The unsigned casts would turn a negative size into a
    // huge one, so such a frame is left without a buffer.
    if (bounds.GetWidth() > 0 && bounds.GetHeight() > 0)
        frame->Initialize(unsigned(bounds.GetWidth()), unsigned(bounds.GetHeight()), 32);
    frame->Fill(CFrameInterface::NOTHING);
    // The output keeps the source's hot spot.
    frame->SetUpperLeftOffset(source->GetUpperLeftOffsetX() + bounds.left,
                              source->GetUpperLeftOffsetY() + bounds.top);
    // Runs after the hot spot is set, because effects place their output by it. With a source
    // offset of -16 and bounds.left of 1, the new frame's offset is -15, and source column 1 lands
    // in output column 0.
    ProcessFrame(source, frame);
    return frame;
}

// Shared drawing step of the blit, blur, expand and texturize effects. Null frames are ignored
// here, so callers such as CFrameEffectBlit::ProcessFrame can pass theirs on unchecked.
void CFrameEffect::DrawTinted(const CFrame* source, CFrame* destination, float x, float y, const CColor& color)
{
    if (!source || !destination)
        return;
    CBlitXParams params(source, x, y, 0.0f, 1.0f, 1.0f, CFrameInterface::WHITE, 0, 0.0f, 0.0f, true);
    // Replaces the whole flags word instead of adding a bit. Flags and colour must both be set
    // before Render reads them.
    params.m_Flags = CRenderableObject::kRespectDestAlpha;
    params.m_Color = color;
    destination->Render(params);
}

// ---- CFrameEffectLayer ----

IMPLEMENT_PERSISTENT_CLASS(CFrameEffectLayer, 1.0f)

void CFrameEffectLayer::AddProperties()
{
    auto d = Declare<CFrameEffectLayer>();
    d.PropertyArray("Layered Effects List", &CFrameEffectLayer::m_NumLayeredEffects,
                    &CFrameEffectLayer::m_pLayeredEffects, CPObjectElement<CFrameEffect>("Layered Effects"));
    d.PObject("Apply Before Layering", &CFrameEffectLayer::m_pApplyBeforeLayering);
}

CFrameEffectLayer::CFrameEffectLayer() { InitProperties(); }

CFrameEffectLayer::~CFrameEffectLayer() { FreeProperties(); }

// Must predict the same chain that ProcessFrame runs: the optional first effect transforms the
// bounds, then each layer is measured from that result and the union is returned. Without usable
// layers the answer is the transformed input itself.
CRect CFrameEffectLayer::GetProcessedBounds(const CRect& bounds)
{
    const CRect input = m_pApplyBeforeLayering ? m_pApplyBeforeLayering->GetProcessedBounds(bounds) : bounds;
    CRect result = input;
    bool any = false;
    for (unsigned int i = 0; i < m_NumLayeredEffects; ++i) {
        CFrameEffect* effect = m_pLayeredEffects[i];
        if (!effect)
            continue;
        const CRect b = effect->GetProcessedBounds(input);
        // The first layer replaces the input rectangle instead of joining it, since the input
        // isn't drawn by itself. One layer shifted 10 right over 0 to 20 gives 10 to 30, not 0 to
        // 30.
        if (!any) {
            result = b;
            any = true;
            continue;
        }
        if (b.left < result.left)
            result.left = b.left;
        if (b.top < result.top)
            result.top = b.top;
        if (b.right > result.right)
            result.right = b.right;
        if (b.bottom > result.bottom)
            result.bottom = b.bottom;
    }
    return result;
}

// With a preparing effect, the layers read its finished frame instead of the source. That frame
// carries an adjusted hot spot, so the layers still line up with the destination.
void CFrameEffectLayer::ProcessFrame(CFrame* source, CFrame* destination)
{
    if (!m_pApplyBeforeLayering) {
        ProcessFrameLayers(source, destination);
        return;
    }
    CFrame* processed = m_pApplyBeforeLayering->GetProcessedFrame(source);
    ProcessFrameLayers(processed, destination);
    // GetProcessedFrame handed over ownership, and the layers only needed the frame during the
    // call above.
    delete processed;
}

// Every layer receives the same source, not the previous layer's result, and all draw into one
// destination. List order therefore matters: later layers go on top, and a blur layer also picks
// up what earlier ones left there. Empty slots are skipped.
void CFrameEffectLayer::ProcessFrameLayers(CFrame* source, CFrame* destination)
{
    for (unsigned int i = 0; i < m_NumLayeredEffects; ++i)
        if (CFrameEffect* effect = m_pLayeredEffects[i])
            effect->ProcessFrame(source, destination);
}

// ---- CFrameEffectBlit ----

IMPLEMENT_PERSISTENT_CLASS(CFrameEffectBlit, 1.0f)

void CFrameEffectBlit::AddProperties()
{
    auto d = Declare<CFrameEffectBlit>();
    d.FPoint("Offset", &CFrameEffectBlit::m_Offset);
    d.Add<CColorRow>("Blit Color", &CFrameEffectBlit::m_BlitColor).Default(255, 255, 255, 255).IncludeAlpha();
}

CFrameEffectBlit::CFrameEffectBlit() { InitProperties(); }

CFrameEffectBlit::~CFrameEffectBlit() { FreeProperties(); }

// Has to use the same offset as ProcessFrame, or the shifted image would be cut off at the edge of
// the output frame.
CRect CFrameEffectBlit::GetProcessedBounds(const CRect& bounds)
{
    return OffsetBounds(bounds, m_Offset.x, m_Offset.y);
}

void CFrameEffectBlit::ProcessFrame(CFrame* source, CFrame* destination)
{
    DrawTinted(source, destination, m_Offset.x, m_Offset.y, m_BlitColor);
}

// ---- CFrameEffectBlur ----

IMPLEMENT_PERSISTENT_CLASS(CFrameEffectBlur, 1.0f)

void CFrameEffectBlur::AddProperties()
{
    auto d = Declare<CFrameEffectBlur>();
    d.Uint("Blur Size", &CFrameEffectBlur::m_BlurSize).Units("pixels").Default(2);
}

CFrameEffectBlur::CFrameEffectBlur() { InitProperties(); }

CFrameEffectBlur::~CFrameEffectBlur() { FreeProperties(); }

// Grows the bounds by the blur size on each side, then lets the base class apply the offset. Size
// 2 and offset 0.5 turn 0 to 10 into -2 to 12 and then -2 to 13.
CRect CFrameEffectBlur::GetProcessedBounds(const CRect& bounds)
{
    const int32_t grow = int32_t(m_BlurSize);
    const CRect grown(bounds.left - grow, bounds.top - grow, bounds.right + grow, bounds.bottom + grow);
    return CFrameEffectBlit::GetProcessedBounds(grown);
}

void CFrameEffectBlur::ProcessFrame(CFrame* source, CFrame* destination)
{
    if (!source || !destination)
        return;
    // The blur works on what the destination holds so far (earlier layers) with the source
    // copied over it.
    CFrame blurred;
    // A separate copy is needed because the result is drawn back onto the destination, which must
    // stay unblurred underneath. The copy takes the destination's offsets too, so the source
    // blitted at (0, 0) keeps its place.
    blurred.Initialize(destination);
    blurred.Blit(source, 0, 0, &BlitNormal);
    CBlurRenderer blur(float(m_BlurSize), 2);
    blurred.Render(blur);
    // The qualified call selects the base class version, which adds offset and tint; an
    // unqualified one would call this method again without end. Earlier layers' pixels, now part
    // of the blurred copy, are shifted and tinted along with the source.
    CFrameEffectBlit::ProcessFrame(&blurred, destination);
}

// ---- CFrameEffectExpand ----

IMPLEMENT_PERSISTENT_CLASS(CFrameEffectExpand, 1.0f)

void CFrameEffectExpand::AddProperties()
{
    auto d = Declare<CFrameEffectExpand>();
    d.FPoint("Radius", &CFrameEffectExpand::m_Radius).Default(2.25f, 2.25f);
    d.Add<CColorRow>("Blit Color", &CFrameEffectExpand::m_BlitColor).Default(255, 255, 255, 255).IncludeAlpha();
}

CFrameEffectExpand::CFrameEffectExpand() { InitProperties(); }

CFrameEffectExpand::~CFrameEffectExpand() { FreeProperties(); }

// Widens each side by the radius, rounded outwards: with 2.25, a span of 10 to 20 becomes 7 to 23.
// ProcessFrame stamps at whole offsets no farther than the radius, so its copies fit.
CRect CFrameEffectExpand::GetProcessedBounds(const CRect& bounds)
{
    const float rx = m_Radius.x, ry = m_Radius.y;
    return CRect(int32_t(std::floor(float(bounds.left) - rx)), int32_t(std::floor(float(bounds.top) - ry)),
                 int32_t(std::ceil(float(bounds.right) + rx)), int32_t(std::ceil(float(bounds.bottom) + ry)));
}

// Thickens the image by stamping a tinted copy at each whole offset within the radii. Every stamp
// is a full draw of the source, so the cost rises with the ellipse's area; radii of 2.25 already
// take 21 draws.
void CFrameEffectExpand::ProcessFrame(CFrame* source, CFrame* destination)
{
    const float rx = m_Radius.x, ry = m_Radius.y;
    // Written as negated comparisons so that NaN is rejected as well as zero and negative radii.
    // This also protects the division by ry; in these cases nothing is drawn, not even the copy at
    // offset zero.
    if (!(rx > 0.0f) || !(ry > 0.0f))
        return;
    // Every whole-pixel offset inside the ellipse of radii rx and ry.
    const float q = rx / ry;
    const int32_t yFirst = int32_t(std::floor(-ry)), yLast = int32_t(std::ceil(ry));
    const int32_t xFirst = int32_t(std::floor(-rx)), xLast = int32_t(std::ceil(rx));
    for (int32_t y = yFirst; y <= yLast; ++y) {
        // Scaling y by rx / ry turns the ellipse test into a circle test of radius rx. With rx 4
        // and ry 2, offset (0, 2) gives 16 against 16 and is drawn, while (1, 2) gives 17 and is
        // not.
        const float qy = q * float(y);
        for (int32_t x = xFirst; x <= xLast; ++x)
            if (rx * rx >= float(x) * float(x) + qy * qy)
                DrawTinted(source, destination, float(x), float(y), m_BlitColor);
    }
}

// ---- CFrameEffectTexturize ----

IMPLEMENT_PERSISTENT_CLASS(CFrameEffectTexturize, 1.0f)

void CFrameEffectTexturize::AddProperties()
{
    auto d = Declare<CFrameEffectTexturize>();
    d.List("Texture Frame Index", &CFrameEffectTexturize::m_TextureFrameIndex, &DefaultFrameList);
    d.PObject("Policy", &CFrameEffectTexturize::m_pPolicy)
        .DefaultClass(CFrameEffectStretchTexture::SGetClassInfo())
        .ShowEditorInline();
    d.Add<CColorRow>("Blit Color", &CFrameEffectTexturize::m_BlitColor).Default(255, 255, 255, 255).IncludeAlpha();
}

CFrameEffectTexturize::CFrameEffectTexturize()
{
    InitProperties();
    ResetToDefault();
}

CFrameEffectTexturize::~CFrameEffectTexturize() { FreeProperties(); }

// The texture is confined to the source's set pixels, so the output needs no extra room.
CRect CFrameEffectTexturize::GetProcessedBounds(const CRect& bounds) { return bounds; }

// Works in a scratch frame: the policy lays the texture there, the source is multiplied in to
// shape it, and the result is drawn tinted onto the destination. Texturing the destination
// directly would multiply earlier layers as well.
void CFrameEffectTexturize::ProcessFrame(CFrame* source, CFrame* destination)
{
    if (!source || !destination)
        return;
    CRect area;
    source->GetNot0Rect(&area);
    // Moves the rectangle from buffer coordinates to hot spot coordinates, so its corner can serve
    // directly as the scratch frame's offset.
    area.Offset(source->GetUpperLeftOffsetX(), source->GetUpperLeftOffsetY());
    if (area.GetWidth() <= 0 || area.GetHeight() <= 0)
        return;
    // Always 32 bits: the texture renderers and the multiplication below work on 32-bit pixels.
    CFrame textured;
    textured.Initialize(unsigned(area.GetWidth()), unsigned(area.GetHeight()), 32);
    textured.SetUpperLeftOffset(area.left, area.top);
    textured.Fill(CFrameInterface::NOTHING);
    const CFrame* texture = DefaultFrameList.GetObject(m_TextureFrameIndex);
    if (texture && m_pPolicy)
        m_pPolicy->WriteTextureToFrame(source, texture, &textured);
    // Must follow the policy and precede the draw, since it is what gives the texture the source's
    // shape and shading.
    MultiplyIntoDest(source, &textured);
    DrawTinted(&textured, destination, 0.0f, 0.0f, m_BlitColor);
}

// Multiplies each destination byte, alpha included, by the matching source byte where the two
// frames overlap around their hot spots. If either frame isn't plain 32-bit, the destination stays
// unchanged.
void CFrameEffectTexturize::MultiplyIntoDest(CFrame* source, CFrame* destination)
{
    if (!IsPlain32Bit(source) || !IsPlain32Bit(destination))
        return;
    CRect sourceClip, destClip, both;
    source->GetClippingRect(&sourceClip);
    destination->GetClippingRect(&destClip);
    if (!both.IntersectRect(&sourceClip, &destClip))
        return;
    // The overlap is in hot spot coordinates; subtracting a frame's own offset gives its buffer
    // position. With an offset of -16, an overlap starting at -10 begins at column 6.
    const int32_t sx0 = source->GetUpperLeftOffsetX(), sy0 = source->GetUpperLeftOffsetY();
    const int32_t dx0 = destination->GetUpperLeftOffsetX(), dy0 = destination->GetUpperLeftOffsetY();
    for (int32_t y = both.top; y < both.bottom; ++y) {
        // Row table entries count pixels, so the column is added first and the sum multiplied by 4
        // to get bytes.
        const unsigned char* s =
            source->GetBuffer() + (size_t(source->GetYTable()[y - sy0]) + size_t(both.left - sx0)) * 4;
        unsigned char* d =
            destination->GetBuffer() + (size_t(destination->GetYTable()[y - dy0]) + size_t(both.left - dx0)) * 4;
        // Adding 255 before the shift makes a source byte of 255 keep the value exactly: 255 * 255
        // + 255 is 65280, and shifted by 8 that is 255. A zero on either side still gives 0.
        for (int32_t n = (both.right - both.left) * 4; n > 0; --n, ++s, ++d)
            *d = uint8_t((unsigned(*d) * unsigned(*s) + 255u) >> 8);
    }
}

// ---- Texture placement policies ----

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CFrameEffectTextureMapPolicy, 1.0f)

void CFrameEffectTextureMapPolicy::AddProperties() {}

CFrameEffectTextureMapPolicy::CFrameEffectTextureMapPolicy() { InitProperties(); }

CFrameEffectTextureMapPolicy::~CFrameEffectTextureMapPolicy() { FreeProperties(); }

IMPLEMENT_PERSISTENT_CLASS(CFrameEffectStretchTexture, 1.0f)

void CFrameEffectStretchTexture::AddProperties()
{
    auto d = Declare<CFrameEffectStretchTexture>();
    d.Bool("Stretch To Original Size", &CFrameEffectStretchTexture::m_StretchToOriginalSize);
}

CFrameEffectStretchTexture::CFrameEffectStretchTexture() { InitProperties(); }

CFrameEffectStretchTexture::~CFrameEffectStretchTexture() { FreeProperties(); }

void CFrameEffectStretchTexture::WriteTextureToFrame(const CFrame* source, const CFrame* texture, CFrame* destination)
{
    if (!texture || !destination)
        return;
    // The source spans the whole original image, while the scratch frame from
    // CFrameEffectTexturize spans its set pixels only. The choice decides which of them the
    // texture is stretched over; a null source falls back to the destination.
    const CFrame* reference = m_StretchToOriginalSize && source ? source : destination;
    const float textureWidth = float(texture->GetWidth()), textureHeight = float(texture->GetHeight());
    const float referenceWidth = float(reference->GetWidth()), referenceHeight = float(reference->GetHeight());
    // Scaling by size minus one puts the reference's edges on the centres of the outermost texture
    // pixels. The floor of 0.001 prevents a division by zero for a texture one pixel wide.
    const float tw = std::fmax(textureWidth - 1.0f, 0.001f);
    const float th = std::fmax(textureHeight - 1.0f, 0.001f);
    const float scaleX = referenceWidth / tw;
    const float scaleY = referenceHeight / th;
    // Centres the overhang: a texture 33 wide over a reference of 64 is scaled by 2 to 66, so it
    // starts 1 pixel left of the reference.
    const float x = float(reference->GetUpperLeftOffsetX()) - 0.5f * (textureWidth * scaleX - referenceWidth);
    const float y = float(reference->GetUpperLeftOffsetY()) - 0.5f * (textureHeight * scaleY - referenceHeight);
    CBlitXParams params(texture, x, y, 0.0f, scaleX, scaleY, CFrameInterface::WHITE,
                        CRenderableObject::kRespectDestAlpha, 0.0f, 0.0f, true);
    destination->Render(params);
}

IMPLEMENT_PERSISTENT_CLASS(CFrameEffectTileTexture, 1.0f)

void CFrameEffectTileTexture::AddProperties()
{
    auto d = Declare<CFrameEffectTileTexture>();
    d.Bool("Randomize Tile Offset", &CFrameEffectTileTexture::m_RandomizeTileOffset).Default(true);
}

CFrameEffectTileTexture::CFrameEffectTileTexture() { InitProperties(); }

CFrameEffectTileTexture::~CFrameEffectTileTexture() { FreeProperties(); }

// Returns the previous hook so that the caller can put it back. A null hook turns tiling off.
CFrameEffectTileTexture::CTileHook CFrameEffectTileTexture::SetTileHook(CTileHook hook)
{
    const CTileHook old = s_TileHook;
    s_TileHook = hook;
    return old;
}

// Tiles over the destination's whole clipping rectangle and has no use for the source. Without an
// installed hook the destination keeps its contents.
void CFrameEffectTileTexture::WriteTextureToFrame(const CFrame*, const CFrame* texture, CFrame* destination)
{
    if (!texture || !destination)
        return;
    int32_t offsetX = 0, offsetY = 0;
    // Each call draws new offsets, so processing the same source twice can place the tiles
    // differently. With the option off, the offsets stay 0.
    if (m_RandomizeTileOffset) {
        CRand& rand = CRand::GetLocalRand();
        offsetX = int32_t(rand.Rand(uint32_t(texture->GetWidth())));
        offsetY = int32_t(rand.Rand(uint32_t(texture->GetHeight())));
    }
    CRect clip;
    destination->GetClippingRect(&clip);
    if (s_TileHook)
        s_TileHook(destination, clip, texture, offsetX, offsetY, CRenderableObject::kRespectDestAlpha);
}
