// Decorations: decals, shapes and groups with their CRCs, drawing, blur caches, hit tests,
// handles and transforms, and the decoration set with its CRC-checked composite frame.
#include "game/core/Decorations.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "blit/BlitTrans.h"
#include "blit/BlurRenderer.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LevelEditorHooks.h"
#include "game/core/OwnedArrays.h"
#include "geometry/Shape2DProperty.h"
#include "geometry/ShapeOutlineRenderer.h"
#include "geometry/TexturedOutlineRenderer.h"
#include "geometry/TexturedShapeRenderer.h"
#include "image/BlitX.h"
#include "image/ColorProperty.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/RespectDestAlphaProxyFrame.h"
#include "object/ListProperty.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Hal.h"
#include "runtime/JString.h"
#include "runtime/MiscMath.h"
#include "runtime/Performance.h"
#include "runtime/VirtualArray.h"
#include "runtime/ZipFile.h"

namespace {

// Draws, measures, hit-tests and transforms the decorations of a level, and keeps the finished
// picture in a cached frame. CDecorationSet::GetCompositFrame hashes the decorations, the size and
// the background's change stamp, and a changed key sends it through DrawFromScratch, which calls
// PublicDraw on the visible decorations. PublicDraw calls the virtual Draw directly or, with a
// blur radius, through a cache of the decoration's own. Both caches rest on UpdateCRCForThumbnail:
// a field that changes the look but is not hashed there leaves an old picture on screen. Groups
// work by passing calls on to their children.
CPerformanceMonitor PMonGetCompositFrame("DecorationSet_GetCompositFrame");
CPerformanceMonitor PMonDrawFromScratch("DecorationSet_DrawFromScratch");

constexpr float kDegreesPerRadian = 57.295776f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

// Level data may hold any float: rounding keeps to a range far beyond any frame, so no
// conversion overflows and no rectangle made from it wraps.
constexpr float kCoordinateLimit = 16777216.0f;
int RoundToLevelInt(float v)
{
    // NaN is the one value unequal to itself; it becomes 0 because std::clamp would not catch it.
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (!(v == v))
        return 0;
    return int(std::lround(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)));
}
// Drops the fraction toward zero, so 2.9 gives 2 and -2.9 gives -2; NaN gives 0 as above.
int TruncToLevelInt(float v)
{
    if (!(v == v))
        return 0;
    return int(std::clamp(v, -kCoordinateLimit, kCoordinateLimit));
}

// The vector and transformed-blit renderers work in fixed point: art placed further out than
// this (or at no number at all) is not drawn, measured or hit.
constexpr float kDrawingLimit = 1000000.0f;
// A NaN fails the comparison, so it counts as outside the limit without a test of its own.
bool WithinDrawingLimit(float v) { return std::fabs(v) <= kDrawingLimit; }

unsigned int CRCBool(unsigned int crc, bool value)
{
    // Hashes a byte of 0 or 1, so the key rests on the value and not on how a bool is stored.
    const unsigned char byte = value ? 1 : 0;
    return UpdateCRC32(crc, &byte, 1);
}
unsigned int CRCColor(unsigned int crc, const CColor& color)
{
    const uint32_t packed = color.GetColor32();
    return UpdateCRC32(crc, &packed, 4);
}

bool IsAllZero(const CRect& r) { return r.IsAllZero(); }

// Grows r until it covers other too. An all-zero r would pull the result to the origin, so callers
// that start from an empty rectangle must replace it first.
void Include(CRect* r, const CRect& other)
{
    r->left = std::min(r->left, other.left);
    r->top = std::min(r->top, other.top);
    r->right = std::max(r->right, other.right);
    r->bottom = std::max(r->bottom, other.bottom);
}

// Keeps the colour and replaces its alpha: opacity 0.5 gives lround(127.5) = 128, and values
// outside 0 to 1 are clamped.
CColor Translucent(const CColor& color, float opacity)
{
    CColor c;
    c.SetAccurate(color.GetRed(), color.GetGreen(), color.GetBlue(),
                  unsigned(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f)));
    return c;
}

// A point turned about a centre in double precision.
CFPoint RotateAccurate(const CFPoint& p, const CFPoint& centre, float radians)
{
    // A quarter turn (radians = pi/2) about the origin takes (10, 0) to about (0, 10).
    const double s = std::sin(double(radians));
    const double c = std::cos(double(radians));
    const double x = double(p.x) - double(centre.x);
    const double y = double(p.y) - double(centre.y);
    return CFPoint(float(double(centre.x) + x * c - y * s), float(double(centre.y) + x * s + y * c));
}

}  // namespace

// ======================================================================================
// CDecoration
// ======================================================================================

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CDecoration, 1.0f)

void CDecoration::AddProperties()
{
    using C = CDecoration;
    auto d = Declare<C>();
    d.FPoint("Position", &C::m_Position);
    d.Float("Blur Radius", &C::m_BlurRadius).Units("pixels").Range(0.0f, 255.0f).Step(1.0f);
}

CDecoration::CDecoration() { InitProperties(); }

CDecoration::~CDecoration()
{
    // The blur cache is not declared as a property, so it is deleted by hand.
    delete m_pBlurCache;
    FreeProperties();
}

// Needs no call to drop the blur cache: the position enters the CRC, so the next draw finds a new
// key.
void CDecoration::Move(float dx, float dy)
{
    m_Position.x += dx;
    m_Position.y += dy;
}

// The next blurred PublicDraw finds no cache and builds it again, whatever m_BlurCacheKey still
// holds.
void CDecoration::DeleteCacheFrame()
{
    delete m_pBlurCache;
    m_pBlurCache = nullptr;
}

// m_Visible is hashed although PublicDraw does not test it: the set leaves hidden decorations out,
// so switching one on or off must change the set's key.
unsigned int CDecoration::UpdateCRCForThumbnail(unsigned int crc)
{
    crc = UpdateCRC32(crc, &m_Position.x, 4);
    crc = UpdateCRC32(crc, &m_Position.y, 4);
    crc = CRCBool(crc, m_Visible);
    return UpdateCRC32(crc, &m_BlurRadius, 4);
}

