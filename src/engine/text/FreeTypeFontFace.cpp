// The TrueType face over FreeType: the file is read through a FreeType stream over CFile, so
// faces may live in the data folder or in mounted archives; the pieces read are kept in blocks.
#include "text/FreeTypeFontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "runtime/Fatal.h"
#include "runtime/File.h"
#include "object/FileNameArray.h"
#include "image/Frame.h"
#include "runtime/JString.h"

namespace {

// Read, with the two further bits every face has always opened its file with (0x414).
constexpr unsigned int kFaceOpenFlags = FILE_READ | 0x10 | 0x400;

// FreeType asks for the file in a few hundred small pieces for the printable ASCII glyphs
// alone; each would be a seek and a read through the file layer. The face keeps what it has
// read in blocks of this size, each read from the file once, on first use, so only the parts
// of the file FreeType looks at are ever read or held.
constexpr unsigned int kBlockShift = 14;
constexpr uint64_t kBlockSize = uint64_t(1) << kBlockShift;

unsigned long FreeTypeReadFunc(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count);
void FreeTypeCloseFunc(FT_Stream stream);

}  // namespace

// The open face and everything FreeType reads it through. The file is the stream's descriptor.
class CFreeTypeInternal {
public:
    CFreeTypeInternal(const char* fileName, float pointSize);
    ~CFreeTypeInternal();
    CFreeTypeInternal(const CFreeTypeInternal&) = delete;
    CFreeTypeInternal& operator=(const CFreeTypeInternal&) = delete;

    bool RenderUnicodeCharacter(CRenderedGlyphOutput& output, const CRenderedGlyphInput& input);
    // Copies count bytes from offset on out of the blocks, reading the blocks it needs;
    // answers the bytes copied (fewer at the end of the file or when the file fails).
    unsigned long ReadThroughBlocks(uint64_t offset, unsigned char* buffer, unsigned long count);
    bool CopyGlyphImageToFrame(CFrame* frame, const CColor& color, FT_Bitmap* bitmap, int left, int top);
    [[noreturn]] static void ShowErrorAndExit(const char* message, int error);

    CFile m_File;
    FT_Face m_Face = nullptr;
    float m_PointSize = 0.0f;
    int32_t m_AscenderHeight = 0;
    long m_CharSize = 0;
    FT_StreamRec m_Stream;
    FT_Open_Args m_OpenArgs;
    uint64_t m_FileLength = 0;
    // The blocks of the file read so far (null: not yet read) and how many bytes each holds.
    std::vector<std::unique_ptr<unsigned char[]>> m_Blocks;
    std::vector<uint32_t> m_BlockBytes;

    static FT_Library s_FreeTypeLibrary;
    static int s_TotalFacesOpen;
};

FT_Library CFreeTypeInternal::s_FreeTypeLibrary = nullptr;
int CFreeTypeInternal::s_TotalFacesOpen = 0;

namespace {

unsigned long FreeTypeReadFunc(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    // A count of 0 is a pure seek, which FreeType checks against the size itself.
    if (count == 0)
        return 0;
    CFreeTypeInternal* face = static_cast<CFreeTypeInternal*>(stream->descriptor.pointer);
    return face->ReadThroughBlocks(uint64_t(offset), buffer, count);
}

void FreeTypeCloseFunc(FT_Stream stream)
{
    CFreeTypeInternal* face = static_cast<CFreeTypeInternal*>(stream->descriptor.pointer);
    face->m_File.Close();
}

}  // namespace

