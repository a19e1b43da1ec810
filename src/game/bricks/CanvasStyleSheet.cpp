// Canvas bricks: painting the projected decorations into each brick's cached canvas, the
// bevel, the paint opacity, the alpha passes and the damage overlay.
#include "game/bricks/CanvasStyleSheet.h"

#include <algorithm>
#include <cmath>

#include "blit/BlitNormal.h"
#include "blit/BlitTrans.h"
#include "game/bricks/BrickKinds.h"
#include "game/core/BrickBase.h"
#include "game/core/Decorations.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "game/core/PlayfieldObserver.h"
#include "image/BlitX.h"
#include "image/Frame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/DynamicPropertyRegistry.h"
#include "object/PObjectProperty.h"
#include "object/PropertyDeclaration.h"
#include "runtime/LocalizedText.h"
#include "runtime/Performance.h"
#include "runtime/ZipFile.h"

namespace {

// Builds a picture for each canvas brick from the brick's own frame, the projected decorations and
// a bevel, and keeps it for reuse. InitializeBrick gets the picture from
// CreateCompositdCanvasWithPaintOnIt and installs it as the override frame of the brick's first
// layer. The picture and its checksum live in the brick's CCanvasInstanceData, and painting is
// repeated only when CalculateCRCForCanvas gives a different value. Draw works separately: it puts
// an overlay or hit image on the frame it is handed and leaves the canvas alone.
CPerformanceMonitor PMonInitializeBrick("Canvas_InitializeBrick");
CPerformanceMonitor PMonPaint("CreateCompositdCanvasWithPaintOnIt");
// Covers only the repaints inside PMonPaint's section, so comparing the two shows how often the
// cached canvas was reused.
CPerformanceMonitor PMonPaintCacheUnusable("CreateCompositdCanvasWithPaintOnIt_CacheUnusable");
CPerformanceMonitor PMonCopyProjection("Canvas_CopyProjectionToBrick");
CPerformanceMonitor PMonCopyAlpha("Canvas_CopyAlpha");
CPerformanceMonitor PMonClampAlpha("Canvas_ClampAlpha");

CTranslatedJString s_CanvasFriendlyName("Canvas");

CPObjectProperty* const s_pCanvasProperty = CPObjectElement<CCanvasInstanceData>("Canvas").Make();
// Has to follow s_pCanvasProperty: objects in one source file are initialized in order of
// definition, and this one uses the pointer as it is constructed.
CAutoRegisterDynamicProperty s_RegisterCanvas(s_pCanvasProperty, CBrickBase::SGetClassInfo(),
                                              CDynamicPropertyRegistry::eOfferedByEditorDisabled, nullptr);

// Needs a playfield, but the set itself may be absent; both callers test the result.
CDecorationSet* ProjectedSet() { return CPlayfield::Instance()->GetDecorationSet(2); }

// Both frames plain 32-bit of one size: the alpha bytes of to are set from from.
template <class TMerge>
void MergeAlpha(CFrameInterface* toFrame, CFrameInterface* fromFrame, TMerge merge)
{
    // Any mismatch in type, size, depth or compression leaves the target untouched and reports
    // nothing, so a caller cannot tell that the merge was skipped.
    auto* to = dynamic_cast<CFrame*>(toFrame);
    auto* from = dynamic_cast<CFrame*>(fromFrame);
    if (!to || !from || to->GetWidth() != from->GetWidth() || to->GetHeight() != from->GetHeight() ||
        to->GetBitDepth() != 32 || from->GetBitDepth() != 32 || (to->GetFlags() & CFrame::kCompressionMask) != 0 ||
        (from->GetFlags() & CFrame::kCompressionMask) != 0)
        return;
    unsigned char* out = to->GetBuffer();
    const unsigned char* in = from->GetBuffer();
    if (!out || !in)
        return;
    const size_t pixels = size_t(to->GetWidth()) * to->GetHeight();
    // Four bytes per pixel with alpha last and no gap between rows: pixel 2 has its alpha at byte
    // 11. The colour bytes stay as they are.
    for (size_t i = 0; i < pixels; ++i)
        out[i * 4 + 3] = merge(out[i * 4 + 3], in[i * 4 + 3]);
    to->MarkChanged();
}

}  // namespace