// Draws the decoration with its blur. Sets and groups call this and not Draw, which would lose the
// blur. The blurred picture covers the bounding box grown by the radius and is kept until the key
// changes; without a target nothing happens.
void CDecoration::PublicDraw(CDrawParams* params)
{
    if (!params || !params->m_pTarget)
        return;
    // Level data may hold any radius: the blur takes 0 to 255.
    const float radius = m_BlurRadius > 255.0f ? 255.0f : m_BlurRadius;
    // Written as a negated test so that a NaN radius takes the plain path along with zero and
    // negative ones.
    if (!(radius > 0.0f)) {
        Draw(params);
        return;
    }
    // The blur spreads beyond the art, so the box grows on each side: a radius of 4 turns 10 to 20
    // into 6 to 24.
    const int grow = MMCeilFloatToLong(radius);
    CRect rect;
    GetBoundingRect(&rect);
    rect.left -= grow;
    rect.top -= grow;
    rect.right += grow;
    rect.bottom += grow;
    // Only what can reach the target is kept, so no decoration makes a cache larger than the
    // target grown by the radius, wherever it lies and however large it is.
    CRect clip;
    params->m_pTarget->GetClippingRect(&clip);
    // The clip is grown by the same amount, because art just outside the target can still blur
    // into view: a clip of 0 to 800 with a radius of 4 keeps -4 to 804.
    rect.left = std::max(rect.left, clip.left - grow);
    rect.top = std::max(rect.top, clip.top - grow);
    rect.right = std::min(rect.right, clip.right + grow);
    rect.bottom = std::min(rect.bottom, clip.bottom + grow);
    if (rect.IsEmpty())
        return;
    // The kept rectangle is part of the key, since a cache cut for one target's clip may lack
    // pixels that another target needs.
    unsigned int key = UpdateCRCForThumbnail(0);
    key = UpdateCRC32(key, &rect, sizeof(rect));
    if (!m_pBlurCache || key != m_BlurCacheKey) {
        delete m_pBlurCache;
        m_pBlurCache = new CFrame;
        m_pBlurCache->Initialize(unsigned(rect.GetWidth()), unsigned(rect.GetHeight()), 32);
        // With this offset the cache frame takes the decoration's own coordinates, so Draw needs
        // no shift and the blit at the end goes to 0, 0.
        m_pBlurCache->SetUpperLeftOffset(rect.left, rect.top);
        CRespectDestAlphaProxyFrame proxy(m_pBlurCache);
        // Only the target is exchanged, and in a copy, so the caller's params still point at the
        // real target for the final blit.
        CDrawParams own = *params;
        own.m_pTarget = &proxy;
        Draw(&own);
        CBlurRenderer blur(radius, 0);
        blur.Render(m_pBlurCache);
        m_BlurCacheKey = key;
    }
    params->m_pTarget->Blit(m_pBlurCache, 0, 0, &BlitTrans);
}

// ======================================================================================
// CDecal
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CDecal, 1.0f)

void CDecal::AddProperties()
{
    using C = CDecal;
    auto d = Declare<C>();
    d.FPoint("Kestrovar Only/Offset", &C::m_Offset).Editable(eEditableMakerOnly);
    d.Bool("Mirror", &C::m_Mirror);
    d.Bool("Kestrovar Only/Intensify", &C::m_Intensify).Editable(eEditableMakerOnly);
    d.Float("Scale X", &C::m_ScaleX).Default(1.0f).Range(0.0f, 3.0f).Step(0.02f);
    d.Float("Scale Y", &C::m_ScaleY).Default(1.0f).Range(0.0f, 3.0f).Step(0.02f);
    d.Float("Rotation", &C::m_Rotation).Units("Degrees");
    d.Add<CColorRow>("Color", &C::m_Color).Default(255, 255, 255, 255).IncludeAlpha();
    d.PObject("Image Source", &C::m_pImageSource)
        .DefaultClass(CFrameFrameSelector::SGetClassInfo())
        .ShowEditorInline()
        .HideDelete();
}

CDecal::CDecal() { InitProperties(); }
CDecal::~CDecal() { FreeProperties(); }

// Reads "Image", a name that AddProperties does not declare, into the image source: a frame name
// found in DefaultFrameList becomes the image of a CFrameFrameSelector. An unknown name is dropped
// and leaves the image source as it was. Other property names go to the base class.
void CDecal::ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream)
{
    if (name && CJString(name).CompareNoCase("Image") == 0) {
        const CJString frameName(value ? value : "");
        if (DefaultFrameList.Find(frameName) == CVirtualArray::NotFound)
            return;
        // The cast also gives null for a missing image source, so such a decal gets its selector
        // here; a selector of another class is deleted to make room.
        if (!dynamic_cast<CFrameFrameSelector*>(m_pImageSource)) {
            delete m_pImageSource;
            m_pImageSource = new CFrameFrameSelector;
            m_pImageSource->ResetToDefault();
        }
        m_pImageSource->SetImageByName(frameName);
        return;
    }
    CDecoration::ReadCustomPropertyAscii(name, value, stream);
}

// Null without an image source, so callers have to test the result.
CFrameInterface* CDecal::GetFrame()
{
    if (!m_pImageSource)
        return nullptr;
    CFrameSelector::CGetFrameParams params;
    return m_pImageSource->GetFrame(&params);
}

bool CDecal::TakesPlainBlit() const
{
    // The differences are formed in single precision: a stored 1.02 lies just below 1.02.
    const float dx = m_ScaleX - 1.0f;
    const float dy = m_ScaleY - 1.0f;
    return !m_Mirror && !m_Intensify && std::fabs(dx) < 0.02f && std::fabs(dy) < 0.02f &&
           std::fabs(m_Rotation) < 0.5f && m_Color.GetRed() > 252 && m_Color.GetGreen() > 252 &&
           m_Color.GetBlue() > 252 && m_Color.GetAlpha() > 252;
}

// Drawing, the pixel hit test and the editing handles all take their transform from here, so what
// is drawn, hit and outlined stays in step.
void CDecal::SetBlitXParams(CBlitXParams* params)
{
    // Scales are held to 0.01 to 3, so 0 becomes 0.01 and 5 becomes 3. The first comparison is
    // false for NaN, which therefore becomes 0.01 too.
    const auto clampScale = [](float s) { return s >= 0.01f ? (s <= 3.0f ? s : 3.0f) : 0.01f; };
    params->m_pSourceFrame = GetFrame();
    params->m_X = m_Position.x;
    params->m_Y = m_Position.y;
    params->m_CenterX = m_Offset.x;
    params->m_CenterY = m_Offset.y;
    params->m_Rotation = m_Rotation;
    params->m_ScaleX = clampScale(m_ScaleX);
    params->m_ScaleY = clampScale(m_ScaleY);
    params->m_Color = m_Color;
    params->m_Flags = CBlitXParams::kHighQualityFilter;
    if (m_Mirror)
        params->m_Flags |= CRenderableObject::kMirrorX;
    if (m_Intensify)
        params->m_Flags |= CBlitXParams::kAdditive;
}

