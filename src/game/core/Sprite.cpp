// Sprites: motion, drawing, collision tests and the pixel test.
#include "game/core/Sprite.h"

#include <cmath>

#include "blit/BlitAsShadow.h"
#include "blit/BlitTrans.h"
#include "game/core/DemoRecorder.h"
#include "game/core/SpriteAI.h"
#include "game/core/SpriteList.h"
#include "game/core/SyncCheck.h"
#include "geometry/Polygon2D.h"
#include "image/BlitX.h"
#include "image/Frame.h"
#include "image/OffsetProxyFrame.h"
#include "image/Sequence.h"

// Moves a sprite one step at a time, draws it with its shadow, and answers whether it touches a
// point, a rectangle, a frame or another sprite. Each step ages the sprite, runs its chain of
// behaviours through the head, then turns acceleration into velocity and velocity into position.
// The exact float position drives motion, while its rounded copy, the drawn position, places both
// the drawing and the layer-based collision tests, so the two must be changed together. Sprite
// against sprite narrows from layers to overlapping rectangles to single pixels, unpacking
// compressed frames on the way. This global names the sprite inside its step, and the destructor
// clears it so that the step can notice its own sprite's deletion.
CSprite* g_pSpriteBeingUpdated = nullptr;
CPoint CSprite::s_GlobalShadowOffset;
float CSprite::CollideCircleWithRectRadiusHack = 8.0f;

namespace {

// Rounds by the current floating-point mode, by default to nearest with ties to even: 2.5 gives 2
// and 3.5 gives 4.
int RoundToInt(float v) { return int(std::lrint(v)); }

// The frame's rectangle in its own coordinates (its hot spot at (0, 0)).
void FrameRect(const CFrameInterface* frame, CRect* rect)
{
    // The clipping rectangle stands in when the frame reports no bounding rectangle, so the
    // collision tests still get an extent.
    if (!frame->GetBoundingRect(rect))
        frame->GetClippingRect(rect);
}

// ---- The pixel test ----

// One side of a pixel test: where its pixels are read and how.
struct CPixelSide {
    const unsigned char* m_pBuffer = nullptr;
    // Row starts counted in pixels, not bytes: Raw adds x before it multiplies by the bytes per
    // pixel.
    const uint32_t* m_pYTable = nullptr;
    unsigned int m_BytesPerPixel = 0;
    unsigned int m_Depth = 0;
    CRect m_Rect;  // buffer coordinates