CPObjectProperty* GetCanvasInstanceDataProperty() { return s_pCanvasProperty; }

// Replaces the target's alpha outright: 0 in the target and 255 in the source gives 255.
void CopyAlpha(CFrameInterface* to, CFrameInterface* from)
{
    CPerformanceMonitorScope section(PMonCopyAlpha);
    MergeAlpha(to, from, [](unsigned char, unsigned char b) { return b; });
}

// Keeps the lower alpha of the two, so it can only make pixels more transparent: 200 against 128
// gives 128, and 0 against 255 stays 0.
void ClampAlpha(CFrameInterface* to, CFrameInterface* from)
{
    CPerformanceMonitorScope section(PMonClampAlpha);
    MergeAlpha(to, from, [](unsigned char a, unsigned char b) { return std::min(a, b); });
}

// ======================================================================================
// CCanvasInstanceData
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CCanvasInstanceData, 1.0f)

void CCanvasInstanceData::AddProperties()
{
    using C = CCanvasInstanceData;
    auto d = Declare<C>();
    d.Float("Paint Opacity", &C::m_PaintOpacity).Units("fraction").Default(1.0f).Range(0.0f, 1.0f).Step(0.01f);
}

CCanvasInstanceData::CCanvasInstanceData() { InitProperties(); }

CCanvasInstanceData::~CCanvasInstanceData()
{
    // The instance data owns the cached frame. The layer's override may point to the same frame,
    // so it must not be drawn once this object is gone.
    delete m_pCanvasFrame;
    FreeProperties();
}

// Combines what the picture depends on: the brick's own checksum, the key of the decoration
// composite and the opacity. Anything new that affects the painting has to be added here, or
// bricks keep showing the old canvas.
unsigned int CCanvasInstanceData::CalculateCRCForCanvas(CBrickBase* brick)
{
    unsigned int crc = InitCRC32();
    if (brick)
        crc = brick->UpdateCRCForBrick(crc, 0);
    unsigned int key = 0;
    if (CDecorationSet* set = ProjectedSet()) {
        CDecoration::CDrawParams params;
        // Called for the key it leaves in the parameters; the returned frame is ignored. Without a
        // decoration set the key stays 0.
        set->GetCompositFrame(&params);
        key = params.m_CompositeKey;
    }
    crc = UpdateCRC32(crc, &key, 4);
    // The paint opacity changes the picture too.
    crc = UpdateCRC32(crc, &m_PaintOpacity, 4);
    return FinishCRC32(crc);
}

// ======================================================================================
// CCanvasStyleSheet
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CCanvasStyleSheet, 1.0f)

void CCanvasStyleSheet::AddProperties()
{
    using C = CCanvasStyleSheet;
    auto d = Declare<C>();
    // Index 0 means no sequence for both the bevel and the overlay; the painting code and Draw
    // test for it before any lookup.
    d.List("Bevel Sequence", &C::m_BevelSequence, &DefaultSequenceList);
    d.Bool("Transparent Canvas", &C::m_TransparentCanvas);
    d.List("Overlay Sequence", &C::m_OverlaySequence, &DefaultSequenceList);
    // Count, pointer and capacity describe one array and have to change together. Draw relies on
    // the count as its bound.
    d.PropertyArray("Hit Image", &C::m_NumHitSequenceIndexes, &C::m_HitSequenceIndexes,
                    CListElement("m_HitSequenceIndexes", &DefaultSequenceList))
        .Capacity(&C::m_HitSequenceIndexesCapacity);
}

CCanvasStyleSheet::CCanvasStyleSheet()
{
    InitProperties();
    // Acts on the one property shared by all canvas sheets, so repeating it for each sheet has no
    // further effect on the choice made.
    s_pCanvasProperty->ShowDelete(false);
}

CCanvasStyleSheet::~CCanvasStyleSheet() { FreeProperties(); }

CJString CCanvasStyleSheet::GetFriendlyName() { return s_CanvasFriendlyName; }

