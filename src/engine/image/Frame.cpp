// CFrame: construction and buffers, pixel reads of plain and run-length rows, the drawing
// primitives, the hand-over of blits to the blit modes, and the class-wide settings.

#include "image/Frame.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "image/AALines.h"
#include "blit/Blit.h"
#include "blit/BlitNormal.h"
#include "blit/BlitNormalWrapPow2.h"
#include "blit/BlitTemplate16BitSource.h"
#include "blit/BlitTemplateFuncs.h"
#include "object/DynamicPropertyRegistry.h"
#include "runtime/Fatal.h"
#include "object/PObjectProperty.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Performance.h"
#include "object/SaveHack.h"
#include "image/FrameStorage.h"

// ---- Class records ----

IMPLEMENT_PERSISTENT_CLASS(CPaletteHolder, 1.0f)

void CPaletteHolder::AddProperties() {}

// Sets up the property storage that the destructor releases again with FreeProperties; the pair
// has to stay matched.
CPaletteHolder::CPaletteHolder() { InitProperties(); }

CPaletteHolder::~CPaletteHolder() { FreeProperties(); }

// Copying replaces this holder's palette with the source's. A source whose palette has no data
// empties this one too, so an old palette does not survive the copy. A failed cast or a copy onto
// itself leaves the palette as it is.
void CPaletteHolder::Copy(const CObject* source)
{
    CObject::Copy(source);
    const CPaletteHolder* other = TemplateSafeCast<CPaletteHolder>(const_cast<CObject*>(source));
    if (other && other != this) {
        if (other->m_Palette.GetData())
            m_Palette.Set(&other->m_Palette);
        else
            m_Palette.Free();
    }
}

IMPLEMENT_PERSISTENT_CLASS(CFrame, 2.0f)

void CFrame::AddProperties() {}

// ---- Class-wide settings ----

bool CFrame::s_DoCompression = true;
bool CFrame::s_ForceLossLess = false;
bool CFrame::s_SingleFrameLossLess = false;
unsigned int CFrame::s_SingleFrameLossyQuality0To100 = 65;
// Zero means that no depth was chosen. GetDefaultGraphicBitDepth turns it into 8, and
// GetNativeDataFileMask treats it the same as 8.
unsigned int CFrame::s_DefaultGraphicBitDepth = 0;

unsigned int CFrame::GetDefaultGraphicBitDepth() { return s_DefaultGraphicBitDepth ? s_DefaultGraphicBitDepth : 8; }

// Compression wins over the depth: the depth-specific masks are reached only with s_DoCompression
// off. A depth other than 0, 8, 16, 24 or 32 gives nullptr, so a caller has to be ready for that.
const char* CFrame::GetNativeDataFileMask()
{
    if (s_DoCompression)
        return "FRAME";
    switch (s_DefaultGraphicBitDepth) {
    case 0:
    case 8:
        return "frm";
    case 16:
        return "frm16";
    case 24:
        return "frm24";
    case 32:
        return "frm32";
    default:
        return nullptr;
    }
}

// ---- Services of higher layers ----

namespace {

// A null text prints as an empty line, since passing null to %s would be undefined.
void DefaultErrorMessage(const char* text) { std::fprintf(stderr, "%s\n", text ? text : ""); }

// This pointer is never null: it starts at the default and SetErrorMessageHook puts the default
// back for a null hook. BlitFast relies on that and calls it without a test.
CFrame::CErrorMessageHook s_ErrorMessageHook = &DefaultErrorMessage;
// Unlike the error hook this one may be null, so LineFloat tests it before each use.
CFrame::COutlineLineHook s_OutlineLineHook = nullptr;
CFrame::CFrameEditorFactory s_FrameEditorFactory = nullptr;

}  // namespace

namespace {
// Compares addresses: only the one shared BlitNormalWrap object counts as tiling, not another
// object of the same type.
bool IsTilingBlit(const CBlitType* blitType)
{
    return blitType == &BlitNormalWrap;
}
}  // namespace

// Returns the hook that was in force, so a caller can install its own for a while and put the old
// one back. Passing null selects the stderr default.
CFrame::CErrorMessageHook CFrame::SetErrorMessageHook(CErrorMessageHook hook)
{
    CErrorMessageHook old = s_ErrorMessageHook;
    s_ErrorMessageHook = hook ? hook : &DefaultErrorMessage;
    return old;
}

// Null is stored as it is and switches the hook off: 32-bit frames then draw nothing in LineFloat,
// and 16- and 24-bit frames fall back to RenderAALine.
CFrame::COutlineLineHook CFrame::SetOutlineLineHook(COutlineLineHook hook)
{
    COutlineLineHook old = s_OutlineLineHook;
    s_OutlineLineHook = hook;
    return old;
}

// ---- Pixel helpers ----

