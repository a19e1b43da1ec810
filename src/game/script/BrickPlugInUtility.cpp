// The utility plug-ins.
#include "game/script/BrickPlugInUtility.h"

#include <cmath>

#include "game/bricks/PrintPlugIn.h"
#include "game/core/BrickBase.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "game/core/PowerUps.h"  // also the floating texts
#include "game/script/BrickPlugInWaits.h"
#include "game/script/ExpressionProperty.h"
#include "game/script/StringExpressions.h"
#include "geometry/ShapeDrawing.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Rand.h"
#include "text/FontList.h"

// Holds five independent plug-ins that act on or draw at the brick carrying them. The two that
// draw evaluate their expressions afresh at every draw and keep no result; the other three work in
// Update and report the end of their job through params->m_Done. Only the power-up dropper carries
// progress from one update to the next, so RestartFromBegining has to load its timer before the
// updates begin. SpriteOf is the shared way to the brick's sprite, and without a sprite the
// plug-ins skip their effect.
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInDisplayValue, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInExpressionTester, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInDropPowerup, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInDestroyBricksNearPoint, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInSpawnFloatingText, 1.0f)

namespace {

// Accepts a null brick, so callers can test brick and sprite in one go.
CLayeredSprite* SpriteOf(CBrickBase* brick) { return brick ? brick->GetOwnerSprite() : nullptr; }

// The round is being test-played from the level editor with its markers shown.
bool TestPlayWithMarkers()
{
    CPlayfield* playfield = CPlayfield::Instance();
    return playfield && playfield->m_TestPlayFromEditor && playfield->m_ShowEditorOnlyBricks;
}

}  // namespace

// ======================================================================================
// Display value
// ======================================================================================

void CBrickPlugInDisplayValue::AddProperties()
{
    auto d = Declare<CBrickPlugInDisplayValue>();
    d.Add<CExpressionRow>("Value", &CBrickPlugInDisplayValue::m_pValue);
    d.PObject("Display", &CBrickPlugInDisplayValue::m_pDisplay)
        .DefaultClass(CPrintPlugInPrintFont::SGetClassInfo())
        .ShowEditorInline()
        .HideDelete();
}

CBrickPlugInDisplayValue::CBrickPlugInDisplayValue() { InitProperties(); }
CBrickPlugInDisplayValue::~CBrickPlugInDisplayValue() { FreeProperties(); }

void CBrickPlugInDisplayValue::Draw(CDrawParams* params)
{
    // The display can be null despite its default class, so it is tested along with the value and
    // the sprite.
    if (!m_pDisplay || !SpriteOf(m_pBrick) || !m_pValue)
        return;
    PrintOnBrick(m_pDisplay, m_pBrick, params, GetStringValue(m_pValue));
}

// ======================================================================================
// Expression tester
// ======================================================================================

void CBrickPlugInExpressionTester::AddProperties()
{
    // The group belongs to the class information, which all objects of the class share, not to a
    // single plug-in.
    SGetClassInfo()->SetGroupToPutThisIn("Debug");
    using C = CBrickPlugInExpressionTester;
    auto d = Declare<C>();
    d.PropertyArray("Expressions", &C::m_NumExpressions, &C::m_Expressions, CPObjectElement<CExpression>("Expression"))
        .Capacity(&C::m_ExpressionsCapacity);
    d.Bool("Show Expression", &C::m_ShowExpression).Default(true);
}

CBrickPlugInExpressionTester::CBrickPlugInExpressionTester() { InitProperties(); }
CBrickPlugInExpressionTester::~CBrickPlugInExpressionTester() { FreeProperties(); }

void CBrickPlugInExpressionTester::Draw(CDrawParams* params)
{
    CLayeredSprite* sprite = SpriteOf(m_pBrick);
    if (!TestPlayWithMarkers() || !sprite || !params || !params->m_pFrame)
        return;
    // The font is looked up by name at each draw; if the list has no such font, no lines appear.
    CFont* font = FontList.GetObject("Small Blue");
    if (!font)
        return;
    int x = int(sprite->m_Position.x);
    int y = int(sprite->m_Position.y);
    for (unsigned int i = 0; i < m_NumExpressions; ++i) {
        CExpression* expression = m_Expressions[i];
        // An empty entry is skipped before y moves, so it leaves no gap between the printed lines.
        if (!expression)
            continue;
        // Context and value are made anew for each expression, so a result can't leak into the
        // next line.
        CScriptingContext context(m_pBrick);
        CVariant value;
        CExpression::Run(expression, context, &value);
        CJString line;
        // For an expression described as "Lives" with the value 3 the line reads "Lives=3"; with
        // the option off it is just "3".
        if (m_ShowExpression) {
            expression->GetDescription(line, "Expression");
            line += "=";
        }
        line += value.GetString();
        font->Print(params->m_pFrame, x, y, line, eJustifyLeft);
        y += font->GetHeight();
    }
}

