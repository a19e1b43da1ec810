// Decoding a catalog line's preview image.
#include "game/catalog/PreviewImage.h"

#include <memory>

#include "game/catalog/WebTransfer.h"
#include "image/Frame.h"
#include "image/JPEGFileIO.h"

namespace {

// "image/" at the start of the content type, in any case (parameters after it allowed).
bool IsImageContentType(const CJString& contentType)
{
    CJString type = contentType;
    type.LTrim();
    return type.GetLen() > 6 && type.Mid(0, 6).CompareNoCase("image/") == 0;
}

}  // namespace

CFrame* DecodePreviewImage(int responseCode, const CJString& contentType, const unsigned char* body, size_t length)
{
    if (responseCode < 200 || responseCode > 299 || !IsImageContentType(contentType))
        return nullptr;
    if (!body || length < 2 || length > CWebTransfer::MaxImageBytes)
        return nullptr;
    auto frame = std::make_unique<CFrame>();
    if (!CJPEGFileIO::LoadJPEGFromMemory(frame.get(), body, length) || frame->GetWidth() == 0 ||
        frame->GetHeight() == 0)
        return nullptr;
    return frame.release();
}
