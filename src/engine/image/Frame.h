// CFrame, the engine's image: pixels at 8, 16 (565), 24 or 32 bits in plain or run-length rows,
// with its hot spot, row tables and optional palette; and the drawing it performs itself.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/FrameInterface.h"
#include "object/Object.h"
#include "image/Palette.h"

class CPObjectProperty;
class CObjectEditor;

// The object a frame's "Palette" dynamic property holds: one palette.
class CPaletteHolder : public CObject {
    DECLARE_PERSISTENT_CLASS(CPaletteHolder, CObject)
public:
    CPaletteHolder();
    ~CPaletteHolder() override;
    // The palette is no property: it is copied here with the rest.
    void Copy(const CObject* source) override;

    CPalette m_Palette;
};

class CFile;
class CFrameFilter;

class CFrame : public CFrameInterface {
    DECLARE_PERSISTENT_CLASS(CFrame, CFrameInterface)
public:
    using CFrameInterface::Blit;
    using CFrameInterface::Erase;
    using CFrameInterface::FillBox;
    using CFrameInterface::LineFloat;
    using CFrameInterface::TransBox;

    // ---- Flags word ----
    static constexpr uint32_t kCompressed5Level = 0x0002;  // 8-bit rows at five opacity levels
    static constexpr uint32_t kCompressedAlpha = 0x0004;   // rows with a translucency stream
    static constexpr uint32_t kCompressionMask = 0x0006;
    static constexpr uint32_t kDepth8 = 0x0020;   // game-palette index
    static constexpr uint32_t kDepth16 = 0x0040;  // 565
    static constexpr uint32_t kDepth24 = 0x0080;  // B, G, R
    static constexpr uint32_t kDepth32 = 0x0100;  // B, G, R, A
    static constexpr uint32_t kDepthMask = 0x01E0;
    // Buffers and row tables belong to a memory-backed file; the frame never frees them.
    static constexpr uint32_t kBorrowedBuffers = 0x4000;

    CFrame();
    ~CFrame() override;