namespace {

// Builds the value byte by byte, lowest first, so p needs no alignment and the result does not
// depend on the machine's byte order. The bytes 34 12 (hex) give 0x1234. bytes may be at most 4,
// the width of the result.
uint32_t ReadLE(const unsigned char* p, unsigned int bytes)
{
    uint32_t v = 0;
    for (unsigned int i = 0; i < bytes; ++i)
        v |= uint32_t(p[i]) << (8 * i);
    return v;
}

// The counterpart of ReadLE: stores the low bytes of v and drops the rest, so a 24-bit store does
// not touch the first byte of the next pixel.
void WriteLE(unsigned char* p, uint32_t v, unsigned int bytes)
{
    for (unsigned int i = 0; i < bytes; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Zero stands for a frame without a known depth. Callers use it as the sign that there are no
// pixels to address.
unsigned int BytesForDepthFlags(uint32_t flags)
{
    switch (flags & CFrame::kDepthMask) {
    case CFrame::kDepth8:
        return 1;
    case CFrame::kDepth16:
        return 2;
    case CFrame::kDepth24:
        return 3;
    case CFrame::kDepth32:
        return 4;
    default:
        return 0;
    }
}

// Rounds down: 640 gives 9 because 512 fits and 1024 does not. Both 0 and 1 give 0, so an empty
// frame needs no special case.
unsigned int FloorLog2(unsigned int v)
{
    unsigned int s = 0;
    while (v > 1) {
        v >>= 1;
        ++s;
    }
    return s;
}

// One run-length stream: a 32-bit total size (itself included), then rows of runs whose
// starts the row table gives in bytes. What a reader found for one pixel:
struct CRunHit {
    const unsigned char* m_pPixel = nullptr;  // the pixel's bytes
    // Skipped pixels have no translucency byte, and a fill has one for its whole length, so this
    // index generally differs from the pixel's x.
    uint32_t m_AlphaIndex = 0;  // its place in the row's translucency bytes (one per literal, one per fill)
};

// Finds the copy or fill run that covers pixel x of row y. Everything read is checked against
// the stream's stored size, so a damaged stream answers "not covered" instead of reading on.
bool FindRun(const unsigned char* stream, const uint32_t* table, unsigned int height, int32_t x, int32_t y,
             unsigned int bytesPerPixel, CRunHit* hit)
{
    if (!stream || !table || y < 0 || x < 0 || uint32_t(y) >= height || bytesPerPixel == 0)
        return false;
    // The size is read before the other checks, so the caller must supply at least four readable
    // bytes; after that nothing at or beyond this size is touched.
    const uint32_t size = ReadLE(stream, 4);
    const uint32_t start = table[y];
    // The first four bytes hold the size itself, so a row cannot start inside them.
    if (size < 4 || start < 4 || start >= size)
        return false;
    uint32_t pos = start;
    int64_t px = 0;
    uint32_t alpha = 0;
    // Each pass consumes at least the run's control byte, so the loop ends even when runs of
    // length zero occur. With one byte per pixel, the row 83 42 a b 05 c (hex controls) skips
    // pixels 0 to 2, stores a and b for 3 and 4, and fills 5 to 9 with c. Pixel 4 then has
    // translucency index 1 and pixel 7 has index 2.
    while (pos < size && px <= x) {
        const unsigned int b = stream[pos++];
        // A set top bit is a skip of up to 127 pixels. If x falls inside it the pixel is
        // transparent, and the search can stop at once.
        if (b & 0x80) {
            px += b & 0x7F;
            if (x < px)
                return false;
        } else if (b & 0x40) {
            // Literal run of up to 63 pixels, each with its own bytes in the stream.
            const unsigned int n = b & 0x3F;
            // The sum is done in 64 bits so that it cannot wrap around and pass the test. The
            // whole run must fit, even if the wanted pixel lies near its start.
            if (uint64_t(pos) + uint64_t(n) * bytesPerPixel > size)
                return false;
            if (x < px + n) {
                const uint32_t i = uint32_t(x - px);
                hit->m_pPixel = stream + pos + i * bytesPerPixel;
                hit->m_AlphaIndex = alpha + i;
                return true;
            }
            pos += n * bytesPerPixel;
            alpha += n;
            px += n;
        } else {
            // Fill run: one stored pixel value stands for all n pixels, which is why the position
            // advances by a single pixel and the translucency index by one.
            const unsigned int n = b & 0x3F;
            if (uint64_t(pos) + bytesPerPixel > size)
                return false;
            if (x < px + n) {
                hit->m_pPixel = stream + pos;
                hit->m_AlphaIndex = alpha;
                return true;
            }
            pos += bytesPerPixel;
            alpha += 1;
            px += n;
        }
    }
    return false;
}

// The translucency byte at a place of row y of the alpha stream; 0 when it is not there.
unsigned int ReadAlphaByte(const unsigned char* stream, const uint32_t* table, unsigned int height, int32_t y,
                           uint32_t index)
{
    if (!stream || !table || y < 0 || uint32_t(y) >= height)
        return 0;
    const uint32_t size = ReadLE(stream, 4);
    // Added in 64 bits, so a large index cannot wrap back into the stream.
    const uint64_t at = uint64_t(table[y]) + index;
    if (size < 4 || table[y] < 4 || at >= size)
        return 0;
    return stream[at];
}

// A raw pixel value as a colour of the depth (8-bit values are game-palette indexes).
void SetColorFromRaw(CColor* color, uint32_t raw, unsigned int depth, unsigned int alpha)
{
    // The alpha comes from the caller in every case. For 32-bit values the top byte of raw is
    // therefore ignored here, and the default case serves 24 and 32 bits alike.
    switch (depth) {
    case 8:
        color->SetFromIndex(raw & 255);
        // SetFromIndex takes no alpha, so the colour is set a second time when the pixel is not
        // fully opaque.
        if (alpha != 255)
            color->SetFast(color->GetRed(), color->GetGreen(), color->GetBlue(), alpha);
        break;
    case 16:
        color->SetFast(GetRed_16_0To255(raw), GetGreen_16_0To255(raw), GetBlue_16_0To255(raw), alpha);
        break;
    default:
        color->SetFast((raw >> 16) & 255, (raw >> 8) & 255, raw & 255, alpha);
        break;
    }
}

// Blends one colour over a row of 32-bit pixels: each of the four bytes, alpha included,
// moves toward the colour by floor((c - d) * (A >> 1) / 128).
void BlendFixedColorRow32(unsigned char* row, unsigned int count, const Pixel32& color)
{
    // Halving the alpha gives a weight of 0 to 127 that pairs with the shift by 7. With c = 200, d
    // = 100 and A = 128 the weight is 64, the product 6400 and the step 50, giving 150.
    const int w = int(color.a >> 1);
    const uint8_t c[4] = {color.b, color.g, color.r, color.a};
    for (unsigned int i = 0; i < count; ++i, row += 4) {
        for (int k = 0; k < 4; ++k) {
            // The product is negative when the pixel is brighter than the colour, and the shift
            // rounds down: at weight 64 a difference of +1 moves nothing, while -1 moves the byte
            // by one. Signed int is needed for this.
            const int diff = (int(c[k]) - int(row[k])) * w;
            row[k] = uint8_t(int(row[k]) + (diff >> 7));
        }
    }
}

CPerformanceMonitor& FrameConstructionMonitor()
{
    // A function-local static is built on first use, so frames that are themselves global objects
    // can be constructed before this file's own globals.
    static CPerformanceMonitor s_Monitor("CFrame_CFrame");
    return s_Monitor;
}

}  // namespace

// ---- Construction and buffers ----

CFrame::CFrame()
{
    CPerformanceMonitorScope scope(FrameConstructionMonitor());
    InitProperties();
}

// The order matters: the palette is attached through the dynamic properties, so it goes first,
// while they still exist, and FreeProperties comes last.
CFrame::~CFrame()
{
    // Only a frame that ever had a dynamic property can hold a palette.
    if (GetDynamicPropertyManager())
        DeallocatePalette();
    DeallocateBits();
    FreeProperties();
}

// Builds the row table for plain pixels. Entries count pixels, not bytes: a stride of 640 gives 0,
// 640, 1280 and so on, and readers multiply by the pixel size. Returns null when memory runs out;
// the caller owns the table.
uint32_t* CFrame::GetSLOffset(unsigned int stride, unsigned int rows)
{
    // At least two entries, even for a frame one row high, because GetScanWidth reads the stride
    // from entry 1.
    const unsigned int count = rows < 2 ? 2 : rows;
    uint32_t* table = new (std::nothrow) uint32_t[count];
    if (!table)
        return nullptr;
    for (unsigned int i = 0; i < count; ++i)
        table[i] = uint32_t(i * stride);
    return table;
}

// Takes the address of the pointer so that it can be cleared, which makes a second call harmless.
void CFrame::FreeSLOffset(uint32_t** table)
{
    if (!table)
        return;
    delete[] *table;
    *table = nullptr;
}

// Records the size only; no buffer or row table is made or changed. Larger values are held at
// 65535 because the fields have 16 bits.
void CFrame::SetSize(unsigned int width, unsigned int height)
{
    m_Width = uint16_t(width > 65535 ? 65535 : width);
    m_Height = uint16_t(height > 65535 ? 65535 : height);
}

// The old depth bits go first, since the depths share one masked field. An unsupported depth
// leaves the field empty, and GetBitDepth then answers 0.
void CFrame::SetDepthFlags(unsigned int depth)
{
    m_Flags &= ~kDepthMask;
    switch (depth) {
    case 8:
        m_Flags |= kDepth8;
        break;
    case 16:
        m_Flags |= kDepth16;
        break;
    case 24:
        m_Flags |= kDepth24;
        break;
    case 32:
        m_Flags |= kDepth32;
        break;
    default:
        break;
    }
}

unsigned int CFrame::GetBitDepth() const
{
    switch (m_Flags & kDepthMask) {
    case kDepth8:
        return 8;
    case kDepth16:
        return 16;
    case kDepth24:
        return 24;
    case kDepth32:
        return 32;
    default:
        return 0;
    }
}

unsigned int CFrame::GetBytesPerPixel() const { return BytesForDepthFlags(m_Flags); }

// The stride in pixels, meaningful for plain frames only. In a compressed frame the row table
// holds byte positions in the stream, so entry 1 is just where row 1 starts.
unsigned int CFrame::GetScanWidth() const { return m_pYTable ? m_pYTable[1] : 0; }

unsigned int CFrame::AllocateBits(unsigned int width, unsigned int height, unsigned int depth)
{
    return AllocateBits(width, height, depth, true);
}

// Tells whether AllocateBits would leave the present buffer in place. Initialize from a source
// asks the same question beforehand, so both must keep using this one test.
bool CFrame::KeepsBitsFor(unsigned int width, unsigned int height, unsigned int depth) const
{
    return width == m_Width && height == m_Height && depth == GetBitDepth() && depth != 0 && m_pBuffer &&
           !IsCompressed();
}

// Returns the stride in pixels, or 0 on failure. A buffer that already fits is kept with its old
// pixels, even when clear is true; a caller that needs zeros must erase it then. No row table is
// made here: SetStates has to follow.
unsigned int CFrame::AllocateBits(unsigned int width, unsigned int height, unsigned int depth, bool clear)
{
    MarkChanged();
    if (KeepsBitsFor(width, height, depth))
        return GetScanWidth();
    // Releasing first also sets size and depth to zero, so each failure below leaves a consistent
    // empty frame and not one that describes a buffer it lacks.
    DeallocateBits();
    if (width > 65535 || height > 65535)
        return 0;
    SetDepthFlags(depth);
    const unsigned int bytesPerPixel = GetBytesPerPixel();
    if (bytesPerPixel == 0)
        return 0;
    // Widened before multiplying: 65535 x 65535 x 4 does not fit in 32 bits.
    const size_t bytes = size_t(width) * height * bytesPerPixel;
    // A width or height of zero is accepted: the frame gets its depth and size but no buffer, and
    // the drawing methods then do nothing.
    if (bytes) {
        m_pBuffer = new (std::nothrow) unsigned char[bytes];
        if (!m_pBuffer) {
            // The depth was set before the allocation in order to know the pixel size, so it is
            // taken back when there are no pixels.
            m_Flags &= ~kDepthMask;
            return 0;
        }
        m_BufferBytes = bytes;
        if (clear)
            std::memset(m_pBuffer, 0, bytes);
    }
    m_Width = uint16_t(width);
    m_Height = uint16_t(height);
    return width;
}

// Finishes what AllocateBits began. The upper-left offset returns to zero, so a caller that wants
// an offset must set it afterwards. With rebuild equal to 1 a new row table is made from
// scanWidth.
void CFrame::SetStates(unsigned int scanWidth, unsigned int rebuild)
{
    m_UpperLeftOffsetX = 0;
    m_UpperLeftOffsetY = 0;
    // Rounded down to whole powers of two: a frame 256 wide gets 8, and one 300 wide gets 8 as
    // well, so the shift equals the width only for exact powers.
    m_ShiftX = uint8_t(FloorLog2(m_Width));
    m_ShiftY = uint8_t(FloorLog2(m_Height));
    // A failed allocation leaves the height at 0, so no table is made for a frame without rows.
    if (rebuild == 1 && m_Height != 0) {
        // A borrowed table belongs to someone else, so it is only replaced and not freed.
        if (!(m_Flags & kBorrowedBuffers))
            FreeSLOffset(&m_pYTable);
        m_pYTable = GetSLOffset(scanWidth, m_Height);
    }
}

void CFrame::Initialize(unsigned int width, unsigned int height, unsigned int depth)
{
    // AllocateBits runs first, as an argument, so SetStates already sees the new width and height.
    SetStates(AllocateBits(width, height, depth, true), 1);
}

// For callers that write every pixel themselves. The contents are undefined until then, as a new
// buffer is not zeroed.
void CFrame::InitializeUncleared(unsigned int width, unsigned int height, unsigned int depth)
{
    SetStates(AllocateBits(width, height, depth, false), 1);
}

// Makes this frame a copy of the part of source inside rect, given in the source's offset
// coordinates. The result has the size of rect and the source's depth, and parts of rect outside
// the source become zero.
void CFrame::Initialize(const CFrameInterface* source, const CRect* rect)
{
    if (!source || !rect)
        return;
    // A reversed or empty rectangle counts as size zero and does not wrap to a huge unsigned
    // width.
    const int32_t w = rect->right > rect->left ? rect->right - rect->left : 0;
    const int32_t h = rect->bottom > rect->top ? rect->bottom - rect->top : 0;
    const unsigned int depth = source->GetBitDepth();
    CRect sourceRect = *rect;
    CRect destRect(0, 0, w, h);
    CRect clip;
    source->GetClippingRect(&clip);
    // The two rectangles are passed in swapped roles: the source one is cut to the source's bounds
    // and the other follows. For a source covering x 0 to 100 and a rect from 90 to 120, the copy
    // is 30 wide, columns 0 to 10 receive pixels and the rest stay zero.
    const bool any = CFrameInterface::ClipRects(&clip, &destRect, &sourceRect) && !sourceRect.IsEmpty();
    // A plain 24- or 32-bit source that covers the whole copy is copied row by row over every
    // byte: nothing needs clearing first. Otherwise the copy starts cleared, and a buffer kept
    // from before (same size and depth) is cleared here.
    const bool covered = any && destRect == CRect(0, 0, w, h) && (depth == 24 || depth == 32) &&
                         !(source->GetFlags() & kCompressionMask);
    // Must be asked before the buffer is set up; afterwards size and depth would match in either
    // case and the answer would be lost.
    const bool kept = KeepsBitsFor(unsigned(w), unsigned(h), depth);
    if (covered)
        InitializeUncleared(unsigned(w), unsigned(h), depth);
    else
        Initialize(unsigned(w), unsigned(h), depth);
    // Here AllocateBits kept the old pixels despite the request to clear, so they are wiped by
    // hand.
    if (kept && !covered)
        CFrame::Erase();

    if (m_pBuffer && any) {
        // BlitFast expects positions in the buffers and does no clipping, so the source's offset
        // is taken out first. destRect needs no shift because this frame's offset is zero after
        // SetStates.
        sourceRect.Offset(-source->GetUpperLeftOffsetX(), -source->GetUpperLeftOffsetY());
        BlitFast(source, &sourceRect, &destRect, &BlitNormal);

        // A plain 16-bit frame's alpha plane comes along for the same pixels.
        const unsigned char* alpha = source->GetBuffer80();
        const uint32_t* rows = source->GetYTable();
        if (source->GetBitDepth() == 16 && !(source->GetFlags() & kCompressionMask) && alpha && rows && w > 0 &&
            h > 0) {
            // One byte per pixel, packed at the copy's own width. If the memory is not there the
            // copy simply goes without an alpha plane.
            m_pBuffer80 = new (std::nothrow) unsigned char[size_t(w) * size_t(h)];
            if (m_pBuffer80) {
                std::memset(m_pBuffer80, 0, size_t(w) * size_t(h));
                const int32_t count = sourceRect.right - sourceRect.left;
                // The source plane shares the row table of the pixels: since the entries count
                // pixels and the plane has one byte for each, an entry is used directly as a byte
                // offset.
                for (int32_t y = 0; y < sourceRect.bottom - sourceRect.top; ++y)
                    std::memcpy(m_pBuffer80 + size_t(destRect.top + y) * size_t(w) + size_t(destRect.left),
                                alpha + size_t(rows[sourceRect.top + y]) + size_t(sourceRect.left), size_t(count));
            }
        }
    }
    // The query form is used so that looking does not give the source a palette it never had.
    if (const CPalette* palette = source->GetPaletteIfAllocated())
        SetPalette(palette);
}

// Copies the whole frame. The offset is set last, because the setup inside the other Initialize
// resets it to zero.
void CFrame::Initialize(const CFrameInterface* source)
{
    if (!source)
        return;
    CRect rect;
    source->GetClippingRect(&rect);
    Initialize(source, &rect);
    SetUpperLeftOffset(source->GetUpperLeftOffsetX(), source->GetUpperLeftOffsetY());
}

void CFrame::DeallocateBits()
{
    MarkChanged();
    // Borrowed buffers are only forgotten. With all pointers null, the deletes below then have
    // nothing to free.
    if (m_Flags & kBorrowedBuffers) {
        m_pBuffer = m_pBuffer20 = m_pBuffer40 = m_pBuffer60 = m_pBuffer80 = nullptr;
        m_pYTable = m_pYTable20 = m_pYTable40 = m_pYTable60 = m_pYTable80 = nullptr;
        m_Flags &= ~kBorrowedBuffers;
    }
    unsigned char** buffers[] = {&m_pBuffer, &m_pBuffer20, &m_pBuffer40, &m_pBuffer60, &m_pBuffer80};
    for (unsigned int i = 0; i < 5; ++i) {
        // A pointer handed to the frame twice is freed once.
        unsigned char* p = *buffers[i];
        // Later slots holding the same pointer are cleared before the delete, so the loop cannot
        // meet the freed pointer again.
        for (unsigned int j = i + 1; j < 5; ++j)
            if (*buffers[j] == p)
                *buffers[j] = nullptr;
        delete[] p;
        *buffers[i] = nullptr;
    }
    uint32_t** tables[] = {&m_pYTable, &m_pYTable20, &m_pYTable40, &m_pYTable60, &m_pYTable80};
    for (unsigned int i = 0; i < 5; ++i) {
        uint32_t* p = *tables[i];
        for (unsigned int j = i + 1; j < 5; ++j)
            if (*tables[j] == p)
                *tables[j] = nullptr;
        delete[] p;
        *tables[i] = nullptr;
    }
    // Size, depth and compression bits go together with the buffers, so no reader can take the
    // frame for one that has pixels. The offset and the palette are left alone.
    m_BufferBytes = 0;
    m_Width = 0;
    m_Height = 0;
    m_Flags &= ~uint32_t(kDepthMask | kCompressionMask);
}

// Both values are kept in 16 bits, so they should lie between -32768 and 32767.
void CFrame::SetUpperLeftOffset(int x, int y)
{
    m_UpperLeftOffsetX = int16_t(x);
    m_UpperLeftOffsetY = int16_t(y);
}

void CFrame::AddToUpperLeftOffset(int dx, int dy)
{
    m_UpperLeftOffsetX = int16_t(m_UpperLeftOffsetX + dx);
    m_UpperLeftOffsetY = int16_t(m_UpperLeftOffsetY + dy);
    if (!GetDynamicPropertyManager())
        return;
    // The palette describes the pixels, not their placement: it stays.
    CObject* palette = GetPaletteProperty()->DetachValue(this);
    RemoveAllDynamicProperties();
    if (palette)
        GetPaletteProperty()->SetValue(this, palette);
}

// Moves the pixel data into buffers of exactly the size in use, giving back spare room. Borrowed
// buffers are skipped because the frame may not delete them.
void CFrame::CompactMemory()
{
    if (m_Flags & kBorrowedBuffers)
        return;
    // The new block is filled before the old one is deleted, so when memory runs out the frame
    // keeps its old, valid buffer. bytes must not exceed what the buffer really holds.
    auto compact = [](unsigned char** buffer, size_t bytes) {
        if (!*buffer || bytes == 0)
            return false;
        unsigned char* copy = new (std::nothrow) unsigned char[bytes];
        if (!copy)
            return false;
        std::memcpy(copy, *buffer, bytes);
        delete[] *buffer;
        *buffer = copy;
        return true;
    };
    const bool compressed = IsCompressed();
    size_t mainBytes = 0;
    // A compressed stream states its total size in its first four bytes; a plain buffer's size
    // follows from stride, height and pixel size.
    if (compressed)
        mainBytes = m_pBuffer ? ReadLE(m_pBuffer, 4) : 0;
    else
        mainBytes = size_t(GetScanWidth()) * m_Height * GetBytesPerPixel();
    if (mainBytes != m_BufferBytes && compact(&m_pBuffer, mainBytes))
        m_BufferBytes = mainBytes;
    // The recorded byte count covers the main buffer only, so for the other streams there is
    // nothing to compare with, and each one present is copied.
    if (compressed) {
        unsigned char** extras[] = {&m_pBuffer80, &m_pBuffer60, &m_pBuffer40, &m_pBuffer20};
        for (unsigned char** buffer : extras)
            if (*buffer)
                compact(buffer, ReadLE(*buffer, 4));
    }
}

// Counts the data in use, not the allocated capacity. Compressed frames add up the sizes stored in
// their streams plus four bytes per row for one row table. The sum is kept in 64 bits and capped
// at the largest 32-bit value.
uint32_t CFrame::GetMemorySize()
{
    uint64_t size = CFrameInterface::GetMemorySize();
    if (IsCompressed()) {
        const unsigned char* buffers[] = {m_pBuffer, m_pBuffer80, m_pBuffer60, m_pBuffer40, m_pBuffer20};
        for (const unsigned char* buffer : buffers)
            if (buffer)
                size += ReadLE(buffer, 4);
        size += uint64_t(m_Height) * 4;
    } else {
        size += uint64_t(m_Width) * m_Height * GetBytesPerPixel();
    }
    return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(size);
}

// ---- Palette ----

CPObjectProperty* CFrame::GetPaletteProperty()
{
    // The lambda runs once, on the first call, so the property is created and registered a single
    // time however often it is asked for.
    static CPObjectProperty* s_pProperty = [] {
        CPObjectProperty* property = CPObjectElement<CPaletteHolder>("Palette").Editable(eNotEditable).Make();
        property->RegisterForUseOn(CFrame::SGetClassInfo(), CDynamicPropertyRegistry::eAttachedByCodeOnly);
        return property;
    }();
    return s_pProperty;
}

namespace {
// Registered at start-up, so files and editors know the property before any frame uses it.
struct CRegisterFramePalette {
    // Going through GetPaletteProperty makes it irrelevant whether this object or some other
    // start-up code comes first.
    CRegisterFramePalette() { CFrame::GetPaletteProperty(); }
} s_RegisterFramePalette;
}  // namespace

// Finds the frame's palette or attaches a new empty one. The returned pointer goes into the
// holder, so it is good only as long as that holder stays attached to the frame.
CPalette* CFrame::AllocatePalette()
{
    CPaletteHolder* holder = static_cast<CPaletteHolder*>(GetPaletteProperty()->GetValue(this));
    if (!holder) {
        holder = new CPaletteHolder;
        GetPaletteProperty()->SetValue(this, holder);
    }
    return &holder->m_Palette;
}

CPalette* CFrame::GetPaletteIfAllocated() const
{
    // A frame without dynamic properties cannot have a palette, and this test answers without
    // going to the property at all. The method does not create one, which is why it can be const.
    if (!GetDynamicPropertyManager())
        return nullptr;
    CPaletteHolder* holder = static_cast<CPaletteHolder*>(GetPaletteProperty()->GetValue(this));
    return holder ? &holder->m_Palette : nullptr;
}

void CFrame::SetPalette(const CPalette* palette)
{
    // Runs before the null test, so SetPalette(nullptr) still makes sure a palette exists. A
    // palette already present is not emptied by it; DeallocatePalette is the way to remove one.
    CPalette* own = AllocatePalette();
    // The frame may be handed its own palette, which needs no copying.
    if (palette && palette != own)
        own->Set(palette);
}

void CFrame::DeallocatePalette() { GetPaletteProperty()->RemoveFrom(this); }

// ---- Queries ----

bool CFrame::HasPlainPixels() const { return m_pBuffer && m_pYTable && !IsCompressed() && GetBytesPerPixel(); }

// The right and bottom edges are exclusive. A 10 x 4 frame with offset (-5, 3) covers (-5, 3) to
// (5, 7).
void CFrame::GetClippingRect(CRect* rect) const
{
    rect->Set(m_UpperLeftOffsetX, m_UpperLeftOffsetY, m_UpperLeftOffsetX + int32_t(m_Width),
              m_UpperLeftOffsetY + int32_t(m_Height));
}

unsigned char* CFrame::GetBuffer(const CRect*) const { return m_pBuffer; }

// Takes buffer coordinates, with the offset already removed. Zero is returned both for a stored
// zero and for a pixel that is outside or not covered, so callers that must tell these apart use
// StreamCovers or the PPoint with a colour.
uint32_t CFrame::GetRawPixel(int32_t bx, int32_t by) const
{
    if (!m_pBuffer || bx < 0 || by < 0 || bx >= int32_t(m_Width) || by >= int32_t(m_Height))
        return 0;
    const unsigned int bytesPerPixel = GetBytesPerPixel();
    if (!bytesPerPixel)
        return 0;
    if (!IsCompressed()) {
        if (!m_pYTable)
            return 0;
        // The sum counts pixels and is scaled once: row entry 640 plus column 3 at three bytes per
        // pixel gives byte 1929.
        return ReadLE(m_pBuffer + (size_t(m_pYTable[by]) + size_t(bx)) * bytesPerPixel, bytesPerPixel);
    }
    CRunHit hit;
    if (m_Flags & kCompressed5Level) {
        const unsigned char* streams[] = {m_pBuffer, m_pBuffer80, m_pBuffer60, m_pBuffer40, m_pBuffer20};
        const uint32_t* tables[] = {m_pYTable, m_pYTable80, m_pYTable60, m_pYTable40, m_pYTable20};
        // The streams are tried from the main one down to m_pBuffer20. A run that covers the pixel
        // with value 0 does not end the search, so a later stream can still supply a value.
        for (unsigned int i = 0; i < 5; ++i) {
            if (FindRun(streams[i], tables[i], m_Height, bx, by, bytesPerPixel, &hit)) {
                const uint32_t v = ReadLE(hit.m_pPixel, bytesPerPixel);
                if (v)
                    return v;
            }
        }
        return 0;
    }
    // The main stream is asked first, then the colours of the translucent pixels in m_pBuffer80.
    // The translucency itself is not part of the result.
    if ((m_Flags & kCompressedAlpha) && GetBitDepth() == 16) {
        if (FindRun(m_pBuffer, m_pYTable, m_Height, bx, by, bytesPerPixel, &hit))
            return ReadLE(hit.m_pPixel, bytesPerPixel);
        if (FindRun(m_pBuffer80, m_pYTable80, m_Height, bx, by, bytesPerPixel, &hit))
            return ReadLE(hit.m_pPixel, bytesPerPixel);
    }
    return 0;
}

uint32_t CFrame::PPoint(int32_t x, int32_t y) const
{
    return GetRawPixel(x - m_UpperLeftOffsetX, y - m_UpperLeftOffsetY);
}

// The result tells whether the point lies within the frame, not whether something is drawn there:
// a skipped pixel of a run-length frame gives true with transparent black. color may be null when
// only the answer matters.
bool CFrame::PPoint(int32_t x, int32_t y, CColor* color) const
{
    const int32_t bx = x - m_UpperLeftOffsetX;
    const int32_t by = y - m_UpperLeftOffsetY;
    const unsigned int depth = GetBitDepth();
    if (!m_pBuffer || bx < 0 || by < 0 || bx >= int32_t(m_Width) || by >= int32_t(m_Height) || depth == 0) {
        if (color)
            color->SetFast(0, 0, 0, 0);
        return false;
    }
    if (!color)
        return true;
    const unsigned int bytesPerPixel = GetBytesPerPixel();
    if (!IsCompressed()) {
        const uint32_t raw = GetRawPixel(bx, by);
        if (depth == 8)
            color->SetFromIndex(raw);
        else if (depth == 16)
            color->SetFrom16Bit(raw);
        else
            color->SetFast((raw >> 16) & 255, (raw >> 8) & 255, raw & 255, depth == 32 ? raw >> 24 : 255);
        return true;
    }
    // The level a pixel belongs to is not reflected in the colour; only its palette index is used.
    if (m_Flags & kCompressed5Level) {
        color->SetFromIndex(GetRawPixel(bx, by));
        return true;
    }
    // Run-length rows with a translucency stream, read with the frame's own pixel size.
    color->SetFast(0, 0, 0, 0);
    CRunHit hit;
    if (FindRun(m_pBuffer, m_pYTable, m_Height, bx, by, bytesPerPixel, &hit)) {
        SetColorFromRaw(color, ReadLE(hit.m_pPixel, bytesPerPixel), depth, 255);
    } else if (FindRun(m_pBuffer80, m_pYTable80, m_Height, bx, by, bytesPerPixel, &hit)) {
        // Translucent pixels are split over two streams: m_pBuffer80 holds their colours in runs
        // and m_pBuffer60 their translucency bytes, found through the index that FindRun counted
        // along the way.
        const unsigned int alpha = ReadAlphaByte(m_pBuffer60, m_pYTable60, m_Height, by, hit.m_AlphaIndex);
        // Zero translucency, which is also the answer when the byte cannot be read, leaves the
        // transparent black set above.
        if (alpha)
            SetColorFromRaw(color, ReadLE(hit.m_pPixel, bytesPerPixel), depth, alpha);
    }
    return true;
}

// Asks only whether a run covers the pixel. Its value does not matter, so a stored 0 counts as
// covered, unlike in GetRawPixel.
bool CFrame::StreamCovers(const unsigned char* stream, const uint32_t* table, int32_t bx, int32_t by) const
{
    CRunHit hit;
    return FindRun(stream, table, m_Height, bx, by, GetBytesPerPixel(), &hit);
}

// Hit test in the frame's offset coordinates: true where something visible is drawn.
bool CFrame::Touching(int32_t x, int32_t y) const
{
    const int32_t bx = x - m_UpperLeftOffsetX;
    const int32_t by = y - m_UpperLeftOffsetY;
    if (!m_pBuffer || bx < 0 || by < 0 || bx >= int32_t(m_Width) || by >= int32_t(m_Height))
        return false;
    const unsigned int depth = GetBitDepth();
    if (!IsCompressed()) {
        const uint32_t raw = GetRawPixel(bx, by);
        // Without an alpha channel, colour 0 is what the transparent blits leave out.
        return depth == 32 ? (raw >> 24) > 5 : raw != 0;
    }
    // Being present in any one of the five streams is enough, and the order does not affect the
    // answer.
    if (m_Flags & kCompressed5Level) {
        if (depth != 8)
            return false;
        return StreamCovers(m_pBuffer, m_pYTable, bx, by) || StreamCovers(m_pBuffer80, m_pYTable80, bx, by) ||
               StreamCovers(m_pBuffer60, m_pYTable60, bx, by) || StreamCovers(m_pBuffer40, m_pYTable40, bx, by) ||
               StreamCovers(m_pBuffer20, m_pYTable20, bx, by);
    }
    if (depth == 32)
        return false;
    return StreamCovers(m_pBuffer, m_pYTable, bx, by) || StreamCovers(m_pBuffer80, m_pYTable80, bx, by);
}

bool CFrame::HasBitsSet() const
{
    if (!HasPlainPixels())
        return false;
    // The loops walk the buffer as one block, which relies on rows lying next to each other
    // without padding, as AllocateBits and SetStates lay them out.
    const size_t count = size_t(m_Width) * m_Height;
    switch (GetBitDepth()) {
    case 8:
        for (size_t i = 0; i < count; ++i)
            if (m_pBuffer[i])
                return true;
        return false;
    case 24:
        for (size_t i = 0; i < count * 3; ++i)
            if (m_pBuffer[i])
                return true;
        return false;
    case 32:
        // Only the alpha byte, the fourth of each pixel, is looked at: colour under zero alpha
        // does not count as set.
        for (size_t i = 0; i < count; ++i)
            if (m_pBuffer[i * 4 + 3])
                return true;
        return false;
    default:
        return false;
    }
}

// Finds the smallest rectangle around the visible pixels, in buffer coordinates without the
// offset. It stays at four zeros when nothing is visible. For 32-bit pixels visible means an alpha
// above 7; at other depths it means a value other than 0.
void CFrame::GetNot0Rect(CRect* rect) const
{
    rect->Set(0, 0, 0, 0);
    if (!m_pBuffer || !GetBytesPerPixel())
        return;
    const bool alpha = GetBitDepth() == 32;
    // Plain 32-bit pixels (every glyph a font makes is measured here) are read in place.
    const bool plain32 = alpha && HasPlainPixels() && GetBytesPerPixel() == 4;
    auto isSet = [&](int32_t bx, int32_t by) {
        if (plain32)
            return m_pBuffer[(size_t(m_pYTable[by]) + size_t(bx)) * 4 + 3] > 7;
        const uint32_t v = GetRawPixel(bx, by);
        return alpha ? (v >> 24) > 7 : v != 0;
    };
    auto rowIsSet = [&](int32_t by) {
        for (int32_t bx = 0; bx < int32_t(m_Width); ++bx)
            if (isSet(bx, by))
                return true;
        return false;
    };
    auto columnIsSet = [&](int32_t bx, int32_t top, int32_t bottom) {
        for (int32_t by = top; by < bottom; ++by)
            if (isSet(bx, by))
                return true;
        return false;
    };
    // Rows are searched from the top, then from the bottom, and only the rows between are searched
    // for columns, which spares reading the empty bands again.
    int32_t top = 0;
    while (top < int32_t(m_Height) && !rowIsSet(top))
        ++top;
    // Past this point at least one pixel is set, so each of the searches below is certain to stop
    // at it.
    if (top == int32_t(m_Height))
        return;
    int32_t bottom = int32_t(m_Height);
    while (bottom > top && !rowIsSet(bottom - 1))
        --bottom;
    int32_t left = 0;
    while (left < int32_t(m_Width) && !columnIsSet(left, top, bottom))
        ++left;
    int32_t right = int32_t(m_Width);
    while (right > left && !columnIsSet(right - 1, top, bottom))
        --right;
    rect->Set(left, top, right, bottom);
}

// Plain mean of the red, green and blue of pixels with alpha above 20, without weighting by alpha.
// The result is opaque, and opaque black is the answer for other depths or when no pixel
// qualifies.
uint32_t CFrame::GetAverageColor() const
{
    if (!HasPlainPixels() || GetBitDepth() != 32)
        return 0xFF000000u;
    uint64_t sumB = 0, sumG = 0, sumR = 0, count = 0;
    const size_t pixels = size_t(m_Width) * m_Height;
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned char* p = m_pBuffer + i * 4;
        if (p[3] > 20) {
            sumB += p[0];
            sumG += p[1];
            sumR += p[2];
            ++count;
        }
    }
    // Also guards the division in the lambda below.
    if (!count)
        return 0xFF000000u;
    auto mean = [count](uint64_t sum) {
        const uint64_t v = sum / count;
        return uint32_t(v > 255 ? 255 : v);
    };
    return 0xFF000000u | mean(sumR) << 16 | mean(sumG) << 8 | mean(sumB);
}

// ---- Drawing ----

uint32_t CFrame::PackColor(const CColor& color) const
{
    switch (GetBitDepth()) {
    case 8: {
        CColor copy = color;
        return copy.GetColor8();
    }
    case 16:
        return color.GetColor16();
    case 24:
        return color.GetColor24();
    case 32:
        return color.GetColor32();
    default:
        return 0;
    }
}

// Checks nothing. The caller must have made sure of plain pixels through HasPlainPixels and of bx
// and by lying inside the buffer.
void CFrame::StorePixel(int32_t bx, int32_t by, uint32_t value)
{
    const unsigned int bytesPerPixel = GetBytesPerPixel();
    WriteLE(m_pBuffer + (size_t(m_pYTable[by]) + size_t(bx)) * bytesPerPixel, value, bytesPerPixel);
}

// Points outside the frame are ignored. The colour replaces the pixel without blending, and an
// alpha channel takes the colour's alpha.
void CFrame::PSet(int32_t x, int32_t y, const CColor& color)
{
    MarkChanged();
    if (!HasPlainPixels())
        return;
    const int32_t bx = x - m_UpperLeftOffsetX;
    const int32_t by = y - m_UpperLeftOffsetY;
    if (bx < 0 || by < 0 || bx >= int32_t(m_Width) || by >= int32_t(m_Height))
        return;
    StorePixel(bx, by, PackColor(color));
}

void CFrame::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color)
{
    MarkChanged();
    if (!HasPlainPixels())
        return;
    CRect clip;
    GetClippingRect(&clip);
    // GetClippingRect can be overridden, so its answer is cut down to the frame's real bounds.
    // Whatever an override returns, no write can leave the buffer. The other drawing methods
    // repeat this pattern.
    CRect own;
    CFrame::GetClippingRect(&own);
    if (!clip.IntersectRect(&clip, &own))
        return;
    if (!ClipLine(&clip, &x1, &y1, &x2, &y2))
        return;
    // Clipping works in offset coordinates, storing in buffer coordinates, so the shift comes
    // after ClipLine.
    x1 -= m_UpperLeftOffsetX;
    x2 -= m_UpperLeftOffsetX;
    y1 -= m_UpperLeftOffsetY;
    y2 -= m_UpperLeftOffsetY;
    const uint32_t value = PackColor(color);
    int32_t dx = x2 - x1, dy = y2 - y1;
    const int32_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    dx = dx < 0 ? -dx : dx;
    dy = dy < 0 ? -dy : dy;
    // One pixel per step along the longer axis; the other coordinate steps when the error
    // passes the longer length.
    const bool steep = dx < dy;
    int32_t x = x1, y = y1;
    // These are references, so stepping major and minor moves x and y themselves and one loop
    // serves flat and steep lines.
    int32_t& major = steep ? y : x;
    int32_t& minor = steep ? x : y;
    const int32_t majorEnd = steep ? y2 : x2;
    const int32_t majorStep = steep ? sy : sx, minorStep = steep ? sx : sy;
    const int32_t majorLength = steep ? dy : dx, minorLength = steep ? dx : dy;
    // Starting at half the length centres the minor steps. From (0, 0) to (4, 2) the error starts
    // at 2 and the pixels are (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2).
    int32_t error = majorLength / 2;
    for (;; major += majorStep) {
        StorePixel(x, y, value);
        // Tested after storing, so both end points are drawn and a line of length zero still gives
        // one pixel.
        if (major == majorEnd)
            break;
        error += minorLength;
        if (error >= majorLength) {
            error -= majorLength;
            minor += minorStep;
        }
    }
}