    uint32_t Raw(int x, int y) const
    {
        // With a row start of 1280, x 5 and 4 bytes per pixel, the pixel begins at byte (1280 + 5)
        // * 4 = 5140. x and y count from the corner of m_Rect, so both sides of a test can be
        // walked with the same pair.
        const unsigned char* p =
            m_pBuffer + (size_t(m_pYTable[m_Rect.top + y]) + size_t(m_Rect.left + x)) * m_BytesPerPixel;
        uint32_t v = 0;
        // Reads from the highest byte down, so the byte at the lowest address ends up lowest: 10
        // 20 30 40 in memory becomes 0x40302010. This serves every pixel size without an unaligned
        // read.
        for (unsigned int i = m_BytesPerPixel; i-- > 0;)
            v = (v << 8) | p[i];
        return v;
    }
};

enum class CSolidRule { eNonZero, eColour, eAlpha };

bool IsSolid(uint32_t raw, unsigned int depth, CSolidRule rule)
{
    unsigned int r = 0, g = 0, b = 0;
    switch (depth) {
    case 24:
    case 32:
        b = raw & 0xFF;
        g = (raw >> 8) & 0xFF;
        r = (raw >> 16) & 0xFF;
        break;
    case 16:
        // 16-bit pixels are split as 5-6-5. The channels are not scaled to 8 bits because the
        // rules only ask whether they are zero.
        r = (raw >> 11) & 0x1F;
        g = (raw >> 5) & 0x3F;
        b = raw & 0x1F;
        break;
    default: r = g = b = raw; break;
    }
    switch (rule) {
    case CSolidRule::eNonZero: return raw != 0;
    // See-through is a pixel with no red but some green and some blue, whatever the shade:
    // 0x00FFFF and 0x000101 both pass as empty, while 0x0000FF is solid because its green is zero.
    case CSolidRule::eColour: return !(r == 0 && g != 0 && b != 0);
    case CSolidRule::eAlpha: return depth == 32 ? (raw >> 24) != 0 : raw != 0;
    }
    return false;
}

// The scratch frames that compressed frames are unpacked into, one per side of a test; they only
// grow, so repeated tests allocate nothing.
CFrame& ThisCompressedHold()
{
    static CFrame s_Frame;
    return s_Frame;
}

// A second frame is needed because both sides of one test may be compressed; with a shared one,
// unpacking the second side would overwrite the first before the pixels are compared.
CFrame& TestCompressedHold()
{
    static CFrame s_Frame;
    return s_Frame;
}

// Sets up one side: read in place, or unpacked into the scratch frame. False when the frame has
// no pixels to read.
bool PrepareSide(const CFrameInterface* frame, const CRect& rect, CFrame& hold, CPixelSide* side, bool* unpacked)
{
    const int w = rect.GetWidth();
    const int h = rect.GetHeight();
    const CFrameInterface* source = frame;
    CRect bufferRect = rect;
    if ((frame->GetFlags() & CFrame::kCompressionMask) == 0) {
        // The rectangle arrives relative to the hot spot, but the buffer starts at its own corner.
        // With an upper-left offset of -16, a left edge of -10 becomes column 6.
        bufferRect.Offset(-frame->GetUpperLeftOffsetX(), -frame->GetUpperLeftOffsetY());
        *unpacked = false;
    } else {
        // Taking the larger of old and new for each dimension keeps the frame from shrinking one
        // way while it grows the other: a 64x16 frame asked for 32x40 becomes 64x40.
        if (unsigned(w) > hold.GetWidth() || unsigned(h) > hold.GetHeight() || !hold.GetBuffer())
            hold.Initialize(std::max(unsigned(w), hold.GetWidth()), std::max(unsigned(h), hold.GetHeight()),
                            CFrame::GetDefaultGraphicBitDepth());
        hold.SetUpperLeftOffset(0, 0);
        CRect area(0, 0, w, h);
        // The scratch frame still holds pixels of an earlier test, and a blit that skips
        // transparent pixels would let them show through as false hits. Only the part about to be
        // read is erased.
        hold.Erase(static_cast<const CRect*>(&area));
        CRect sourceRect = rect;
        CRect destRect = area;
        hold.Blit(frame, &sourceRect, &destRect, &BlitTrans);
        // From here on the side describes the scratch frame, so the depth that CollideOnBits sees
        // is the scratch frame's and not the compressed frame's.
        source = &hold;
        bufferRect = area;
        *unpacked = true;
    }
    side->m_pBuffer = source->GetBuffer();
    side->m_pYTable = source->GetYTable();
    side->m_BytesPerPixel = source->GetBytesPerPixel();
    side->m_Depth = source->GetBitDepth();
    side->m_Rect = bufferRect;
    if (!side->m_pBuffer || !side->m_pYTable || !side->m_BytesPerPixel)
        return false;
    // Nothing outside the buffer is ever read.
    const int bw = int(source->GetWidth());
    const int bh = int(source->GetHeight());
    // Right and bottom are exclusive, so an edge equal to the buffer size still passes. A
    // rectangle that reaches further is refused whole, and CollideOnBits then reports no
    // collision.
    return bufferRect.left >= 0 && bufferRect.top >= 0 && bufferRect.right <= bw && bufferRect.bottom <= bh;
}

}  // namespace

// ---- Construction ----

CSprite::CSprite() : m_pBlitType(&BlitTrans) {}

CSprite::~CSprite()
{
    // Tells an Update still running on this sprite that the object is gone; it compares the global
    // with its own address before it touches a member again.
    if (g_pSpriteBeingUpdated == this)
        g_pSpriteBeingUpdated = nullptr;
    delete m_pAI;
    m_pAI = nullptr;
}

// Clears motion, place and frame number only. Sequence, behaviours, flags, drag, age and time-out
// stay as they were.
void CSprite::Reset()
{
    m_Velocity = CFPoint();
    m_Acceleration = CFPoint();
    m_CurFrame = 0;
    m_Position = CFPoint();
    m_DrawnPosition = CPoint();
}

