// A preview image body as the catalog window gets it from the image request: the first byte
// picks the reply's status and content type, the rest is the body. A picture that decodes is
// drawn once (in the frame it would fill).
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "blit/BlitTypeList.h"
#include "game/catalog/PreviewImage.h"
#include "image/Frame.h"
#include "image/JPEGFileIO.h"
#include "runtime/File.h"
#include "runtime/MemFile.h"

namespace {

struct CReplyKind {
    int m_Status;
    const char* m_ContentType;
};

const CReplyKind ReplyKinds[] = {{200, "image/jpeg"}, {206, "image/png"}, {200, "text/plain"}, {404, "image/jpeg"}};

}  // namespace

ORB_FUZZ_TARGET(preview_image)
{
    if (size < 1)
        return 0;
    const CReplyKind& kind = ReplyKinds[data[0] % (sizeof ReplyKinds / sizeof ReplyKinds[0])];
    std::unique_ptr<CFrame> image(DecodePreviewImage(kind.m_Status, CJString(kind.m_ContentType), data + 1, size - 1));
    if (!image)
        return 0;
    OrbFuzz::Require(kind.m_Status / 100 == 2 && std::string(kind.m_ContentType).rfind("image/", 0) == 0,
                     "only a picture reply is decoded");
    OrbFuzz::Require(image->GetWidth() > 0 && image->GetHeight() > 0, "a decoded preview has a size");
    CBlitTypeList* modes = CBlitTypeList::Instance();
    if (const CBlitType* normal = modes->GetData(modes->Find("Normal"))) {
        CFrame target;
        target.Initialize(64, 48, 32);
        target.Blit(image.get(), 0, 0, normal);
    }
    return 0;
}

ORB_FUZZ_SEEDS(preview_image)
{
    std::unique_ptr<CFrame> frame(OrbFuzz::NewSeedFrame(24, false));
    for (const unsigned int quality : {30u, 90u}) {
        CFile memory;
        memory.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE | FILE_READ);
        if (CJPEGFileIO::SaveJPEGToOpenFile(frame.get(), &memory, quality)) {
            CMemFileBuf* buffer = static_cast<CMemFileBuf*>(memory.GetFileBuf());
            const std::string jpeg(reinterpret_cast<const char*>(buffer->GetData()), size_t(buffer->GetLength()));
            // A good reply, and the same body under a text type.
            seeds.push_back(std::string(1, '\0') + jpeg);
            seeds.push_back(std::string(1, '\2') + jpeg);
        }
    }
}