// Position and offset must lie within the drawing limit, while rotation and scale need only be
// finite, because SetBlitXParams clamps the scale.
bool CDecal::IsWithinDrawingLimits() const
{
    return WithinDrawingLimit(m_Position.x) && WithinDrawingLimit(m_Position.y) && WithinDrawingLimit(m_Offset.x) &&
           WithinDrawingLimit(m_Offset.y) && std::isfinite(m_Rotation) && std::isfinite(m_ScaleX) &&
           std::isfinite(m_ScaleY);
}

void CDecal::Draw(CDrawParams* params)
{
    CFrameInterface* frame = GetFrame();
    if (!frame || !params || !params->m_pTarget || !IsWithinDrawingLimits())
        return;
    if (TakesPlainBlit()) {
        // The offset is the image point that lies on m_Position, so the blit starts at position
        // minus offset: 100.5 - 20 = 80.5, rounded to 81.
        params->m_pTarget->Blit(frame, RoundToLevelInt(m_Position.x - m_Offset.x),
                                RoundToLevelInt(m_Position.y - m_Offset.y), &BlitTrans);
        return;
    }
    CBlitXParams blit;
    SetBlitXParams(&blit);
    params->m_pTarget->Render(blit);
}

bool CDecal::IsPointInDecoration(CPoint point)
{
    // Without an image there are no pixels to test, so the decal counts as hit at each point and
    // can still be picked in the editor.
    if (!GetFrame())
        return true;
    if (!IsWithinDrawingLimits())
        return false;
    CBlitXParams blit;
    SetBlitXParams(&blit);
    CColor color;
    if (!CFrameInterface::BlitXGetSourcePixel(&blit, point.x, point.y, &color))
        return false;
    // Pixels with alpha 20 or less count as see-through, so a faint edge does not catch the click.
    return color.GetAlpha() > 20;
}

// Tests only the decal's position, not its picture, so a decal that merely reaches into the
// rectangle is not found. Left and top belong to the rectangle, right and bottom do not: for 0 to
// 100, x = 0 is inside and x = 100 is outside.
bool CDecal::IsDecorationInRect(CRect rect)
{
    const int x = TruncToLevelInt(m_Position.x);
    const int y = TruncToLevelInt(m_Position.y);
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

// Carries six points of the image through the decal's own transform: the corners of the image
// widened by 2 pixels, the anchor and the rotate handle. Without an image a 2 by 2 square takes
// its place, so there is still something to grab.
void CDecal::CalculateEditingHandles(CEditingHandles* handles)
{
    CRect image(0, 0, 2, 2);
    if (CFrameInterface* frame = GetFrame())
        frame->GetClippingRect(&image);
    image.left -= 2;
    image.top -= 2;
    image.right += 2;
    image.bottom += 2;
    CBlitXParams blit;
    SetBlitXParams(&blit);
    // The corners run round the rectangle in order, which EditorDraw relies on to join each with
    // the next. The handle lies 10 above the image's top edge or above the anchor, whichever is
    // higher: a top of -2 gives -12.
    const CFPoint source[6] = {
        CFPoint(float(image.left), float(image.top)),
        CFPoint(float(image.right), float(image.top)),
        CFPoint(float(image.right), float(image.bottom)),
        CFPoint(float(image.left), float(image.bottom)),
        CFPoint(0.0f, 0.0f),
        CFPoint(0.0f, float(std::min(image.top, 0) - 10)),
    };
    CFPoint* dest[6] = {&handles->m_Corners[0], &handles->m_Corners[1], &handles->m_Corners[2],
                        &handles->m_Corners[3], &handles->m_Anchor,     &handles->m_RotateHandle};
    for (int i = 0; i < 6; ++i)
        CFrameInterface::BlitXTranformPointFromSourceToDest(&blit, &source[i], dest[i]);
}

// The upright box round the four transformed corners, so it covers a turned or mirrored decal and
// includes the 2-pixel margin of the handles. It starts as one pixel at the first corner and is
// therefore never empty: corners at (10, 10), (30, 10), (30, 20) and (10, 20) give 10, 10, 30, 20.
void CDecal::GetBoundingRect(CRect* rect)
{
    CEditingHandles handles;
    CalculateEditingHandles(&handles);
    const int x0 = RoundToLevelInt(handles.m_Corners[0].x);
    const int y0 = RoundToLevelInt(handles.m_Corners[0].y);
    *rect = CRect(x0, y0, x0 + 1, y0 + 1);
    for (int i = 1; i < 4; ++i) {
        const int x = RoundToLevelInt(handles.m_Corners[i].x);
        const int y = RoundToLevelInt(handles.m_Corners[i].y);
        Include(rect, CRect(x, y, x, y));
    }
}

void CDecal::EditorDraw(CEditorDrawParams* params)
{
    if (!params || !params->m_pTarget || !params->m_Selected || !(params->m_HighlightOpacity > 0.0f))
        return;
    CEditingHandles handles;
    CalculateEditingHandles(&handles);
    const CColor white = Translucent(CFrameInterface::WHITE, params->m_HighlightOpacity);
    // The remainder joins the last corner back to the first.
    for (int i = 0; i < 4; ++i)
        params->m_pTarget->LineFloat(handles.m_Corners[i], handles.m_Corners[(i + 1) % 4], white, 1.0f);
    params->m_pTarget->LineFloat(handles.m_Anchor, handles.m_RotateHandle, white, 1.0f);
}

void CDecal::Rotate(float radians, const CFPoint* centre)
{
    // The argument is in radians and the stored angle in degrees. std::fmod keeps the angle within
    // one turn but also keeps its sign, so -30 stays -30 and does not become 330.
    m_Rotation = std::fmod(m_Rotation + radians * kDegreesPerRadian, 360.0f);
    // Without a centre the decal turns on the spot; with one its position travels round that
    // centre too.
    if (centre) {
        CFPoint p = m_Position - *centre;
        p.Rotate(radians);
        m_Position = *centre + p;
    }
}

void CDecal::Scale(float sx, float sy, const CFPoint* centre)
{
    m_ScaleX *= sx;
    m_ScaleY *= sy;
    // SetBlitXParams raises a negative scale to 0.01, so a negative X scale is stored as a flipped
    // mirror flag and a positive scale. The rotation changes sign because a reflection reverses
    // the sense of a turn: scale 2 at 30 degrees, scaled by -1, becomes scale 2, mirrored, at -30
    // degrees.
    if (m_ScaleX < 0.0f) {
        m_Mirror = !m_Mirror;
        m_ScaleX = -m_ScaleX;
        m_Rotation = -m_Rotation;
    }
    // The distance from the centre is scaled: centre 100, position 120 and factor 2 give 140.
    // Without a centre the distance is 0 and the position stays.
    const CFPoint c = centre ? *centre : m_Position;
    m_Position = CFPoint(c.x + (m_Position.x - c.x) * sx, c.y + (m_Position.y - c.y) * sy);
}

// Turns the decal so that its rotate handle points toward the given point. At rotation 0 the
// handle lies straight up while angle 0 points right, hence the added quarter turn: a point
// straight above has the angle 3/2 pi, and pi/2 more makes a full turn, the same as rotation 0.
void CDecal::RotateHanldeTo(CPoint point)
{
    const CFPoint direction(float(point.x) - m_Position.x, float(point.y) - m_Position.y);
    float a = direction.GetAngle0To2PI() + kHalfPi;
    if (a >= kTwoPi)
        a -= kTwoPi;
    else if (a < 0.0f)
        a += kTwoPi;
    m_Rotation = a * kDegreesPerRadian;
}

unsigned int CDecal::UpdateCRCForThumbnail(unsigned int crc)
{
    crc = CDecoration::UpdateCRCForThumbnail(crc);
    // The image source hashes its own state, so that another picture changes the key while the
    // decal's fields stay the same.
    if (m_pImageSource)
        crc = m_pImageSource->UpdateCRCForThumbnail(crc);
    crc = UpdateCRC32(crc, &m_Offset.x, 4);
    crc = UpdateCRC32(crc, &m_Offset.y, 4);
    crc = CRCBool(crc, m_Mirror);
    crc = CRCBool(crc, m_Intensify);
    crc = UpdateCRC32(crc, &m_ScaleX, 4);
    crc = UpdateCRC32(crc, &m_ScaleY, 4);
    crc = UpdateCRC32(crc, &m_Rotation, 4);
    return CRCColor(crc, m_Color);
}

// ======================================================================================
// CDecorationShape
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CDecorationShape, 1.0f)

