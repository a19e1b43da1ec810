// The destructible brick and its style sheet.
#include "game/bricks/BrickDestructible.h"

#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/Playfield.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "sound/Audio.h"

// Gives breakable bricks their shared look and break effects, with the choice of pictures, sounds
// and particles held in the style sheet. InitializeBrick puts the primary sequence on layer 0 of
// the owner sprite, UpdateBrick keeps that layer moving, ShowSequence can replace what it plays,
// and DoDestroy fires the effects when the brick goes. The free functions at the top are shared
// helpers, also used by the coin brick, and they hold the rule that list index 0 means nothing to
// show. Missing sprites, layers and sheets are passed over quietly throughout.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickStyleSheetBasicDestructible, 0.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickBasicDestructible, 0.0f)

namespace {

// The default break sound; the list property's own lookup makes a missing one fatal.
const char* const kDefaultBreakSound = "Pop Brick.wav";

}  // namespace

// The bounds are tested before the list is read, so callers can pass a raw index from a style
// sheet and need only test the result for null.
CSequence* BrickSequenceAt(unsigned int index)
{
    return index != 0 && index < DefaultSequenceList.GetNumItems() ? DefaultSequenceList.GetObject(index) : nullptr;
}

// Null gives false, so the result of BrickSequenceAt can be passed straight in.
bool SequencePlaysThrough(const CSequence* sequence)
{
    return sequence && sequence->GetTotalFrames() != 0 && sequence->GetFPS() > 0.0f;
}

// Takes layer 0 to be the layer just added, so it is meant for a sprite that has none yet, as when
// a brick is initialised. An index without a sequence still reaches AddLayer, as null.
void AddRandomlyStartedLayer(CLayeredSprite* sprite, unsigned int sequenceIndex)
{
    if (!sprite)
        return;
    sprite->AddLayer(BrickSequenceAt(sequenceIndex));
    if (CSpriteLayer* layer = sprite->GetLayer(0))
        layer->SetCurFrameToRandom();
}

// ======================================================================================
// The style sheet
// ======================================================================================

void CBrickStyleSheetBasicDestructible::AddProperties()
{
    using C = CBrickStyleSheetBasicDestructible;
    auto d = Declare<C>();
    d.List("Primary Sequence", &C::m_PrimarySequence, &DefaultSequenceList);
    // Both explosion sequences are optional and start as none, so a sheet that sets neither breaks
    // with sound and sparks alone.
    d.List("Destroyed Seq", &C::m_DestroyedSeq, &DefaultSequenceList).Default("!None");
    d.List("Alternate Destroyed Seq", &C::m_AlternateDestroyedSeq, &DefaultSequenceList).Default("!None");
    d.List("Destroyed Sound", &C::m_DestroyedSound, CAudioArray::Instance()).Default(kDefaultBreakSound);
    d.List("Particles/Break Particle Gen", &C::m_BreakParticleGenerator, &ParticleGeneratorInfoList);
}

CBrickStyleSheetBasicDestructible::CBrickStyleSheetBasicDestructible() { InitProperties(); }
CBrickStyleSheetBasicDestructible::~CBrickStyleSheetBasicDestructible() { FreeProperties(); }

// ======================================================================================
// The brick
// ======================================================================================

void CBrickBasicDestructible::AddProperties()
{
    using C = CBrickBasicDestructible;
    auto d = Declare<C>();
    // The default is left out of the written text, so changing it here would also change the
    // meaning of saved bricks that do not mention it.
    d.Bool("Should Be Destroyed If Hit By Player Ship", &C::m_ShouldBeDestroyedIfHitByPlayerShip)
        .Default(true)
        .OmitFromTextIfDefault();
}

CBrickBasicDestructible::CBrickBasicDestructible() { InitProperties(); }
CBrickBasicDestructible::~CBrickBasicDestructible() { FreeProperties(); }

CClassInfo* CBrickBasicDestructible::GetClassInfoForStyleSheet() const
{
    return CBrickStyleSheetBasicDestructible::SGetClassInfo();
}

// Null when the brick has no sheet of this class, which is why the callers test it before use.
CBrickStyleSheetBasicDestructible* CBrickBasicDestructible::GetDestructibleStyleSheet() const
{
    return TemplateSafeCast<CBrickStyleSheetBasicDestructible>(GetBaseStyleSheet());
}

void CBrickBasicDestructible::PlayStyleSheetAudio(unsigned int audioIndex)
{
    if (m_pOwnerSprite)
        m_pOwnerSprite->PlayAudio(audioIndex);
}

// Works only on a layer that already exists, so before InitializeBrick it has no effect. Index 0
// or one past the end hands the layer a null sequence.
void CBrickBasicDestructible::ShowSequence(unsigned int sequenceIndex)
{
    if (CSpriteLayer* layer = m_pOwnerSprite ? m_pOwnerSprite->GetLayer(0) : nullptr)
        layer->SetSequence(BrickSequenceAt(sequenceIndex));
}

void CBrickBasicDestructible::InitializeBrick()
{
    if (CBrickStyleSheetBasicDestructible* sheet = GetDestructibleStyleSheet())
        AddRandomlyStartedLayer(m_pOwnerSprite, sheet->m_PrimarySequence);
}

void CBrickBasicDestructible::UpdateBrick()
{
    if (CSpriteLayer* layer = m_pOwnerSprite ? m_pOwnerSprite->GetLayer(0) : nullptr)
        layer->AdvanceFrameLooped();
}

// Never refuses: each path returns eDestroyed, and only the effects depend on the sheet, the
// sprite and the quiet flag.
unsigned int CBrickBasicDestructible::DoDestroy(CDestroyParams* params)
{
    CBrickStyleSheetBasicDestructible* sheet = GetDestructibleStyleSheet();
    // Null params count as not quiet, so a call without them still plays the effects.
    if (!sheet || !m_pOwnerSprite || (params && params->m_Quiet))
        return eDestroyed;
    CLayeredSprite* sprite = m_pOwnerSprite;
    sprite->PlayAudio(sheet->m_DestroyedSound);
    // The first explosion and the sparks take one even scale, the mean of the two: a sprite scaled
    // 1.0 by 2.0 gives 1.5. The alternate explosion instead follows the sprite's own rotation and
    // both of its scales.
    const float scale = (sprite->m_ScaleX + sprite->m_ScaleY) / 2.0f;
    CPlayfield* playfield = CPlayfield::Instance();
    if (CSequence* explosion = BrickSequenceAt(sheet->m_DestroyedSeq))
        playfield->CreateExplosion(sprite, explosion, 0.0f, scale, scale);
    if (CSequence* alternate = BrickSequenceAt(sheet->m_AlternateDestroyedSeq))
        playfield->CreateExplosion(sprite, alternate, sprite->m_Rotation, sprite->m_ScaleX, sprite->m_ScaleY);
    // A particle index past the end of the list is treated like 0, so no sparks appear.
    if (sheet->m_BreakParticleGenerator != 0)
        if (CParticleGeneratorInfo* sparks = ParticleGeneratorInfoList.GetNumItems() > sheet->m_BreakParticleGenerator
                                                 ? ParticleGeneratorInfoList.GetObject(sheet->m_BreakParticleGenerator)
                                                 : nullptr) {
            // A spark colour set on the brick wins over its tint. The choice is copied to a local
            // because SpawnBrickSparks takes the colour by pointer.
            CColor tint = m_SparkColorSet ? m_SparkColor : m_Tint;
            playfield->SpawnBrickSparks(sprite, sparks, &tint, sheet, scale, scale);
        }
    return eDestroyed;
}