CFreeTypeInternal::CFreeTypeInternal(const char* fileName, float pointSize)
{
    if (!s_FreeTypeLibrary) {
        const FT_Error error = FT_Init_FreeType(&s_FreeTypeLibrary);
        if (error) {
            s_FreeTypeLibrary = nullptr;
            ShowErrorAndExit("Could not initialize FreeType library", error);
        }
    }

    // The open is not tested: a file that could not be opened has length 0 and no data, and
    // so fails FT_Open_Face below.
    std::memset(&m_Stream, 0, sizeof(m_Stream));
    m_File.Open(fileName, kFaceOpenFlags);
    m_Stream.base = nullptr;
    m_FileLength = uint64_t(std::max<int64_t>(m_File.GetLength(), 0));
    m_Stream.size = (unsigned long)m_FileLength;
    m_Stream.pos = 0;
    m_Stream.descriptor.pointer = this;
    m_Stream.pathname.pointer = nullptr;
    m_Stream.read = &FreeTypeReadFunc;
    m_Stream.close = &FreeTypeCloseFunc;

    std::memset(&m_OpenArgs, 0, sizeof(m_OpenArgs));
    m_OpenArgs.flags = FT_OPEN_STREAM;
    m_OpenArgs.stream = &m_Stream;
    const FT_Error error = FT_Open_Face(s_FreeTypeLibrary, &m_OpenArgs, 0, &m_Face);
    if (error) {
        m_Face = nullptr;
        m_File.Close();
        // The library stays up for the next face; with no face open it would otherwise
        // never be shut down.
        if (s_TotalFacesOpen == 0) {
            FT_Done_FreeType(s_FreeTypeLibrary);
            s_FreeTypeLibrary = nullptr;
        }
        CJString text(fileName ? fileName : "");
        text += " is not a font file or could not be opened";
        ShowErrorAndExit(text.GetCharPtr(), 0);
    }

    m_PointSize = pointSize;
    // 26.6 fixed point, truncated: 12.7 points give 812, not 813.
    m_CharSize = long(pointSize * 64.0f);
    FT_Set_Char_Size(m_Face, m_CharSize, m_CharSize, 72, 72);
    m_AscenderHeight = 0;
    ++s_TotalFacesOpen;
}

CFreeTypeInternal::~CFreeTypeInternal()
{
    if (m_Face) {
        // FreeType closes the stream, and so the file, through the close callback.
        FT_Done_Face(m_Face);
        m_Face = nullptr;
        --s_TotalFacesOpen;
        if (s_TotalFacesOpen <= 0) {
            s_TotalFacesOpen = 0;
            FT_Done_FreeType(s_FreeTypeLibrary);
            s_FreeTypeLibrary = nullptr;
        }
    }
}

unsigned long CFreeTypeInternal::ReadThroughBlocks(uint64_t offset, unsigned char* buffer, unsigned long count)
{
    unsigned long done = 0;
    while (done < count) {
        const uint64_t position = offset + done;
        if (position >= m_FileLength)
            break;
        const size_t block = size_t(position >> kBlockShift);
        if (m_Blocks.empty()) {
            const size_t blocks = size_t((m_FileLength + kBlockSize - 1) >> kBlockShift);
            m_Blocks.resize(blocks);
            m_BlockBytes.assign(blocks, 0);
        }
        const uint64_t start = uint64_t(block) << kBlockShift;
        const size_t blockBytes = size_t(std::min(kBlockSize, m_FileLength - start));
        // A block the file gave only in part is asked for again.
        if (m_BlockBytes[block] < blockBytes) {
            if (!m_Blocks[block]) {
                m_Blocks[block].reset(new (std::nothrow) unsigned char[blockBytes]);
                if (!m_Blocks[block])
                    break;
            }
            m_File.SeekAbsolute(int64_t(start));
            m_BlockBytes[block] = uint32_t(m_File.Read(m_Blocks[block].get(), blockBytes));
        }
        // What the file could not give ends the read there.
        const size_t within = size_t(position & (kBlockSize - 1));
        if (within >= m_BlockBytes[block])
            break;
        const size_t n = std::min<size_t>(count - done, m_BlockBytes[block] - within);
        std::memcpy(buffer + done, m_Blocks[block].get() + within, n);
        done += (unsigned long)n;
    }
    return done;
}

void CFreeTypeInternal::ShowErrorAndExit(const char* message, int error)
{
    CJString text;
    text.Format("%s\n  error = 0x%04x\n", message, unsigned(error));
    ShowSystemMessage("FATAL ERROR", text.GetCharPtr());
    FatalExit(1);
}

