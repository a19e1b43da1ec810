// Native frame records and ".Frame" cache bodies from outside. A record starts with its
// version byte 0x35; anything else is read as a cache body, from a memory stream that lends its
// bytes (as a cache file read whole) or, for inputs of odd length, from one that does not (as a
// file read piece by piece). Whatever loads is then used.
#include <memory>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "image/Frame.h"
#include "image/FrameStorage.h"
#include "image/JPEGFileIO.h"
#include "runtime/File.h"
#include "runtime/MemFile.h"
#include "runtime/ZLibCompressor.h"

namespace {

// A memory stream that lends none of its bytes: readers take their copying road.
class CNonLendingMemFileBuf : public CMemFileBuf {
public:
    using CMemFileBuf::CMemFileBuf;
    bool GetCanDoVirtualRead() override { return false; }
};

}  // namespace

ORB_FUZZ_TARGET(frame_record)
{
    CFile file;
    CFrame frame;
    if (size && data[0] == CFrameStorage::kNativeVersion) {
        if (!OrbFuzz::OpenMemory(file, data, size) || !CFrameStorage::Load(&frame, &file, true))
            return 0;
    } else {
        const bool lends = size % 2 == 0;
        if (size > 0xFFFFFFF0u)
            return 0;
        if (lends ? !OrbFuzz::OpenMemory(file, data, size)
                  : !file.Open(new CNonLendingMemFileBuf(const_cast<uint8_t*>(data), uint32_t(size), false), FILE_READ))
            return 0;
        if (!CFrameStorage::LoadCompressedFromOpenFile(&frame, &file))
            return 0;
    }
    OrbFuzz::UseFrame(frame);
    return 0;
}

ORB_FUZZ_SEEDS(frame_record)
{
    auto bytesOf = [](CFile& file) {
        CMemFileBuf* buffer = static_cast<CMemFileBuf*>(file.GetFileBuf());
        return std::string(reinterpret_cast<const char*>(buffer->GetData()), size_t(buffer->GetLength()));
    };
    for (const unsigned int depth : {8u, 16u, 24u, 32u})
        for (const bool runLength : {false, true}) {
            std::unique_ptr<CFrame> frame(OrbFuzz::NewSeedFrame(depth, runLength));
            CFile file;
            file.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE | FILE_READ);
            if (CFrameStorage::Save(frame.get(), &file))
                seeds.push_back(bytesOf(file));
        }
    // Cache bodies, each also one byte longer (read from the stream that lends nothing; the
    // reader stops at the body's end).
    auto addBody = [&seeds](const std::string& body) {
        seeds.push_back(body);
        seeds.push_back(body + '\0');
    };
    std::unique_ptr<CFrame> frame(OrbFuzz::NewSeedFrame(32, false));
    for (const bool lossless : {true, false}) {
        CFile file;
        file.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE | FILE_READ);
        if (CFrameStorage::SaveCompressedToOpenFile(frame.get(), &file, 60, lossless))
            addBody(bytesOf(file));
    }
    // A frame this small keeps the lossless form, so the lossy body is made piece by piece as
    // the writer makes it: the JPEG, then the alpha plane quantised and delta-coded.
    CFile lossy;
    lossy.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE | FILE_READ);
    lossy.Write(char(0));
    lossy << 0u;
    if (CJPEGFileIO::SaveJPEGToOpenFile(frame.get(), &lossy, 60)) {
        const int64_t end = lossy.GetPosition();
        lossy.SeekAbsolute(1);
        lossy << uint32_t(end - 1);
        lossy.SeekAbsolute(end);
        const size_t n = size_t(frame->GetWidth()) * frame->GetHeight();
        std::vector<unsigned char> alpha(n);
        for (size_t i = 0; i < n; ++i)
            alpha[i] = frame->GetBuffer()[i * 4 + 3];
        CFrameStorage::QuantizeEncode(alpha.data(), n, 8);
        CFrameStorage::DeltaEncode(alpha.data(), n);
        if (CZLibCompressor::CompressAndWrite(&lossy, alpha.data(), uint32_t(n), 9))
            addBody(bytesOf(lossy));
    }
}
