// The level checks: the ring counter and the bad-bricks counter.
#include "game/bricks/RoundValidation.h"

#include <climits>
#include <cstdint>

#include "game/bricks/BrickAreaKinds.h"
#include "game/bricks/BrickFactory.h"
#include "game/bricks/Starfish.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/FrameSelectors.h"
#include "game/script/BrickPlugInKinds.h"

// Judges a level with two tests that share one frame: Evaluate clears the verdict and message,
// stores the level and hands over to DoEvaluate, which returns the new verdict. The ring test
// walks the bricks once per source of rings (placed, generated, changed by script, made by change
// areas) and passes on the sum or on a change area. The bad-bricks test searches the property tree
// of each brick with itself as callback, so CheckPlugIn sees nested objects and raises counters
// that DoEvaluate then turns into message parts. The global callback pointer is how CheckPlugIn
// learns which object is current.
CPropertyTreeSearchCallBack* pTreeSearchCallback = nullptr;

namespace {

// The ring style sheet's index; 0 (no brick's style) when the list lacks it.
unsigned int RingStyle() { return CBrickStyleSheetArray::Instance()->FindNoFail("Coin"); }

// Counts can come from level files: a sum never wraps round.
int ClampedCount(int64_t count) { return count > INT_MAX ? INT_MAX : int(count); }

void AppendNumber(CJString* text, int number)
{
    CJString digits;
    digits.Format("%d", number);
    *text += digits;
}

void AppendPart(CJString* message, const CJString& part)
{
    if (!message->IsEmpty())
        *message += ", ";
    *message += part;
}

}  // namespace

// Verdict and message are emptied first, so one test object can be run on several levels in turn.
// A null level is allowed: the loops below check m_pLevel and count nothing.
bool CRoundValidationTest::Evaluate(CBrickLayout* level)
{
    m_Passed = false;
    m_pLevel = level;
    m_Message.Empty();
    return DoEvaluate();
}

// ======================================================================================
// Rings
// ======================================================================================

void CRingCounter::CountRingsPlacedOnLevel()
{
    m_RingsPlaced = 0;
    const unsigned int ring = RingStyle();
    for (unsigned int i = 0; ring != 0 && m_pLevel && i < m_pLevel->GetNumBricks(); ++i)
        if (const CBrickBase* brick = m_pLevel->GetBrick(i); brick && brick->GetStyleSheetIndex() == ring)
            ++m_RingsPlaced;
}

void CRingCounter::CountGeneratedRings()
{
    m_RingsGenerated = 0;
    const unsigned int ring = RingStyle();
    // Summed in 64 bits because several large factory counts could pass INT_MAX; the clamp comes
    // once, after the loop.
    int64_t generated = 0;
    for (unsigned int i = 0; ring != 0 && m_pLevel && i < m_pLevel->GetNumBricks(); ++i)
        if (const auto* factory = TemplateSafeCast<CBrickFactory>(m_pLevel->GetBrick(i));
            factory && factory->m_GenerateBrickStyle == ring)
            generated += factory->m_NumberOfBricksToGenerate;
    m_RingsGenerated = ClampedCount(generated);
}

void CRingCounter::CountChangeSelfToRings()
{
    m_ChangeSelfToRings = 0;
    const unsigned int ring = RingStyle();
    for (unsigned int i = 0; ring != 0 && m_pLevel && i < m_pLevel->GetNumBricks(); ++i) {
        CBrickBase* brick = m_pLevel->GetBrick(i);
        if (!brick)
            continue;
        // The root is used without a null check, so this relies on GetScriptRoot giving every
        // brick in the level a script root.
        CBrickPlugInSimultaneous* root = brick->GetScriptRoot();
        for (unsigned int p = 0; p < root->m_NumPlugIns; ++p)
            if (const auto* change = TemplateSafeCast<CBrickPlugInChangeSelfAfterDelay>(root->m_PlugIns[p]);
                change && change->m_ChangeToStyle == ring) {
                ++m_ChangeSelfToRings;
                // One brick can become one ring at most, so a second matching plug-in on the same
                // root adds nothing.
                break;
            }
    }
}

void CRingCounter::CountChangersThatCanMakeRings()
{
    m_ChangersThatCanMakeRings = 0;
    const unsigned int ring = RingStyle();
    for (unsigned int i = 0; ring != 0 && m_pLevel && i < m_pLevel->GetNumBricks(); ++i)
        if (const auto* changer = TemplateSafeCast<CBrickChangeArea>(m_pLevel->GetBrick(i));
            changer && changer->m_ChangeToStyle == ring)
            ++m_ChangersThatCanMakeRings;
}