bool CFreeTypeInternal::RenderUnicodeCharacter(CRenderedGlyphOutput& output, const CRenderedGlyphInput& input)
{
    const FT_Error charmapError = FT_Select_Charmap(m_Face, FT_ENCODING_UNICODE);
    if (charmapError)
        ShowErrorAndExit("Invalid charmap.\n", charmapError);

    // An unmapped code gives index 0, the face's missing-glyph shape, rendered like any other.
    const FT_UInt index = FT_Get_Char_Index(m_Face, input.m_CharacterCode);
    if (FT_Load_Glyph(m_Face, index, FT_LOAD_NO_BITMAP))
        return false;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(m_Face->glyph, &glyph) || !glyph)
        return false;
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1)) {
        FT_Done_Glyph(glyph);
        return false;
    }
    FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const bool copied =
        CopyGlyphImageToFrame(output.m_pFrame, input.m_Color, &bitmapGlyph->bitmap, bitmapGlyph->left, bitmapGlyph->top);
    if (copied)
        output.m_Advance = int32_t(m_Face->glyph->advance.x >> 6);
    FT_Done_Glyph(glyph);
    return copied;
}

bool CFreeTypeInternal::CopyGlyphImageToFrame(CFrame* frame, const CColor& color, FT_Bitmap* bitmap, int left,
                                              int top)
{
    const int ascender = int(m_Face->size->metrics.ascender >> 6);
    const int descent = int((-m_Face->size->metrics.descender) >> 6);
    if (m_AscenderHeight == 0)
        m_AscenderHeight = ascender;

    if (!frame || bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
        return false;

    const int width = int(bitmap->width);
    const int rows = int(bitmap->rows);
    const int frameWidth = std::max(width, 1);
    const int frameHeight = std::max(std::max(rows, 1), ascender + descent);
    frame->Initialize(unsigned(frameWidth), unsigned(frameHeight), 32);
    if (!frame->GetBuffer())
        return false;

    if (width > 0 && rows > 0) {
        // The glyph's top row lands ascender - top rows below the ascender line; what falls
        // outside the frame is clipped.
        const int destTop = ascender - top;
        Pixel32* pixels = reinterpret_cast<Pixel32*>(frame->GetBuffer());
        const uint32_t* rowTable = frame->GetYTable();
        const int pitch = bitmap->pitch;
        const Pixel32 colour{uint8_t(color.GetBlue()), uint8_t(color.GetGreen()), uint8_t(color.GetRed()), 0};
        const int firstRow = std::max(0, -destTop);
        const int endRow = std::min(rows, frameHeight - destTop);
        for (int r = firstRow; r < endRow; ++r) {
            // A negative pitch is a bitmap that flows upwards: its top row is stored last.
            const unsigned char* source =
                pitch >= 0 ? bitmap->buffer + size_t(r) * size_t(pitch)
                           : bitmap->buffer + size_t(rows - 1 - r) * size_t(-pitch);
            Pixel32* dest = pixels + rowTable[destTop + r];
            for (int x = 0; x < width; ++x) {
                dest[x] = colour;
                dest[x].a = source[x];
            }
        }
    }
    frame->SetUpperLeftOffset(int16_t(left), 0);
    return true;
}

// ---- CFreeTypeFontFace ----

CFreeTypeFontFace::CFreeTypeFontFace(const char* fileName, float pointSize)
    : m_pInternal(new CFreeTypeInternal(fileName, pointSize))
{
}

CFreeTypeFontFace::~CFreeTypeFontFace()
{
    delete m_pInternal;
}

int CFreeTypeFontFace::GetAscenderHeight() const
{
    return m_pInternal->m_AscenderHeight;
}

long CFreeTypeFontFace::GetCharSize() const
{
    return m_pInternal->m_CharSize;
}

bool CFreeTypeFontFace::Generate32BitCharFrame(CRenderedGlyphOutput& output, const CRenderedGlyphInput& input)
{
    return m_pInternal->RenderUnicodeCharacter(output, input);
}

CFileNameArray* CFreeTypeFontFace::GetTrueTypeFontList()
{
    static CFileNameArray m_TrueTypeFontFileNames;
    return &m_TrueTypeFontFileNames;
}

void CFreeTypeFontFace::BuildTrueTypeFontList()
{
    static bool s_Built = false;
    if (s_Built)
        return;
    CFileEnumInputs request;
    request.SetFileLookInAndExtension("Resources/", "ttf");
    GetTrueTypeFontList()->BuildList(&request, 0);
    s_Built = true;
}

int CFreeTypeFontFace::GetTotalFacesOpen()
{
    return CFreeTypeInternal::s_TotalFacesOpen;
}

bool CFreeTypeFontFace::IsFreeTypeRunning()
{
    return CFreeTypeInternal::s_FreeTypeLibrary != nullptr;
}
