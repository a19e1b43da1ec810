// CFrameFilter: building, copying and running filter chains, and the small filters.

#include "image/FrameFilters.h"

#include <cstring>
#include <new>

#include "blit/Blit.h"
#include "image/ColorHistogram.h"
#include "image/Frame.h"
#include "image/FrameFilterChangeDepth.h"
#include "image/FrameFilterRLEColor0.h"

// Runs a frame through a linked chain of steps kept in ascending type order, and implements the
// small steps that adjust alpha, colours, bounds, hot spot and palette. Filter hands the same
// frame to one node after another, so a step sees what the earlier ones left behind. Several steps
// pick their method by the depth the chain will finally put out. Each node owns its successor, so
// deleting the head deletes the chain; the flag below, shared by all chains, suspends that while a
// single node is removed.
bool CFrameFilter::m_DeleteSubFilters = true;

namespace {
// Used as brightness: the strongest channel decides, so a pure blue of 255 counts as fully bright.
unsigned int Max3(unsigned int a, unsigned int b, unsigned int c)
{
    unsigned int m = a > b ? a : b;
    return m > c ? m : c;
}

// Calls f(pixel) for every pixel of a plain frame, row by row through its row table.
template <class TPixel, class TFunction>
void ForEachPixel(CFrame* frame, TFunction f)
{
    // The row table counts pixels, so it is added to a typed pointer. The callback may change
    // pixels but must not resize or reallocate the frame, because base and rows are read once.
    TPixel* base = reinterpret_cast<TPixel*>(frame->GetBuffer());
    const uint32_t* rows = frame->GetYTable();
    const unsigned int width = frame->GetWidth();
    const unsigned int height = frame->GetHeight();
    for (unsigned int y = 0; y < height; ++y) {
        TPixel* row = base + rows[y];
        for (unsigned int x = 0; x < width; ++x)
            f(row[x]);
    }
}
}  // namespace

CFrameFilter::CFrameFilter(FilterType type) : m_Type(type) {}

CFrameFilter::~CFrameFilter()
{
    // Deleting the successor runs this same destructor again, so the deletion travels down to the
    // end of the chain.
    if (m_DeleteSubFilters)
        delete m_pNext;
}

// A plain node copies as an empty head; the rest of the chain is copied by Copy, not here.
CFrameFilter* CFrameFilter::Clone() const { return new CFrameFilter(FilterType_Head); }

// The head does no work but reports success, so Filter can start its walk at the head without a
// special case.
bool CFrameFilter::ProcessFrame(CFrameInterface*, const CRect*) { return true; }

// Builds the node for a type and passes it to the other Add, which finds its place. The order of
// calls therefore matters only where a node's settings are taken from the chain as it stands.
bool CFrameFilter::Add(FilterType type)
{
    if (m_Locked || type < FilterType_CenterHotSpot || type > FilterType_ChangeDepthDither)
        return false;
    // Types 9 and 12 make the nodes of types 8 and 11: one compression and one depth node.
    FilterType nodeType = type;
    if (type == FilterType_RLEColor0Alpha)
        nodeType = FilterType_RLEColor0;
    else if (type == FilterType_ChangeDepthDither)
        nodeType = FilterType_ChangeDepth;
    // Checked with the merged type, so asking for RLEColor0Alpha fails when an RLEColor0 node is
    // present, and likewise for the two depth types.
    if (CheckForFilter(nodeType))
        return false;

    CFrameFilter* node = nullptr;
    switch (type) {
    case FilterType_CenterHotSpot: node = new CFilterCenterHotSpot(); break;
    case FilterType_RemoveDeadAlpha: node = new CFilterRemoveDeadAlpha(); break;
    case FilterType_BlackBias:
        // For outputs other than 8 bits, black bias brings this second step along. The result is
        // ignored because the step may already be in the chain.
        if (GetChainOutputDepth() != 8)
            Add(FilterType_RemoveBlackBlending);
        node = new CFilterBlackBias();
        break;
    case FilterType_ZeroAlphaOnBlack: node = new CFilterZeroAlphaOnBlack(); break;
    case FilterType_CropColor0: node = new CFilterCropColor0(); break;
    case FilterType_RemoveBlackBlending: node = new CFilterRemoveBlackBlending(); break;
    case FilterType_RLEColor0:
        // The split is fixed here from the output depth at this moment. Changing the chain's depth
        // later does not alter the node's alpha type, although its ProcessFrame reads the depth
        // again.
        node = new CFilterRLEColor0(GetChainOutputDepth() == 8 ? CFilterRLEColor0::ALPHA_TYPE_5_LEVEL
                                                               : CFilterRLEColor0::ALPHA_TYPE_OPACITY_STREAM);
        break;
    case FilterType_RLEColor0Alpha: node = new CFilterRLEColor0(CFilterRLEColor0::ALPHA_TYPE_OPACITY_STREAM); break;
    case FilterType_CreateBestPalette: node = new CFilterCreateBestPalette(); break;
    // The target depth is the program default at the time of adding; a later change of the default
    // is not passed on to this constructor.
    case FilterType_ChangeDepth: node = new CFilterChangeBitDepth(false, CFrame::GetDefaultGraphicBitDepth()); break;
    case FilterType_ChangeDepthDither:
        node = new CFilterChangeBitDepth(true, CFrame::GetDefaultGraphicBitDepth());
        break;
    default: return false;
    }
    // A refused node has not been taken over, so it still has to be deleted here.
    if (!Add(node)) {
        delete node;
        return false;
    }
    return true;
}