namespace {

// The renderers and the outline lines write 32-bit pixels only: into a plain 16- or 24-bit frame
// they draw into a 32-bit copy of the part they cover (frame coordinates), whose changed pixels
// are then rounded back to the frame's depth; the others keep their values to the bit.
// draw(copy) answers whether it drew.
template <class TDraw>
bool DrawThrough32BitCopy(CFrame* frame, CRect area, TDraw draw)
{
    CRect clip;
    frame->GetClippingRect(&clip);
    CRect own;
    frame->CFrame::GetClippingRect(&own);
    if (!clip.IntersectRect(&clip, &own) || !area.IntersectRect(&area, &clip))
        return false;

    // The copy has the frame's coordinates over the area; its pixels are opaque, as the frame's.
    CFrame copy;
    // Clearing would be wasted work: the loop below writes all four bytes of each pixel in the
    // copy.
    copy.InitializeUncleared(unsigned(area.GetWidth()), unsigned(area.GetHeight()), 32);
    if (!copy.GetBuffer())
        return false;
    // With this offset draw can use the frame's own coordinates, and the copy's bounds clip it to
    // the area.
    copy.SetUpperLeftOffset(area.left, area.top);
    const unsigned int bytes = frame->GetBytesPerPixel();
    const bool is565 = frame->GetBitDepth() == 16;
    const int32_t width = area.GetWidth(), height = area.GetHeight();
    // The area was cut to the frame's bounds, so these differences cannot be negative and the
    // conversion to size_t is sound.
    const size_t left = size_t(area.left - frame->GetUpperLeftOffsetX());
    const size_t top = size_t(area.top - frame->GetUpperLeftOffsetY());
    unsigned char* pixels = frame->GetBuffer();
    const uint32_t* rows = frame->GetYTable();
    for (int32_t y = 0; y < height; ++y) {
        // The row entry and the left edge count pixels and are scaled together to bytes.
        const unsigned char* in = pixels + (size_t(rows[top + size_t(y)]) + left) * bytes;
        Pixel32* out = reinterpret_cast<Pixel32*>(copy.GetBuffer()) + copy.GetYTable()[y];
        for (int32_t x = 0; x < width; ++x, in += bytes) {
            if (is565)
                BlitExpand565(out + x, unsigned(in[0]) | unsigned(in[1]) << 8);
            else
                out[x] = Pixel32{in[0], in[1], in[2], 0};
            // Set after both branches, so it does not depend on what the 565 expansion does with
            // alpha.
            out[x].a = 255;
        }
    }

    const bool result = draw(&copy);
    for (int32_t y = 0; y < height; ++y) {
        unsigned char* out = pixels + (size_t(rows[top + size_t(y)]) + left) * bytes;
        const Pixel32* in = reinterpret_cast<const Pixel32*>(copy.GetBuffer()) + copy.GetYTable()[y];
        for (int32_t x = 0; x < width; ++x, out += bytes) {
            const Pixel32 p = in[x];
            if (is565) {
                Pixel32 was;
                // The frame still holds the old pixel, so it is expanded again and compared with
                // the drawn one. Only colour counts; a change in the copy's alpha alone is not
                // written back.
                BlitExpand565(&was, unsigned(out[0]) | unsigned(out[1]) << 8);
                if (p.r == was.r && p.g == was.g && p.b == was.b)
                    continue;
                const unsigned int v = CBlitType::RGBTo16Bit(p.r, p.g, p.b);
                out[0] = uint8_t(v);
                out[1] = uint8_t(v >> 8);
            } else {
                // Three bytes pass through the copy without loss, so 24-bit pixels need no
                // comparison: an untouched pixel gets its own value back.
                out[0] = p.b;
                out[1] = p.g;
                out[2] = p.r;
            }
        }
    }
    return result;
}

// Whether the frame is drawn on through a 32-bit copy.
bool DrawsThrough32BitCopy(const CFrame* frame)
{
    // 32-bit frames are drawn on directly, and 8-bit frames have no such copy either.
    const unsigned int depth = frame->GetBitDepth();
    return (depth == 16 || depth == 24) && frame->GetBuffer() && frame->GetYTable() && !frame->IsCompressed();
}

// The object measured first: it draws within the part it reports, and within its own clip.
bool RenderThrough32BitCopy(CFrame* frame, const CRenderableObject& object)
{
    // The first pass runs with m_Draw off, so the object only works out its bounding rectangle.
    // Setting m_Draw to true afterwards restores it, because Render comes here only when it was
    // true.
    CRenderableObject& adjusted = const_cast<CRenderableObject&>(object);
    adjusted.m_Draw = false;
    object.Render(frame);
    adjusted.m_Draw = true;
    CRect area = object.m_BoundingRect;
    // If the object's clip leaves nothing over, the area becomes empty instead of keeping the
    // unclipped bounds.
    if (object.m_Clip && !area.IntersectRect(&area, &object.m_ClipRect))
        area = CRect(0, 0, 0, 0);
    // Reset so that the drawing pass reports its own bounds and does not start from the measured
    // ones.
    object.m_BoundingRect = CRect(0, 0, 0, 0);
    return DrawThrough32BitCopy(frame, area, [&object](CFrame* copy) { return object.Render(copy); });
}

}  // namespace

