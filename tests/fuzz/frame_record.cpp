// Native frame records and ".Frame" cache bodies from outside. A record starts with its
// version byte 0x35; anything else is read as a cache body, from a memory stream that lends its
// bytes (as a cache file read whole) or, for inputs of odd length, from one that does not (as a
// file read piece by piece). Whatever loads is then used.
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "image/Frame.h"
#include "image/FrameStorage.h"
#include "runtime/File.h"
#include "runtime/MemFile.h"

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
    std::unique_ptr<CFrame> frame(OrbFuzz::NewSeedFrame(32, false));
    for (const bool lossless : {true, false}) {
        CFile file;
        file.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE | FILE_READ);
        if (CFrameStorage::SaveCompressedToOpenFile(frame.get(), &file, 60, lossless))
            seeds.push_back(bytesOf(file));
    }
}
