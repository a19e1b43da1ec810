// CShapeTexture: the 32-bit pixels a textured shape renderer reads: the texture itself when it is
// 32 bits deep, else a private 32-bit copy, so the caller's frame is never converted behind the
// backs of the others that draw it.
#pragma once

#include <cstdint>

class CFrame;
class CFrameInterface;

class CShapeTexture {
public:
    CShapeTexture() = default;
    // A renderer copied from another makes its own copy of the texture when it first needs one.
    CShapeTexture(const CShapeTexture&) {}
    CShapeTexture& operator=(const CShapeTexture&) { return *this; }
    ~CShapeTexture();

    // The pixels to read for the texture, 32 bits deep and uncompressed, or null when there are
    // none (no texture, an empty one, or a depth that has no 32-bit form). A texture of another
    // depth is copied once, with the "Normal" blit mode, and the copy is made again when the
    // texture is another frame or has changed since (its change stamp).
    const CFrameInterface* Get(const CFrameInterface* texture);

private:
    void Forget();

    CFrame* m_pCopy = nullptr;
    const CFrameInterface* m_pSource = nullptr;
    uint64_t m_SourceStamp = 0;
};