// Chooses the way to draw by depth: the hook directly at 32 bits, the hook through a 32-bit copy
// at 16 and 24 bits, and RenderAALine for the rest. The last one does not receive the width.
void CFrame::LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width)
{
    MarkChanged();
    if (!HasPlainPixels())
        return;
    if (GetBitDepth() == 32) {
        if (s_OutlineLineHook)
            s_OutlineLineHook(this, x1, y1, x2, y2, color, width);
        return;
    }
    if (s_OutlineLineHook && DrawsThrough32BitCopy(this)) {
        // The line as at 32 bits, within its bounds grown by half its width and the smoothing.
        const float reach = (width > 1.0f ? width : 1.0f) * 0.5f + 2.0f;
        // For a width of 4 the reach is 4, so a line from x = 10 to x = 20 claims 6 to 24.
        const float left = std::fmin(x1, x2) - reach, right = std::fmax(x1, x2) + reach;
        const float top = std::fmin(y1, y2) - reach, bottom = std::fmax(y1, y2) + reach;
        // Written as a negated test so that a bound that is not a number is refused too. The limit
        // also keeps the conversions to long below within range.
        if (!(left > -1e6f && right < 1e6f && top > -1e6f && bottom < 1e6f))
            return;
        const CRect area(long(std::floor(left)), long(std::floor(top)), long(std::ceil(right)),
                         long(std::ceil(bottom)));
        DrawThrough32BitCopy(this, area,
                             [&](CFrame* copy) { return s_OutlineLineHook(copy, x1, y1, x2, y2, color, width); });
        return;
    }
    RenderAALine(this, x1, y1, x2, y2, color);
}