// Creates the data on first request, so for a brick that exists even a plain query can attach a
// new object to it. Defaults are applied before it is attached, which gives a paint opacity of 1.
CCanvasInstanceData* CCanvasStyleSheet::GetCanvasInstanceData(CBrickBase* brick)
{
    if (!brick)
        return nullptr;
    CObject* value = s_pCanvasProperty->GetValue(brick);
    if (!value) {
        value = new CCanvasInstanceData;
        value->ResetToDefault();
        s_pCanvasProperty->SetValue(brick, value);
    }
    return TemplateSafeCast<CCanvasInstanceData>(value);
}

void CCanvasStyleSheet::InitializeBrick(CBrickBase* brick)
{
    CPerformanceMonitorScope section(PMonInitializeBrick);
    // A null brick ends here, because it yields no data; the code below can use the pointer
    // freely. The data is created even when the bricks are not being built and no painting
    // follows.
    CCanvasInstanceData* data = GetCanvasInstanceData(brick);
    if (!data || !CPlayfield::Instance()->m_CreatingPlayfieldBricks)
        return;
    CFrame* canvas = CreateCompositdCanvasWithPaintOnIt(brick);
    CLayeredSprite* sprite = brick->GetOwnerSprite();
    // A canvas without width would leave the brick with nothing to show, so the override is
    // removed and the layer goes back to its own frame. The override is set here too because a
    // reused canvas skips the repaint that would set it.
    if (CSpriteLayer* layer = sprite ? sprite->GetLayer(0) : nullptr)
        layer->SetOverrideFrame(canvas && canvas->GetWidth() ? canvas : nullptr);
}

