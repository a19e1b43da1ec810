// The level debugger's overlay: which bricks are left, their labels and the boxes they sit in.
#include "game/editor/LevelDebugger.h"

#include <cmath>

#include "game/bricks/BrickCoin.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickPlugIns.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/Playfield.h"
#include "game/core/Sprite.h"
#include "game/core/SpriteList.h"
#include "image/FrameInterface.h"
#include "object/ObjectComment.h"
#include "runtime/Rect.h"
#include "text/Font.h"
#include "text/FontList.h"

namespace {

constexpr const char* kFontName = "Plain White 12";
constexpr int kLineSpacing = 2;
constexpr unsigned int kUnlimitedWidth = 99999;

int Round(float value) { return int(std::lrint(value)); }

CFont* FindFont()
{
    const unsigned int index = FontList.Find(kFontName);
    return index < FontList.GetNumItems() ? FontList.GetObject(index) : nullptr;
}

}  // namespace

CLevelDebugger& CLevelDebugger::Instance()
{
    static CLevelDebugger s_Debugger;
    return s_Debugger;
}

CLevelDebugger::CLevelDebugger() : m_pFont(FindFont()) {}

// Looked up again at every draw: the font list may be built after the debugger was first asked
// for (a cheat typed early) and rebuilt while it lives (asset lists reloaded), which would leave a
// kept pointer to a deleted font.
CFont* CLevelDebugger::GetFont()
{
    m_pFont = FindFont();
    return m_pFont;
}

void CLevelDebugger::Update(float) {}

void CLevelDebugger::Draw(CFrameInterface* frame)
{
    if (m_Enabled && frame)
        DrawWhatsLeftToFinishLevel(frame);
}

CJString CLevelDebugger::DescribeBrick(CBrickBase* brick, const CSprite* sprite)
{
    CJString text;
    if (!brick)
        return text;
    if (!brick->GetScriptingName().IsEmpty()) {
        text += "Name: ";
        text += brick->GetScriptingName();
        text += "\n";
    }
    const CJString comment = GetObjectComment(brick);
    if (!comment.IsEmpty()) {
        text += "Comment: ";
        text += comment;
        text += "\n";
    }
    text += "Type: ";
    text += brick->GetCompositedFriendlyName();
    text += " - ";
    text += CBrickStyleSheetArray::Instance()->GetDisplayString(brick->GetStyleSheetIndex());
    text += "\n";
    const CFPoint at = sprite ? sprite->m_Position : CFPoint();
    text.AppendFormat("Location: %d,%d\n", Round(at.x), Round(at.y));
    text.AppendFormat("Start Pos: %d,%d", Round(brick->m_StartPosition.x), Round(brick->m_StartPosition.y));
    // Numbered by slot, so an empty slot leaves a gap: the numbers match the property window's.
    CBrickPlugInSimultaneous* root = brick->GetScriptRoot();
    const char* prefix = CBrickPlugIn::SGetClassInfo()->GetClassName() + 1;
    for (unsigned int i = 0; i < root->GetTotalNumberOfTargets(); ++i) {
        CBrickPlugIn* plugIn = root->GetTarget(i);
        if (!plugIn)
            continue;
        CJString description;
        plugIn->GetDescription(description, prefix);
        text.AppendFormat("\nPlug-In %u: ", i + 1);
        text += description;
    }
    return text;
}

void CLevelDebugger::DrawWhatsLeftToFinishLevel(CFrameInterface* frame)
{
    CPlayfieldSimulationData* data = CPlayfield::Instance()->GetSimulationData();
    if (!data)
        return;
    const CSpriteList& bricks = data->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CSprite* sprite = bricks.GetSprite(i);
        if (!sprite || sprite->IsMarkedForDeletion())
            continue;
        auto* brick = TemplateSafeCast<CBrickBase>(sprite->GetAI());
        if (!brick || !(brick->NeedToDestroyToWin() || TemplateSafeCast<CBrickCoin>(brick)))
            continue;
        DrawItem(DescribeBrick(brick, sprite), sprite->m_Position, frame);
    }
}

void CLevelDebugger::DrawItem(CJString text, const CFPoint& position, CFrameInterface* frame)
{
    CFont* font = GetFont();
    if (!font || !frame)
        return;
    const int width = int(font->GetWidthMultiLine(text));
    const int height = int(font->GetHeightMultiLineWrappedWithMargins(text, kUnlimitedWidth, kLineSpacing, eJustifyLeft,
                                                                      0, 0, eJustifyLeft, 0, 0, 0));
    const int x = Round(position.x);
    const int y = Round(position.y);
    CRect box(x - 2 * m_Margin, y - 2 * m_Margin, x + width + 2 * m_Margin, y + height + 2 * m_Margin);

    // Moved, never resized: a box larger than the clip ends on the clip's right and bottom edges.
    CRect clip;
    frame->GetClippingRect(&clip);
    if (box.left < clip.left)
        box.Offset(clip.left - box.left, 0);
    if (box.top < clip.top)
        box.Offset(0, clip.top - box.top);
    if (box.right > clip.right)
        box.Offset(clip.right - box.right, 0);
    if (box.bottom > clip.bottom)
        box.Offset(0, clip.bottom - box.bottom);

    static const CColor s_Shade(0, 0, 0, 150);
    frame->FillBox(&box, s_Shade);
    frame->Box(&box, CColor(255, 255, 255, 255));
    int endY = 0;
    font->PrintMultiLine(frame, box.left + m_Margin, box.top + m_Margin, text, kLineSpacing, eJustifyLeft, &endY);
}
