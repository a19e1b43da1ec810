// The level's checksums, its thumbnail (capture, JPEG blob, decoding) and its tested state.
#include <cmath>

#include "blit/BlitNormal.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayout.h"
#include "game/core/Decorations.h"
#include "game/core/Orbalith.h"
#include "game/core/Playfield.h"
#include "game/core/RivOZodeze.h"
#include "game/progress/Stats.h"
#include "image/BlitX.h"
#include "image/DirtyRectFrame.h"
#include "image/Frame.h"
#include "image/FrameFilters.h"
#include "image/FrameList.h"
#include "image/JPEGFileIO.h"
#include "object/Undo.h"
#include "runtime/File.h"
#include "runtime/Hal.h"
#include "runtime/LevelEditorState.h"
#include "runtime/MemFile.h"
#include "runtime/Version.h"
#include "runtime/ZipFile.h"

namespace {

// Feeds the value low byte first, so the checksum does not depend on the byte order of the
// machine. 615 (0x267) goes in as 67 02 00 00.
uint32_t AddLittleEndian(uint32_t crc, uint32_t value)
{
    const unsigned char bytes[4] = {(unsigned char)(value & 0xFF), (unsigned char)((value >> 8) & 0xFF),
                                    (unsigned char)((value >> 16) & 0xFF), (unsigned char)(value >> 24)};
    return UpdateCRC32(crc, bytes, 4);
}

// Every pixel of a 32-bit frame opaque.
void ForceAlphaOpaque(CFrame* frame)
{
    if (frame->GetBitDepth() != 32 || !frame->GetBuffer())
        return;
    // Rows are stepped by the frame's scan width in bytes, which need not equal width * 4. Alpha
    // is the fourth byte of each pixel.
    const unsigned int scan = unsigned(frame->GetScanWidthBytes());
    for (unsigned int y = 0; y < frame->GetHeight(); ++y) {
        unsigned char* row = frame->GetBuffer() + size_t(y) * scan;
        for (unsigned int x = 0; x < frame->GetWidth(); ++x)
            row[x * 4 + 3] = 255;
    }
}

}  // namespace

// ======================================================================================
// Checksums
// ======================================================================================

unsigned int CBrickLayout::CaulculateCRCForBrickLayout(CCaulculateCRCOptions option)
{
    // The result depends on the order of the steps: capture settings, bricks in list order, then
    // the two decoration sets. Stored checksums are compared with fresh ones, so changing the
    // order or the fields makes saved levels look altered.
    uint32_t crc = InitCRC32();
    if (option == eWholeLevel) {
        crc = AddLittleEndian(crc, uint32_t(m_CaptureCenter.x));
        crc = AddLittleEndian(crc, uint32_t(m_CaptureCenter.y));
        crc = AddLittleEndian(crc, m_CaptureWidth);
        crc = AddLittleEndian(crc, m_CompressionQuality);
    }
    // Null entries add nothing, so they leave the checksum as it is. The option is handed on
    // because the brick itself decides which of its fields count.
    for (unsigned int i = 0; i < m_NumBricks; ++i)
        if (m_Bricks[i])
            crc = m_Bricks[i]->UpdateCRCForBrick(crc, unsigned(option));
    if (option == eWholeLevel) {
        if (m_pDecorationSet)
            crc = m_pDecorationSet->UpdateCRCForThumbnail(crc);
        if (m_pProjectedToCanvasDecorationSet)
            crc = m_pProjectedToCanvasDecorationSet->UpdateCRCForThumbnail(crc);
    }
    return FinishCRC32(crc);
}

// ======================================================================================
// The thumbnail
// ======================================================================================