// Overwrites every pixel with the packed colour. Alpha is not used for blending, only stored where
// the depth has room for it.
void CFrame::Fill(const CColor& color)
{
    MarkChanged();
    if (!HasPlainPixels())
        return;
    const unsigned int bytesPerPixel = GetBytesPerPixel();
    const uint32_t value = PackColor(color);
    // The step between rows comes from the stride and the copied length from the width; only the
    // visible part of a row is written.
    const size_t scanBytes = size_t(GetScanWidth()) * bytesPerPixel;
    const size_t rowBytes = size_t(m_Width) * bytesPerPixel;
    unsigned char* row = m_pBuffer;
    for (unsigned int y = 0; y < m_Height; ++y, row += scanBytes) {
        // Every row after the first is a copy of it: one block copy instead of a store per pixel.
        if (y > 0) {
            std::memcpy(row, m_pBuffer, rowBytes);
            continue;
        }
        switch (bytesPerPixel) {
        case 1:
            FastByteFill(row, value, m_Width);
            break;
        case 2: {
            // Two pixels per 32-bit store, the odd one on its own.
            const uint32_t pair = value | value << 16;
            unsigned int x = 0;
            // The condition leaves the last pixel of an odd width alone: at width 5 pairs go to x
            // = 0 and x = 2, and the pixel at 4 is stored below. memcpy keeps the 32-bit store
            // free of alignment demands.
            for (; x + 1 < m_Width; x += 2)
                std::memcpy(row + x * 2, &pair, 4);
            if (x < m_Width)
                WriteLE(row + x * 2, value, 2);
            break;
        }
        default:
            for (unsigned int x = 0; x < m_Width; ++x)
                WriteLE(row + size_t(x) * bytesPerPixel, value, bytesPerPixel);
            break;
        }
    }
}

