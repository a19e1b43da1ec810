// Floating power-up text and its display options.
#include "game/core/PrintPowerUpTextAI.h"

#include <cmath>

#include "blit/BlitTrans.h"
#include "game/core/Playfield.h"
#include "game/core/Sprite.h"
#include "game/core/SyncCheck.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/GeneralObjectArray.h"
#include "object/PropertyDeclaration.h"
#include "text/Font.h"
#include "text/FontList.h"

// Shows a power-up's name as a short-lived sprite whose text climbs and fades as its time runs
// out. SpawnPowerUpText attaches the behaviour to a new sprite, AttachedMessage gives it its life,
// Update counts that life down, and Draw works out place and opacity afresh from what is left. The
// rise is not stored anywhere, so a text that ages faster also climbs and fades faster. The shared
// options are read on each step and draw, so a changed setting also affects texts already on
// screen.
IMPLEMENT_PERSISTENT_CLASS(CPowerUpTextDisplayOptions, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CPrintPowerUpTextAI, 1.0f)

unsigned int CPrintPowerUpTextAI::s_NumCreatedSoFar = 0;

// ---- The options ----

void CPowerUpTextDisplayOptions::AddProperties()
{
    using C = CPowerUpTextDisplayOptions;
    auto d = Declare<C>();
    d.List("Font To Print With", &C::m_FontToPrintWith, &FontList);
    d.Float("Display Time", &C::m_DisplayTime).Units("Seconds").Default(2.0f).Range(0.0f, 50.0f).Step(0.1f);
    d.Float("Remain Opaque", &C::m_RemainOpaque).Units("Percent").Default(75.0f).Range(0.0f, 100.0f).Step(0.1f);
    d.Float("Speed", &C::m_Speed).Units("Pixels Per Second").Default(10.0f).Range(0.0f, 1000.0f).Step(1.0f);
    d.Float("Speed Increase Per Multiple Items", &C::m_SpeedIncreasePerMultipleItems)
        .Default(1.0f)
        .Range(0.0f, 100.0f)
        .Step(0.1f);
    d.Int("Max Height To Draw At", &C::m_MaxHeightToDrawAt).Default(600);
}

CPowerUpTextDisplayOptions::CPowerUpTextDisplayOptions() { InitProperties(); }
CPowerUpTextDisplayOptions::~CPowerUpTextDisplayOptions() { FreeProperties(); }

CPowerUpTextDisplayOptions* CPowerUpTextDisplayOptions::Instance()
{
    CGeneralObjectArray* objects = CGeneralObjectArray::Instance();
    static const unsigned int s_Index = objects->FindNoFail("Power Up Text Display Options", CVirtualArray::NotFound);
    return static_cast<CPowerUpTextDisplayOptions*>(objects->GetObject(s_Index));
}

// ---- The floating text ----

CPrintPowerUpTextAI::CPrintPowerUpTextAI() { InitProperties(); }

CPrintPowerUpTextAI::CPrintPowerUpTextAI(const CJString& text) : m_Text(text)
{
    InitProperties();
    // Counting before storing makes the newest text's serial equal to the counter, so Update finds
    // nothing newer and ages it at the normal rate.
    m_Serial = ++s_NumCreatedSoFar;
}

CPrintPowerUpTextAI::~CPrintPowerUpTextAI() { FreeProperties(); }

void CPrintPowerUpTextAI::AddProperties() {}

void CPrintPowerUpTextAI::SpawnPowerUpText(const CFPoint& point, const CJString& text)
{
    CSpriteList& list = CPlayfield::Instance()->m_EffectSpriteLists[CPlayfield::kEffectList3];
    // At the limit the text is simply dropped; checking before the allocations leaves nothing to
    // free.
    if (!CPlayLimits::MayHoldAnother(CPlayLimits::eEffectSprites, list.GetCount()))
        return;
    auto* sprite = new CSprite;
    sprite->AttachAI(new CPrintPowerUpTextAI(text));
    sprite->SetPosition(point);
    if (CSequence* sequence = DefaultSequenceList.GetObject(0u)) {
        sprite->SetFrameSequence(sequence);
        sprite->m_pBlitType = const_cast<CBlitType*>(sequence->GetBlitType());
    }
    list.AddToEnd(sprite);
}