void CBrickLayout::GetThumbnailCaptureRect(CRect* rect) const
{
    if (!rect)
        return;
    const unsigned int width = m_CaptureWidth;
    // Single precision, rounded to the nearest with ties to even.
    const int w = 4 * int(std::nearbyint(float(width) * 0.25f));
    // The height is an integer division first, then both sides are rounded to a multiple of 4. The
    // default width 615 gives w = 4 * 154 = 616 and h = 4 * 117 = 468 (from 49200 / 105 = 468).
    const int h = 4 * int(std::nearbyint(float(width * 80 / 105) * 0.25f));
    // Wide arithmetic: a centre read from a file may lie anywhere; the shifts bring it back.
    int64_t left = int64_t(m_CaptureCenter.x) - int64_t(unsigned(w) / 2);
    int64_t top = int64_t(m_CaptureCenter.y) - int64_t(unsigned(h) / 2);
    // The right and bottom limits are applied after the left and top ones, so they win when both
    // cannot hold. With the default centre (318, 240) left goes from 10 to 11, then 11 + 616
    // passes 626 and it returns to 10. Top goes from 6 to 10, and the rectangle is (10, 10, 626,
    // 478).
    if (left < 11)
        left = 11;
    if (left + w > 626)
        left = 626 - w;
    if (top < 10)
        top = 10;
    if (top + h > 600)
        top = 600 - h;
    rect->Set(int(left), int(top), int(left) + w, int(top) + h);
}

// Outlines the same rectangle TakeThumbnail copies, so the box on screen matches the captured
// picture's limits.
void CBrickLayout::ShowThumbnailCaptureArea(CFrameInterface* target) const
{
    if (!target || !m_ShowCaptureRect)
        return;
    CRect rect;
    GetThumbnailCaptureRect(&rect);
    target->Box(&rect, CColor(100, 255, 100, 255));
}

void CBrickLayout::CaptureThumbnail(bool force)
{
    CaptureThumbnail(force, pOrbalithTheGame ? pOrbalithTheGame->GetpGameBufferFrame() : nullptr);
}

void CBrickLayout::CaptureThumbnail(bool force, CFrame* source)
{
    if (!source || !GetIsWriteable())
        return;
    if (!force) {
        // An unforced capture runs only when the whole-level checksum differs from the one
        // TakeThumbnail stored last time.
        if (!m_AutomaticThumbnail || CaulculateCRCForBrickLayout(eWholeLevel) == m_CRCOfLayoutAtTimeOfLastCatupre)
            return;
    } else {
        // A forced capture switches automatic ones off, so a later unforced call does not replace
        // the picture chosen by hand.
        m_AutomaticThumbnail = false;
    }
    // The capture comes before the save so that the new blob and its checksum reach the file
    // together. Decoding the blob afterwards replaces the captured frame, so the board shows the
    // picture with its JPEG losses.
    TakeThumbnail(source);
    Save();
    DecompressThumbnail();

    CRivOZodeze* board = CRivOZodeze::Instance();
    board->Set(GetThumbnail(), 10.0f, false);
    const CJString updated("Thumbnail Updated");
    board->AddLine(&updated, CRivOZodeze::eMedium);
    CJString size;
    size.AppendFormat("%u bytes", m_CompressedThumbnailSize);
    board->AddLine(&size, CRivOZodeze::eMedium);
}