// ======================================================================================
// Drop power-ups
// ======================================================================================

void CBrickPlugInDropPowerup::AddProperties()
{
    using C = CBrickPlugInDropPowerup;
    auto d = Declare<C>();
    // With 0 the first Update finds the count already reached and reports done without a drop.
    d.Uint("Number Of Power-ups To Drop", &C::m_NumberOfPowerupsToDrop).Default(1).Range(0, 999);
    d.Float("Delay Before First Drop", &C::m_DelayBeforeFirstDrop).Units("Seconds").Range(0.0f, 99999.0f);
    d.Float("Delay Between Each Drop", &C::m_DelayBetweenEachDrop).Units("Seconds").Default(1.0f).Range(0.0f, 99999.0f);
    d.PropertyArray("Forced Power-Ups", &C::m_NumPowerUpWhiteList, &C::m_PowerUpWhiteList,
                    CFirstItemWhenMissingListElement("Forced Power-Up", CPowerUpTypeArray::Instance()))
        .Capacity(&C::m_PowerUpWhiteListCapacity)
        .SkipInTextWhenEmpty();
    d.Bool("Disallowed Level Breakers", &C::m_DisallowedLevelBreakers)
        .OmitFromTextIfDefault()
        .Description(
            "Level Breakers are power-ups suck as Big Missiles, Fire Ball, Rail Ball, Bomb Ball, or anything "
            "that can destroy otherwise indestructible bricks. Or it could be anything else what has a high "
            "chance of running a carefully planned level.");
    d.PropertyArray("Disallowed Power-Ups", &C::m_NumPowerUpBlackList, &C::m_PowerUpBlackList,
                    CFirstItemWhenMissingListElement("Disallowed", CPowerUpTypeArray::Instance()))
        .Capacity(&C::m_PowerUpBlackListCapacity)
        .SkipInTextWhenEmpty();
}

CBrickPlugInDropPowerup::CBrickPlugInDropPowerup() { InitProperties(); }
CBrickPlugInDropPowerup::~CBrickPlugInDropPowerup() { FreeProperties(); }

void CBrickPlugInDropPowerup::RestartFromBegining(CRestartParams*)
{
    // Resets both the timer and the count, so a plug-in that is restarted drops its full number
    // again after the first delay.
    m_TimeToNextDrop = m_DelayBeforeFirstDrop;
    m_DropsDone = 0;
}

void CBrickPlugInDropPowerup::Update(CUpdateParams* params)
{
    // Tested before the timer runs, so the update that makes the last drop still returns without
    // setting m_Done.
    if (m_DropsDone >= m_NumberOfPowerupsToDrop) {
        params->m_Done = true;
        return;
    }
    m_TimeToNextDrop -= params->m_Seconds;
    // A loop, because one update can cover several drops: with a delay of 0 between them, all the
    // remaining capsules fall in the same update. The count in the condition is what ends the loop
    // in that case.
    while (m_TimeToNextDrop <= 0.0f && m_DropsDone < m_NumberOfPowerupsToDrop) {
        CreateOneNow();
        // Counts the attempt even when CreateOneNow returned early for want of a playfield or
        // sprite, so the plug-in still comes to its end.
        ++m_DropsDone;
        // Adds the delay instead of assigning it, so time overshot is carried over. With a first
        // delay of 0, 1 second between drops and updates of 0.5 seconds, the timer goes to -0.5,
        // drops, and becomes 0.5; the next update brings it to 0 and drops again.
        m_TimeToNextDrop += m_DelayBetweenEachDrop;
    }
}