// On success the chain owns the node; on failure it stays with the caller. The node must be a
// single one, since its own successor link is overwritten.
bool CFrameFilter::Add(CFrameFilter* node)
{
    if (m_Locked || !node || node == this || node->m_Type == FilterType_Head || CheckForFilter(node->m_Type))
        return false;
    CFrameFilter* previous = this;
    // The position depends on the type number, not on the order of calls: compression, type 8,
    // goes before a depth change, type 11, even when added after it. The search starts at this
    // node, so nothing is placed ahead of it.
    while (previous->m_pNext && previous->m_pNext->m_Type <= node->m_Type)
        previous = previous->m_pNext;
    node->m_pNext = previous->m_pNext;
    // The head pointer lets a node in mid-chain ask about the chain as a whole.
    node->m_pHead = GetChainHead();
    previous->m_pNext = node;
    return true;
}

bool CFrameFilter::Remove(FilterType type)
{
    if (m_Locked)
        return false;
    // The search looks at successors only, so the node this is called on can never remove itself.
    for (CFrameFilter* previous = this; previous->m_pNext; previous = previous->m_pNext) {
        CFrameFilter* node = previous->m_pNext;
        if (node->m_Type != type)
            continue;
        previous->m_pNext = node->m_pNext;
        // The node goes alone: the rest of the chain stays linked to its predecessor.
        const bool deleteSubFilters = m_DeleteSubFilters;
        // With the flag on, deleting the node would also delete its successors, which have just
        // been relinked. As the flag is shared, no other chain may be destroyed until it is
        // restored.
        m_DeleteSubFilters = false;
        delete node;
        m_DeleteSubFilters = deleteSubFilters;
        return true;
    }
    return false;
}

void CFrameFilter::RemoveAll()
{
    // With the flag off, deleting the first node would strand the others, so the chain is left
    // linked and nothing is freed.
    if (!m_DeleteSubFilters)
        return;
    delete m_pNext;
    m_pNext = nullptr;
}

CFrameFilter* CFrameFilter::GetpFilter(FilterType type) const
{
    // The search begins after this node, so call it on the head to cover the whole chain.
    for (CFrameFilter* node = m_pNext; node; node = node->m_pNext)
        if (node->m_Type == type)
            return node;
    return nullptr;
}

void CFrameFilter::Copy(CFrameFilter* destination) const
{
    if (!destination || destination == this)
        return;
    // The starting node is not copied. Clones are added to what the destination already holds,
    // sorted in by type, and where a type exists on both sides the destination's node stays.
    for (const CFrameFilter* node = m_pNext; node; node = node->m_pNext) {
        CFrameFilter* clone = node->Clone();
        if (clone && !destination->Add(clone))
            delete clone;  // the destination already has one of this type, or is locked
    }
}

bool CFrameFilter::Filter(CFrameInterface* frame)
{
    if (!frame)
        return false;
    frame->MarkChanged();
    // Measured once before the first step, so a step after one that shrinks the frame still
    // receives the original rectangle.
    const CRect rect(0, 0, int32_t(frame->GetWidth()), int32_t(frame->GetHeight()));
    bool result = true;
    // A step that fails does not stop the ones after it; the frame goes through the whole chain
    // and the failure shows only in the result.
    for (CFrameFilter* node = this; node; node = node->m_pNext)
        if (!node->ProcessFrame(frame, &rect))
            result = false;
    if (CFrame* f = dynamic_cast<CFrame*>(frame))
        f->CompactMemory();
    return result;
}

// Zero or a negative value means that no depth was chosen for this chain, and the program default
// applies.
unsigned int CFrameFilter::GetDepthToLoad() const
{
    return m_DepthToLoad > 0 ? unsigned(m_DepthToLoad) : CFrame::GetDefaultGraphicBitDepth();
}