const Kestrovar::CShape2D* CDecorationShape::GetDefaultShape()
{
    // Built on first use and kept for the whole run, so each call returns the same shape: a closed
    // outline whose points lie between -50 and 50 round the decoration's position.
    static const Kestrovar::CShape2D* const s_Default = [] {
        auto* shape = new Kestrovar::CShape2D(Kestrovar::CShape2D::kNonZero, 10);
        shape->MoveTo(50.0f, -50.0f);
        shape->CubicCurveTo(0.0f, 0.0f, 50.0f, 50.0f);
        shape->LineTo(-50.0f, 50.0f);
        shape->QuadCurveTo(-16.66f, 16.66f, -16.66f, -16.66f, -50.0f, -50.0f);
        shape->Close();
        return shape;
    }();
    return s_Default;
}

void CDecorationShape::AddProperties()
{
    using C = CDecorationShape;
    auto d = Declare<C>();
    d.Add<CShape2DRow>("Shape", &C::m_Shape).Default(GetDefaultShape());
    d.List<CFirstItemWhenMissingListProperty>("Fill/Fill Texture", &C::m_FillTexture, &DefaultFrameList)
        .WriteFileNamePartOnly();
    d.Add<CColorRow>("Fill/Fill Color", &C::m_FillColor).Default(40, 140, 40, 255).IncludeAlpha();
    d.Bool("Fill/Additive Blend Fill", &C::m_AdditiveFill).Editable(eNotEditable);
    d.Point("Fill/Texture Offset", &C::m_TextureOffset);
    d.Bool("Fill/Texture Relative to Prop", &C::m_TextureRelativeToProp).Default(true);
    d.Bool("Fill/Reflect instead of Wrap", &C::m_ReflectInsteadOfWrap);
    d.List<CFirstItemWhenMissingListProperty>("Outline/Outline Texture", &C::m_OutlineTexture, &DefaultFrameList)
        .WriteFileNamePartOnly();
    d.Add<CColorRow>("Outline/Outline Color", &C::m_OutlineColor).Default(80, 180, 80, 255).IncludeAlpha();
    d.Bool("Outline/Additive Blend Outline", &C::m_AdditiveOutline).Editable(eNotEditable);
    d.Float("Outline/Outline Width", &C::m_OutlineWidth).Default(2.5f).Range(0.0f, 10.0f).Step(0.05f);
}

CDecorationShape::CDecorationShape() { InitProperties(); }
CDecorationShape::~CDecorationShape() { FreeProperties(); }

// Copies the outline into the decoration's own shape, so the caller keeps its object; null leaves
// the present shape.
void CDecorationShape::SetShape(const Kestrovar::CShape2D* shape)
{
    if (shape)
        m_Shape.Copy(*shape);
}

// One point outside the limit rules out the whole shape. Coordinates are tested alone and with the
// position added, because two values within the limit can add up to one beyond it: 600000 + 600000
// = 1200000 is refused.
bool CDecorationShape::IsWithinDrawingLimits() const
{
    if (!WithinDrawingLimit(m_Position.x) || !WithinDrawingLimit(m_Position.y) || !WithinDrawingLimit(m_OutlineWidth))
        return false;
    for (uint32_t i = 0; i < m_Shape.GetNumCoordinates(); ++i) {
        const CFPoint p = m_Shape.GetCoordinate(i);
        if (!WithinDrawingLimit(p.x) || !WithinDrawingLimit(p.y) || !WithinDrawingLimit(p.x + m_Position.x) ||
            !WithinDrawingLimit(p.y + m_Position.y))
            return false;
    }
    return true;
}

