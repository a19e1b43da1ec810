/*
 * Shows a font in an image browser as its capital A: the constructor looks up the font once by
 * list index, and drawing and bounds both go through that pointer.
 */
#include "text/FontBrowserItem.h"

#include "blit/BlitTrans.h"
#include "image/Frame.h"
#include "object/VirtualTree.h"
#include "runtime/VirtualArray.h"
#include "text/Font.h"

namespace {

constexpr unsigned int kShownCode = 'A';

bool NamesNone(const char* name) { return CJString(name ? name : "").FindStringNoCase("none") >= 0; }

}  // namespace

CFontBrowserItem::CFontBrowserItem(CVirtualTree* tree, unsigned int index) : CImageBrowserItemBridge(tree, index)
{
    CVirtualArray* list = tree ? tree->GetVirtualArray() : nullptr;
    if (!list || index >= list->GetNumItems())
        return;
    // The substring test ignores case and applies to entry 0 alone, so "<None>" there gets no
    // font.
    if (index == 0 && NamesNone(list->GetString(0)))
        return;
    m_pFont = TemplateSafeCast<CFont>(list->GetCObject(index));
}

void CFontBrowserItem::Draw(CFrameInterface* target, CPoint* point)
{
    // Fetched anew on each call because the font's cache owns the glyph and a flush deletes it.
    CFrame* glyph = m_pFont ? m_pFont->GetCharacter(kShownCode) : nullptr;
    if (!glyph || !target || !point)
        return;
    const CBlitType* blitType = m_pFont->GetBlitType();
    target->Blit(glyph, point->x, point->y, blitType ? blitType : &BlitTrans);
}

void CFontBrowserItem::GetBoundingRect(CRect* rect)
{
    CFrame* glyph = m_pFont ? m_pFont->GetCharacter(kShownCode) : nullptr;
    if (glyph && rect)
        glyph->GetClippingRect(rect);
}

CImageBrowserItemBridge* FontToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index)
{
    return new CFontBrowserItem(tree, index);
}