// Works on bytes, not on colours: at 16 bits a value of 0x12 makes each pixel 0x1212. The block
// length assumes rows without padding.
void CFrame::Fill8(unsigned int value)
{
    MarkChanged();
    if (!HasPlainPixels())
        return;
    FastByteFill(m_pBuffer, value, unsigned(size_t(m_Width) * m_Height * GetBytesPerPixel()));
}

// Corners may come in any order. Alpha blends at 16 and 32 bits; at 8 and 24 bits the colour
// simply replaces the pixels.
void CFrame::FillBox(const CRect* rect, const CColor& color)
{
    MarkChanged();
    if (!rect || !HasPlainPixels())
        return;
    // Sorting the corners first keeps a reversed rectangle from being taken for an empty one.
    CRect r(rect->left < rect->right ? rect->left : rect->right, rect->top < rect->bottom ? rect->top : rect->bottom,
            rect->left < rect->right ? rect->right : rect->left, rect->top < rect->bottom ? rect->bottom : rect->top);
    CRect clip;
    GetClippingRect(&clip);
    CRect own;
    CFrame::GetClippingRect(&own);
    if (!clip.IntersectRect(&clip, &own) || !ClipRect(&clip, &r) || r.IsEmpty())
        return;
    r.Offset(-m_UpperLeftOffsetX, -m_UpperLeftOffsetY);
    const unsigned int bytesPerPixel = GetBytesPerPixel();
    const unsigned int count = unsigned(r.right - r.left);
    const unsigned int alpha = color.GetAlpha();
    switch (GetBitDepth()) {
    case 8: {
        const uint32_t index = PackColor(color);
        for (int32_t y = r.top; y < r.bottom; ++y)
            FastByteFill(m_pBuffer + size_t(m_pYTable[y]) + size_t(r.left), index, count);
        break;
    }
    case 16: {
        const unsigned short value = static_cast<unsigned short>(color.GetColor16());
        for (int32_t y = r.top; y < r.bottom; ++y) {
            unsigned char* p = m_pBuffer + (size_t(m_pYTable[y]) + size_t(r.left)) * 2;
            for (unsigned int x = 0; x < count; ++x, p += 2) {
                // Full alpha stores the value directly, so the result is exactly the packed colour
                // and no pixel has to be read.
                if (alpha == 255) {
                    WriteLE(p, value, 2);
                } else {
                    const unsigned short d = static_cast<unsigned short>(ReadLE(p, 2));
                    WriteLE(p, CGetPixelWithAlpha16To16::GetBlendPixel(d, value, alpha), 2);
                }
            }
        }
        break;
    }
    case 24: {
        const uint32_t value = color.GetColor24();
        for (int32_t y = r.top; y < r.bottom; ++y) {
            unsigned char* p = m_pBuffer + (size_t(m_pYTable[y]) + size_t(r.left)) * 3;
            for (unsigned int x = 0; x < count; ++x, p += 3)
                WriteLE(p, value, 3);
        }
        break;
    }
    case 32: {
        // Nearly transparent colours leave the pixels untouched. GetNot0Rect draws its line at the
        // same alpha.
        if (alpha <= 7)
            break;
        const uint32_t value = color.GetColor32();
        for (int32_t y = r.top; y < r.bottom; ++y) {
            unsigned char* p = m_pBuffer + (size_t(m_pYTable[y]) + size_t(r.left)) * bytesPerPixel;
            // Nearly opaque colours are stored outright. The blend weight reaches 127 of 128 at
            // most, so blending would stop short of the colour.
            if (alpha > 247) {
                for (unsigned int x = 0; x < count; ++x)
                    WriteLE(p + size_t(x) * 4, value, 4);
            } else {
                BlendFixedColorRow32(p, count, color.m_Color32);
            }
        }
        break;
    }
    default:
        break;
    }
}