void CSprite::SetFrameSequence(CSequence* sequence)
{
    m_pSequence = sequence;
    const unsigned int frames = sequence ? sequence->GetTotalFrames() : 0;
    // The angle one frame covers when the sequence shows a full turn: 36 frames give about 0.1745
    // radians, or 10 degrees. An empty or null sequence gives 0 instead of a division by zero.
    m_AnglePerFrame = frames ? 6.2831855f / float(frames) : 0.0f;
}

void CSprite::SetPosition(float x, float y)
{
    m_Position.Set(x, y);
    // Kept in step here because drawing and the layer tests read the rounded position; otherwise
    // they would use the old place until the next Update.
    m_DrawnPosition.Set(RoundToInt(x), RoundToInt(y));
}

void CSprite::SetVelocityAngle(float radians)
{
    // Keeps the speed and changes only the direction. A sprite at rest stays at rest, so the angle
    // is lost unless a speed is set first.
    CFPoint v(m_Velocity.GetLength(), 0.0f);
    v.Rotate(radians);
    m_Velocity = v;
}

void CSprite::SetAcceleration(float radians, float magnitude)
{
    m_Acceleration.Set(magnitude * std::cos(radians), magnitude * std::sin(radians));
}

// Leaves out the square root, so compare the result with squared distances: offsets of 3 and 4
// give 25.
float CSprite::GetDistSqrdTo(const CSprite* other) const
{
    const float dx = other->m_Position.x - m_Position.x;
    const float dy = other->m_Position.y - m_Position.y;
    return dx * dx + dy * dy;
}

void CSprite::SetOpacity(float opacity)
{
    const float clamped = opacity < 0.0f ? 0.0f : (opacity > 1.0f ? 1.0f : opacity);
    // Alpha is stored in 8 bits, so opacity does not come back exactly: 0.5 is stored as 128 and
    // GetOpacity answers about 0.502.
    m_Color.SetFast(m_Color.GetRed(), m_Color.GetGreen(), m_Color.GetBlue(), unsigned(std::lround(255.0f * clamped)));
}

float CSprite::GetOpacity() const { return float(m_Color.GetAlpha()) / 255.0f; }

bool CSprite::IsOpaqueWhite() const
{
    return m_Color.GetRed() == 255 && m_Color.GetGreen() == 255 && m_Color.GetBlue() == 255 &&
           m_Color.GetAlpha() == 255;
}

void CSprite::SetVisible(bool visible)
{
    if (visible)
        m_Flags |= kVisible;
    else
        m_Flags &= ~kVisible;
}

void CSprite::SetSuppressShadow(bool suppress)
{
    if (suppress)
        m_Flags |= kNoShadow;
    else
        m_Flags &= ~kNoShadow;
}

void CSprite::SetTimeOut(CSpriteList* list, unsigned int steps)
{
    // Zero means no time-out, and age is not counted then. The age is not reset here, so steps are
    // measured against the age the sprite already has.
    m_TimeOut = steps;
    if (list)
        list->AddToEnd(this);
}

// ---- Behaviours ----

void CSprite::AttachAI(CSpriteAI* ai)
{
    if (!ai)
        return;
    if (!m_pAI) {
        m_pAI = ai;
    } else {
        // New behaviours go to the end, which keeps those attached earlier ahead of them in the
        // chain.
        CSpriteAI* last = m_pAI;
        while (last->GetNext())
            last = last->GetNext();
        last->SetNext(ai);
    }
    // Sent after linking, so the behaviour is already part of the sprite's chain when it hears of
    // it.
    ai->AttachedMessage(this);
}

// Unlinks the first match only and hands it to the caller, who must now delete or reattach it,
// since the sprite no longer reaches it.
CSpriteAI* CSprite::DetachAIOfType(const CClassInfo* type)
{
    CSpriteAI* previous = nullptr;
    for (CSpriteAI* ai = m_pAI; ai; previous = ai, ai = ai->GetNext()) {
        if (!ai->IsA(type))
            continue;
        if (previous)
            previous->SetNext(ai->GetNext());
        else
            m_pAI = ai->GetNext();
        // Without this the detached behaviour would still lead into the rest of the sprite's
        // chain.
        ai->SetNext(nullptr);
        return ai;
    }
    return nullptr;
}