bool CBrickLayout::TakeThumbnail(CFrame* source)
{
    if (!source)
        return false;
    // Stored even when the encoding below fails; CaptureThumbnail compares against it on its next
    // unforced call.
    m_CRCOfLayoutAtTimeOfLastCatupre = CaulculateCRCForBrickLayout(eWholeLevel);

    // 32-bit at every depth: it is kept as a JPEG, which is written from 24- or 32-bit pixels.
    delete m_pThumbnail;
    m_pThumbnail = new CFrame;
    m_pThumbnail->Initialize(kThumbnailWidth, kThumbnailHeight, 32);

    CRect area;
    GetThumbnailCaptureRect(&area);
    CFrame captured;
    captured.Initialize(unsigned(area.right - area.left), unsigned(area.bottom - area.top), 32);
    source->RemoveAllDynamicProperties();
    CRect to(0, 0, area.right - area.left, area.bottom - area.top);
    // Copied at its own size first; the scaling is left to the Render call below, which works from
    // this copy.
    captured.Blit(source, &area, &to, &BlitNormal);
    ForceAlphaOpaque(&captured);

    uint32_t flags = 0;
    if (m_SharpThumbnail)
        flags |= CBlitXParams::kHighQualityFilter;
    // Each axis has its own scale, since the rounded area is not exactly 105:80. For a 616 x 468
    // area they are about 0.1705 and 0.1709.
    const CBlitXParams blit(&captured, 0.0f, 0.0f, 0.0f, float(kThumbnailWidth) / float(to.right),
                            float(kThumbnailHeight) / float(to.bottom), CFrameInterface::WHITE, flags);
    m_pThumbnail->Render(blit);
    return CompressThumbnail();
}

// The old blob is replaced only once the new bytes are in hand, so a failed encoding leaves the
// previous thumbnail stored.
bool CBrickLayout::CompressThumbnail()
{
    if (!m_pThumbnail)
        return false;
    CFile file;
    file.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE);
    if (!CJPEGFileIO::SaveJPEGToOpenFile(m_pThumbnail, &file, m_CompressionQuality))
        return false;
    // The length is read while the buffer is still attached to the file. After DetachBuffer the
    // bytes belong to this method, which either frees them or hands them to the level.
    const int64_t length = file.GetLength();
    unsigned char* bytes = file.GetFileBuf()->DetachBuffer();
    if (!bytes || length <= 0) {
        delete[] bytes;
        return false;
    }
    delete[] m_pCompressedThumbnail;
    m_pCompressedThumbnail = bytes;
    m_CompressedThumbnailSize = unsigned(length);
    return true;
}

bool CBrickLayout::DecompressThumbnail()
{
    // The old frame goes first, so every false return leaves the pointer null. GetThumbnail relies
    // on that to choose the folder picture.
    delete m_pThumbnail;
    m_pThumbnail = nullptr;
    if (!m_pCompressedThumbnail || !m_CompressedThumbnailSize)
        return false;
    // Decoded at 32 bits, as a capture keeps it: the pages draw it with the transparent mask,
    // which has no 24-bit to 565 function, so a 24-bit thumbnail would not show at 16 bits.
    auto* frame = new CFrame;
    if (!CJPEGFileIO::LoadJPEGFromMemory(frame, m_pCompressedThumbnail, m_CompressedThumbnailSize, 32)) {
        // A damaged picture is refused; the level shows the folder picture instead.
        delete frame;
        CJString message("The thumbnail of the level \"");
        message += GetDisplayName();
        message += "\" is damaged and was not shown.";
        HalOutputDebugString(message.GetCharPtr());
        return false;
    }
    CFrameFilter compact;
    compact.Filter(frame);
    m_pThumbnail = frame;
    return true;
}

// The frame stays owned by the level, and the next capture or decode deletes it, so callers should
// not keep the pointer. The folder picture is cached in the same field, so a damaged blob is not
// decoded again on each call.
CFrame* CBrickLayout::GetThumbnail()
{
    if (!m_pThumbnail && m_pCompressedThumbnail)
        DecompressThumbnail();
    if (!m_pThumbnail) {
        m_pThumbnail = new CFrame;
        m_pThumbnail->Initialize(kThumbnailWidth, kThumbnailHeight, CFrame::GetDefaultGraphicBitDepth());
        if (CFrame* folder = DefaultFrameList.GetObject(DefaultFrameList.FindNoFail("Large Folder")))
            m_pThumbnail->Blit(folder, 0, 0, &BlitNormal);
    }
    return m_pThumbnail;
}

// ======================================================================================
// The tested state
// ======================================================================================

