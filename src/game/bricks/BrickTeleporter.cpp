// Teleporters.
#include "game/bricks/BrickTeleporter.h"

#include "game/bricks/BrickDestructible.h"
#include "game/bricks/BrickKinds.h"
#include "game/core/BallAI.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/Playfield.h"
#include "geometry/Polygon2DProperty.h"
#include "geometry/ShapeDrawing.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/LocalizedText.h"
#include "runtime/Rand.h"
#include "sound/Audio.h"

// Moves a hitter from an entrance to a randomly drawn exit and animates that exit. Type and group
// come from the style sheet, the optional launch angle from the brick itself. A hit on an entrance
// runs WasHitByHitter, which gets its target from FindMatchingExit, shifts the hitter and calls
// Activate on the exit, whose own UpdateBrick later ends the animation. A hit on an exit does
// nothing, so a hitter that has just arrived is not sent on.
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetTeleporter, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickTeleporter, 0.0f)

const CCodeStringTable TeleporterTypeTable[] = {
    {0, "Entrance", nullptr},
    {1, "Exit", nullptr},
    {0, nullptr, nullptr},
};
// m_Type is compared with eEntrance = 0 and eExit = 1, so the codes in the table have to agree
// with that enum. The row without a name ends the table, which is why its code can repeat 0.
CCodeTableList TeleporterTypeArray(TeleporterTypeTable);

namespace {

CTranslatedJString s_TeleporterFriendlyName("Teleporter");

// Pi / 180, so 90 degrees becomes about 1.5708 radians. Angles are stored in degrees and converted
// only where they are drawn or applied to a velocity.
constexpr float kDegreesToRadians = 0.017453292f;

// Doubles as a type test: a sprite run by some other AI gives null, which lets CollectExits walk
// the whole brick list.
CBrickTeleporter* TeleporterOf(CSprite* sprite)
{
    return sprite ? dynamic_cast<CBrickTeleporter*>(sprite->GetAI()) : nullptr;
}

// The exits of the brick list in list order: of the group when one is given, else of any group.
CArrayPOD<CSprite*> CollectExits(const CJString* group)
{
    // Needs a running playfield, as the instance is used without a null test. The result keeps
    // list order, so the same random draw over the same bricks picks the same exit.
    CArrayPOD<CSprite*> exits;
    CSpriteList& bricks = CPlayfield::Instance()->GetSimulationData()->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CSprite* sprite = bricks.GetSprite(i);
        CBrickTeleporter* teleporter = TeleporterOf(sprite);
        CBrickStyleSheetTeleporter* sheet = teleporter ? teleporter->GetTeleporterStyleSheet() : nullptr;
        if (!sheet || sheet->m_Type != CBrickStyleSheetTeleporter::eExit)
            continue;
        // Only a null group lifts the filter; a given name is compared whatever it contains.
        if (group && sheet->m_TeleporterGroupName.CompareNoCase(*group) != 0)
            continue;
        exits.Add(sprite);
    }
    return exits;
}

}  // namespace

void CBrickStyleSheetTeleporter::AddProperties()
{
    using C = CBrickStyleSheetTeleporter;
    // Static because SetDefaultPolygons is given the addresses, which have to stay valid after
    // this function returns.
    static const CPolygon2D s_Collision = MakeCenteredRectangle(10.875f, 11.0f);
    static const CPolygon2D s_Grid = MakeCenteredRectangle(11.0f, 20.0f);
    SetDefaultPolygons(SGetClassInfo(), &s_Collision, &s_Grid);
    auto d = Declare<C>();
    d.List<CFirstItemWhenMissingListProperty>("Type", &C::m_Type, &TeleporterTypeArray);
    d.String("Teleporter Group Name", &C::m_TeleporterGroupName);
    d.List<CFirstItemWhenMissingListProperty>("Primary Sequence", &C::m_PrimarySequence, &DefaultSequenceList);
    d.List<CFirstItemWhenMissingListProperty>("Activated Sequence", &C::m_ActivatedSequence, &DefaultSequenceList);
    d.List<CFirstItemWhenMissingListProperty>("Teleport Sound", &C::m_TeleportSound, CAudioArray::Instance());
    d.List<CFirstItemWhenMissingListProperty>("Teleport Particle Gen", &C::m_TeleportParticleGen,
                                              &ParticleGeneratorInfoList);
}

CBrickStyleSheetTeleporter::CBrickStyleSheetTeleporter() { InitProperties(); }
CBrickStyleSheetTeleporter::~CBrickStyleSheetTeleporter() { FreeProperties(); }
CClassInfo* CBrickStyleSheetTeleporter::GetBrickClass() const { return CBrickTeleporter::SGetClassInfo(); }

void CBrickTeleporter::AddProperties()
{
    using C = CBrickTeleporter;
    auto d = Declare<C>();
    // The "none" value of -1 lies outside the 0 to 360 range, so it cannot be mistaken for a real
    // angle; 0 is a forced angle like any other.
    d.Float("Force Launch Angle", &C::m_ForceLaunchAngle)
        .Units("Degrees")
        .Default(kNoForcedAngle)
        .Range(0.0f, 360.0f)
        .SpecialValue(kNoForcedAngle, "none");
}

CBrickTeleporter::CBrickTeleporter() { InitProperties(); }
CBrickTeleporter::~CBrickTeleporter() { FreeProperties(); }
void CBrickTeleporter::AboutToInfect(CInfectParams* params) { RefuseInfection(params); }
CJString CBrickTeleporter::GetFriendlyName() { return s_TeleporterFriendlyName; }
CClassInfo* CBrickTeleporter::GetClassInfoForStyleSheet() const { return CBrickStyleSheetTeleporter::SGetClassInfo(); }