    // ---- Buffers ----
    // Pixel buffers are allocated with new unsigned char[] and row tables with GetSLOffset
    // (new uint32_t[]); whoever hands the frame a buffer gives it up to the frame, which frees
    // it with delete[] (unless the buffers are borrowed).
    //
    // Allocates width x height pixels at the depth, zero-filled, and answers the scan width.
    // The same size and depth on a plain frame keeps the pixels. A depth other than 8, 16, 24
    // or 32, a size past 65535, or memory that cannot be had leaves the frame empty and
    // answers 0.
    unsigned int AllocateBits(unsigned int width, unsigned int height, unsigned int depth);
    // Offsets to 0, shifts from the size; with rebuild 1 (and rows) a new row table of
    // max(height, 2) entries i x scanWidth.
    void SetStates(unsigned int scanWidth, unsigned int rebuild);
    void Initialize(unsigned int width, unsigned int height, unsigned int depth);
    // The same without clearing a newly allocated buffer: only for a caller that writes every
    // byte of the buffer next (a decoder filling whole rows).
    void InitializeUncleared(unsigned int width, unsigned int height, unsigned int depth);
    // A copy of the rectangle (source coordinates) of any target, at its depth, with offsets 0.
    void Initialize(const CFrameInterface* source, const CRect* rect);
    // A copy of the whole source with its offsets.
    void Initialize(const CFrameInterface* source);
    void DeallocateBits();
    // The main buffer, with the size of its allocation when the caller made it exactly that
    // large (0: not known). CompactMemory leaves a buffer of exactly the size it needs in place.
    void SetBuffer(unsigned char* buffer, size_t allocatedBytes = 0)
    {
        m_pBuffer = buffer;
        m_BufferBytes = allocatedBytes;
    }
    void SetBuffer20(unsigned char* buffer) { m_pBuffer20 = buffer; }
    void SetBuffer40(unsigned char* buffer) { m_pBuffer40 = buffer; }
    void SetBuffer60(unsigned char* buffer) { m_pBuffer60 = buffer; }
    void SetBuffer80(unsigned char* buffer) { m_pBuffer80 = buffer; }
    void SetYTable(uint32_t* table) { m_pYTable = table; }
    void SetYTable20(uint32_t* table) { m_pYTable20 = table; }
    void SetYTable40(uint32_t* table) { m_pYTable40 = table; }
    void SetYTable60(uint32_t* table) { m_pYTable60 = table; }
    void SetYTable80(uint32_t* table) { m_pYTable80 = table; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    // Stores the size only (no buffer changes); sizes past 65535 are cut to 65535.
    void SetSize(unsigned int width, unsigned int height);
    // Clears the depth bits and sets the one for 8, 16, 24 or 32 (none for another depth).
    void SetDepthFlags(unsigned int depth);
    bool IsCompressed() const { return (m_Flags & kCompressionMask) != 0; }
    unsigned int GetCompressionKind() const { return m_Flags & kCompressionMask; }

    void SetUpperLeftOffset(int x, int y);
    // Moves the hot spot; the frame's derived data (mip-maps, maximum alpha and the other
    // cached dynamic properties) no longer match and are dropped. The palette is kept.
    void AddToUpperLeftOffset(int dx, int dy);
    // Copies each owned buffer into an allocation of exactly its size; a main buffer whose
    // allocation is known to be that size already stays where it is.
    void CompactMemory();
    uint32_t GetMemorySize() override;

    // A new row table of max(rows, 2) entries i x stride; FreeSLOffset frees one and nulls it.
    static uint32_t* GetSLOffset(unsigned int stride, unsigned int rows);
    static void FreeSLOffset(uint32_t** table);

    // ---- Palette (the "Palette" dynamic property) ----
    CPalette* AllocatePalette();
    CPalette* GetPaletteIfAllocated() const override;
    void SetPalette(const CPalette* palette);
    void DeallocatePalette();
    static CPObjectProperty* GetPaletteProperty();

    // ---- Queries ----
    // Whether any pixel of a plain frame is set (8-bit: non-zero index; 24-bit: any non-zero
    // byte; 32-bit: non-zero alpha); false for other depths.
    bool HasBitsSet() const;
    // The bounding rectangle, in buffer coordinates, of the set pixels (32-bit: alpha above 7,
    // else a non-zero raw value); (0, 0, 0, 0) when none.
    void GetNot0Rect(CRect* rect) const;
    // 0xFF000000 | R << 16 | G << 8 | B: the mean colour of the pixels of a plain 32-bit frame
    // whose alpha exceeds 20 (0xFF000000 when none).
    uint32_t GetAverageColor() const;

    // ---- CFrameInterface ----
    bool Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* blitType) override;
    bool Render(const CRenderableObject& object) override;
    void Erase() override;
    void Erase(const CRect* rect) override;
    void Fill(const CColor& color) override;
    void Fill8(unsigned int value) override;
    void FillBox(const CRect* rect, const CColor& color) override;
    unsigned int GetBitDepth() const override;
    unsigned int GetBytesPerPixel() const override;
    unsigned char* GetBuffer(const CRect* rect) const override;
    unsigned char* GetBuffer() const override { return m_pBuffer; }
    unsigned char* GetBuffer20() const override { return m_pBuffer20; }
    unsigned char* GetBuffer40() const override { return m_pBuffer40; }
    unsigned char* GetBuffer60() const override { return m_pBuffer60; }
    unsigned char* GetBuffer80() const override { return m_pBuffer80; }
    void GetClippingRect(CRect* rect) const override;
    uint32_t GetFlags() const override { return m_Flags; }
    unsigned int GetHeight() const override { return m_Height; }
    // Row-table entry 1 (0 without a table).
    unsigned int GetScanWidth() const override;
    unsigned int GetShiftX() const override { return m_ShiftX; }
    unsigned int GetShiftY() const override { return m_ShiftY; }
    int32_t GetUpperLeftOffsetX() const override { return m_UpperLeftOffsetX; }
    int32_t GetUpperLeftOffsetY() const override { return m_UpperLeftOffsetY; }
    unsigned int GetWidth() const override { return m_Width; }
    uint32_t* GetYTable() const override { return m_pYTable; }
    uint32_t* GetYTable20() const override { return m_pYTable20; }
    uint32_t* GetYTable40() const override { return m_pYTable40; }
    uint32_t* GetYTable60() const override { return m_pYTable60; }
    uint32_t* GetYTable80() const override { return m_pYTable80; }
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color) override;
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width) override;
    uint32_t PPoint(int32_t x, int32_t y) const override;
    bool PPoint(int32_t x, int32_t y, CColor* color) const override;
    void PSet(int32_t x, int32_t y, const CColor& color) override;
    bool Touching(int32_t x, int32_t y) const override;
    void TransBox(const CRect* rect, const CPalette* remap) override;
    bool ShouldCreateMipmapWhenGeneratingNativeVersion() const override { return m_CreateMipmap; }
    void SetShouldCreateMipmapWhenGeneratingNativeVersion(bool create) override { m_CreateMipmap = create; }

    // ---- CObject ----
    void NewCustomEditor(CObjectEditor* editor) override;
    // The editors install the maker of the image preview here; until then frames add none.
    typedef void (*CFrameEditorFactory)(CFrame* frame, CObjectEditor* editor);
    static CFrameEditorFactory SetFrameEditorFactory(CFrameEditorFactory factory);

    // Fills the frame from its ".Frame" cache, rebuilding the cache from the source image when
    // the source or its ".txt" is newer (FrameStorage.h). Frame classes with build options
    // override it to build their own load chain first.
    virtual bool LoadAndBuildIfRequired(const char* folder, const char* name, const CFrameFilter* filter,
                                        bool flag, unsigned int openFlags);

    // ---- Stored forms (FrameStorage.h does the work) ----
    // The native frame record: false when a write fell short. Load answers false for another
    // version or a record that does not fit together; dataIsFromOutside turns the oversized
    // buffer's fatal exit into a failed load.
    bool Save(CFile* file) const;
    bool Load(CFile* file, bool dataIsFromOutside = false);
    // The ".Frame" cache body of this (plain 32-bit) frame at the file's position, and back.
    bool SaveCompressedToOpenFile(CFile* file, unsigned int quality, bool lossless) const;
    bool LoadCompressedFromOpenFile(CFile* file);

    // ---- Blitting ----
    // Both rectangles clipped and in buffer coordinates: calls the blit mode's function for
    // the pair (source, this frame). Without one, a compressed destination is fatal and a
    // tiled blit of a compressed source is reported; anything else draws nothing.
    virtual void BlitFast(const CFrameInterface* source, const CRect* sourceRect, const CRect* destRect,
                          const CBlitType* blitType);

    // ---- Class-wide settings ----
    static void SetDoCompression(bool on) { s_DoCompression = on; }
    static bool GetDoCompression() { return s_DoCompression; }
    static void SetForceLossLess(bool on) { s_ForceLossLess = on; }
    static bool GetForceLossLess() { return s_ForceLossLess; }
    static void SetSingleFrameLossLess(bool on) { s_SingleFrameLossLess = on; }
    static bool GetSingleFrameLossLess() { return s_SingleFrameLossLess; }
    static void SetSingleFrameLossyQuality0To100(unsigned int quality) { s_SingleFrameLossyQuality0To100 = quality; }
    static unsigned int GetSingleFrameLossyQuality0To100() { return s_SingleFrameLossyQuality0To100; }
    // The depth loaded images are converted to: 8 while never set.
    static unsigned int GetDefaultGraphicBitDepth();
    static void SetDefaultGraphicBitDepth(unsigned int depth) { s_DefaultGraphicBitDepth = depth; }
    // Answers for the frame list.
    static const char* GetSaveExtension() { return "txt"; }
    static const char* GetSourceDataFileMask() { return "TGA,RLA,PNG"; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetNativeDataFileMask();

    static bool s_DoCompression;
    static bool s_ForceLossLess;
    static bool s_SingleFrameLossLess;
    static unsigned int s_SingleFrameLossyQuality0To100;

    // ---- Services the frame uses from higher layers, installed by them ----
    // A non-fatal error message for the player (the game object's error display).
    using CErrorMessageHook = void (*)(const char* text);
    static CErrorMessageHook SetErrorMessageHook(CErrorMessageHook hook);
    // Draws a line of the given width on a 32-bit frame (the vector outline renderer); answers
    // whether it drew. Until one is installed, such lines are not drawn.
    using COutlineLineHook = bool (*)(CFrame* frame, float x1, float y1, float x2, float y2, const CColor& color,
                                      float width);
    static COutlineLineHook SetOutlineLineHook(COutlineLineHook hook);

protected:
    // The raw value of pixel (bx, by) in buffer coordinates, plain or compressed; 0 when the
    // pixel is outside or covered by no run.
    uint32_t GetRawPixel(int32_t bx, int32_t by) const;
    // Whether buffer pixel (bx, by) is covered by a copy or fill run of a stream.
    bool StreamCovers(const unsigned char* stream, const uint32_t* table, int32_t bx, int32_t by) const;
    // The pixel's packed value for the frame's depth (8-bit: its palette index).
    uint32_t PackColor(const CColor& color) const;
    // Stores a packed value at buffer (bx, by), which must lie inside the buffer.
    void StorePixel(int32_t bx, int32_t by, uint32_t value);
    // A plain frame with a buffer and row table that fits its size.
    bool HasPlainPixels() const;

    int16_t m_UpperLeftOffsetX = 0;
    int16_t m_UpperLeftOffsetY = 0;
    unsigned char* m_pBuffer = nullptr;
    uint32_t* m_pYTable = nullptr;
    uint8_t m_ShiftX = 0;
    uint8_t m_ShiftY = 0;
    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
    unsigned char* m_pBuffer20 = nullptr;
    uint32_t* m_pYTable20 = nullptr;
    unsigned char* m_pBuffer40 = nullptr;
    uint32_t* m_pYTable40 = nullptr;
    unsigned char* m_pBuffer60 = nullptr;
    uint32_t* m_pYTable60 = nullptr;
    unsigned char* m_pBuffer80 = nullptr;
    uint32_t* m_pYTable80 = nullptr;
    uint32_t m_Flags = 0;
    bool m_CreateMipmap = true;

private:
    // AllocateBits, clearing a new buffer or not.
    unsigned int AllocateBits(unsigned int width, unsigned int height, unsigned int depth, bool clear);
    // Whether AllocateBits keeps the present buffer (and its pixels) for that size and depth.
    bool KeepsBitsFor(unsigned int width, unsigned int height, unsigned int depth) const;

    // Bytes allocated for the main buffer when known (the frame allocated it, or SetBuffer was
    // told); 0 when not known. Every load ends in CompactMemory, which would otherwise copy
    // each picture once more for nothing.
    size_t m_BufferBytes = 0;

    static unsigned int s_DefaultGraphicBitDepth;
};