CFrame* CCanvasStyleSheet::CreateCompositdCanvasWithPaintOnIt(CBrickBase* brick)
{
    CPerformanceMonitorScope section(PMonPaint);
    CCanvasInstanceData* data = GetCanvasInstanceData(brick);
    if (!data)
        return nullptr;
    if (!data->m_pCanvasFrame) {
        data->m_pCanvasFrame = new CFrame;
        data->m_CanvasCRC = 0;
    }
    CFrame* canvas = data->m_pCanvasFrame;
    CLayeredSprite* sprite = brick->GetOwnerSprite();
    CSpriteLayer* layer = sprite ? sprite->GetLayer(0) : nullptr;
    const unsigned int crc = data->CalculateCRCForCanvas(brick);
    // Without a layer there is no brick frame to paint from, so the old checksum is kept and a
    // later call can still repaint. A layer also implies a sprite, which is why the sprite is used
    // below without a test.
    if (crc != data->m_CanvasCRC && layer) {
        CPerformanceMonitorScope rebuild(PMonPaintCacheUnusable);
        data->m_CanvasCRC = crc;
        CDecorationSet* set = ProjectedSet();
        CDecoration::CDrawParams none;
        CFrame* composite = set ? set->GetCompositFrame(&none) : nullptr;

        // The override is lifted while the current frame is fetched. Otherwise the layer could
        // hand back the canvas itself, which is about to be reinitialized, instead of the brick's
        // own picture.
        layer->SetOverrideFrame(nullptr);
        CFrameInterface* brickFrame = layer->GetCurFrame();
        layer->SetOverrideFrame(canvas);

        CRect rect;
        if (brickFrame)
            brickFrame->GetClippingRect(&rect);
        CSequence* bevelSequence = m_BevelSequence ? DefaultSequenceList.GetObject(m_BevelSequence) : nullptr;
        CFrameInterface* bevel = bevelSequence ? bevelSequence->GetpFrame(0) : nullptr;
        sprite->m_Color = CFrameInterface::WHITE;
        if (bevel)
            bevel = layer->GetTransformedFrame(bevel);

        canvas->RemoveAllDynamicProperties();
        // 32-bit at every depth: the projection and the brick's shape are kept in its alpha.
        canvas->Initialize(unsigned(std::max(rect.GetWidth(), 0)), unsigned(std::max(rect.GetHeight(), 0)), 32);
        // Gives the canvas the same origin as the brick's clipping rectangle, so drawing at (0, 0)
        // lines up with the brick's own frame.
        canvas->SetUpperLeftOffset(rect.left, rect.top);
        if (brickFrame && !rect.IsEmpty()) {
            CColor paint;
            // Turns the opacity into an alpha from 0 to 255, rounded: 0.5 gives 127.5 and so 128.
            // White leaves the decoration's colours unchanged.
            paint.SetAccurate(255, 255, 255,
                              unsigned(std::lround(std::clamp(data->m_PaintOpacity, 0.0f, 1.0f) * 255.0f)));
            // The composite is drawn at the negated position, so each brick shows the part that
            // lies under it: for a brick at (120, 80), composite point (120, 80) lands on canvas
            // point (0, 0).
            const int x = int(std::lround(sprite->m_Position.x));
            const int y = int(std::lround(sprite->m_Position.y));
            CPerformanceMonitorScope copy(PMonCopyProjection);
            if (m_TransparentCanvas) {
                if (composite) {
                    canvas->Blit(composite, -x, -y, &BlitNormal);
                    CPlayfieldObserver::Tell(CPlayfieldObserver::eDecorationDrew, *this);
                }
                if (bevel)
                    canvas->Blit(bevel, 0, 0, &BlitTrans);
                // The lower alpha keeps the gaps between decorations see-through and still cuts
                // the picture to the brick's outline.
                ClampAlpha(canvas, brickFrame);
            } else {
                // The brick's own tinted frame goes down first as the ground, then the decorations
                // at the paint opacity, then the bevel on top.
                CBlitXParams own(brickFrame, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, brick->m_Tint);
                canvas->Render(own);
                if (composite) {
                    CBlitXParams projected(composite, float(-x), float(-y), 0.0f, 1.0f, 1.0f, paint);
                    canvas->Render(projected);
                    CPlayfieldObserver::Tell(CPlayfieldObserver::eDecorationDrew, *this);
                }
                if (bevel)
                    canvas->Blit(bevel, 0, 0, &BlitTrans);
                // Restores the brick's exact outline, whatever alpha the drawing above left
                // behind. It precedes the average, which is therefore taken from the finished
                // picture.
                CopyAlpha(canvas, brickFrame);
                const uint32_t average = canvas->GetAverageColor();
                // Brightens one channel by 1.3 with a ceiling of 255: 100 becomes 130, while 200
                // would be 260 and becomes 255. The mask isolates the channel, since the shifted
                // values still carry higher bits.
                const auto brighten = [](uint32_t channel) {
                    return unsigned(std::clamp(float(channel & 0xFF) * 1.3f, 0.0f, 255.0f));
                };
                if (auto* destructible = dynamic_cast<CBrickBasicDestructible*>(brick)) {
                    destructible->m_SparkColor.SetAccurate(brighten(average >> 16), brighten(average >> 8),
                                                           brighten(average), 255);
                    destructible->m_SparkColorSet = true;
                }
            }
        }
    }
    // Done on each call that has a sprite, including those that reuse the cached canvas, so a
    // colour set in the meantime does not persist.
    if (sprite)
        sprite->m_Color = CFrameInterface::WHITE;
    return canvas;
}

void CCanvasStyleSheet::Draw(CDrawParams* params)
{
    if (!params || !params->m_pSpriteFrame)
        return;
    unsigned int sequenceIndex = m_OverlaySequence;
    // A single hit image is not used; the overlay is drawn instead. The overlay also remains the
    // choice for bricks that are not CBrickNHitSide.
    if (m_NumHitSequenceIndexes > 1)
        if (auto* multiHit = dynamic_cast<CBrickNHitSide*>(params->m_pBrick)) {
            const unsigned int hits = multiHit->m_HitCount;
            // Hit 1 uses entry 0. With three entries, hit 3 uses entry 2 and hit 4 falls back to
            // the overlay. Zero is ruled out first because the unsigned subtraction would wrap.
            if (hits != 0 && hits - 1 < m_NumHitSequenceIndexes)
                sequenceIndex = m_HitSequenceIndexes[hits - 1];
        }
    // Also applies to a hit entry of 0, which draws nothing rather than falling back to the
    // overlay.
    if (sequenceIndex == 0)
        return;
    CSequence* sequence = DefaultSequenceList.GetObject(sequenceIndex);
    if (CFrame* frame = sequence ? sequence->GetpFrameAmbientAnimation(1.0f) : nullptr)
        params->m_pSpriteFrame->Blit(frame, 0, 0, sequence->GetBlitType());
}
