// CKeptLayer: the recorder in front of the target, the comparison with the last frame's
// recording and the playback cut to the areas the target took back from below.
//
// A recording is a run of 32-bit words, one record per call: the operation, the record's length
// in words, its bounds in the target's buffer space (the pixels it may touch, inside the target's
// clip), whether it is drawn whole, then its arguments. Sources are kept as pointers with their change stamps, which no
// two states of any frames share, so that equal records draw equal pixels; a recording is played back in the frame it
// was made in, while everything it names is alive.
#include "image/KeptLayer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "blit/Blit.h"
#include "image/DirtyRectFrame.h"
#include "image/ProxyFrame.h"
#include "runtime/MemFile.h"

namespace {

enum EKeptOperation : uint32_t { eKeptBlit = 1, eKeptFillBox, eKeptPSet, eKeptTransBox, eKeptLine, eKeptLineFloat };

// Where playback keeps a blit type's own state while the recorded one is loaded.
CMemFileBuf& BlitStateScratch()
{
    static CMemFileBuf* s_pScratch = new CMemFileBuf();
    return *s_pScratch;
}

}  // namespace

class CKeptLayerRecorder : public CProxyFrame {
public:
    using CProxyFrame::Blit;
    using CProxyFrame::Erase;
    using CProxyFrame::FillBox;
    using CProxyFrame::LineFloat;
    using CProxyFrame::TransBox;

    // A new recording into the other buffer; the last one stays for the comparison.
    void Begin(CDirtyRectFrame* target)
    {
        SetTarget(target);
        m_pDirtyTarget = target;
        m_Current ^= 1;
        m_Record[m_Current].clear();
        const CDirtyRects& sets = target->GetEraseSet();
        if (m_Area.GetWidth() != sets.GetWidth() || m_Area.GetHeight() != sets.GetHeight())
            m_Area.SetSize(sets.GetWidth(), sets.GetHeight());
        m_Area.SetClean();
        m_Unrecordable = false;
    }

    // Marks in the target, in the sets the mask names, the bounds of every record that differs
    // from the record at its place in the last recording, and of both: the calls before and
    // after it that are the same draw the same pixels.
    void MarkDifferencesFromLast(uint32_t mask) const
    {
        const std::vector<uint32_t>& now = m_Record[m_Current];
        const std::vector<uint32_t>& last = m_Record[m_Current ^ 1];
        auto mark = [&](const std::vector<uint32_t>& record, size_t at) {
            const CRect bounds(int32_t(record[at + 2]), int32_t(record[at + 3]), int32_t(record[at + 4]),
                               int32_t(record[at + 5]));
            m_pDirtyTarget->SetDirtyInBufferSpace(mask, &bounds);
        };
        size_t i = 0, j = 0;
        while (i < now.size() || j < last.size()) {
            const size_t lengthNow = i < now.size() ? now[i + 1] : 0;
            const size_t lengthLast = j < last.size() ? last[j + 1] : 0;
            const bool same =
                lengthNow && lengthNow == lengthLast &&
                std::equal(now.begin() + long(i), now.begin() + long(i + lengthNow), last.begin() + long(j));
            if (!same) {
                if (lengthNow)
                    mark(now, i);
                if (lengthLast)
                    mark(last, j);
            }
            i += lengthNow;
            j += lengthLast;
        }
    }

