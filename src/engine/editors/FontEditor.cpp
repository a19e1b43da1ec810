/*
 * Renders character codes 0 to 255 into one off-screen frame and shows it beside a label on the
 * font's property page. Install gives CFont a factory that adds a new CFontEditor to an object
 * editor. Attatch keeps the font and the page's own font, then calls BuildPreview before it
 * creates the picture window, because that window is constructed with the finished frame. The
 * frame stays the editor's and is deleted by its destructor.
 */
#include "editors/FontEditor.h"

#include <algorithm>

#include "editors/ObjectEditor.h"
#include "gui/JWindowControls.h"
#include "gui/MenuWindow.h"
#include "image/Frame.h"
#include "text/Font.h"

namespace {

constexpr unsigned int kCodesPerRow = 16;
constexpr unsigned int kRows = 16;
// Codes below this have no glyph to show (GetCharacter answers none).
constexpr unsigned int kFirstShownCode = 20;

int GlyphWidth(CFont* font, unsigned int code)
{
    if (!font || code < kFirstShownCode)
        return 0;
    const CFrame* glyph = font->GetCharacter(code);
    return glyph ? int(glyph->GetWidth()) : 0;
}

// Centres the glyph in its cell: an 11 pixel glyph in a 20 pixel cell starts (20 - 11) / 2 = 4
// pixels in. A missing font or glyph leaves the cell blank.
void BlitGlyph(CFrame* target, CFont* font, unsigned int code, int cellLeft, int cellWidth, int y)
{
    if (!font || code < kFirstShownCode)
        return;
    const CFrame* glyph = font->GetCharacter(code);
    if (!glyph)
        return;
    target->Blit(glyph, cellLeft + (cellWidth - int(glyph->GetWidth())) / 2, y, font->GetBlitType());
}

void MakeFontEditor(CFont*, CObjectEditor* editor) { editor->AddCustomEditor(new CFontEditor); }

}  // namespace

CFontEditor::~CFontEditor() { delete m_pPreview; }

void CFontEditor::Install() { CFont::SetFontEditorFactory(&MakeFontEditor); }

void CFontEditor::Attatch(CJWindow* page, CJWindow* previous, CObject* font, CObject*)
{
    m_pFont = dynamic_cast<CFont*>(font);
    if (!page || !m_pFont)
        return;
    // The preview shows the font as its properties stand now.
    m_pFont->FlushCachedData();
    m_pWindowFont = page->GetFont();

    CJStatic* label = new CJStatic(page, "Preview:");
    label->SetJustification(eJustifyRight);
    if (previous) {
        page->AddChild(label, eWinPosBelow, previous, kDefaultSpacing, kDefaultSpacing, 0);
        label->SetWidth(previous->GetWidth());
    } else {
        page->AddChild(label, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    }

    BuildPreview();
    m_pPictureWindow = new CJPictureWindow(page, m_pPreview, 0, 0);
    page->AddChild(m_pPictureWindow, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
}

void CFontEditor::BuildPreview()
{
    CFont* font = m_pFont;
    CFont* reference = m_pWindowFont;
    const int fontHeight = font->GetHeight();
    const int referenceHeight = reference ? reference->GetHeight() : 0;
    // The 6 extra pixels are 3 between the two fonts and 3 below them. With heights 20 and 12 the
    // pitch is 38: the window font's glyphs start at 23, end at 35, and the next row starts at 38.
    const int rowPitch = fontHeight + referenceHeight + 6;
    int cellWidth = 0;
    // One width serves all cells, the widest glyph of either font, so the columns line up.
    for (unsigned int code = 0; code < kRows * kCodesPerRow; ++code)
        cellWidth = std::max({cellWidth, GlyphWidth(font, code), GlyphWidth(reference, code)});
    // A font without any glyph still gets a frame to show its lines in.
    cellWidth = std::max(cellWidth, 1);

    delete m_pPreview;
    m_pPreview = new CFrame;
    m_pPreview->Initialize(kCodesPerRow * unsigned(cellWidth), kRows * unsigned(rowPitch),
                           CFrame::GetDefaultGraphicBitDepth());

    const int width = int(m_pPreview->GetWidth());
    const int baseline = int(font->GetHeightWithoutDecenders());
    // With 18 from bottom to top line and 15 without descenders, top is 3: the top line lies at y
    // + 3 and the baseline at y + 18.
    const int top = font->GetHeightBetweenBottomAndTopLine() - baseline;
    for (unsigned int row = 0; row < kRows; ++row) {
        const int y = int(row) * rowPitch;
        m_pPreview->Line(0, y + top, width - 1, y + top, CColor(255, 100, 100, 150));
        m_pPreview->Line(0, y, width - 1, y, CColor(200, 200, 200, 150));
        m_pPreview->Line(0, y + top + baseline, width - 1, y + top + baseline, CColor(100, 255, 100, 150));
        m_pPreview->Line(0, y + top + fontHeight, width - 1, y + top + fontHeight, CColor(100, 100, 255, 150));
        for (unsigned int column = 0; column < kCodesPerRow; ++column) {
            const unsigned int code = row * kCodesPerRow + column;
            const int x = int(column) * cellWidth;
            // Marks the cell's upper left corner, drawn before the glyphs so that they lie over
            // it.
            m_pPreview->PSet(x, y, CFrameInterface::WHITE);
            BlitGlyph(m_pPreview, font, code, x, cellWidth, y);
            BlitGlyph(m_pPreview, reference, code, x, cellWidth, y + fontHeight + 3);
        }
    }
}