CSpriteAI* CSprite::FindAttachedAIOfType(const CClassInfo* type) const
{
    for (CSpriteAI* ai = m_pAI; ai; ai = ai->GetNext())
        if (ai->IsA(type))
            return ai;
    return nullptr;
}

void CSprite::SetGlobalShadowOffset(const CPoint* offset) { s_GlobalShadowOffset = offset ? *offset : CPoint(); }

// ---- The step ----

void CSprite::Update()
{
    g_pSpriteBeingUpdated = this;
    if (m_TimeOut) {
        ++m_Age;
        // With a time-out of 3, three updates run in full and the fourth marks the sprite for
        // deletion without running its behaviours or moving it.
        if (m_Age > m_TimeOut) {
            MarkForDeletion();
            g_pSpriteBeingUpdated = nullptr;
            return;
        }
    }
    // Only the head is called; it is up to each behaviour to pass the update on to the next.
    if (m_pAI)
        m_pAI->Update(this, 0);
    // Destroyed by its behaviour (or taken out of its list for good): not touched again.
    if (g_pSpriteBeingUpdated != this)
        return;
    // Freezing stops motion only: age and behaviours have already advanced by this point.
    if (!(m_Flags & kFrozen)) {
        // Acceleration comes first, then drag, then the move, so this step's push already counts
        // and is damped too. Velocity 10, acceleration 2 and drag 0.5 give velocity 6 and a move
        // of 6. Changing the order changes every path.
        m_Velocity += m_Acceleration;
        m_Velocity.x *= m_Drag;
        m_Velocity.y *= m_Drag;
        m_Position += m_Velocity;
        m_DrawnPosition.Set(RoundToInt(m_Position.x), RoundToInt(m_Position.y));
    }
    // Leaves the global null between steps. A behaviour that called Update on another sprite would
    // also leave it null, and the outer sprite would then skip its motion.
    g_pSpriteBeingUpdated = nullptr;
}

// ---- Drawing ----

void CSprite::Draw(CFrameInterface* target)
{
    if (!(m_Flags & kVisible))
        return;
    if (CFrameInterface* frame = GetCurFrame()) {
        CDemoRecorder& recorder = CDemoRecorder::Instance();
        if (recorder.IsRecording() && !(m_Flags & kNotInDemoStream))
            DrawToStream(recorder.GetStream());
        // The sprite's own blit type is used only for untinted, fully opaque sprites; a tint or
        // transparency goes through Render, which does not get the blit type.
        if (IsOpaqueWhite()) {
            target->Blit(frame, m_DrawnPosition.x, m_DrawnPosition.y, m_pBlitType);
        } else {
            CBlitXParams params(frame, float(m_DrawnPosition.x), float(m_DrawnPosition.y), 0.0f, 1.0f, 1.0f, m_Color);
            target->Render(params);
        }
    }
    // Outside the frame check, so a visible sprite without a current frame still lets its
    // behaviours draw. They receive both a target offset by the drawn position and the plain one.
    if (m_pAI) {
        COffsetProxyFrame offset(target, -m_DrawnPosition.x, -m_DrawnPosition.y);
        CSpriteAIDrawParams params{this, &offset, target};
        m_pAI->Draw(&params);
    }
}

void CSprite::DrawShadow(CFrameInterface* target)
{
    if (!(m_Flags & kVisible) || (m_Flags & kNoShadow))
        return;
    if (CFrameInterface* frame = GetCurFrame())
        target->Blit(frame, m_DrawnPosition.x + s_GlobalShadowOffset.x, m_DrawnPosition.y + s_GlobalShadowOffset.y,
                     &BlitAsShadowBlit);
    if (m_pAI)
        m_pAI->DrawShadow(this, target);
}

void CSprite::EditorDraw(CFrameInterface* target)
{
    if (m_pAI)
        m_pAI->EditorDraw(this, target);
}

void CSprite::Erase(CFrameInterface*) {}

void CSprite::PreCacheAllTransformedSpriteFrames() {}

// ---- Collision ----

void CSprite::InitCollide(CCollideInputs* inputs)
{
    const CFPoint last = GetLastPosition();
    inputs->CalcNormalAndLength(&last, &m_Position);
    inputs->SetExtraData(m_Velocity, 1.0f, 0.1f, 0.0f, 0.1f);
}

void CSprite::ApplyCollision(CCollideOutputs* outputs) { m_Velocity = outputs->m_ResponseVector; }