bool CRingCounter::DoEvaluate()
{
    CountRingsPlacedOnLevel();
    CountGeneratedRings();
    CountChangeSelfToRings();
    CountChangersThatCanMakeRings();
    // Widened before adding, so three large counts cannot overflow int. With 3 placed, 1 generated
    // and 1 changed the total is 5, which passes; with 4 in all the level still passes if one
    // change area makes rings.
    const int total = ClampedCount(int64_t(m_RingsPlaced) + m_RingsGenerated + m_ChangeSelfToRings);
    m_Passed = total >= 5 || m_ChangersThatCanMakeRings > 0;

    AppendNumber(&m_Message, total);
    if (m_RingsGenerated != 0 || m_ChangeSelfToRings != 0) {
        m_Message += "(";
        AppendNumber(&m_Message, m_RingsPlaced);
        m_Message += " placed + ";
        if (m_RingsGenerated != 0) {
            AppendNumber(&m_Message, m_RingsGenerated);
            m_Message += " generated)";
        }
        if (m_ChangeSelfToRings != 0) {
            AppendNumber(&m_Message, m_ChangeSelfToRings);
            m_Message += " Change Self)";
        }
    }
    if (m_ChangersThatCanMakeRings != 0) {
        m_Message += " + ??? made by ";
        AppendNumber(&m_Message, m_ChangersThatCanMakeRings);
        m_Message += " changers";
    }
    return m_Passed;
}

// ======================================================================================
// Bad bricks
// ======================================================================================

void CBadBricksCounter::CheckPlugIn(CObject* object)
{
    if (!object)
        return;
    // A brick met during the search is remembered, because the change-self plug-ins met after it
    // may hang on its script root and not on that of the level's brick.
    if (auto* brick = TemplateSafeCast<CBrickBase>(object)) {
        m_pMostRecentBrick = brick;
        return;
    }
    if (TemplateSafeCast<CBrickPlugInChangeSelfAfterDelay>(object)) {
        // A change-self plug-in is legal directly under the script root of the searched brick or
        // of the brick last met. Under a different object, or with no current object known, it
        // counts as illegal.
        const CObject* parent = pTreeSearchCallback ? pTreeSearchCallback->m_pCurrentObject : nullptr;
        const bool legal =
            parent && (parent == m_pBrickRoot || (m_pMostRecentBrick && parent == m_pMostRecentBrick->GetScriptRoot()));
        if (!legal)
            ++m_IllegalChangeSelf;
        return;
    }
    if (auto* starfish = TemplateSafeCast<CBrickPlugInStarFish>(object)) {
        // Without an animation the name is empty and the plug-in does not look like a starfish.
        const CJString image = starfish->m_pAnimation ? starfish->m_pAnimation->GetImageName() : CJString();
        const bool looks = image.FindStringNoCase("Starfish") >= 0;
        bool behaves = false;
        switch (starfish->m_Type) {
        case eActualStarfish: behaves = true; break;
        case eNoStarfishJustAnEffect: behaves = false; break;
        default:
            // "Automatic" (and a type no list holds) follows the look; not looking like one, it
            // is only an effect and counts nothing.
            if (!looks)
                return;
            behaves = true;
            break;
        }
        // Look and behaviour are compared apart from the count. An actual starfish showing
        // "Bubble" is one mismatch and still one starfish; an effect showing "Starfish1" is one
        // mismatch and no starfish.
        if (looks != behaves)
            ++m_StarfishMismatches;
        if (behaves)
            ++m_Starfish;
    }
}

bool CBadBricksCounter::DoEvaluate()
{
    m_StarfishMismatches = m_Goals = m_Starfish = m_IllegalChangeSelf = 0;
    for (unsigned int i = 0; m_pLevel && i < m_pLevel->GetNumBricks(); ++i) {
        CBrickBase* brick = m_pLevel->GetBrick(i);
        if (!brick)
            continue;
        if (TemplateSafeCast<CBrickStarfishGoal>(brick))
            ++m_Goals;
        // The search state is set afresh for every brick; a brick remembered from the one before
        // would make a wrong parent look legal.
        m_pBrickRoot = brick->GetScriptRoot();
        m_pMostRecentBrick = nullptr;
        m_pCurrentObject = nullptr;
        // CheckPlugIn reads the current object through this global. The former value is put back
        // after the search, so a search already under way keeps its own callback.
        CPropertyTreeSearchCallBack* saved = pTreeSearchCallback;
        pTreeSearchCallback = this;
        brick->SearchPropertyTree(this);
        pTreeSearchCallback = saved;
    }
    // These point into the level's bricks and have no use after the loop, so they are not kept.
    m_pBrickRoot = nullptr;
    m_pMostRecentBrick = nullptr;

    m_Passed = true;
    // Spare starfish are fine, a shortage is not: 2 starfish and 3 goals give "Only 2 starfish for
    // 3 goals". The three checks are independent, so one message can list several failures, parted
    // by commas.
    if (m_Starfish < m_Goals) {
        m_Passed = false;
        CJString part("Only ");
        AppendNumber(&part, m_Starfish);
        part += " starfish for ";
        AppendNumber(&part, m_Goals);
        part += " goals";
        AppendPart(&m_Message, part);
    }
    if (m_StarfishMismatches != 0) {
        m_Passed = false;
        CJString part("Starfish Appearance Not Matching Behavior:");
        AppendNumber(&part, m_StarfishMismatches);
        AppendPart(&m_Message, part);
    }
    if (m_IllegalChangeSelf != 0) {
        m_Passed = false;
        CJString part("Illegal change self:");
        AppendNumber(&part, m_IllegalChangeSelf);
        AppendPart(&m_Message, part);
    }
    return m_Passed;
}