// Only a depth node changes the depth in this calculation; without one, frames are taken to leave
// as they were loaded.
unsigned int CFrameFilter::GetPostFilterDepth() const
{
    if (const auto* depth = static_cast<const CFilterChangeBitDepth*>(GetpFilter(FilterType_ChangeDepth)))
        return depth->GetOutputDepth();
    return GetDepthToLoad();
}

// The common entry check for steps that write pixels: it answers null for a null frame, a
// compressed one, or one whose buffers belong to someone else. A depth of 0 accepts any depth.
CFrame* CFrameFilter::GetPlainFrame(CFrameInterface* frame, unsigned int depth)
{
    CFrame* f = dynamic_cast<CFrame*>(frame);
    if (!f || !f->GetBuffer() || !f->GetYTable() || f->IsCompressed() || (f->GetFlags() & CFrame::kBorrowedBuffers))
        return nullptr;
    if (depth != 0 && f->GetBitDepth() != depth)
        return nullptr;
    return f;
}

bool CFrameFilter::ConvertPlain24To32(CFrame* frame)
{
    if (!GetPlainFrame(frame, 24))
        return false;
    const unsigned int width = frame->GetWidth();
    const unsigned int height = frame->GetHeight();
    // The result is built in a separate frame, so running out of memory leaves the original pixels
    // as they were.
    CFrame converted;
    converted.Initialize(width, height, 32);
    if (width && height && !converted.GetBuffer())
        return false;
    const uint32_t* rows = frame->GetYTable();
    for (unsigned int y = 0; y < height; ++y) {
        const Pixel24* in = reinterpret_cast<const Pixel24*>(frame->GetBuffer()) + rows[y];
        Pixel32* out = reinterpret_cast<Pixel32*>(converted.GetBuffer()) + converted.GetYTable()[y];
        for (unsigned int x = 0; x < width; ++x)
            out[x] = Pixel32{in[x].b, in[x].g, in[x].r, 255};
    }
    // The frame takes the new pixels over and keeps its hot spot.
    const int32_t offsetX = frame->GetUpperLeftOffsetX();
    const int32_t offsetY = frame->GetUpperLeftOffsetY();
    frame->DeallocateBits();
    frame->SetBuffer(converted.GetBuffer(), size_t(width) * height * 4);
    frame->SetYTable(converted.GetYTable());
    frame->SetSize(width, height);
    // Only the depth and compression bits are replaced; the other flags of the frame are kept.
    frame->SetFlags((frame->GetFlags() & ~(CFrame::kDepthMask | CFrame::kCompressionMask)) | CFrame::kDepth32);
    // The local frame must let go of the memory before it is destroyed at the end of the function,
    // since the caller's frame now uses it.
    converted.SetBuffer(nullptr);
    converted.SetYTable(nullptr);
    frame->SetStates(width, 0);
    frame->SetUpperLeftOffset(offsetX, offsetY);
    return true;
}

// ---- Centre hot spot ----

CFilterCenterHotSpot::CFilterCenterHotSpot() : CFrameFilter(FilterType_CenterHotSpot) {}

CFrameFilter* CFilterCenterHotSpot::Clone() const { return new CFilterCenterHotSpot(); }

bool CFilterCenterHotSpot::ProcessFrame(CFrameInterface* frame, const CRect* rect)
{
    CFrame* f = dynamic_cast<CFrame*>(frame);
    if (!f)
        return false;
    const CRect whole(0, 0, int32_t(f->GetWidth()), int32_t(f->GetHeight()));
    // Without a rectangle the whole frame is centred.
    if (!rect)
        rect = &whole;
    // Halves are rounded down: a 101 by 60 rectangle moves an offset of 0, 0 to -50, -30. The step
    // adds to the present offset, so running it twice shifts the picture twice.
    f->SetUpperLeftOffset(f->GetUpperLeftOffsetX() - (rect->GetWidth() >> 1),
                          f->GetUpperLeftOffsetY() - (rect->GetHeight() >> 1));
    return true;
}

// ---- Remove dead alpha ----

CFilterRemoveDeadAlpha::CFilterRemoveDeadAlpha(float threshold) : CFrameFilter(FilterType_RemoveDeadAlpha)
{
    // The threshold is a fraction of full opacity: 0.1 gives 25.5, cut to 25. The negated test
    // also turns a value that is not a number into 0.
    const float level = threshold * 255.0f;
    m_Level = !(level > 0.0f) ? 0u : (level >= 255.0f ? 255u : static_cast<unsigned int>(level));
}