// One path for drawing and for measuring, so both use the same position and widths. With draw
// false the renderers run only for their bounding rectangles, which are gathered in bounds. The
// fill comes first and the outline over it, and a part with alpha 0 is skipped. A shape outside
// the drawing limits leaves bounds untouched.
void CDecorationShape::RenderShape(CFrameInterface* target, bool draw, CRect* bounds)
{
    if (!IsWithinDrawingLimits())
        return;
    bool any = false;
    // The first rectangle replaces the caller's start value, so the -1, -1, 0, 0 of
    // GetBoundingRect does not widen the result; later ones are merged in.
    const auto take = [&](const CRect& r) {
        if (!bounds)
            return;
        if (!any || IsAllZero(*bounds))
            *bounds = r;
        else
            Include(bounds, r);
        any = true;
    };
    // Index 0 means no texture, and the part is then drawn in its plain colour.
    CFrameInterface* fillTexture = m_FillTexture ? DefaultFrameList.GetObject(m_FillTexture) : nullptr;
    CFrameInterface* outlineTexture = m_OutlineTexture ? DefaultFrameList.GetObject(m_OutlineTexture) : nullptr;
    if (m_FillColor.GetAlpha() != 0) {
        // Bounds are measured with the plain fill: a texture never widens the shape.
        if (fillTexture && draw) {
            CShape2DTexturedShapeRenderer r;
            r.m_pShape = &m_Shape;
            r.m_pTexture = fillTexture;
            r.m_X = m_Position.x;
            r.m_Y = m_Position.y;
            r.m_Color = m_FillColor;
            r.m_TextureOffsetX = m_TextureOffset.x;
            r.m_TextureOffsetY = m_TextureOffset.y;
            // Taking the position off the offset ties the pattern to the shape, so that it travels
            // along when the shape is moved: position 100 and offset 5 give -95. The whole-number
            // part is used because the offset is kept in whole pixels.
            if (m_TextureRelativeToProp) {
                r.m_TextureOffsetX -= TruncToLevelInt(m_Position.x);
                r.m_TextureOffsetY -= TruncToLevelInt(m_Position.y);
            }
            r.m_Flags = (m_AdditiveFill ? 1u : 0u) | (m_ReflectInsteadOfWrap ? 4u : 0u);
            target->Render(r);
        } else {
            CShape2DFillRenderer r;
            r.m_pShape = &m_Shape;
            r.m_X = m_Position.x;
            r.m_Y = m_Position.y;
            r.m_Color = m_FillColor;
            r.m_Flags = m_AdditiveFill ? 1u : 0u;
            r.m_Draw = draw;
            target->Render(r);
            if (!draw)
                take(r.m_BoundingRect);
        }
    }
    if (m_OutlineColor.GetAlpha() != 0) {
        if (outlineTexture) {
            CShape2DTexturedOutlineRenderer r;
            r.m_pShape = &m_Shape;
            r.m_pTexture = outlineTexture;
            r.m_X = m_Position.x;
            r.m_Y = m_Position.y;
            r.m_Color = m_OutlineColor;
            // A textured outline has no line width; the width sets the scale of its pattern, held
            // to 0.25 to 10, so a width of 0 still gives 0.25. The plain outline below takes the
            // width as it is.
            r.m_PatternScale = std::clamp(m_OutlineWidth, 0.25f, 10.0f);
            r.m_Flags = m_AdditiveOutline ? 1u : 0u;
            r.m_Draw = draw;
            target->Render(r);
            if (!draw)
                take(r.m_BoundingRect);
        } else {
            CShape2DOutlineRenderer r;
            r.m_pShape = &m_Shape;
            r.m_X = m_Position.x;
            r.m_Y = m_Position.y;
            r.m_Color = m_OutlineColor;
            r.m_LineWidth = m_OutlineWidth;
            r.m_Flags = m_AdditiveOutline ? 1u : 0u;
            r.m_Draw = draw;
            target->Render(r);
            if (!draw)
                take(r.m_BoundingRect);
        }
    }
}

void CDecorationShape::DrawToFrame(CFrameInterface* target)
{
    if (target)
        RenderShape(target, true, nullptr);
}

void CDecorationShape::Draw(CDrawParams* params)
{
    if (params)
        DrawToFrame(params->m_pTarget);
}

// Measures through RenderShape without drawing. When there is nothing to measure, with both
// colours at alpha 0 or the shape outside the drawing limits, the answer is -1, -1, 0, 0.
void CDecorationShape::GetBoundingRect(CRect* rect)
{
    *rect = CRect(-1, -1, 0, 0);
    // The renderers are run through a target frame, so a frame of one pixel is made just to call
    // them.
    CFrame measure;
    measure.Initialize(1, 1, CFrame::GetDefaultGraphicBitDepth());
    CRect bounds(-1, -1, 0, 0);
    RenderShape(&measure, false, &bounds);
    *rect = bounds;
}

// Asks the renderers whether they would give a pixel at the point, the fill first and then the
// outline. A part with alpha 0 is not asked, so a shape with both colours at alpha 0 cannot be
// picked with a point.
bool CDecorationShape::IsInsideEditorSelectableRegion(CPoint point)
{
    if (!IsWithinDrawingLimits())
        return false;
    if (m_FillColor.GetAlpha() != 0) {
        CFrameInterface* texture = m_FillTexture ? DefaultFrameList.GetObject(m_FillTexture) : nullptr;
        if (texture) {
            CShape2DTexturedShapeRenderer r;
            r.m_pShape = &m_Shape;
            r.m_pTexture = texture;
            r.m_X = m_Position.x;
            r.m_Y = m_Position.y;
            r.m_Color = m_FillColor;
            r.m_TextureOffsetX = m_TextureOffset.x;
            r.m_TextureOffsetY = m_TextureOffset.y;
            r.m_Flags = m_ReflectInsteadOfWrap ? 4u : 0u;
            if (r.GetOutputPixel(point.x, point.y, nullptr))
                return true;
        } else {
            CShape2DFillRenderer r;
            r.m_pShape = &m_Shape;
            r.m_X = m_Position.x;
            r.m_Y = m_Position.y;
            r.m_Color = m_FillColor;
            if (r.GetOutputPixel(point.x, point.y, nullptr))
                return true;
        }
    }
    if (m_OutlineColor.GetAlpha() != 0) {
        CFrameInterface* texture = m_OutlineTexture ? DefaultFrameList.GetObject(m_OutlineTexture) : nullptr;
        if (texture) {
            CShape2DTexturedOutlineRenderer r;
            r.m_pShape = &m_Shape;
            r.m_pTexture = texture;
            r.m_X = m_Position.x;
            r.m_Y = m_Position.y;
            r.m_Color = m_OutlineColor;
            r.m_PatternScale = std::clamp(m_OutlineWidth, 0.25f, 10.0f);
            return r.GetOutputPixel(point.x, point.y, nullptr);
        }
        CShape2DOutlineRenderer r;
        r.m_pShape = &m_Shape;
        r.m_X = m_Position.x;
        r.m_Y = m_Position.y;
        r.m_Color = m_OutlineColor;
        r.m_LineWidth = m_OutlineWidth;
        return r.GetOutputPixel(point.x, point.y, nullptr);
    }
    return false;
}