    // Marks in the target, in the sets the mask names, the bounds of every record drawn whole
    // that meets the target's erase set: it is drawn whole where it is drawn at all, so all of
    // its bounds are taken back first. A mark may make another such record meet the set, so the
    // records are looked at again until no more meets it.
    void MarkWholeRecordsMeetingErase(uint32_t mask) const
    {
        const std::vector<uint32_t>& now = m_Record[m_Current];
        std::vector<size_t> waiting;
        for (size_t i = 0; i < now.size(); i += now[i + 1])
            if (now[i + 6])
                waiting.push_back(i);
        const CDirtyRects& erase = m_pDirtyTarget->GetEraseSet();
        for (bool marked = true; marked;) {
            marked = false;
            for (size_t k = 0; k < waiting.size();) {
                const size_t at = waiting[k];
                const CRect bounds(static_cast<int32_t>(now[at + 2]), static_cast<int32_t>(now[at + 3]),
                                   static_cast<int32_t>(now[at + 4]), static_cast<int32_t>(now[at + 5]));
                bool meets = false;
                erase.ForEachRectIn(bounds, [&](const CRect&) { meets = true; });
                if (!meets) {
                    ++k;
                    continue;
                }
                m_pDirtyTarget->SetDirtyInBufferSpace(mask, &bounds);
                waiting[k] = waiting.back();
                waiting.pop_back();
                marked = true;
            }
        }
    }

    // Plays the recording into the repaint areas (buffer space) and nowhere else.
    void PlayInto(const CDirtyRects& repaint);

    // Where the recording draws (buffer space).
    CDirtyRects m_Area;
    // Set by a call that cannot be recorded, or a read of the target's pixels.
    mutable bool m_Unrecordable = false;

    // ---- Recorded ----
    bool Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* blitType) override
    {
        if (!source || !sourceRect || !destRect || !blitType)
            return false;
        const bool scaled =
            sourceRect->GetWidth() != destRect->GetWidth() || sourceRect->GetHeight() != destRect->GetHeight();
        if (!BeginOperation(eKeptBlit, *destRect, scaled))
            return true;
        WritePointer(source);
        const uint64_t stamp = source->GetChangeStamp();
        WriteWord(uint32_t(stamp));
        WriteWord(uint32_t(stamp >> 32));
        WriteRect(*sourceRect);
        WriteRect(*destRect);
        WritePointer(blitType);
        CMemFileBuf& scratch = BlitStateScratch();
        scratch.Zero();
        blitType->WriteState(&scratch);
        const size_t bytes = size_t(scratch.GetLength());
        WriteWord(uint32_t(bytes));
        std::vector<uint32_t>& record = Record();
        const size_t at = record.size();
        record.resize(at + (bytes + 3) / 4, 0);
        if (bytes)
            std::memcpy(record.data() + at, scratch.GetData(), bytes);
        EndOperation();
        return true;
    }
    void FillBox(const CRect* rect, const CColor& color) override
    {
        if (!rect)
            return;
        const CRect r = NormalizedRect(*rect);
        if (!BeginOperation(eKeptFillBox, r, false))
            return;
        WriteRect(r);
        WriteWord(color.m_Color32.GetPacked());
        EndOperation();
    }
    void PSet(int32_t x, int32_t y, const CColor& color) override
    {
        if (!BeginOperation(eKeptPSet, CRect(x, y, x + 1, y + 1), false))
            return;
        WriteWord(uint32_t(x));
        WriteWord(uint32_t(y));
        WriteWord(color.m_Color32.GetPacked());
        EndOperation();
    }
    void TransBox(const CRect* rect, const CPalette* remap) override
    {
        if (!rect || !remap)
            return;
        if (!BeginOperation(eKeptTransBox, *rect, false))
            return;
        WriteRect(*rect);
        WritePointer(remap);
        EndOperation();
    }
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color) override
    {
        const CRect bounds(x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, (x1 < x2 ? x2 : x1) + 1, (y1 < y2 ? y2 : y1) + 1);
        if (!BeginOperation(eKeptLine, bounds, true))
            return;
        for (int32_t v : {x1, y1, x2, y2})
            WriteWord(uint32_t(v));
        WriteWord(color.m_Color32.GetPacked());
        EndOperation();
    }
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width) override
    {
        // As the dirty-rectangle frame marks a line.
        const CRect bounds = CDirtyRectFrame::LineFloatBounds(x1, y1, x2, y2, width);
        if (!BeginOperation(eKeptLineFloat, bounds, true))
            return;
        for (float v : {x1, y1, x2, y2})
            WriteFloat(v);
        WriteWord(color.m_Color32.GetPacked());
        WriteFloat(width);
        EndOperation();
    }

    // ---- Not recorded: the layer is drawn the full way this frame ----
    bool Render(const CRenderableObject& object) override
    {
        m_Unrecordable = true;
        return CProxyFrame::Render(object);  // the target only measures and marks it
    }
    void Erase() override { m_Unrecordable = true; }
    void Erase(const CRect*) override { m_Unrecordable = true; }
    void Fill(const CColor&) override { m_Unrecordable = true; }
    void Fill8(unsigned int) override { m_Unrecordable = true; }
    bool BlitX(const CFrameInterface*, float, float, float, float, float, const CColor&, unsigned int, float,
               float) override
    {
        m_Unrecordable = true;
        return false;
    }
    bool BlitX(const CRenderableObject&) override
    {
        m_Unrecordable = true;
        return false;
    }
    bool RenderShape2D(const Kestrovar::CShape2D*, const CShape2DRenderParams&) override
    {
        m_Unrecordable = true;
        return false;
    }
    // Reading the target gives last frame's pixels, which a recording cannot follow.
    unsigned char* GetBuffer(const CRect* rect) const override
    {
        m_Unrecordable = true;
        return CProxyFrame::GetBuffer(rect);
    }
    unsigned char* GetBuffer() const override
    {
        m_Unrecordable = true;
        return CProxyFrame::GetBuffer();
    }
    uint32_t PPoint(int32_t x, int32_t y) const override
    {
        m_Unrecordable = true;
        return CProxyFrame::PPoint(x, y);
    }
    bool PPoint(int32_t x, int32_t y, CColor* color) const override
    {
        m_Unrecordable = true;
        return CProxyFrame::PPoint(x, y, color);
    }

