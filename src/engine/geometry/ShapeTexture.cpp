/*
 * Supplies textured renderers with 32-bit pixels, passing a 32-bit frame straight through and
 * otherwise keeping one converted copy, recognised by its source's address and change stamp.
 */
#include "geometry/ShapeTexture.h"

#include "blit/BlitNormal.h"
#include "image/Frame.h"
#include "geometry/ShapeRenderSupport.h"

CShapeTexture::~CShapeTexture() { Forget(); }

void CShapeTexture::Forget()
{
    delete m_pCopy;
    m_pCopy = nullptr;
    m_pSource = nullptr;
    m_SourceStamp = 0;
}

const CFrameInterface* CShapeTexture::Get(const CFrameInterface* texture)
{
    if (!texture || texture->GetWidth() == 0 || texture->GetHeight() == 0)
        return nullptr;
    if (texture->GetBitDepth() == 32)
        return ShapeRender::CanDrawInto(texture) ? texture : nullptr;

    // The stamp, not the address: a deleted texture's memory may hold a new frame.
    if (m_pCopy && m_pSource == texture && m_SourceStamp == texture->GetChangeStamp())
        return m_pCopy;

    // The old copy goes before the new one is tried, so a failure below leaves the cache empty and
    // the next call starts afresh.
    Forget();
    CFrame* copy = new CFrame;
    copy->Initialize(texture->GetWidth(), texture->GetHeight(), 32);
    if (!ShapeRender::CanDrawInto(copy)) {
        delete copy;
        return nullptr;
    }
    // The texture's buffer pixel (0, 0) lands on the copy's (0, 0).
    copy->Blit(texture, -texture->GetUpperLeftOffsetX(), -texture->GetUpperLeftOffsetY(), &BlitNormal);
    // The three fields are set together, only once the copy is complete.
    m_pCopy = copy;
    m_pSource = texture;
    m_SourceStamp = texture->GetChangeStamp();
    return m_pCopy;
}