// Zero bytes mean index 0 at 8 bits, black at 16 and 24 bits, and transparent black at 32 bits.
void CFrame::Erase()
{
    MarkChanged();
    if (!HasPlainPixels())
        return;
    std::memset(m_pBuffer, 0, size_t(GetScanWidth()) * m_Height * GetBytesPerPixel());
}

// Clears only the part of rect inside the clip, row by row, since a box narrower than the frame is
// not one block. Unlike FillBox it does not sort the corners.
void CFrame::Erase(const CRect* rect)
{
    MarkChanged();
    if (!rect || !HasPlainPixels())
        return;
    CRect r = *rect;
    CRect clip;
    GetClippingRect(&clip);
    CRect own;
    CFrame::GetClippingRect(&own);
    if (!clip.IntersectRect(&clip, &own) || !ClipRect(&clip, &r) || r.IsEmpty())
        return;
    r.Offset(-m_UpperLeftOffsetX, -m_UpperLeftOffsetY);
    const unsigned int bytesPerPixel = GetBytesPerPixel();
    for (int32_t y = r.top; y < r.bottom; ++y)
        std::memset(m_pBuffer + (size_t(m_pYTable[y]) + size_t(r.left)) * bytesPerPixel, 0,
                    size_t(r.right - r.left) * bytesPerPixel);
}