private:
    std::vector<uint32_t>& Record() { return m_Record[m_Current]; }
    const std::vector<uint32_t>& Record() const { return m_Record[m_Current]; }
    void WriteWord(uint32_t word) { Record().push_back(word); }
    void WriteFloat(float value)
    {
        uint32_t word;
        std::memcpy(&word, &value, sizeof(word));
        WriteWord(word);
    }
    void WritePointer(const void* pointer)
    {
        const uint64_t bits = uint64_t(reinterpret_cast<uintptr_t>(pointer));
        WriteWord(uint32_t(bits));
        WriteWord(uint32_t(bits >> 32));
    }
    void WriteRect(const CRect& r)
    {
        for (int32_t v : {r.left, r.top, r.right, r.bottom})
            WriteWord(uint32_t(v));
    }
    // Writes the operation with its bounds (the rectangle within the target's clip, in buffer
    // space) and marks them; false, nothing written, when nothing of it is inside the clip.
    bool BeginOperation(EKeptOperation operation, const CRect& rect, bool whole)
    {
        CRect clip;
        m_pDirtyTarget->GetClippingRect(&clip);
        CRect bounds;
        if (!bounds.IntersectRect(&rect, &clip))
            return false;
        bounds.Offset(-m_pDirtyTarget->GetUpperLeftOffsetX(), -m_pDirtyTarget->GetUpperLeftOffsetY());
        m_OperationStart = Record().size();
        WriteWord(operation);
        WriteWord(0);  // the length, once the arguments are written
        WriteRect(bounds);
        WriteWord(whole ? 1u : 0u);
        m_Area.SetDirty(&bounds);
        return true;
    }

    void EndOperation() { Record()[m_OperationStart + 1] = uint32_t(Record().size() - m_OperationStart); }

    CDirtyRectFrame* m_pDirtyTarget = nullptr;
    std::vector<uint32_t> m_Record[2];
    unsigned int m_Current = 0;
    size_t m_OperationStart = 0;
};

// ---- Playback ----