namespace {

// The level's checksum as the tested state compares it: as saved, or as it is now while the
// level editor is open.
unsigned int CurrentChecksum(const CBrickLayout* level)
{
    // The cast is needed because the checksum method is not const.
    return IsLevelEditorActive()
               ? const_cast<CBrickLayout*>(level)->CaulculateCRCForBrickLayout(CBrickLayout::eBricksOnly)
               : level->m_CRCWhenSaved;
}

// A round whose result may be recorded: a level edited in this product, no cheat, not Kids.
bool MayRecordTestedState()
{
    // Judges the round being played, taken from the playfield, and answers false when it has no
    // level.
    CPlayfield* playfield = CPlayfield::Instance();
    const CBrickLayout* played = playfield->GetBrickLayout();
    return played && played->m_HasBeenEditedInOrbalithQuenzara &&
           !CStats::Instance()->GetCurrentGameStats()->m_UsedCheat && playfield->GetDifficultyType() != 0;
}

}  // namespace

bool CBrickLayout::GetHasLevelBeenTested(CJString* out) const
{
    if (out)
        out->Empty();
    // Both marks are bricks-only checksums, so a change to a brick's placement invalidates them,
    // while a new tint or decoration does not.
    const unsigned int current = CurrentChecksum(this);
    const bool completed = current == m_HasBeenCompletedWithCRC;
    const bool rings = current == m_Got5RingsWithCRC;
    if (out) {
        if (!completed)
            *out += "Level";
        if (!rings) {
            if (!completed)
                *out += " and ";
            *out += "Rings";
        }
    }
    return completed && rings;
}

bool CBrickLayout::GetHasLevelBeenTestedForRings() const { return CurrentChecksum(this) == m_Got5RingsWithCRC; }

bool CBrickLayout::SetLevelHasBeenTested(float seconds)
{
    // A time of exactly 300 seconds still counts.
    if (!MayRecordTestedState() || seconds > 300.0f)
        return false;
    const unsigned int crc = CaulculateCRCForBrickLayout(eBricksOnly);
    if (crc == m_HasBeenCompletedWithCRC)
        return false;
    m_HasBeenCompletedWithCRC = crc;
    Save();
    return true;
}

// The best ring count belongs to one layout. A new checksum overwrites it even with a lower
// number: a stored 7 becomes 5. On an unchanged layout only a higher count is saved, and the
// answer is still false because the tested state did not change.
bool CBrickLayout::SetLevelsRingsHaveBeenTested(unsigned int rings)
{
    if (!MayRecordTestedState())
        return false;
    const unsigned int crc = CaulculateCRCForBrickLayout(eBricksOnly);
    if (crc != m_Got5RingsWithCRC) {
        m_Got5RingsWithCRC = crc;
        m_BestNumberOfRings = rings;
        Save();
        return true;
    }
    if (rings > m_BestNumberOfRings) {
        m_BestNumberOfRings = rings;
        Save();
    }
    return false;
}

void CBrickLayout::PreWriteCleanUp()
{
    CObject::PreWriteCleanUp();
    // Done before the fields below are rewritten; the second undo call at the end sees them in
    // their final state.
    if (m_pUndo)
        m_pUndo->SetAutomaticCheckpointIfDifferentThanLastCheckpoint(this);
    m_CRCWhenSaved = CaulculateCRCForBrickLayout(eBricksOnly);
    CVersion::GetVersionNumerWithProgramNameString(&m_NameOfEditorUsed);
    // AppendFormat adds to the text, so without this each save would lengthen the version.
    m_VersionOfEditorUsed.Empty();
    m_VersionOfEditorUsed.AppendFormat("%d", CVersion::GetBuildNumber());
    // Needs the checksum assigned above, and is true only when both marks match it.
    m_WasCurrentVersionTested = m_CRCWhenSaved == m_HasBeenCompletedWithCRC && m_CRCWhenSaved == m_Got5RingsWithCRC;
    if (m_pUndo)
        m_pUndo->PreventCurrentStateFromBeingSavedAsUndoCheckpoint(this);
}