CFrameFilter* CFilterRemoveDeadAlpha::Clone() const
{
    auto* clone = new CFilterRemoveDeadAlpha(float(m_Level) / 255.0f);
    clone->m_Level = m_Level;  // exactly this level, whatever the float round trip gives
    return clone;
}

bool CFilterRemoveDeadAlpha::ProcessFrame(CFrameInterface* frame, const CRect*)
{
    CFrame* f = GetPlainFrame(frame, 32);
    if (!f)
        return false;
    const unsigned int level = m_Level;
    // Strictly below: level 25 clears alpha 24 and keeps 25, and level 0 changes nothing. The
    // colour bytes stay even where alpha becomes 0.
    ForEachPixel<Pixel32>(f, [level](Pixel32& p) {
        if (p.a < level)
            p.a = 0;
    });
    return true;
}

// ---- Black bias ----

CFilterBlackBias::CFilterBlackBias() : CFrameFilter(FilterType_BlackBias) {}

CFrameFilter* CFilterBlackBias::Clone() const { return new CFilterBlackBias(); }

// Works in two ways. For an 8-bit output dark pixels are cleared outright; for other outputs
// brightness becomes the opacity, so black fades out gradually.
bool CFilterBlackBias::ProcessFrame(CFrameInterface* frame, const CRect*)
{
    CFrame* f = GetPlainFrame(frame, 0);
    if (!f || f->GetWidth() == 0)
        return false;
    if (GetChainOutputDepth() != 8) {
        if (f->GetBitDepth() == 24 && !ConvertPlain24To32(f))
            return false;
        // Alpha from brightness is only meaningful where there is an alpha channel.
        if (f->GetBitDepth() != 32)
            return false;
        // An opaque pixel of 200, 50, 10 gets alpha 200, and opaque black gets 0. Pixels at alpha
        // 5 or below are left alone, so nearly invisible ones do not become solid.
        ForEachPixel<Pixel32>(f, [](Pixel32& p) {
            if (p.a > 5)
                p.a = static_cast<uint8_t>(Max3(p.r, p.g, p.b));
        });
        return true;
    }
    switch (f->GetBitDepth()) {
    case 8: {
        const CPalette* game = CBlitType::GetGamePalette();
        // Index 0 is already the transparent value. Other indices are judged by their colour in
        // the game palette, not by the index itself.
        ForEachPixel<unsigned char>(f, [game](unsigned char& p) {
            if (p == 0)
                return;
            unsigned int r = 0, g = 0, b = 0;
            game->GetRGB(p, &r, &g, &b);
            if (Max3(r, g, b) < 40)
                p = 0;
        });
        break;
    }
    // 16-bit frames pass through unchanged and still count as success.
    case 16: break;
    case 24:
        ForEachPixel<Pixel24>(f, [](Pixel24& p) {
            if (Max3(p.r, p.g, p.b) < 40)
                p = Pixel24{0, 0, 0};
        });
        break;
    // The limit is exclusive: 39, 39, 39 is cleared, while 0, 0, 40 stays because one channel
    // reaches 40. Alpha is cleared with the colour, so the pixel later compresses as transparent.
    case 32:
        ForEachPixel<Pixel32>(f, [](Pixel32& p) {
            if (Max3(p.r, p.g, p.b) < 40)
                p = Pixel32{0, 0, 0, 0};
        });
        break;
    default: return false;
    }
    return true;
}

// ---- Zero alpha on black ----

CFilterZeroAlphaOnBlack::CFilterZeroAlphaOnBlack(unsigned int threshold)
    : CFrameFilter(FilterType_ZeroAlphaOnBlack), m_Threshold(threshold)
{
}

// The threshold goes along, so the copy clears the same pixels.
CFrameFilter* CFilterZeroAlphaOnBlack::Clone() const { return new CFilterZeroAlphaOnBlack(m_Threshold); }

bool CFilterZeroAlphaOnBlack::ProcessFrame(CFrameInterface* frame, const CRect*)
{
    CFrame* f = GetPlainFrame(frame, 32);
    if (!f)
        return false;
    const unsigned int threshold = m_Threshold;
    // Colour and alpha are both cleared, unlike in the dead-alpha step, which leaves the colour. A
    // threshold of 0 clears nothing.
    ForEachPixel<Pixel32>(f, [threshold](Pixel32& p) {
        if (Max3(p.r, p.g, p.b) < threshold)
            p = Pixel32{0, 0, 0, 0};
    });
    return true;
}

// ---- Crop colour 0 ----

CFilterCropColor0::CFilterCropColor0() : CFrameFilter(FilterType_CropColor0) {}

CFrameFilter* CFilterCropColor0::Clone() const { return new CFilterCropColor0(); }