namespace {

// Reads a record written by the recorder, word by word.
class CRecordReader {
public:
    explicit CRecordReader(const std::vector<uint32_t>& words) : m_Words(words) {}
    bool AtEnd() const { return m_Position >= m_Words.size(); }
    uint32_t Word() { return m_Position < m_Words.size() ? m_Words[m_Position++] : 0; }
    int32_t Int() { return int32_t(Word()); }
    float Float()
    {
        const uint32_t word = Word();
        float value;
        std::memcpy(&value, &word, sizeof(value));
        return value;
    }
    const void* Pointer()
    {
        const uint64_t low = Word();
        const uint64_t high = Word();
        return reinterpret_cast<const void*>(uintptr_t(low | (high << 32)));
    }
    CRect Rect()
    {
        const int32_t l = Int(), t = Int(), r = Int(), b = Int();
        return CRect(l, t, r, b);
    }
    CColor Color()
    {
        const Pixel32 p = Pixel32::FromPacked(Word());
        CColor color;
        color.SetFast(p.r, p.g, p.b, p.a);
        return color;
    }
    // count bytes kept in whole words.
    const unsigned char* Bytes(size_t count)
    {
        const size_t words = (count + 3) / 4;
        if (m_Position + words > m_Words.size())
            return nullptr;
        const auto* at = reinterpret_cast<const unsigned char*>(m_Words.data() + m_Position);
        m_Position += words;
        return at;
    }

private:
    const std::vector<uint32_t>& m_Words;
    size_t m_Position = 0;
};

}  // namespace

void CKeptLayerRecorder::PlayInto(const CDirtyRects& repaint)
{
    CRecordReader in(Record());
    CFrameInterface* target = m_pDirtyTarget;
    const int32_t offsetX = target->GetUpperLeftOffsetX(), offsetY = target->GetUpperLeftOffsetY();
    while (!in.AtEnd()) {
        const uint32_t operation = in.Word();
        in.Word();  // the length
        const CRect bounds = in.Rect();
        const bool whole = in.Word() != 0;
        // The pieces of the repaint areas the operation touches, in the target's coordinates; a
        // whole operation lies inside them (its bounds are erased at every frame) and is drawn
        // once when it meets them at all.
        bool meets = false;
        repaint.ForEachRectIn(bounds, [&](const CRect&) { meets = true; });
        auto forEachPiece = [&](auto draw) {
            if (!meets)
                return;
            if (whole) {
                draw(CRect());
                return;
            }
            repaint.ForEachRectIn(bounds, [&](CRect piece) {
                piece.Offset(offsetX, offsetY);
                draw(piece);
            });
        };
        switch (operation) {
        case eKeptBlit: {
            const auto* source = static_cast<const CFrameInterface*>(in.Pointer());
            in.Word();
            in.Word();
            const CRect sourceRect = in.Rect();
            const CRect destRect = in.Rect();
            auto* type = const_cast<CBlitType*>(static_cast<const CBlitType*>(in.Pointer()));
            const uint32_t stateLength = in.Word();
            const unsigned char* state = in.Bytes(stateLength);
            if (!meets || !state)
                break;
            // Blit types are shared: the recorded state is loaded for this blit.
            CMemFileBuf& scratch = BlitStateScratch();
            scratch.Zero();
            type->WriteState(&scratch);
            CMemFileBuf recorded;
            recorded.OpenReadOnly(state, stateLength);
            type->ReadState(&recorded);
            forEachPiece([&](const CRect& piece) {
                CRect from = sourceRect, to = destRect;
                if (!whole) {
                    from = CRect(sourceRect.left + (piece.left - destRect.left),
                                 sourceRect.top + (piece.top - destRect.top),
                                 sourceRect.left + (piece.right - destRect.left),
                                 sourceRect.top + (piece.bottom - destRect.top));
                    to = piece;
                }
                target->Blit(source, &from, &to, type);
            });
            scratch.SeekAbsolute(0);
            type->ReadState(&scratch);
            break;
        }
        case eKeptFillBox: {
            const CRect rect = in.Rect();
            const CColor color = in.Color();
            forEachPiece([&](const CRect& piece) { target->FillBox(whole ? &rect : &piece, color); });
            break;
        }
        case eKeptPSet: {
            const int32_t x = in.Int(), y = in.Int();
            const CColor color = in.Color();
            forEachPiece([&](const CRect&) { target->PSet(x, y, color); });
            break;
        }
        case eKeptTransBox: {
            const CRect rect = in.Rect();
            const auto* remap = static_cast<const CPalette*>(in.Pointer());
            forEachPiece([&](const CRect& piece) {
                CRect area = whole ? rect : piece;
                // The dirty-rectangle frame marks a box with its own sets, whatever its mask: the
                // frame's own drawing marks nothing again here.
                m_pDirtyTarget->CFrame::TransBox(&area, remap);
            });
            break;
        }
        case eKeptLine: {
            const int32_t x1 = in.Int(), y1 = in.Int(), x2 = in.Int(), y2 = in.Int();
            const CColor color = in.Color();
            // As a box: drawn without the frame's own marks.
            forEachPiece([&](const CRect&) { m_pDirtyTarget->CFrame::Line(x1, y1, x2, y2, color); });
            break;
        }
        case eKeptLineFloat: {
            const float x1 = in.Float(), y1 = in.Float(), x2 = in.Float(), y2 = in.Float();
            const CColor color = in.Color();
            const float width = in.Float();
            forEachPiece([&](const CRect&) { target->LineFloat(x1, y1, x2, y2, color, width); });
            break;
        }
        default: return;
        }
    }
}