bool CSprite::GetIsPassable(const CSprite* other, const CCollideInputs* inputs) const
{
    // A sprite that is not solid lets everything through, a solid one without behaviours lets
    // nothing through, and otherwise the head of the chain decides.
    if (!(m_Flags & kSolid))
        return true;
    if (!m_pAI)
        return false;
    return m_pAI->GetIsPassable(this, other, inputs);
}

void CSprite::GetBoundingRect(CRect* rect)
{
    // The rectangle stays relative to the hot spot; callers that need playfield coordinates must
    // add the position themselves.
    if (CFrameInterface* frame = GetCurFrame())
        FrameRect(frame, rect);
    else
        rect->SetEmpty();
}

// No earlier position is stored: this answers the current one and SetLastPosition drops its
// argument. With these two, the path that InitCollide measures has no length.
CFPoint CSprite::GetLastPosition() const { return m_Position; }

void CSprite::SetLastPosition(const CFPoint*) {}

void CSprite::CheckSync2()
{
    CheckSyncFunc(m_Velocity.x);
    CheckSyncFunc(m_Velocity.y);
    CheckSyncFunc(m_Acceleration.x);
    CheckSyncFunc(m_Acceleration.y);
    CheckSyncFunc(m_Position.x);
    CheckSyncFunc(m_Position.y);
    CheckSyncFunc(m_DrawnPosition.x);
    CheckSyncFunc(m_DrawnPosition.y);
    CheckSyncFunc(m_Drag);
    CheckSyncFunc(m_AnglePerFrame);
    CheckSyncFunc(m_Flags);
    CheckSyncFunc(m_TimeOut);
    CheckSyncFunc(m_Age);
    if (m_pAI)
        m_pAI->CheckSync2();
}

const CPolygon2D* CSprite::GetCollisionPolygon() { return m_pAI ? m_pAI->GetCollisionPolygon(this) : nullptr; }

CFrameInterface* CSprite::GetCurFrame()
{
    // A frame number can outlast a change to a shorter sequence, so it is checked on each call;
    // callers must be ready for null.
    if (!m_pSequence || m_CurFrame >= m_pSequence->GetTotalFrames())
        return nullptr;
    return m_pSequence->GetpFrame(m_CurFrame);
}

unsigned int CSprite::GetNumLayers() const { return 1; }

// The layer number is ignored because a plain sprite has one layer. The qualified name calls this
// class's own version even where a derived class overrides it.
CFrameInterface* CSprite::GetCurFrame(unsigned int) { return CSprite::GetCurFrame(); }

CPoint CSprite::GetLayerPosOffset(unsigned int) const { return CPoint(); }

// All bits of the mask must be set, not just one: flags 6 satisfy mask 2, but flags 2 do not
// satisfy mask 6.
bool CSprite::CheckFlag(unsigned int, unsigned int mask) const { return (m_Flags & mask) == mask; }

// The first colliding layer (one with a frame and layer flag 2) for which the test answers
// true; the test gets the layer's frame and its place (drawn position plus layer offset).
template <class TTest>
bool CSprite::AnyCollidableLayer(TTest test)
{
    for (unsigned int layer = 0; layer < GetNumLayers(); ++layer) {
        CFrameInterface* frame = GetCurFrame(layer);
        if (!frame || !CheckFlag(layer, kSolid))
            continue;
        const CPoint offset = GetLayerPosOffset(layer);
        if (test(frame, CPoint(m_DrawnPosition.x + offset.x, m_DrawnPosition.y + offset.y)))
            return true;
    }
    return false;
}

bool CSprite::Collide(int x, int y)
{
    if (!(m_Flags & kVisible))
        return false;
    // Moves the point into the layer's frame coordinates: x 108 against a layer placed at 100 asks
    // the frame about 8.
    return AnyCollidableLayer(
        [x, y](CFrameInterface* frame, CPoint at) { return frame->Touching(x - at.x, y - at.y); });
}

bool CSprite::Collide(const CRect* rect)
{
    if (!(m_Flags & kVisible))
        return false;
    // Rectangles alone decide here; transparent pixels inside the frame's rectangle count as
    // touched.
    return AnyCollidableLayer([rect](CFrameInterface* frame, CPoint at) {
        CRect own;
        FrameRect(frame, &own);
        own.Offset(at.x, at.y);
        CRect meet;
        return meet.IntersectRect(&own, rect);
    });
}