// Compares bounding boxes only, so an empty corner of the box counts as a hit, unlike in the test
// for a point. Touching edges do not overlap: a rectangle that ends at x = 50 misses a box that
// starts there.
bool CDecorationShape::IsInsideEditorSelectableRegion(CRect rect)
{
    CRect bounds;
    GetBoundingRect(&bounds);
    return rect.right > bounds.left && bounds.right > rect.left && rect.top < bounds.bottom && bounds.top < rect.bottom;
}

bool CDecorationShape::IsPointInDecoration(CPoint point) { return IsInsideEditorSelectableRegion(point); }
bool CDecorationShape::IsDecorationInRect(CRect rect) { return IsInsideEditorSelectableRegion(rect); }

void CDecorationShape::DrawOutlineAsSelected(CFrameInterface* target, const CColor& color, float width)
{
    // A shape whose own outline has alpha 0 gets no selection outline either.
    if (!target || m_OutlineColor.GetAlpha() == 0 || !IsWithinDrawingLimits())
        return;
    CShape2DOutlineRenderer r;
    r.m_pShape = &m_Shape;
    r.m_X = m_Position.x;
    r.m_Y = m_Position.y;
    r.m_Color = color;
    r.m_LineWidth = width;
    target->Render(r);
}

void CDecorationShape::EditorDraw(CEditorDrawParams* params)
{
    if (!params || !params->m_Selected || !(params->m_HighlightOpacity > 0.0f))
        return;
    DrawOutlineAsSelected(params->m_pTarget, Translucent(CFrameInterface::WHITE, params->m_HighlightOpacity), 1.0f);
}

// A shape stores no angle: the turn is worked into its coordinates, which are relative to the
// position and so turn about (0, 0). Only a given centre moves the position as well.
void CDecorationShape::Rotate(float radians, const CFPoint* centre)
{
    for (uint32_t i = 0; i < m_Shape.GetNumCoordinates(); ++i)
        m_Shape.SetCoordinate(i, RotateAccurate(m_Shape.GetCoordinate(i), CFPoint(), radians));
    if (centre)
        m_Position = RotateAccurate(m_Position, *centre, radians);
}

void CDecorationShape::Scale(float sx, float sy, const CFPoint* centre)
{
    for (uint32_t i = 0; i < m_Shape.GetNumCoordinates(); ++i) {
        const CFPoint p = m_Shape.GetCoordinate(i);
        m_Shape.SetCoordinate(i, CFPoint(p.x * sx, p.y * sy));
    }
    const CFPoint c = centre ? *centre : m_Position;
    m_Position = CFPoint(c.x + (m_Position.x - c.x) * sx, c.y + (m_Position.y - c.y) * sy);
    // A plain outline grows with the shape, by the Y factor alone: width 2.5 with sy = 2 becomes
    // 5. A textured outline keeps its width, which is the scale of its pattern.
    if (m_OutlineTexture == 0)
        m_OutlineWidth *= sy;
}

unsigned int CDecorationShape::UpdateCRCForThumbnail(unsigned int crc)
{
    crc = CDecoration::UpdateCRCForThumbnail(crc);
    for (uint32_t i = 0; i < m_Shape.GetNumCoordinates(); ++i) {
        const CFPoint p = m_Shape.GetCoordinate(i);
        crc = UpdateCRC32(crc, &p.x, 4);
        crc = UpdateCRC32(crc, &p.y, 4);
    }
    // The textures are hashed by their index in the list and not by their pixels, so a picture
    // changed under the same index needs DeleteCacheFrame to show.
    crc = UpdateCRC32(crc, &m_FillTexture, 4);
    crc = CRCColor(crc, m_FillColor);
    crc = CRCBool(crc, m_AdditiveFill);
    crc = UpdateCRC32(crc, &m_TextureOffset.x, 4);
    crc = UpdateCRC32(crc, &m_TextureOffset.y, 4);
    crc = CRCBool(crc, m_TextureRelativeToProp);
    crc = CRCBool(crc, m_ReflectInsteadOfWrap);
    crc = UpdateCRC32(crc, &m_OutlineTexture, 4);
    crc = CRCColor(crc, m_OutlineColor);
    crc = CRCBool(crc, m_AdditiveOutline);
    return UpdateCRC32(crc, &m_OutlineWidth, 4);
}

// ======================================================================================
// CDecorationGroup
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CDecorationGroup, 1.0f)

void CDecorationGroup::AddProperties()
{
    using C = CDecorationGroup;
    auto d = Declare<C>();
    d.PropertyArray("Decoration Group", &C::m_NumChildren, &C::m_Children,
                    CPObjectElement<CDecoration>("Grouped Decoration"))
        .Capacity(&C::m_ChildrenCapacity)
        .Editable(eEditableMakerOnly);
}

CDecorationGroup::CDecorationGroup() { InitProperties(); }
CDecorationGroup::~CDecorationGroup() { FreeProperties(); }

// Index 0 is drawn first and so lies beneath the other children. The group owns the decoration
// from here on; null is ignored.
void CDecorationGroup::AddToBottom(CDecoration* decoration)
{
    if (decoration)
        InsertOwned(this, &CDecorationGroup::m_NumChildren, &CDecorationGroup::m_Children, 0u, decoration);
}

// Hands the last child, the one drawn on top, to the caller, who owns it from then on: the false
// tells RemoveOwned not to delete it. Null when the group is empty.
CDecoration* CDecorationGroup::RemoveFromTop()
{
    if (m_NumChildren == 0)
        return nullptr;
    CDecoration* top = m_Children[m_NumChildren - 1];
    RemoveOwned(this, &CDecorationGroup::m_NumChildren, &CDecorationGroup::m_Children, m_NumChildren - 1, false);
    return top;
}

// The children go through PublicDraw, so each keeps its own blur even when the group is blurred as
// a whole.
void CDecorationGroup::Draw(CDrawParams* params)
{
    for (unsigned int i = 0; i < m_NumChildren; ++i)
        if (m_Children[i])
            m_Children[i]->PublicDraw(params);
}

void CDecorationGroup::EditorDraw(CEditorDrawParams* params)
{
    for (unsigned int i = 0; i < m_NumChildren; ++i)
        if (m_Children[i])
            m_Children[i]->EditorDraw(params);
}