void CBrickPlugInDropPowerup::CreateOneNow()
{
    CPlayfield* playfield = CPlayfield::Instance();
    CLayeredSprite* sprite = SpriteOf(m_pBrick);
    if (!playfield || !sprite)
        return;
    // Type 0 means nothing is forced and leaves the choice to SpawnPowerUp.
    unsigned int type = 0;
    // Picks a slot of the list, not a distinct type, so a type entered twice takes up two slots.
    // The test above keeps Rand from being called with 0.
    if (m_NumPowerUpWhiteList)
        type = m_PowerUpWhiteList[NetRand.Rand(uint32_t(m_NumPowerUpWhiteList))];
    // The excluded types are copied into the array type SpawnPowerUp takes. A forced type is not
    // compared with them here.
    CArrayPOD<unsigned int> excluded;
    for (unsigned int i = 0; i < m_NumPowerUpBlackList; ++i)
        excluded.Add(m_PowerUpBlackList[i]);
    playfield->SpawnPowerUp(sprite, type, m_DisallowedLevelBreakers, excluded);
}

// ======================================================================================
// Destroy bricks near the brick
// ======================================================================================

void CBrickPlugInDestroyBricksNearPoint::AddProperties()
{
    using C = CBrickPlugInDestroyBricksNearPoint;
    auto d = Declare<C>();
    d.Float("Range", &C::m_Range).Units("pixels").Default(45.0f);
    d.Float("Delay", &C::m_Delay).Units("Seconds");
    d.Bool("Supress Explosion", &C::m_SupressExplosion).Description("Has no effect when a delay is specified");
}

CBrickPlugInDestroyBricksNearPoint::CBrickPlugInDestroyBricksNearPoint() { InitProperties(); }
CBrickPlugInDestroyBricksNearPoint::~CBrickPlugInDestroyBricksNearPoint() { FreeProperties(); }

void CBrickPlugInDestroyBricksNearPoint::Update(CUpdateParams* params)
{
    if (m_pBrick && SpriteOf(m_pBrick)) {
        // m_Range is passed for both extents. The blast is centred on this brick, so it comes
        // before the brick's own destruction below.
        m_pBrick->ExplodeNeighbors(m_Range, m_Range, m_Delay, m_SupressExplosion, 0.0f, nullptr);
        // The blast leaves out the brick at its centre; this plug-in's own brick goes as well.
        if (m_Delay == 0.0f) {
            CBrickBase::CDestroyParams destroy(nullptr, SpriteOf(m_pBrick), m_SupressExplosion);
            // After this call the method touches only params and no longer uses the brick or its
            // sprite; keep it that way when adding steps.
            m_pBrick->Destroy(&destroy);
        }
    }
    // Set outside the test, so a plug-in without a brick or sprite finishes too instead of trying
    // again at every update.
    params->m_Done = true;
}

void CBrickPlugInDestroyBricksNearPoint::EditorDraw(CEditorDrawParams* params)
{
    // The editor's brick parameters are optional; without them, or without a frame or sprite in
    // them, there is nothing to draw on.
    CBrickBaseEditorDrawParams* brick = params ? params->m_pBrickParams : nullptr;
    if (!brick || !brick->m_pFrame || !brick->m_pSprite)
        return;
    const CColor colour = brick->m_Selected ? CColor(255, 100, 100, 255) : CColor(0, 0, 0, 255);
    // Uses the same m_Range that Update hands to the blast, so the circle follows the property as
    // it is edited.
    DrawCircle(brick->m_pFrame, brick->m_pSprite->m_Position, m_Range, colour);
}

// ======================================================================================
// Floating text
// ======================================================================================

void CBrickPlugInSpawnFloatingText::AddProperties()
{
    using C = CBrickPlugInSpawnFloatingText;
    auto d = Declare<C>();
    // The default class gives a new plug-in a displayable text to edit instead of an empty
    // message.
    d.Add<CExpressionRow>("Message", &C::m_pMessage).DefaultClass(CExpressionDisplayableText::SGetClassInfo());
    d.FPoint("Posiiton Offset", &C::m_PositionOffset);
}

CBrickPlugInSpawnFloatingText::CBrickPlugInSpawnFloatingText() { InitProperties(); }
CBrickPlugInSpawnFloatingText::~CBrickPlugInSpawnFloatingText() { FreeProperties(); }

void CBrickPlugInSpawnFloatingText::Update(CUpdateParams* params)
{
    if (CLayeredSprite* sprite = SpriteOf(m_pBrick)) {
        // The offset is added to the sprite's position at the moment of spawning, so an offset of
        // (0, -20) on a brick at (100, 80) puts the text at (100, 60).
        const CFPoint position = sprite->m_Position + m_PositionOffset;
        CPrintPowerUpTextAI::SpawnPowerUpText(position, GetStringValue(m_pMessage));
    }
    // Reached with or without a sprite, so the text is spawned at most once per run and a missing
    // sprite doesn't keep the plug-in waiting.
    params->m_Done = true;
}