bool CSprite::Collide(const CFrameInterface* other, int x, int y)
{
    if (!IsCollidable() || !other)
        return false;
    CRect otherRect;
    FrameRect(other, &otherRect);
    otherRect.Offset(x, y);
    return AnyCollidableLayer([other, &otherRect, x, y](CFrameInterface* frame, CPoint at) {
        CRect own;
        FrameRect(frame, &own);
        own.Offset(at.x, at.y);
        CRect meet;
        // The cheap rectangle test comes first, so pixels are read only where the two frames
        // overlap.
        if (!meet.IntersectRect(&own, &otherRect))
            return false;
        // The overlap is moved into each frame's own coordinates. Spans of -16 to 16 placed at 100
        // and 120 meet from 104 to 116, which is 4 to 16 in the first frame and -16 to -4 in the
        // second.
        CRect rectA = meet;
        rectA.Offset(-at.x, -at.y);
        CRect rectB = meet;
        rectB.Offset(-x, -y);
        return CollideOnBits(frame, &rectA, other, &rectB);
    });
}

bool CSprite::Collide(CSprite* other)
{
    if (!other || !IsCollidable() || !other->IsCollidable())
        return false;
    // Tests each solid layer of the other sprite against those of this one until a pair hits. The
    // other sprite's frame becomes the second frame of CollideOnBits, so its format picks the
    // solid rule.
    return other->AnyCollidableLayer([this](CFrameInterface* frame, CPoint at) { return Collide(frame, at.x, at.y); });
}

bool CSprite::CollideCircleWithRect(CSprite* other)
{
    if (!other || !IsCollidable() || !other->IsCollidable())
        return false;
    const float r = CollideCircleWithRectRadiusHack;
    // In effect two upright boxes: one of half-size r around this sprite, one 32 by 18 around the
    // other. With r at 8 they meet up to 24 apart in x and 17 in y, edges included. Exact
    // positions are used, not the drawn ones, and frames and layers play no part.
    return m_Position.x + r >= other->m_Position.x - 16.0f && other->m_Position.x + 16.0f >= m_Position.x - r &&
           m_Position.y + r >= other->m_Position.y - 9.0f && other->m_Position.y + 9.0f >= m_Position.y - r;
}

bool CSprite::CollideOnBits(const CFrameInterface* frameA, const CRect* rectA, const CFrameInterface* frameB,
                            const CRect* rectB)
{
    if (!frameA || !frameB || !rectA || !rectB)
        return false;
    // Both sides are cut to the smaller size so that one x, y pair stays inside both rectangles.
    const int w = std::min(rectA->GetWidth(), rectB->GetWidth());
    const int h = std::min(rectA->GetHeight(), rectB->GetHeight());
    if (w <= 0 || h <= 0)
        return false;
    CPixelSide a;
    CPixelSide b;
    bool unpackedA = false;
    bool unpackedB = false;
    const CRect sizedA(rectA->left, rectA->top, rectA->left + w, rectA->top + h);
    const CRect sizedB(rectB->left, rectB->top, rectB->left + w, rectB->top + h);
    if (!PrepareSide(frameA, sizedA, ThisCompressedHold(), &a, &unpackedA) ||
        !PrepareSide(frameB, sizedB, TestCompressedHold(), &b, &unpackedB))
        return false;

    // The second frame's format, after unpacking, decides what counts as solid.
    CSolidRule rule;
    if (unpackedA || unpackedB) {
        rule = b.m_Depth == 8 || b.m_Depth == 16 ? CSolidRule::eNonZero : CSolidRule::eColour;
    } else {
        if (b.m_Depth != 32)
            return false;  // two plain frames of another depth never collide by pixels
        // Two plain 32-bit frames carry their own transparency, so each pixel with nonzero alpha
        // is solid, however faint.
        rule = CSolidRule::eAlpha;
    }
    // Stops at the first place where both sides are solid, so a miss is the costliest answer: it
    // reads the whole overlap.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (IsSolid(a.Raw(x, y), a.m_Depth, rule) && IsSolid(b.Raw(x, y), b.m_Depth, rule))
                return true;
    return false;
}