// One child hit is enough, so the group is picked as a single item.
bool CDecorationGroup::IsPointInDecoration(CPoint point)
{
    for (unsigned int i = 0; i < m_NumChildren; ++i)
        if (m_Children[i] && m_Children[i]->IsPointInDecoration(point))
            return true;
    return false;
}

bool CDecorationGroup::IsDecorationInRect(CRect rect)
{
    for (unsigned int i = 0; i < m_NumChildren; ++i)
        if (m_Children[i] && m_Children[i]->IsDecorationInRect(rect))
            return true;
    return false;
}

// The children hold level coordinates of their own, so each one is moved; the group's m_Position
// takes no part in placing them and stays as it is.
void CDecorationGroup::Move(float dx, float dy)
{
    for (unsigned int i = 0; i < m_NumChildren; ++i)
        if (m_Children[i])
            m_Children[i]->Move(dx, dy);
}

// The centre is passed on unchanged: with one the children turn together about it, and with null
// each turns about its own position. Scale treats it the same way.
void CDecorationGroup::Rotate(float radians, const CFPoint* centre)
{
    for (unsigned int i = 0; i < m_NumChildren; ++i)
        if (m_Children[i])
            m_Children[i]->Rotate(radians, centre);
}

void CDecorationGroup::Scale(float sx, float sy, const CFPoint* centre)
{
    for (unsigned int i = 0; i < m_NumChildren; ++i)
        if (m_Children[i])
            m_Children[i]->Scale(sx, sy, centre);
}

void CDecorationGroup::GetBoundingRect(CRect* rect)
{
    *rect = CRect();
    for (unsigned int i = 0; i < m_NumChildren; ++i) {
        if (!m_Children[i])
            continue;
        CRect child;
        m_Children[i]->GetBoundingRect(&child);
        // An all-zero box comes from a child without extent, such as an empty group. Merging it
        // would stretch the result to the origin: boxes of 100 to 200 and 0 to 0 would make 0 to
        // 200.
        if (IsAllZero(child))
            continue;
        if (IsAllZero(*rect))
            *rect = child;
        else
            Include(rect, child);
    }
}

// A child can hold a blur cache besides the group's own, so both levels are cleared.
void CDecorationGroup::DeleteCacheFrame()
{
    CDecoration::DeleteCacheFrame();
    for (unsigned int i = 0; i < m_NumChildren; ++i)
        if (m_Children[i])
            m_Children[i]->DeleteCacheFrame();
}

unsigned int CDecorationGroup::UpdateCRCForThumbnail(unsigned int crc)
{
    crc = CDecoration::UpdateCRCForThumbnail(crc);
    // The hash runs through the children in drawing order, so a changed stacking order changes the
    // key as well.
    for (unsigned int i = 0; i < m_NumChildren; ++i)
        if (m_Children[i])
            crc = m_Children[i]->UpdateCRCForThumbnail(crc);
    return crc;
}

// ======================================================================================
// CDecorationSet
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CDecorationSet, 1.0f)

void CDecorationSet::AddProperties()
{
    using C = CDecorationSet;
    auto d = Declare<C>();
    d.PropertyArray("KestrovarOnly/Decorations", &C::m_NumDecorations, &C::m_Decorations,
                    CPObjectElement<CDecoration>("Decoration"))
        .Capacity(&C::m_DecorationsCapacity)
        .Editable(eEditableMakerOnly);
    d.Point("Size", &C::m_Size).Default(800, 600);
}

CDecorationSet::CDecorationSet() { InitProperties(); }

CDecorationSet::~CDecorationSet()
{
    // The composite frame is not declared as a property, so it is deleted by hand.
    delete m_pComposite;
    FreeProperties();
}

void CDecorationSet::Add(CDecoration* decoration) { Insert(m_NumDecorations, decoration); }

// Index 0 is the bottom of the stack and m_NumDecorations the top, which is where Add puts a
// decoration. The set owns it from then on; null is ignored.
void CDecorationSet::Insert(unsigned int index, CDecoration* decoration)
{
    if (decoration)
        InsertOwned(this, &CDecorationSet::m_NumDecorations, &CDecorationSet::m_Decorations, index, decoration);
}

// Null is never found, even when the array holds an empty entry.
unsigned int CDecorationSet::IndexOf(const CDecoration* decoration) const
{
    for (unsigned int i = 0; i < m_NumDecorations; ++i)
        if (decoration && m_Decorations[i] == decoration)
            return i;
    return CVirtualArray::NotFound;
}

void CDecorationSet::Delete(CDecoration* decoration)
{
    const unsigned int index = IndexOf(decoration);
    if (index == CVirtualArray::NotFound)
        return;
    // The object editor may be showing this decoration, so its selection is cleared first; after
    // the deletion it could be left with a dangling pointer.
    CLevelEditorHooks::Instance().SelectInObjectEditor(nullptr, nullptr);
    RemoveOwned(this, &CDecorationSet::m_NumDecorations, &CDecorationSet::m_Decorations, index, true);
}

// Unlike Delete, this leaves the decoration alive, and the caller owns it afterwards. False when
// it is not in the set, and then the ownership is unchanged.
bool CDecorationSet::Remove(CDecoration* decoration)
{
    const unsigned int index = IndexOf(decoration);
    if (index == CVirtualArray::NotFound)
        return false;
    RemoveOwned(this, &CDecorationSet::m_NumDecorations, &CDecorationSet::m_Decorations, index, false);
    return true;
}

// Searches from the last to the first, because the last is drawn on top: the uppermost visible
// decoration at the point wins.
CDecoration* CDecorationSet::FindDecorationAtPoint(CPoint point)
{
    for (unsigned int i = m_NumDecorations; i-- > 0;) {
        CDecoration* decoration = m_Decorations[i];
        if (decoration && decoration->m_Visible && decoration->IsPointInDecoration(point))
            return decoration;
    }
    return nullptr;
}

// Adds to what out already holds, bottom decoration first; hidden ones are passed over.
void CDecorationSet::FindDecorationsInRect(CArrayPOD<CDecoration*>* out, CRect rect)
{
    if (!out)
        return;
    for (unsigned int i = 0; i < m_NumDecorations; ++i) {
        CDecoration* decoration = m_Decorations[i];
        if (decoration && decoration->m_Visible && decoration->IsDecorationInRect(rect))
            out->Add(decoration);
    }
}

