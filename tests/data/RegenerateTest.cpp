// The shipped data is what the generator of the same commit makes: the same files, byte-equal
// texts, object files and sounds, pixel-equal pictures, music of the same decoded length.
#include <gtest/gtest.h>

#include <strings.h>
#include <vorbis/vorbisfile.h>

#include <cstdlib>

#include "DataTestSupport.h"
#include "image/Frame.h"
#include "image/PNGFileIO.h"
#include "image/TGAFileIO.h"

namespace {

// Returns the lower-cased text after the last dot, or "" when there is no dot, so "Rings/Gold.TGA"
// gives "tga" and the comparisons further down need only one spelling.
std::string Extension(const std::string& file)
{
    const size_t dot = file.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : file.substr(dot + 1);
    // The cast to unsigned char matters because std::tolower is undefined for negative values,
    // which a plain char above 127 can be.
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// The picture's pixels, decoded by the engine's own reader ("" when it cannot be read).
std::string DecodePicture(const std::string& path, const std::string& bytes, unsigned int* width, unsigned int* height)
{
    CFrame frame;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    unsigned int read = 0;
    // Whatever is not "png" goes to the TGA reader, so callers must pass pictures only. A PNG is
    // read at the depth it reports itself, a TGA at 32 bits.
    if (Extension(path) == "png") {
        CPNGFileIO png;
        read = png.ReadBitsFromBuffer(&frame, data, bytes.size(), path.c_str(), png.GetBitDepth(data, bytes.size()));
    } else {
        CTGAFileIO tga;
        read = tga.ReadBitsFromBuffer(&frame, data, bytes.size(), path.c_str(), 32);
    }
    // On failure width and height stay as the caller set them.
    if (!read)
        return std::string();
    *width = frame.GetWidth();
    *height = frame.GetHeight();
    // Rows are gathered one by one through the Y table, whose entries count pixels and not bytes,
    // so neither the stored row order nor padding between rows enters the comparison. A 10 x 4
    // frame at 4 bytes a pixel gives four pieces of 40 bytes, 160 in all.
    std::string pixels;
    const size_t row = size_t(frame.GetWidth()) * frame.GetBytesPerPixel();
    for (unsigned int y = 0; y < frame.GetHeight(); ++y)
        pixels.append(reinterpret_cast<const char*>(frame.GetBuffer()) + size_t(frame.GetYTable()[y]) * frame.GetBytesPerPixel(),
                      row);
    return pixels;
}

long long DecodedLength(const std::string& path)
{
    OggVorbis_File vorbis;
    if (ov_fopen(path.c_str(), &vorbis) != 0)
        return -1;
    // The -1 asks for the samples of the whole file, over all its logical streams. An error comes
    // back negative, like the -1 above.
    const long long length = ov_pcm_total(&vorbis, -1);
    // This also closes the file that ov_fopen opened.
    ov_clear(&vorbis);
    return length;
}

}  // namespace

TEST(ShippedDataRegenerates, TheGeneratorMakesTheShippedDataAgain)
{
    CTempFolder work("orbregen");
    ASSERT_TRUE(work.IsValid());
    const std::string made = work / "data";
    const std::string command = std::string("\"") + ORB_STARTER_TOOL + "\" \"" + made + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string shipped = ORB_DATA_DIR;
    const std::vector<std::string> files = FilesBelow(shipped);
    // The loop reads each name from both folders, so a differing list has to end the test here.
    ASSERT_EQ(FilesBelow(made), files) << "run tools/regen-data and commit data/";
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string expected = ReadWholeFile(shipped + "/" + file);
        const std::string actual = ReadWholeFile(made + "/" + file);
        const std::string extension = Extension(file);
        if (extension == "tga" || extension == "png") {
            unsigned int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
            const std::string a = DecodePicture(file, expected, &w1, &h1);
            const std::string b = DecodePicture(file, actual, &w2, &h2);
            // Two unreadable pictures would both decode to "" and count as equal without this
            // check.
            ASSERT_FALSE(a.empty());
            EXPECT_EQ(w1, w2);
            EXPECT_EQ(h1, h2);
            // Comparing inside EXPECT_TRUE keeps raw pixel bytes out of the failure output.
            EXPECT_TRUE(a == b) << "the pixels differ";
        } else if (extension == "ogg") {
            const long long length = DecodedLength(shipped + "/" + file);
            // Needed because two files that both fail to open would agree at -1.
            EXPECT_GT(length, 0);
            EXPECT_EQ(DecodedLength(made + "/" + file), length);
        } else {
            EXPECT_TRUE(expected == actual) << "the bytes differ";
        }
    }
}
