// The image-file handlers: the TGA reader and run-length writer, the in-place rewrite of plain
// TGA sources, PNG decoding, JPEG round trips, and damaged or truncated files of each kind.

#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FatalCatcher.h"
#include "runtime/File.h"
#include "image/Frame.h"
#include "image/FrameFilters.h"
#include "image/FrameImageIO.h"
#include "ImageFileTestSupport.h"
#include "image/JPEGFileIO.h"
#include "runtime/MemFile.h"
#include "image/PNGFileIO.h"
#include "image/TGAFileIO.h"

namespace {

// The raw 32-bit value (A << 24 | R << 16 | G << 8 | B) of buffer pixel (x, y) of a plain frame.
uint32_t Pixel32At(const CFrame& frame, unsigned int x, unsigned int y)
{
    const unsigned char* p = frame.GetBuffer() + (size_t(frame.GetYTable()[y]) + x) * 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutPixel(CFrame* frame, unsigned int x, unsigned int y, uint32_t value)
{
    const unsigned int bytes = frame->GetBytesPerPixel();
    unsigned char* p = frame->GetBuffer() + (size_t(frame->GetYTable()[y]) + x) * bytes;
    for (unsigned int i = 0; i < bytes; ++i)
        p[i] = uint8_t(value >> (8 * i));
}

// Loads a file of the data folder through a handler with an empty chain (no filter runs).
bool LoadWith(CFrameImageIO* handler, const char* path, CFrame* frame)
{
    handler->SetFullPath(CJString(path));
    CFrameFilter noFilters;
    return handler->LoadAndProcessFrame(frame, &noFilters, 0);
}

CBytes BGRA(std::initializer_list<uint32_t> pixels)
{
    CBytes out;
    for (uint32_t v : pixels)
        out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    return out;
}

}  // namespace

class ImageFileIOTest : public CImageFolderTest {};

// ---- TGA writing ----

TEST_F(ImageFileIOTest, TGAWriterUsesRunAndRawPacketsPerRow)
{
    const uint32_t A = 0xFF102030, B = 0x80405060, C = 0x01020304;
    struct {
        std::vector<uint32_t> row;
        CBytes packets;
    } cases[] = {
        // A, B, C, C: a raw packet of two pixels, then a run of two.
        {{A, B, C, C}, [&] {
             CBytes p = {0x01};
             CBytes pixels = BGRA({A, B});
             p.insert(p.end(), pixels.begin(), pixels.end());
             p.push_back(0x81);
             CBytes c = BGRA({C});
             p.insert(p.end(), c.begin(), c.end());
             return p;
         }()},
        // A, B: two raw packets of one pixel.
        {{A, B}, [&] {
             CBytes p = {0x00};
             CBytes a = BGRA({A});
             p.insert(p.end(), a.begin(), a.end());
             p.push_back(0x00);
             CBytes b = BGRA({B});
             p.insert(p.end(), b.begin(), b.end());
             return p;
         }()},
    };
    for (const auto& c : cases) {
        CFrame frame;
        frame.Initialize(unsigned(c.row.size()), 1, 32);
        for (unsigned int x = 0; x < c.row.size(); ++x)
            PutPixel(&frame, x, 0, c.row[x]);
        CBytes file;
        ASSERT_TRUE(CTGAFileIO::EncodeTGA(&frame, &file));
        const CBytes header = TGAHeader(10, uint16_t(c.row.size()), 1, 32, 0);
        ASSERT_GE(file.size(), header.size());
        EXPECT_EQ(CBytes(file.begin(), file.begin() + 18), header);
        EXPECT_EQ(CBytes(file.begin() + 18, file.end()), c.packets);
    }
}

TEST_F(ImageFileIOTest, TGAWriterGivesPalettelessEightBitFramesAGreyRamp)
{
    CFrame frame;
    frame.Initialize(3, 2, 8);
    CBytes file;
    ASSERT_TRUE(CTGAFileIO::EncodeTGA(&frame, &file));
    ASSERT_GE(file.size(), size_t(18 + 768));
    EXPECT_EQ(file[1], 1);   // colour map present
    EXPECT_EQ(file[2], 9);   // colour-mapped run-length
    EXPECT_EQ(file[5] | file[6] << 8, 256);
    EXPECT_EQ(file[7], 24);
    for (unsigned int i = 0; i < 256; ++i)
        for (unsigned int k = 0; k < 3; ++k)
            ASSERT_EQ(file[18 + i * 3 + k], i) << i;
}

TEST_F(ImageFileIOTest, TGAWrittenAndReadBackKeepsEveryPixel)
{
    CFrame frame;
    frame.Initialize(130, 3, 32);  // rows longer than one packet, runs and raw stretches
    for (unsigned int y = 0; y < 3; ++y)
        for (unsigned int x = 0; x < 130; ++x)
            PutPixel(&frame, x, y, (x % 7 < 3) ? 0xFF0000FFu : 0x80000000u + x * 0x010203u + y);
    CTGAFileIO writer;
    ASSERT_TRUE(writer.Save(&frame, "Out/Frame.TGA", FILE_MAKE_FOLDERS));
    CTGAFileIO reader;
    CFrame back;
    back.Initialize(1, 1, 32);  // any other size: reallocated at the requested depth
    const CBytes bytes = ReadFileBytes(Data("Out/Frame.TGA"));
    ASSERT_EQ(reader.ReadBitsFromBuffer(&back, bytes.data(), bytes.size(), "Out/Frame.TGA", 32), 130u);
    ASSERT_EQ(back.GetHeight(), 3u);
    for (unsigned int y = 0; y < 3; ++y)
        for (unsigned int x = 0; x < 130; ++x)
            ASSERT_EQ(Pixel32At(back, x, y), Pixel32At(frame, x, y)) << x << "," << y;
}

// ---- TGA reading ----

TEST_F(ImageFileIOTest, TwentyFourBitTGAInThirtyTwoBitFrameMakesOnlyPureBlackTransparent)
{
    CBytes file = TGAHeader(2, 4, 1, 24, 0x20);
    file.insert(file.end(), {0, 0, 0, /**/ 0, 0, 1, /**/ 1, 0, 0, /**/ 255, 255, 255});
    CTGAFileIO reader;
    CFrame frame;
    ASSERT_EQ(reader.ReadBitsFromBuffer(&frame, file.data(), file.size(), "x.TGA", 32), 4u);
    EXPECT_EQ(Pixel32At(frame, 0, 0), 0x00000000u);
    EXPECT_EQ(Pixel32At(frame, 1, 0), 0xFF010000u);
    EXPECT_EQ(Pixel32At(frame, 2, 0), 0xFF000001u);
    EXPECT_EQ(Pixel32At(frame, 3, 0), 0xFFFFFFFFu);
}

TEST_F(ImageFileIOTest, TGARowOrderFollowsTheDescriptor)
{
    // Two rows of one pixel: the file's first row is red, the second blue.
    for (uint8_t descriptor : {uint8_t(0x00), uint8_t(0x20)}) {
        CBytes file = TGAHeader(2, 1, 2, 32, descriptor);
        file.insert(file.end(), {0, 0, 255, 255, /**/ 255, 0, 0, 255});
        CTGAFileIO reader;
        CFrame frame;
        ASSERT_EQ(reader.ReadBitsFromBuffer(&frame, file.data(), file.size(), "x.TGA", 32), 1u);
        const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu;
        EXPECT_EQ(Pixel32At(frame, 0, 0), descriptor ? red : blue) << int(descriptor);
        EXPECT_EQ(Pixel32At(frame, 0, 1), descriptor ? blue : red) << int(descriptor);
    }
}

TEST_F(ImageFileIOTest, DamagedAndTruncatedTGAsFailWithoutReadingPastTheirData)
{
    CBytes plainShort = TGAHeader(2, 4, 4, 32, 0);
    plainShort.resize(plainShort.size() + 4 * 4 * 4 - 1);
    CBytes runShort = TGAHeader(10, 4, 2, 32, 0);
    runShort.insert(runShort.end(), {0x83, 1, 2, 3, 4, 0x81, 5, 6});  // second packet cut off
    CBytes headerOnly = TGAHeader(10, 4, 2, 32, 0);
    CBytes colorMapped = TGAHeader(2, 1, 1, 32, 0);
    colorMapped[1] = 1;
    CBytes sixteenBit = TGAHeader(2, 1, 1, 16, 0);
    CBytes tooShortForHeader(10, 0);
    for (const CBytes* file : {&plainShort, &runShort, &headerOnly, &colorMapped, &sixteenBit, &tooShortForHeader}) {
        CTGAFileIO reader;
        CFrame frame;
        // Exact-size copies, so a read past the end is caught by the address checker.
        std::unique_ptr<unsigned char[]> copy(new unsigned char[file->size()]);
        std::memcpy(copy.get(), file->data(), file->size());
        EXPECT_EQ(reader.ReadBitsFromBuffer(&frame, copy.get(), file->size(), "bad.TGA", 32), 0u);
        EXPECT_FALSE(CFrameImageIO::GetLastError().IsEmpty());
    }
}

TEST_F(ImageFileIOTest, RunLengthPacketPastTheRowEndFailsTheLoadNamingTheRow)
{
    // Rows of four pixels: one raw pixel, then a run of five starting three pixels before the end.
    CBytes file = TGAHeader(10, 4, 2, 32, 0x20);
    file.insert(file.end(), {0x03, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4});  // row 0 whole
    file.insert(file.end(), {0x00, 9, 9, 9, 9, 0x84, 7, 7, 7, 7});                    // row 1 broken
    CTGAFileIO reader;
    CFrame frame;
    unsigned int read = 1;
    const FatalResult result =
        CatchFatal([&] { read = reader.ReadBitsFromBuffer(&frame, file.data(), file.size(), "Art/Broken.TGA", 32); });
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(frame.GetBuffer(), nullptr);
    EXPECT_STREQ(CFrameImageIO::GetLastError().GetCharPtr(),
                 "The TGA you loaded 'Art/Broken.TGA' is corrupt (line 1).");
}

TEST_F(ImageFileIOTest, RunLengthTGAsThatDeclareMoreThanTheirDataCanHoldAreRefusedBeforeAllocating)
{
    // 65535 x 4000 pixels from 6 packets of 5 bytes: at most 768 pixels. Refused at once; the
    // same packets for an image they can fill still load.
    CBytes bomb = TGAHeader(10, 65535, 4000, 32, 0);
    CBytes fits = TGAHeader(10, 128, 6, 32, 0);
    for (CBytes* file : {&bomb, &fits})
        for (int i = 0; i < 6; ++i)
            file->insert(file->end(), {0xFF, 1, 2, 3, 255});
    CTGAFileIO reader;
    CFrame frame;
    EXPECT_EQ(reader.ReadBitsFromBuffer(&frame, bomb.data(), bomb.size(), "Art/Bomb.TGA", 32), 0u);
    EXPECT_STREQ(CFrameImageIO::GetLastError().GetCharPtr(),
                 "The TGA \"Art/Bomb.TGA\" declares more pixels than its data can hold.");
    EXPECT_EQ(frame.GetBuffer(), nullptr);
    EXPECT_EQ(reader.ReadBitsFromBuffer(&frame, fits.data(), fits.size(), "Art/Fits.TGA", 32), 128u);
}

TEST_F(ImageFileIOTest, PlainTGASourceIsRewrittenAsRunLengthOnFirstLoad)
{
    CBytes file = TGAHeader(2, 3, 2, 32, 0);
    for (int i = 0; i < 6; ++i)
        file.insert(file.end(), {uint8_t(10 * i), 0, 0, 255});
    WriteFileBytes(Data("Art/Plain.tga"), file);

    CTGAFileIO handler;
    CFrame frame;
    ASSERT_TRUE(LoadWith(&handler, "Art/Plain.TGA", &frame));
    const CBytes rewritten = ReadFileBytes(Data("Art/Plain.tga"));
    ASSERT_GE(rewritten.size(), size_t(18));
    EXPECT_EQ(rewritten[2], 10);
    EXPECT_FALSE(Exists(Data("Art/Plain.TGA")));  // the existing file was replaced, whatever the case

    // The rewritten file holds the same image.
    CTGAFileIO again;
    CFrame reread;
    ASSERT_TRUE(LoadWith(&again, "Art/Plain.TGA", &reread));
    for (unsigned int y = 0; y < 2; ++y)
        for (unsigned int x = 0; x < 3; ++x)
            EXPECT_EQ(Pixel32At(reread, x, y), Pixel32At(frame, x, y));
    EXPECT_EQ(Pixel32At(frame, 0, 1), 0xFF000000u);  // bottom-up file: its first pixel is the bottom row's
}

TEST_F(ImageFileIOTest, WriteProtectedPlainTGAStopsTheProgram)
{
    CBytes file = TGAHeader(2, 1, 1, 32, 0);
    file.insert(file.end(), {1, 2, 3, 255});
    WriteFileBytes(Data("Art/Locked.TGA"), file);
    // The file layer's answer depends on who runs the test (the superuser may write every
    // file): the check is replaced by one that finds the file write protected.
    static std::string s_Asked;
    const CFrameImageIO::CWritableCheck previous = CFrameImageIO::SetWritableCheck([](const char* path, unsigned int) {
        s_Asked = path;
        return false;
    });
    CTGAFileIO handler;
    CFrame frame;
    const FatalResult result = CatchFatal([&] { LoadWith(&handler, "Art/Locked.TGA", &frame); });
    CFrameImageIO::SetWritableCheck(previous);
    EXPECT_EQ(s_Asked, "Art/Locked.TGA");
    EXPECT_EQ(ReadFileBytes(Data("Art/Locked.TGA")), file);
    EXPECT_TRUE(result.exited);
    EXPECT_NE(result.output.find("'Art/Locked.TGA' is an uncompressed TGA and is write protected.  The game "
                                 "automatically creates compressed TGAs when it finds uncompressed ones."),
              std::string::npos);
    EXPECT_NE(result.output.find("You need to check it out and re-run the game."), std::string::npos);
}

TEST_F(ImageFileIOTest, ImageNameLookupByRegisteredExtensions)
{
    EXPECT_EQ(CFrameImageIO::GetNumberOfRegisteredFileExtensions(), 2u);
    EXPECT_STREQ(CFrameImageIO::GetRegisteredFileExtensionWithDot(0), ".TGA");
    EXPECT_STREQ(CFrameImageIO::GetRegisteredFileExtensionWithDot(1), ".PNG");
    std::unique_ptr<CFrameImageIO> png(CFrameImageIO::CreateImageIOForExtension(".png"));
    ASSERT_TRUE(png);
    EXPECT_STREQ(png->GetExtensionWithDot(), ".PNG");
    EXPECT_EQ(CFrameImageIO::CreateImageIOForExtension(".JPG"), nullptr);

    WriteFileBytes(Data("Art/one.tga"), TGAHeader(10, 0, 0, 32, 0));
    std::unique_ptr<CFrameImageIO> found(CFrameImageIO::CreateCompatibleImageIOForExistingFile("Art", "one", 0));
    ASSERT_TRUE(found);
    EXPECT_STREQ(found->GetFullPath().GetCharPtr(), "Art/one.TGA");
    EXPECT_EQ(CFrameImageIO::CreateCompatibleImageIOForExistingFile("Art", "none", 0), nullptr);

    // A TGA and a PNG of one name cannot both be meant.
    WriteFileBytes(Data("Art/one.png"), MakePNG(1, 1, 6, 8, {1, 2, 3, 4}));
    const FatalResult result = CatchFatal([&] { CFrameImageIO::CreateCompatibleImageIOForExistingFile("Art", "one", 0); });
    EXPECT_TRUE(result.exited);
    EXPECT_NE(result.output.find("Fatal Error loading a frame"), std::string::npos);
    EXPECT_NE(result.output.find("\"Art/one.TGA\" has more than one image file of the same name saved in the same "
                                 "directior."),
              std::string::npos);
}

// ---- PNG ----

TEST_F(ImageFileIOTest, PNGRGBAndRGBALoadWithChannelsInFrameOrder)
{
    struct {
        int colorType, bitDepth;
        CBytes samples;
        unsigned int depth;
        uint32_t first, second;
    } cases[] = {
        {6, 8, {10, 20, 30, 40, 250, 251, 252, 0}, 32, 0x280A141Eu, 0x00FAFBFCu},
        {2, 8, {10, 20, 30, 250, 251, 252}, 24, 0x0A141Eu, 0xFAFBFCu},
        // 16 bits a channel keep their high bytes.
        {6, 16, {10, 99, 20, 99, 30, 99, 40, 99, 250, 1, 251, 1, 252, 1, 255, 255}, 32, 0x280A141Eu, 0xFFFAFBFCu},
    };
    for (const auto& c : cases) {
        WriteFileBytes(Data("Art/p.png"), MakePNG(2, 1, c.colorType, c.bitDepth, c.samples));
        CPNGFileIO handler;
        CFrame frame;
        ASSERT_TRUE(LoadWith(&handler, "Art/p.PNG", &frame)) << c.colorType << "/" << c.bitDepth;
        ASSERT_EQ(frame.GetBitDepth(), c.depth);
        ASSERT_EQ(frame.GetWidth(), 2u);
        const unsigned int bytes = c.depth / 8;
        auto raw = [&](unsigned int x) {
            uint32_t v = 0;
            for (unsigned int i = 0; i < bytes; ++i)
                v |= uint32_t(frame.GetBuffer()[x * bytes + i]) << (8 * i);
            return v;
        };
        EXPECT_EQ(raw(0), c.first);
        EXPECT_EQ(raw(1), c.second);
    }
}

TEST_F(ImageFileIOTest, PNGOfOtherKindsOrDamagedFailsAndLeavesNoPixels)
{
    const CBytes good = MakePNG(4, 4, 6, 8, CBytes(64, 7));
    CBytes badCrc = good;
    badCrc[good.size() - 20] ^= 0x55;  // inside the image data
    const CBytes truncated(good.begin(), good.begin() + long(good.size()) - 30);
    struct {
        const char* what;
        CBytes file;
        bool knownKind;
    } cases[] = {
        {"palette", MakePNG(2, 2, 3, 8, CBytes(4, 1)), false},
        {"grey", MakePNG(2, 2, 0, 8, CBytes(4, 1)), false},
        {"grey with alpha", MakePNG(2, 2, 4, 8, CBytes(8, 1)), false},
        {"damaged data", badCrc, true},
        {"truncated", truncated, true},
        {"not a PNG", CBytes(40, 0x42), false},
    };
    for (const auto& c : cases) {
        CPNGFileIO handler;
        EXPECT_EQ(handler.GetBitDepth(c.file.data(), c.file.size()) != 0, c.knownKind) << c.what;
        WriteFileBytes(Data("Art/bad.png"), c.file);
        CFrame frame;
        frame.Initialize(2, 2, 32);
        EXPECT_FALSE(LoadWith(&handler, "Art/bad.PNG", &frame)) << c.what;
        if (c.knownKind) {
            EXPECT_EQ(frame.GetBuffer(), nullptr) << c.what;
        }
        EXPECT_FALSE(CFrameImageIO::GetLastError().IsEmpty()) << c.what;
    }
}

// ---- JPEG ----

namespace {
// The sampling factors (h << 4 | v) of each component in the frame header of a baseline JPEG.
std::vector<int> SamplingFactors(const CBytes& jpeg)
{
    for (size_t i = 2; i + 10 < jpeg.size(); ++i) {
        if (jpeg[i] != 0xFF || jpeg[i + 1] != 0xC0)
            continue;
        const int components = jpeg[i + 9];
        std::vector<int> factors;
        for (int c = 0; c < components; ++c)
            factors.push_back(jpeg[i + 10 + c * 3 + 1]);
        return factors;
    }
    return {};
}
}  // namespace

TEST_F(ImageFileIOTest, JPEGRoundTripKeepsColoursAndQualityChoosesSubsampling)
{
    CFrame frame;
    frame.Initialize(16, 16, 24);
    for (unsigned int y = 0; y < 16; ++y)
        for (unsigned int x = 0; x < 16; ++x)
            PutPixel(&frame, x, y, x < 8 ? 0xFF0000u : 0x0000FFu);  // red left, blue right
    ASSERT_TRUE(CJPEGFileIO::SaveJPEG(&frame, "Shots/q90.jpg", 90, FILE_MAKE_FOLDERS));
    ASSERT_TRUE(CJPEGFileIO::SaveJPEG(&frame, "Shots/q89.jpg", 89, 0));
    EXPECT_EQ(SamplingFactors(ReadFileBytes(Data("Shots/q90.jpg"))), (std::vector<int>{0x11, 0x11, 0x11}));
    EXPECT_EQ(SamplingFactors(ReadFileBytes(Data("Shots/q89.jpg"))), (std::vector<int>{0x22, 0x11, 0x11}));

    CFrame back;
    ASSERT_TRUE(CJPEGFileIO::LoadJPEG(&back, "Shots/q90.jpg", 0));
    ASSERT_EQ(back.GetBitDepth(), 24u);
    ASSERT_EQ(back.GetWidth(), 16u);
    ASSERT_EQ(back.GetHeight(), 16u);
    const unsigned char* red = back.GetBuffer() + (size_t(back.GetYTable()[4]) + 2) * 3;
    const unsigned char* blue = back.GetBuffer() + (size_t(back.GetYTable()[4]) + 13) * 3;
    EXPECT_GT(red[2], 230);  // B, G, R bytes
    EXPECT_LT(red[0], 25);
    EXPECT_LT(red[1], 25);
    EXPECT_GT(blue[0], 230);
    EXPECT_LT(blue[2], 25);
}

TEST_F(ImageFileIOTest, DamagedJPEGFailsAndLeavesTheFrameAsItWas)
{
    CFrame source;
    source.Initialize(8, 8, 24);
    ASSERT_TRUE(CJPEGFileIO::SaveJPEG(&source, "good.jpg", 75, 0));
    const CBytes good = ReadFileBytes(Data("good.jpg"));
    CBytes scrambled = good;
    for (size_t i = 20; i < scrambled.size(); ++i)
        scrambled[i] = uint8_t(scrambled[i] * 31 + 7);
    const CBytes cases[] = {
        CBytes(good.begin(), good.begin() + 40),  // ends inside the headers
        scrambled,
        CBytes{0xFF, 0xD8, 0xFF},
        CBytes(50, 0),
    };
    for (const CBytes& bytes : cases) {
        CFrame frame;
        frame.Initialize(3, 3, 32);
        unsigned char* before = frame.GetBuffer();
        EXPECT_FALSE(CJPEGFileIO::LoadJPEGFromMemory(&frame, bytes.data(), bytes.size()));
        EXPECT_EQ(frame.GetBuffer(), before);
        EXPECT_EQ(frame.GetBitDepth(), 32u);
    }
    EXPECT_FALSE(CJPEGFileIO::LoadJPEG(nullptr, "good.jpg", 0));
    CFrame missing;
    EXPECT_FALSE(CJPEGFileIO::LoadJPEG(&missing, "missing.jpg", 0));
}

// ---- Bombs: sizes the data cannot hold are refused before anything is allocated ----

TEST_F(ImageFileIOTest, PNGsThatDeclareMoreThanTheirDataCanHoldAreRefused)
{
    // 8000 x 8000 RGBA (within the size limit) from about 70 bytes: deflate cannot pack the rows
    // that far, so the frame is never allocated.
    CBytes bomb = MakePNG(1, 1, 6, 8, {1, 2, 3, 4});
    for (const size_t at : {size_t(16), size_t(20)})  // IHDR width and height, big-endian
        bomb[at + 2] = 0x1F, bomb[at + 3] = 0x40;
    const uint32_t crc = uint32_t(crc32(0, bomb.data() + 12, 17));  // "IHDR" and its 13 bytes
    for (int i = 0; i < 4; ++i)
        bomb[29 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    CPNGFileIO handler;
    CFrame frame;
    EXPECT_EQ(handler.ReadBitsFromBuffer(&frame, bomb.data(), bomb.size(), "Art/Bomb.png", 32), 0u);
    EXPECT_STREQ(CFrameImageIO::GetLastError().GetCharPtr(),
                 "The PNG \"Art/Bomb.png\" declares more pixels than its data can hold.");
    EXPECT_EQ(frame.GetBuffer(), nullptr);

    // A 1 x 1 PNG whose text chunk declares 1.2 GB: refused at the chunk, not read into memory.
    CBytes text = MakePNG(1, 1, 6, 8, {1, 2, 3, 4});
    const CBytes chunk = {0x48, 0x00, 0x00, 0x00, 't', 'E', 'X', 't', 'K', 'e', 'y', 0, 'v'};
    text.insert(text.begin() + 33, chunk.begin(), chunk.end());  // after the signature and IHDR
    EXPECT_EQ(handler.ReadBitsFromBuffer(&frame, text.data(), text.size(), "Art/Text.png", 32), 0u);
    EXPECT_NE(std::string(CFrameImageIO::GetLastError().GetCharPtr()).find("The PNG \"Art/Text.png\" is damaged"),
              std::string::npos)
        << CFrameImageIO::GetLastError().GetCharPtr();
    EXPECT_EQ(frame.GetBuffer(), nullptr);
}

TEST_F(ImageFileIOTest, JPEGsThatDeclareMoreThanTheirDataCanHoldOrCMYKAreRefusedWithAReason)
{
    CFrame source;
    source.Initialize(8, 8, 24);
    ASSERT_TRUE(CJPEGFileIO::SaveJPEG(&source, "small.jpg", 75, 0));
    CBytes bomb = ReadFileBytes(Data("small.jpg"));
    // The frame header's height and width (big-endian, after the marker, length and precision).
    bool patched = false;
    for (size_t i = 2; i + 9 < bomb.size() && !patched; ++i)
        if (bomb[i] == 0xFF && bomb[i + 1] == 0xC0) {
            bomb[i + 5] = 0x1F, bomb[i + 6] = 0x40;  // 8000
            bomb[i + 7] = 0x1F, bomb[i + 8] = 0x40;
            patched = true;
        }
    ASSERT_TRUE(patched);
    CFrame frame;
    EXPECT_FALSE(CJPEGFileIO::LoadJPEGFromMemory(&frame, bomb.data(), bomb.size()));
    EXPECT_STREQ(CFrameImageIO::GetLastError().GetCharPtr(),
                 "The JPEG was refused: it declares more pixels (8000 x 8000) than its data can hold.");
    EXPECT_EQ(frame.GetBuffer(), nullptr);

    // Four components: said, not silently dropped.
    CBytes cmyk = ReadFileBytes(Data("small.jpg"));
    for (size_t i = 2; i + 9 < cmyk.size(); ++i)
        if (cmyk[i] == 0xFF && cmyk[i + 1] == 0xC0) {
            // A frame header of four components (the fourth copies the first), scans unchanged.
            const size_t at = i + 9;
            ASSERT_EQ(cmyk[at], 3);
            cmyk[at] = 4;
            cmyk[i + 3] = uint8_t(cmyk[i + 3] + 3);  // the header's length
            const CBytes fourth = {4, cmyk[at + 2], cmyk[at + 3]};
            cmyk.insert(cmyk.begin() + long(at + 10), fourth.begin(), fourth.end());
            break;
        }
    EXPECT_FALSE(CJPEGFileIO::LoadJPEGFromMemory(&frame, cmyk.data(), cmyk.size()));
    EXPECT_STREQ(CFrameImageIO::GetLastError().GetCharPtr(),
                 "The JPEG was refused: it has 4 colour components (CMYK or another colour model); only grey and "
                 "RGB JPEGs are read.");
}