// Recolours a box through a remap table. 8-bit pixels go through the table directly; at 16 and 24
// bits the table is reduced to one brightness ratio; 32-bit frames are left as they are.
void CFrame::TransBox(const CRect* rect, const CPalette* remap)
{
    MarkChanged();
    if (!rect || !remap || !HasPlainPixels())
        return;
    const unsigned char* table = remap->GetData();
    // Any byte value can be used as an index below, so fewer than 256 entries would read past the
    // table.
    if (!table || remap->GetSize() < 256)
        return;
    CRect r = *rect;
    CRect clip;
    GetClippingRect(&clip);
    CRect own;
    CFrame::GetClippingRect(&own);
    if (!clip.IntersectRect(&clip, &own) || !ClipRect(&clip, &r) || r.IsEmpty())
        return;
    const unsigned int depth = GetBitDepth();
    if (depth == 8) {
        r.Offset(-m_UpperLeftOffsetX, -m_UpperLeftOffsetY);
        for (int32_t y = r.top; y < r.bottom; ++y) {
            unsigned char* p = m_pBuffer + size_t(m_pYTable[y]) + size_t(r.left);
            for (int32_t x = r.left; x < r.right; ++x, ++p)
                *p = table[*p];
        }
        return;
    }
    if (depth != 16 && depth != 24)
        return;

    // The brightness the remap table gives middle grey, as a ratio of the blue bytes.
    CPalette* game = CBlitType::GetGamePalette();
    const unsigned char* colours = game->GetData();
    // The colour lookup below reads three bytes per entry, so the game palette must really hold
    // colours and not another kind of table.
    if (!colours || game->GetOperation() != PaletteOperation_Palette)
        return;
    const unsigned int grey = game->GetColorIndex(128, 128, 128, 0, 256);
    const unsigned int greyBlue = colours[3 * grey];
    // Avoids the division by zero just below.
    if (greyBlue == 0)
        return;
    const float ratio = float(colours[3 * table[grey]]) / float(greyBlue);

    if (depth == 16) {
        // Brightening is done with translucent white at a fifth of the excess, darkening with
        // translucent black. A ratio of 1.5 gives white at alpha 25, a ratio of 0.5 black at alpha
        // 127, and a ratio of 1 black at alpha 0, which should change nothing.
        if (ratio > 1.0f) {
            float amount = (ratio - 1.0f) * 0.2f;
            if (amount > 1.0f)
                amount = 1.0f;
            // r still has the offset in it here, because FillBox takes frame coordinates and
            // removes the offset itself.
            CFrame::FillBox(&r, CColor(255, 255, 255, unsigned(amount * 255.0f)));
        } else {
            CFrame::FillBox(&r, CColor(0, 0, 0, unsigned((1.0f - ratio) * 255.0f)));
        }
        return;
    }

    // 24 bits: a lookup kept for the last ratio.
    static float s_LookupRatio = -1.0f;
    // The table and its ratio are shared by all frames and must change together. The starting
    // ratio of -1 cannot match a real one, which is never negative, so the first use fills the
    // table.
    static unsigned char s_Lookup[256];
    if (ratio != s_LookupRatio) {
        for (unsigned int v = 0; v < 256; ++v) {
            // Adding a half rounds to the nearest value: at a ratio of 0.5, 201 becomes 101. The
            // cap keeps brightened values within a byte.
            const float scaled = float(v) * ratio + 0.5f;
            s_Lookup[v] = scaled >= 255.0f ? 255 : static_cast<unsigned char>(scaled);
        }
        s_LookupRatio = ratio;
    }
    r.Offset(-m_UpperLeftOffsetX, -m_UpperLeftOffsetY);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        unsigned char* p = m_pBuffer + (size_t(m_pYTable[y]) + size_t(r.left)) * 3;
        // Counts bytes, three per pixel, because all channels are scaled alike.
        for (int32_t i = 0; i < (r.right - r.left) * 3; ++i)
            p[i] = s_Lookup[p[i]];
    }
}

// An object that only measures, with m_Draw off, goes straight to the frame, since no pixel is
// written and no copy is needed. RenderThrough32BitCopy calls the object directly and not this
// method, so it does not come back here.
bool CFrame::Render(const CRenderableObject& object)
{
    MarkChanged();
    if (object.m_Draw && DrawsThrough32BitCopy(this))
        return RenderThrough32BitCopy(this, object);
    return object.Render(this);
}

// ---- Stored forms ----

bool CFrame::Save(CFile* file) const { return CFrameStorage::Save(this, file); }

bool CFrame::Load(CFile* file, bool dataIsFromOutside) { return CFrameStorage::Load(this, file, dataIsFromOutside); }

bool CFrame::SaveCompressedToOpenFile(CFile* file, unsigned int quality, bool lossless) const
{
    return CFrameStorage::SaveCompressedToOpenFile(this, file, quality, lossless);
}

bool CFrame::LoadCompressedFromOpenFile(CFile* file) { return CFrameStorage::LoadCompressedFromOpenFile(this, file); }

// ---- Blitting ----

bool CFrame::Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* blitType)
{
    if (!m_pBuffer || !source || !sourceRect || !destRect || !blitType)
        return false;
    // Both rectangles are changed for the caller: on success they hold the clipped areas in buffer
    // coordinates. A caller that blits again with the same rectangles has to set them anew.
    sourceRect->Offset(-source->GetUpperLeftOffsetX(), -source->GetUpperLeftOffsetY());
    CRect clip;
    GetClippingRect(&clip);
    CRect own;
    CFrame::GetClippingRect(&own);
    clip.IntersectRect(&clip, &own);
    // Only this frame's clip is known here, so the source rectangle is not held to the source's
    // size; keeping it inside is up to the caller.
    if (!ClipRects(&clip, sourceRect, destRect))
        return false;
    destRect->Offset(-m_UpperLeftOffsetX, -m_UpperLeftOffsetY);
    BlitFast(source, sourceRect, destRect, blitType);
    return true;
}

// Expects rectangles already clipped and in buffer coordinates. The blit type picks a function for
// this pair of source and target; without one nothing is drawn, and the rest of the method only
// reports the two known reasons.
void CFrame::BlitFast(const CFrameInterface* source, const CRect* sourceRect, const CRect* destRect,
                      const CBlitType* blitType)
{
    MarkChanged();
    if (!source || !sourceRect || !destRect || !blitType)
        return;
    BlitFunction function =
        blitType->GetBlitFunction(static_cast<const CFrameInterface*>(source), static_cast<const CFrameInterface*>(this));
    if (function) {
        function(source, sourceRect, this, destRect, blitType);
        return;
    }
    // The target is the first suspect: a run-length frame has no fixed place for a pixel to be
    // stored.
    if (m_Flags & kCompressionMask) {
        FatalSystemMessage("Blitting To A Compressed Frame Error",
                           "The game is trying to Blit to a compressed frame.\nThis is possiblly a programming issue, "
                           "but just as likely a problem in the settings of a CFrames' property file.");
    }
    if ((source->GetFlags() & kCompressionMask) && IsTilingBlit(blitType)) {
        CJString message("The game is trying to Blit Wrapped (tile) a compressed frame.  This is possiblly a "
                         "programming issue, but just as likely a problem in the settings of a CFrames' property "
                         "file.");
        CJString path;
        // The path is added only when the source has one; the message goes out either way.
        if (GetObjectPathName(const_cast<CFrameInterface*>(source), &path)) {
            message += "  The frame with the problem is ";
            message += path;
        }
        s_ErrorMessageHook(message.GetCharPtr());
    }
}

// ---- CObject ----

void CFrame::NewCustomEditor(CObjectEditor* editor)
{
    // The base class goes first, so what the factory adds comes after the common part of the
    // editor.
    CFrameInterface::NewCustomEditor(editor);
    if (s_FrameEditorFactory)
        s_FrameEditorFactory(this, editor);
}

// Null is allowed and leaves just the base class's editor. The former factory is returned so that
// it can be restored.
CFrame::CFrameEditorFactory CFrame::SetFrameEditorFactory(CFrameEditorFactory factory)
{
    CFrameEditorFactory old = s_FrameEditorFactory;
    s_FrameEditorFactory = factory;
    return old;
}