// ---- The layer ----

CKeptLayer::CKeptLayer() : m_pRecorder(std::make_unique<CKeptLayerRecorder>()) {}

CKeptLayer::~CKeptLayer() = default;

CFrameInterface* CKeptLayer::BeginRecording(CDirtyRectFrame* target)
{
    m_pTarget = target;
    m_Kept = false;
    m_pRecorder->Begin(target);
    const CDirtyRects& sets = target->GetEraseSet();
    if (m_Area.GetWidth() != sets.GetWidth() || m_Area.GetHeight() != sets.GetHeight()) {
        // A target of another size was made afresh: everything on it is marked already.
        m_Area.SetSize(sets.GetWidth(), sets.GetHeight());
        m_Repaint.SetSize(sets.GetWidth(), sets.GetHeight());
        m_HasLast = false;
    }
    m_SavedDrawingMode = target->GetDrawingMode();
    target->SetDrawingMode(CDirtyRectFrame::eMarkOnly);
    m_MarksBefore = target->GetMarkCount();
    return m_pRecorder.get();
}

bool CKeptLayer::EndRecording()
{
    CDirtyRectFrame* target = m_pTarget;
    if (!target)
        return false;
    target->SetDrawingMode(CDirtyRectFrame::EDrawingMode(m_SavedDrawingMode));
    constexpr uint32_t kRedraw = CDirtyRectFrame::kEraseSet | CDirtyRectFrame::kAllBuffers;
    if (target->GetMarkCount() != m_MarksBefore || m_pRecorder->m_Unrecordable) {
        Forget(target);
        return false;
    }
    if (m_HasLast)
        m_pRecorder->MarkDifferencesFromLast(kRedraw);
    else
        target->SetDirtyInBufferSpace(kRedraw, m_pRecorder->m_Area);
    m_pRecorder->MarkWholeRecordsMeetingErase(kRedraw);
    m_Area = m_pRecorder->m_Area;
    m_Repaint = target->GetEraseSet();
    m_HasLast = true;
    m_Kept = true;
    return true;
}

void CKeptLayer::Draw()
{
    if (!m_Kept || !m_pTarget)
        return;
    m_Kept = false;
    const uint32_t mask = m_pTarget->GetDirtyMask();
    m_pTarget->SetDirtyMask(0);
    m_pRecorder->PlayInto(m_Repaint);
    m_pTarget->SetDirtyMask(mask);
}

void CKeptLayer::Forget(CDirtyRectFrame* target)
{
    if (target && m_HasLast)
        target->SetDirtyInBufferSpace(CDirtyRectFrame::kEraseSet | CDirtyRectFrame::kAllBuffers, m_Area);
    m_Area.SetClean();
    m_HasLast = false;
    m_Kept = false;
}