bool CFilterCropColor0::ProcessFrame(CFrameInterface* frame, const CRect*)
{
    CFrame* f = GetPlainFrame(frame, 0);
    if (!f)
        return false;
    const int32_t offsetX = f->GetUpperLeftOffsetX();
    const int32_t offsetY = f->GetUpperLeftOffsetY();
    // The hot spot is set to zero first so that the rectangle found below is measured from the
    // frame's top left corner, as the comparison with width and height requires.
    f->SetUpperLeftOffset(0, 0);
    CRect r;
    f->GetNot0Rect(&r);
    // There is no empty border to trim, so only the hot spot has to be put back.
    if (r.left == 0 && r.top == 0 && r.right == int32_t(f->GetWidth()) && r.bottom == int32_t(f->GetHeight())) {
        f->SetUpperLeftOffset(offsetX, offsetY);
        return true;
    }
    // For an entirely empty frame the saved hot spot is not restored, and the step still counts as
    // success.
    if (r.IsEmpty()) {
        // Nothing is set: the frame keeps no pixels.
        f->DeallocateBits();
        return true;
    }
    // The kept area goes through a second frame, because the first cannot be reinitialized while
    // it is still the source of the pixels.
    CFrame part;
    part.Initialize(f, &r);
    if (!part.GetBuffer()) {
        f->SetUpperLeftOffset(offsetX, offsetY);
        return false;
    }
    f->Initialize(&part);
    // Moving the offset by the trimmed border keeps the picture in place: with an offset of -50,
    // -30 and 10 columns and 4 rows removed, it becomes -40, -26.
    f->SetUpperLeftOffset(offsetX + r.left, offsetY + r.top);
    return true;
}

// ---- Remove black blending ----

CFilterRemoveBlackBlending::CFilterRemoveBlackBlending() : CFrameFilter(FilterType_RemoveBlackBlending) {}

CFrameFilter* CFilterRemoveBlackBlending::Clone() const { return new CFilterRemoveBlackBlending(); }

bool CFilterRemoveBlackBlending::ProcessFrame(CFrameInterface* frame, const CRect*)
{
    CFrame* f = GetPlainFrame(frame, 32);
    if (!f)
        return false;
    ForEachPixel<Pixel32>(f, [](Pixel32& p) {
        // At alpha 0 there is no colour to recover, and at 255 the factor would be 1. Skipping 0
        // also means the factor below can never be zero.
        if (p.a == 0 || p.a == 255)
            return;
        // Dividing by the larger of alpha and the strongest channel keeps results within 255 and
        // the hue intact. At alpha 51 a red of 40 is divided by 0.2 and becomes 200; a red of 102
        // raises the factor to 0.4 and becomes 255.
        const float factor = float(Max3(p.a, p.r, Max3(p.g, p.b, 0))) / 255.0f;
        auto unblend = [factor](uint8_t c) {
            const unsigned int v = static_cast<unsigned int>(float(c) / factor + 0.5f);
            return static_cast<uint8_t>(v > 255 ? 255 : v);
        };
        p.r = unblend(p.r);
        p.g = unblend(p.g);
        p.b = unblend(p.b);
    });
    return true;
}

// ---- Create best palette ----

CFilterCreateBestPalette::CFilterCreateBestPalette() : CFrameFilter(FilterType_CreateBestPalette) {}

CFrameFilter* CFilterCreateBestPalette::Clone() const { return new CFilterCreateBestPalette(); }

bool CFilterCreateBestPalette::ProcessFrame(CFrameInterface* frame, const CRect*)
{
    CFrame* f = GetPlainFrame(frame, 0);
    // Only true-colour frames are counted; an 8-bit or 16-bit frame makes the step fail.
    if (!f || (f->GetBitDepth() != 24 && f->GetBitDepth() != 32))
        return false;
    CColorHistogram* histogram = new (std::nothrow) CColorHistogram();
    if (!histogram)
        return false;
    // 24-bit pixels have no alpha, so the histogram can take the frame as a whole.
    if (f->GetBitDepth() == 24) {
        histogram->Add(f);
    } else {
        // Only what shows counts: fully transparent pixels have no colour.
        ForEachPixel<Pixel32>(f, [histogram](Pixel32& p) {
            if (p.a != 0)
                histogram->AddColor(p.r, p.g, p.b);
        });
    }
    CPalette* palette = f->AllocatePalette();
    // The palette stays with the frame even when generating it fails. An answer of 0 from the
    // generator is what counts as success.
    const bool result = palette && palette->GenerateFromColorHistogram(histogram, 1, 254) == 0;
    delete histogram;
    return result;
}
