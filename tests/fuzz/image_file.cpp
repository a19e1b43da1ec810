// TGA, PNG and JPEG files from outside (user level art, downloaded sets): told apart by their
// first bytes as the loader does, decoded from memory at a depth the input picks, then used.
#include <memory>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "PngWriter.h"
#include "image/Frame.h"
#include "image/JPEGFileIO.h"
#include "image/PNGFileIO.h"
#include "image/TGAFileIO.h"
#include "runtime/File.h"
#include "runtime/MemFile.h"

ORB_FUZZ_TARGET(image_file)
{
    CFrame frame;
    static const unsigned int kDepths[] = {32, 24, 16, 8};
    const unsigned int depth = kDepths[size % 4];
    CPNGFileIO png;
    CTGAFileIO tga;
    if (png.GetBitDepth(data, size)) {
        png.ReadBitsFromBuffer(&frame, data, size, "Fuzz.png", depth);
    } else if (CJPEGFileIO().GetBitDepth(data, size)) {
        CJPEGFileIO::LoadJPEGFromMemory(&frame, data, size, depth == 32 ? 32 : 24);
    } else {
        tga.ReadBitsFromBuffer(&frame, data, size, "Fuzz.tga", depth);
    }
    OrbFuzz::UseFrame(frame);
    return 0;
}

ORB_FUZZ_SEEDS(image_file)
{
    std::unique_ptr<CFrame> frame(OrbFuzz::NewSeedFrame(32, false));
    std::vector<unsigned char> tga;
    if (CTGAFileIO::EncodeTGA(frame.get(), &tga))
        seeds.emplace_back(tga.begin(), tga.end());
    std::unique_ptr<CFrame> frame24(OrbFuzz::NewSeedFrame(24, false));
    tga.clear();
    if (CTGAFileIO::EncodeTGA(frame24.get(), &tga))
        seeds.emplace_back(tga.begin(), tga.end());
    // The engine writes no PNG: the test writer makes RGB and RGBA ones.
    seeds.push_back(MakePngFile(5, 3, 2, 8, std::string(5 * 3 * 3, '\x40')));
    seeds.push_back(MakePngFile(4, 4, 6, 8, std::string(4 * 4 * 4, '\x99')));
    for (const unsigned int quality : {20u, 95u}) {
        CFile memory;
        memory.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE | FILE_READ);
        if (CJPEGFileIO::SaveJPEGToOpenFile(frame.get(), &memory, quality)) {
            CMemFileBuf* buffer = static_cast<CMemFileBuf*>(memory.GetFileBuf());
            std::string jpeg(reinterpret_cast<const char*>(buffer->GetData()), size_t(buffer->GetLength()));
            seeds.push_back(jpeg);
            // The same JPEG (the bytes after its end are not read) at the other depth: 32 bits
            // for a length divisible by 4, else 24.
            jpeg.append(jpeg.size() % 4 == 0 ? 1 : 4 - jpeg.size() % 4, '\0');
            seeds.push_back(jpeg);
        }
    }
}