void CPrintPowerUpTextAI::AttachedMessage(CSprite* sprite)
{
    sprite->m_Drag = 1.0f;
    m_TimeLeft = CPowerUpTextDisplayOptions::Instance()->m_DisplayTime;
}

void CPrintPowerUpTextAI::Update(CSprite* sprite, unsigned int flags)
{
    // Counts every text spawned since this one, including those already gone. With an increase of
    // 1.0 and two newer texts, each update takes 3/60 = 0.05 seconds, so a full 2-second life
    // lasts about 40 updates instead of 120.
    const unsigned int newer = s_NumCreatedSoFar - m_Serial;
    const float increase = CPowerUpTextDisplayOptions::Instance()->m_SpeedIncreasePerMultipleItems;
    m_TimeLeft -= (1.0f + float(newer) * increase) / 60.0f;
    if (m_TimeLeft < 0.0f)
        sprite->MarkForDeletion();
    UpdateNext(sprite, flags);
}

void CPrintPowerUpTextAI::CheckSync2()
{
    CheckSyncFunc(m_TimeLeft);
    CheckSyncNext();
}

float CPrintPowerUpTextAI::GetOpacity(const CPowerUpTextDisplayOptions& options, float timeLeft)
{
    // With no fading share (opaque to the end, or no life at all) the text stays opaque until it
    // disappears.
    const float fading = (1.0f - options.m_RemainOpaque / 100.0f) * options.m_DisplayTime;
    // Returns before the division below can meet a zero; the negated comparison also catches a
    // NaN.
    if (!(fading > 0.0f))
        return 1.0f;
    // With 75 percent opaque and a 2-second life, fading is 0.5 seconds: 1.5 seconds left gives 3,
    // cut to 1, and 0.25 seconds left gives 0.5.
    const float opacity = timeLeft / fading;
    return opacity > 1.0f ? 1.0f : (opacity < 0.0f ? 0.0f : opacity);
}

CPoint CPrintPowerUpTextAI::GetTextOrigin(const CPowerUpTextDisplayOptions& options, const CPoint& position,
                                          float timeLeft, int width, int fontHeight, const CRect& playfield)
{
    // Smaller y is higher up, so the minimum lifts a low start: a text spawned at 650 with a limit
    // of 600 starts from 600. After one second at speed 10 with a font height of 20, y is 600 - 10
    // - 20 = 570.
    const int top = position.y < options.m_MaxHeightToDrawAt ? position.y : options.m_MaxHeightToDrawAt;
    const int y = top - int(std::trunc(options.m_Speed * (options.m_DisplayTime - timeLeft))) - fontHeight;
    int x = position.x;
    // x is the text's centre, so half the width is kept clear as well: with the left side at 0 and
    // a width of 100, x is at least 54.
    if (x < int(playfield.left) + width / 2 + 4)
        x = int(playfield.left) + width / 2 + 4;
    // Applied second, so the right side wins when the text is too wide to satisfy both limits.
    if (x > int(playfield.right) - width / 2 - 4)
        x = int(playfield.right) - width / 2 - 4;
    return CPoint(x, y);
}

void CPrintPowerUpTextAI::Draw(CSprite* sprite, CFrameInterface* target)
{
    const CPowerUpTextDisplayOptions& options = *CPowerUpTextDisplayOptions::Instance();
    CFont* font = FontList.GetObject(options.m_FontToPrintWith);
    if (font && sprite && target) {
        const CPoint at = GetTextOrigin(options, sprite->m_DrawnPosition, m_TimeLeft, int(font->GetWidth(m_Text)),
                                        font->GetHeight(), CPlayfield::Instance()->m_PlayfieldRect);
        // BlitTrans is shared, so the opacity is put back to 1 after printing; otherwise later
        // drawing through it would be faded too.
        BlitTrans.SetOpacity(GetOpacity(options, m_TimeLeft));
        font->Print(target, at.x, at.y, m_Text, eJustifyCenter);
        BlitTrans.SetOpacity(1.0f);
    }
    // Runs even when there is no font to print with, so the base drawing does not depend on the
    // text.
    CSpriteAIBackground::Draw(sprite, target);
}