unsigned int CDecorationSet::UpdateCRCForThumbnail(unsigned int crc)
{
    for (unsigned int i = 0; i < m_NumDecorations; ++i)
        if (m_Decorations[i])
            crc = m_Decorations[i]->UpdateCRCForThumbnail(crc);
    // Copied into fixed 32-bit values so that the hash covers exactly these 8 bytes.
    const int32_t size[2] = {m_Size.x, m_Size.y};
    return UpdateCRC32(crc, size, 8);
}

unsigned int CDecorationSet::GetCRCForThumbnail() { return FinishCRC32(UpdateCRCForThumbnail(InitCRC32())); }

// Returns the picture of the background and the visible decorations, drawn again only when its key
// has changed. The frame belongs to the set: callers must not delete it, and DeleteCacheFrame ends
// its life. The key of the picture goes back to the caller in params.
CFrame* CDecorationSet::GetCompositFrame(CDrawParams* params)
{
    CPerformanceMonitorScope section(PMonGetCompositFrame);
    // The background enters the key by its change stamp, never its address: a new or redrawn
    // frame at a reused address still rebuilds, and the key is the same in every run.
    unsigned int key = GetCRCForThumbnail();
    const uint64_t background = params && params->m_pBackground ? params->m_pBackground->GetChangeStamp() : 0;
    key = UpdateCRC32(key, &background, 8);
    if (m_CompositeValid && key != m_CompositeKey)
        m_CompositeValid = false;
    // The limits are written back into m_Size, so the set's stored size changes and not just the
    // frame made from it.
    m_Size.x = std::clamp(m_Size.x, int(kMinWidth), int(kMaxWidth));
    m_Size.y = std::clamp(m_Size.y, int(kMinHeight), int(kMaxHeight));
    // 32-bit at every depth: the decorations draw through the 32-bit renderers with their
    // alpha kept, and the composite's own alpha is what the canvases and the level read.
    const unsigned int depth = 32;
    // A new or resized frame holds no usable picture, so it is marked invalid even when the key
    // still matches.
    if (!m_pComposite) {
        m_pComposite = new CFrame;
        m_pComposite->Initialize(unsigned(m_Size.x), unsigned(m_Size.y), depth);
        m_CompositeValid = false;
    } else if (m_pComposite->GetWidth() != unsigned(m_Size.x) || m_pComposite->GetHeight() != unsigned(m_Size.y)) {
        m_pComposite->Initialize(unsigned(m_Size.x), unsigned(m_Size.y), depth);
        m_CompositeValid = false;
    }
    if (!m_CompositeValid) {
        // What was attached to the frame for the old picture must not outlast it.
        m_pComposite->RemoveAllDynamicProperties();
        m_CompositeKey = key;
        m_CompositeValid = true;
        m_pComposite->Fill(CFrameInterface::NOTHING);
        CRespectDestAlphaProxyFrame proxy(m_pComposite);
        // Drawing works on a copy, so the caller's target is not replaced by the proxy; without
        // params the defaults serve, with no background.
        CDrawParams scratch;
        if (params)
            scratch = *params;
        scratch.m_pTarget = &proxy;
        DrawFromScratch(&scratch);
        ++m_RebuildCount;
    }
    if (params)
        params->m_CompositeKey = m_CompositeKey;
    return m_pComposite;
}

void CDecorationSet::DrawFromScratch(CDrawParams* params)
{
    CPerformanceMonitorScope section(PMonDrawFromScratch);
    if (!params || !params->m_pTarget)
        return;
    // The background becomes part of the composite and lies beneath the decorations, which is why
    // its change stamp has to be in the key.
    if (params->m_pBackground)
        params->m_pTarget->Blit(params->m_pBackground, 0, 0, &BlitTrans);
    for (unsigned int i = 0; i < m_NumDecorations; ++i)
        if (m_Decorations[i] && m_Decorations[i]->m_Visible)
            m_Decorations[i]->PublicDraw(params);
}

// The composite is brought up to date even when there is no target to copy it to.
void CDecorationSet::DrawFromCache(CDrawParams* params)
{
    CFrame* composite = GetCompositFrame(params);
    if (params && params->m_pTarget && composite)
        params->m_pTarget->Blit(composite, 0, 0, &BlitTrans);
}

void CDecorationSet::Draw(CDrawParams* params) { DrawFromCache(params); }

void CDecorationSet::Draw(CFrameInterface* target)
{
    CDrawParams params;
    params.m_pTarget = target;
    Draw(&params);
}

void CDecorationSet::DeleteCacheFrame()
{
    delete m_pComposite;
    m_pComposite = nullptr;
    m_CompositeValid = false;
    for (unsigned int i = 0; i < m_NumDecorations; ++i)
        if (m_Decorations[i])
            m_Decorations[i]->DeleteCacheFrame();
}

// Moves the selected decorations into a new group on top of the set. Walking from the top down and
// adding each at the group's bottom keeps their order: with A, B, C and A and C selected, C goes
// in first and A beneath it, which leaves B and then the group of A, C. Selected pointers that are
// not in the set are ignored, and the group is added even when it stays empty.
CDecorationGroup* CDecorationSet::Group(const CArrayPOD<CDecoration*>& selected)
{
    auto* group = new CDecorationGroup;
    group->ResetToDefault();
    for (unsigned int i = m_NumDecorations; i-- > 0;) {
        CDecoration* decoration = m_Decorations[i];
        bool chosen = false;
        for (uint32_t k = 0; k < selected.GetCount() && !chosen; ++k)
            chosen = selected[k] == decoration;
        if (decoration && chosen) {
            RemoveOwned(this, &CDecorationSet::m_NumDecorations, &CDecorationSet::m_Decorations, i, false);
            group->AddToBottom(decoration);
        }
    }
    Add(group);
    return group;
}

// Puts the children back where the group stood, in the same order. They are taken from the top and
// all inserted at one index, so each pushes the earlier ones up: for X, the group of A, B, then Y,
// the index is 1; B goes in, then A before it, giving X, A, B, group, Y.
void CDecorationSet::Ungroup(CDecorationGroup* group)
{
    const unsigned int index = IndexOf(group);
    if (index == CVirtualArray::NotFound)
        return;
    while (CDecoration* child = group->RemoveFromTop())
        Insert(index, child);
    // The children have moved the group up, so the old index no longer fits; Delete looks it up
    // again. The group must be emptied before this, or its children would be deleted with it.
    Delete(group);
}