CBrickStyleSheetTeleporter* CBrickTeleporter::GetTeleporterStyleSheet() const
{
    return TemplateSafeCast<CBrickStyleSheetTeleporter>(GetBaseStyleSheet());
}

CSprite* CBrickTeleporter::FindMatchingExit() const
{
    CBrickStyleSheetTeleporter* sheet = GetTeleporterStyleSheet();
    if (!sheet)
        return nullptr;
    CArrayPOD<CSprite*> exits = CollectExits(&sheet->m_TeleporterGroupName);
    // Draws from NetRand only when there is something to choose from, so a group without exits
    // leaves the generator untouched. The count is the bound of the draw because the result is
    // used directly as an index.
    return exits.GetCount() ? exits[NetRand.Rand(exits.GetCount())] : nullptr;
}

CBrickTeleporter* CBrickTeleporter::FindAnyExit()
{
    CArrayPOD<CSprite*> exits = CollectExits(nullptr);
    // TeleporterOf finds a teleporter here, since CollectExits admits only sprites that already
    // passed that cast.
    return exits.GetCount() ? TeleporterOf(exits[NetRand.Rand(exits.GetCount())]) : nullptr;
}

void CBrickTeleporter::Activate()
{
    // Set even when there is no layer. On a repeated call the reset to frame 0 below restarts an
    // animation that is still running.
    m_Activated = true;
    CBrickStyleSheetTeleporter* sheet = GetTeleporterStyleSheet();
    if (CSpriteLayer* layer = m_pOwnerSprite ? m_pOwnerSprite->GetLayer(0) : nullptr) {
        layer->SetSequence(sheet ? BrickSequenceAt(sheet->m_ActivatedSequence) : nullptr);
        layer->SetCurFrame(0.0f);
    }
}

void CBrickTeleporter::EditorDraw(CBrickBaseEditorDrawParams* params)
{
    // The sprite in the parameters takes precedence over the brick's own, which is only the
    // fallback.
    CLayeredSprite* sprite = params ? (params->m_pSprite ? params->m_pSprite : m_pOwnerSprite) : nullptr;
    if (params && params->m_pFrame && sprite && m_ForceLaunchAngle != kNoForcedAngle)
        ::DrawArrow(params->m_pFrame, sprite->m_Position, m_ForceLaunchAngle * kDegreesToRadians, 1.0f,
                    CColor(100, 255, 100, 255), 30.0f);
    CBrickBase::EditorDraw(params);
}

void CBrickTeleporter::InitializeBrick()
{
    if (CBrickStyleSheetTeleporter* sheet = GetTeleporterStyleSheet())
        AddRandomlyStartedLayer(m_pOwnerSprite, sheet->m_PrimarySequence);
}

void CBrickTeleporter::UpdateBrick()
{
    CSpriteLayer* layer = m_pOwnerSprite ? m_pOwnerSprite->GetLayer(0) : nullptr;
    if (!layer)
        return;
    if (!m_Activated) {
        layer->AdvanceFrameLooped();
        return;
    }
    // The activation sequence runs once; a true result ends it and returns the layer to the
    // primary sequence at frame 0.
    if (layer->AdvanceFrame()) {
        CBrickStyleSheetTeleporter* sheet = GetTeleporterStyleSheet();
        layer->SetSequence(sheet ? BrickSequenceAt(sheet->m_PrimarySequence) : nullptr);
        layer->SetCurFrame(0.0f);
        m_Activated = false;
    }
}

unsigned int CBrickTeleporter::WasHitByHitter(CHitterOfBricks* hitter, const CFPoint&)
{
    CBrickStyleSheetTeleporter* sheet = GetTeleporterStyleSheet();
    if (!sheet || sheet->m_Type != CBrickStyleSheetTeleporter::eEntrance)
        return eNoDamage;
    // The exit is drawn before the hitter is looked at, so a null hitter still uses up a draw,
    // plays the sound and sets off the exit; only the move is skipped.
    CSprite* exitSprite = FindMatchingExit();
    CBrickTeleporter* exit = TeleporterOf(exitSprite);
    if (!exit || !m_pOwnerSprite)
        return eNoDamage;
    // The exit's angle wins over the entrance's. With 90 here and none at the exit the result is
    // 90; with 45 at the exit it is 45.
    float angle = m_ForceLaunchAngle;
    if (exit->m_ForceLaunchAngle != kNoForcedAngle)
        angle = exit->m_ForceLaunchAngle;

    CLayeredSprite* moved = hitter ? hitter->GetOwnerSprite() : nullptr;
    if (moved) {
        // Keeps the hitter's offset from the pad: with the entrance at (100, 200), the exit at
        // (400, 50) and the hitter at (103, 195), the new position is (403, 45).
        moved->SetPosition(moved->m_Position + (exitSprite->m_Position - m_pOwnerSprite->m_Position));
        if (auto* ball = dynamic_cast<CBallAI*>(hitter))
            ball->AdjustBallAfterBouce(true);
        // Comes after the ball's adjustment so that the forced direction is set last. The offset
        // is dropped as well: in the example above the hitter ends at (400, 50).
        if (angle != kNoForcedAngle) {
            moved->SetVelocityAngle(angle * kDegreesToRadians);
            moved->SetPosition(exitSprite->m_Position);
        }
    }
    m_pOwnerSprite->PlayAudio(sheet->m_TeleportSound);
    exit->Activate();
    return eNoDamage;
}
