// CBatchedProxyFrame: a proxy that records simple drawing calls into a memory buffer and plays the
// batch back onto its target later; equal call sequences give equal bytes, so batches compare.
#pragma once

#include <cstdint>

#include "image/ProxyFrame.h"

class CMemFileBuf;

class CBatchedProxyFrame : public CProxyFrame {
    DECLARE_PERSISTENT_CLASS(CBatchedProxyFrame, CProxyFrame)
public:
    using CProxyFrame::Blit;
    using CProxyFrame::Erase;
    using CProxyFrame::FillBox;
    using CProxyFrame::LineFloat;
    using CProxyFrame::TransBox;

    // The playback operation a record replays; the record starts with it as two 32-bit words
    // (the code, then 0). Two zero words end a batch.
    enum CPlayBackOperation : uint32_t {
        ePlayBackEnd = 0,
        ePlayBackErase = 1,
        ePlayBackBlit = 2,
        ePlayBackPSet = 3,
        ePlayBackLine = 4,
        ePlayBackFillBox = 5,
        ePlayBackLineFloat = 6,
        ePlayBackTransBox = 7,
    };

    // Every frame and blit type calls this as it dies: the id batches gave it is freed, and
    // batches recorded before then play nothing for it.
    static void ForgetReference(const void* object);
    // How many objects hold an id now.
    static uint32_t GetNumberOfReferences();

    // No target; the record buffer is created (Init).
    CBatchedProxyFrame();
    ~CBatchedProxyFrame() override;

    // Creates the record buffer when there is none.
    void Init();
    // Empties the record buffer (its allocation is kept): a new batch begins.
    void DeleteBatch();
    // Appends the end-of-batch identifier.
    void TerminateBatch();
    // Replays the batch from its start onto the current target, up to the end-of-batch
    // identifier. Nothing without a target.
    void PlayBackBatch();
    // The recorded bytes, for comparing one batch with another (IsTheSameAs) and keeping a
    // copy (Copy).
    CMemFileBuf* GetRecordBuffer() const { return m_pRecordBuffer; }

    // ---- Recorded: nothing is drawn now ----
    // Records the call with the blit type's state (its opacity) as it is now and answers true.
    // The source frame and the blit type must stay alive until the batch has been played back.
    // False, nothing recorded, without rectangles or blit type.
    bool Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* blitType) override;
    // Colours are recorded whole, alpha included.
    void FillBox(const CRect* rect, const CColor& color) override;
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color) override;
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width) override;
    void PSet(int32_t x, int32_t y, const CColor& color) override;
    // The remap table must stay alive until the batch has been played back.
    void TransBox(const CRect* rect, const CPalette* remap) override;
    // Records an erase of the rectangle (played back as the target's Erase(const CRect*));
    // false without a rectangle.
    virtual bool Erase(CRect* rect);

    // Every other operation, Render and the queries included, reaches the target at once.

protected:
    void WriteFunction(CPlayBackOperation operation);
    CPlayBackOperation ReadFunction();
    void WriteWord(uint32_t word);
    uint32_t ReadWord();
    void WriteFloat(float value);
    float ReadFloat();
    void WriteRect(const CRect* rect);
    void ReadRect(CRect* rect);
    void WriteColor(const CColor& color);
    // The colour of a recorded word, rebuilt with SetFast; the last one is reused while the
    // word repeats.
    const CColor& ReadColor();
    // Objects are recorded as ids of a program-wide table of the objects ever recorded, never
    // as pointers cut to 32 bits.
    void WriteReference(const void* object);
    const void* ReadReference();

    // Each reads one record's arguments and performs it on the target; false when the record
    // cannot be played back (playback stops).
    bool PlayBackErase();
    bool PlayBackBlit();
    bool PlayBackPSet();
    bool PlayBackLine();
    bool PlayBackFillBox();
    bool PlayBackLineFloat();
    bool PlayBackTransBox();

    CMemFileBuf* m_pRecordBuffer = nullptr;
};
