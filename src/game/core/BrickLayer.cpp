// The brick layers: the effect layer with its level builder, and the plotter.
#include "game/core/BrickLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Keyboard.h"
#include "blit/BlitTrans.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayout.h"
#include "game/core/Expressions.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/PlayLimits.h"
#include "game/core/Playfield.h"
#include "game/core/RoundSet.h"
#include "geometry/Polygon2D.h"
#include "image/FrameInterface.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/GeneralObjectArray.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Fatal.h"
#include "runtime/LevelEditorState.h"
#include "runtime/Rand.h"

// Brings a new level's bricks into play, either through scripts or with a drawn plotter.
// CBrickLayerArms spawns the whole level, runs it forward, then hides each brick behind a
// CLevelBuilder that plays a script cloned from a template level. CBrickLayerKradonPloter hides
// the bricks and shows them one by one as its carriage reaches them. Both work on the playfield's
// m_Bricks list: StartLayingBricks sets up the state, Update advances it, and
// FinishedLayingAllBricks, reached from Update or Cancel, restores the bricks and calls
// DoneSpawningBricks.
bool g_DisplayBrickLayerNames = false;
CJString g_NameOfLastBrickLayerEffect;

namespace {

CPlayfield* Playfield() { return CPlayfield::Instance(); }
CSpriteList& BrickSprites() { return Playfield()->GetSimulationData()->m_Bricks; }
// Null for a null sprite and for one whose AI is not a brick; the loops below rely on this to skip
// such sprites.
CBrickBase* BrickOf(CSprite* sprite) { return sprite ? dynamic_cast<CBrickBase*>(sprite->GetAI()) : nullptr; }

// The playfield's area for the laying: a brick entirely outside it counts as off screen.
bool IsOnScreen(CSprite* sprite)
{
    // An invisible sprite counts as off screen, so a caller that is about to hide a sprite has to
    // ask first.
    if (!sprite->IsVisible())
        return false;
    const CPolygon2D* polygon = sprite->GetCollisionPolygon();
    if (!polygon)
        return true;
    const CRect bounds = polygon->GetBounds(sprite->m_Position);
    // The edges differ by axis: a brick whose right edge is at 11 or left edge at 626 still counts
    // as on screen, while a bottom edge at 9 or a top edge at 601 does not.
    return !(bounds.right < 11 || bounds.left > 626 || bounds.bottom <= 9 || bounds.top >= 601);
}

// The general object of that name as a level set, or null.
CRoundSet* GeneralRoundSet(const char* name)
{
    CGeneralObjectArray* objects = CGeneralObjectArray::Instance();
    CObject* object = objects->GetObject(objects->FindNoFail(name));
    return object && object->IsA(CRoundSet::SGetClassInfo()) ? static_cast<CRoundSet*>(object) : nullptr;
}

}  // namespace

// ======================================================================================
// CBrickLayer
// ======================================================================================

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickLayer, 1.0f)

void CBrickLayer::AddProperties() {}
CBrickLayer::CBrickLayer() { InitProperties(); }
CBrickLayer::~CBrickLayer() { FreeProperties(); }

CBrickLayer* CBrickLayer::Fetch()
{
    CGeneralObjectArray* objects = CGeneralObjectArray::Instance();
    // The object is looked up by name on each call, and its class is checked before the cast,
    // since any kind of general object could carry the name.
    CObject* object = objects->GetObject(objects->FindNoFail("Brick Layer"));
    if (!object || !object->IsA(SGetClassInfo()))
        FatalSystemMessage("Invalid class type", "The general object \"Brick Layer\" is not a brick layer");
    return static_cast<CBrickLayer*>(object);
}

// ======================================================================================
// CBrickLayerArm
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CBrickLayerArm, 1.0f)

void CBrickLayerArm::AddProperties()
{
    using C = CBrickLayerArm;
    auto d = Declare<C>();
    d.List("Gear", &C::m_Gear, &DefaultSequenceList);
    d.List("Arm", &C::m_Arm, &DefaultSequenceList);
    d.Int("Left Bounds", &C::m_LeftBounds);
    d.Int("Right Bounds", &C::m_RightBounds);
    d.Int("Y Position When Off Screen", &C::m_YPositionWhenOffScreen).Default(720);
    d.Float("Initial Position In Arm Sequence", &C::m_InitialPositionInArmSequence).Units("%");
    d.List("Placed Particle", &C::m_PlacedParticle, &ParticleGeneratorInfoList).Default("brick layer");
}

CBrickLayerArm::CBrickLayerArm() { InitProperties(); }
CBrickLayerArm::~CBrickLayerArm() { FreeProperties(); }

void CBrickLayerArm::Cancel()
{
    m_State = 0;
    m_Y = 999.0f;
    m_FramePosition = 0.0f;
    m_pLevel = nullptr;
}

// ======================================================================================
// The effect layer
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CBrickLayerArms, 1.0f)

void CBrickLayerArms::AddProperties()
{
    using C = CBrickLayerArms;
    auto d = Declare<C>();
    d.PropertyArray("Arms", &C::m_NumArms, &C::m_Arms, CPObjectElement<CBrickLayerArm>("Arm"))
        .Capacity(&C::m_ArmsCapacity);
}

CBrickLayerArms::CBrickLayerArms() { InitProperties(); }
CBrickLayerArms::~CBrickLayerArms() { FreeProperties(); }

void CBrickLayerArms::StartLayingBricks(CBrickLayout* level, bool applyMusic)
{
    // Stays false until the builders are attached: AllBricksAreSpwaned() returns true for a list
    // without builders, so an Update in between would end the laying at once.
    m_Laying = false;
    for (unsigned int i = 0; i < m_NumArms; ++i)
        if (m_Arms[i])
            m_Arms[i]->Cancel();
    if (level)
        level->SpawnAllBricks(applyMusic);

    // The fast-forward: the first update only restarts the scripts; the level's own count
    // follows (bounded, so a level from outside cannot hold the game here).
    CBrickLayout* current = Playfield()->GetBrickLayout();
    const unsigned int frames = current ? current->GetFramesBeforeBrickLayer() : 6;
    g_BrickLayerSpecialUpdateInProgress = true;
    // The begin-only flag covers just the first pass, the outer flag all of them. With a count of
    // 6 the bricks get up to seven updates, and only the last six are charged to the budget, each
    // at the current number of sprites.
    g_BrickLayerSpecialBeginOnlyUpdateInProgress = true;
    BrickSprites().Update();
    g_BrickLayerSpecialBeginOnlyUpdateInProgress = false;
    for (unsigned int i = 0; i < frames; ++i) {
        // The passes stop where the step's budget of brick updates does.
        if (!CPlayLimits::Spend(CPlayLimits::eBrickUpdates, BrickSprites().GetCount()))
            break;
        BrickSprites().Update();
    }
    g_BrickLayerSpecialUpdateInProgress = false;

    const bool hidden = HideAnyBrickThatShouldBeSpawnedByBrickLayerArms();
    m_Laying = true;
    // Without a template or its numbered bricks nothing was hidden, and the next Update()
    // finishes. The laying still counts as started, so DoneSpawningBricks() is reached from
    // Update() or Cancel() and not from inside this call.
    m_FinishAtOnce = !hidden;
}

void CBrickLayerArms::Update()
{
    if (m_Laying && (m_FinishAtOnce || AllBricksAreSpwaned()))
        FinishedLayingAllBricks();
}

void CBrickLayerArms::Draw(CFrameInterface* target)
{
    if (IsLevelEditorActive())
        return;
    for (unsigned int i = 0; i < m_NumArms; ++i)
        if (m_Arms[i])
            m_Arms[i]->Draw(target);
}

bool CBrickLayerArms::IsStillLaying() const { return m_Laying || Playfield()->m_pExperienceOnDisplay != nullptr; }

void CBrickLayerArms::Cancel()
{
    if (m_Laying)
        FinishedLayingAllBricks();
}

// Tries up to four sources in turn and stops at the first that yields a level. On the way it
// builds the display text for the choice, such as "from LEVEL - Effect #3: " followed by the
// effect's name; the last two sources give only the number and the name. Null means that no source
// had one.
CBrickLayout* CBrickLayerArms::SelectALevelBuilderTemplate()
{
    g_NameOfLastBrickLayerEffect.Empty();
    CRand& random = CRand::GetLocalRand();

    // The level's own templates, then the active set's; a null entry drawn yields nothing.
    const auto pick = [&random](auto* owner, const char* label) -> CBrickLayout* {
        if (!owner || !owner->GetNumBrickLayerEffects())
            return nullptr;
        const unsigned int drawn = random.Rand(owner->GetNumBrickLayerEffects());
        CBrickLayout* effect = owner->GetBrickLayerEffect(drawn);
        if (effect) {
            g_NameOfLastBrickLayerEffect = label;
            g_NameOfLastBrickLayerEffect.AppendFormat("%u: ", drawn + 1);
        }
        return effect;
    };
    CBrickLayout* chosen = pick(Playfield()->GetBrickLayout(), "from LEVEL - Effect #");
    if (!chosen)
        chosen = pick(CRoundSet::Active(), "from LevelSET - Effect #");

    // The set "Brick Layer Effects", then the general object "Davov Ezivez": a source without
    // levels is skipped.
    if (!chosen) {
        CRoundSetList* sets = CRoundSetList::Instance();
        const unsigned int index = sets->Find("Brick Layer Effects");
        CRoundSet* effects = index != CVirtualArray::NotFound ? sets->GetObject(index) : nullptr;
        if (effects && effects->GetNumItems()) {
            CKeyboard& keys = CKeyboard::Instance();
            const bool shift = keys.ModifierKeyIsDown(42) || keys.ModifierKeyIsDown(54);
            // With either modifier key held, the first effect is taken instead of a random one,
            // which makes the choice repeatable. This index hides the lambda of the same name,
            // which is no longer needed here.
            const unsigned int pick = shift ? 0 : random.Rand(effects->GetNumItems());
            chosen = effects->GetRound(pick);
            if (chosen)
                g_NameOfLastBrickLayerEffect.AppendFormat("%u: ", pick + 1);
        }
    }
    if (!chosen) {
        CRoundSet* davovEzivez = GeneralRoundSet("Davov Ezivez");
        if (davovEzivez && davovEzivez->GetNumItems()) {
            const unsigned int pick = random.Rand(davovEzivez->GetNumItems());
            chosen = davovEzivez->GetRound(pick);
            if (chosen)
                g_NameOfLastBrickLayerEffect.AppendFormat("%u: ", pick + 1);
        }
    }
    if (chosen)
        g_NameOfLastBrickLayerEffect += chosen->GetDisplayName();
    return chosen;
}

// Returns false with no brick touched if there is no template level or it has no "Brick Layer 1".
// Otherwise each brick gets a builder, and the template's remaining bricks may join the level as
// temporary helpers.
bool CBrickLayerArms::HideAnyBrickThatShouldBeSpawnedByBrickLayerArms()
{
    CBrickLayout* layout = SelectALevelBuilderTemplate();
    if (!layout)
        return false;
    std::vector<CBrickBase*> builders;
    for (unsigned int n = 1; n <= 9998; ++n) {
        CJString name("Brick Layer ");
        name.AppendFormat("%u", n);
        // The numbering has to start at 1 and have no gaps: with bricks 1, 2 and 4 in the
        // template, only 1 and 2 become builders.
        CBrickBase* brick = layout->FindBrickWithScriptingName(name, false);
        if (!brick)
            break;
        builders.push_back(brick);
    }
    if (builders.empty())
        return false;

    CSpriteList& sprites = BrickSprites();
    size_t next = 0;
    for (unsigned int i = 0; i < sprites.GetCount(); ++i) {
        CSprite* sprite = sprites.GetSprite(i);
        CBrickBase* brick = BrickOf(sprite);
        if (!brick)
            continue;
        // Read before SetVisible(false) below, which would make each brick look off screen.
        // AttachBuilderToBrick has to come before the hiding as well, because it saves the
        // visibility that is restored at the end.
        const bool onScreen = IsOnScreen(sprite);
        brick->m_WaitingForBrickLayer = true;
        auto* builder = new CLevelBuilder;
        builder->ResetToDefault();
        builder->AttachBuilderToBrick(brick);
        sprite->SetVisible(false);
        if (brick->CanBeSeen() && onScreen) {
            // Builders are dealt out in turn: with two of them, the first three bricks on screen
            // get builder 1, 2 and 1. Bricks that cannot be seen do not use up a turn.
            builder->ReplaceScript(builders[next]);
            next = (next + 1) % builders.size();
        } else {
            // Without a template script the builder has no targets and finishes on its first
            // update, so an unseen brick does not hold up the laying.
            builder->ReplaceScript(nullptr);
        }
    }

    CBrickLayout* current = Playfield()->GetBrickLayout();
    // The helpers are cloned only after the loop above; otherwise they would be hidden and given
    // builders themselves. Without a builder they do not count in AllBricksAreSpwaned(), and the
    // temporary mark gets them deleted when the laying ends. The numbered bricks are left out
    // because they only lend their scripts.
    if (!(current && current->m_SkipBrickLayer)) {
        for (unsigned int i = 0; i < layout->GetNumBricks(); ++i) {
            CBrickBase* brick = layout->GetBrick(i);
            if (!brick || std::find(builders.begin(), builders.end(), brick) != builders.end())
                continue;
            auto* clone = static_cast<CBrickBase*>(brick->CloneObject(__FILE__, __LINE__));
            if (!clone)
                continue;
            clone->m_TemporaryWhileLaying = true;
            auto* sprite = new CLayeredSprite;
            clone->Initialize(sprite);
            sprites.AddToEnd(sprite);
        }
    }
    // Attaching the builders emptied the bricks' scripting names and the helpers joined the list,
    // so names looked up earlier no longer hold.
    BrickNameCache.Flush();
    return true;
}

bool CBrickLayerArms::AllBricksAreSpwaned()
{
    CSpriteList& sprites = BrickSprites();
    for (unsigned int i = 0; i < sprites.GetCount(); ++i)
        if (CBrickBase* brick = BrickOf(sprites.GetSprite(i)))
            if (brick->m_pLevelBuilder && !brick->m_pLevelBuilder->m_IsFinished)
                return false;
    return true;
}

void CBrickLayerArms::FinishedLayingAllBricks()
{
    // Cleared first, so a Cancel() that arrives during the clean-up or from DoneSpawningBricks()
    // does nothing.
    m_Laying = false;
    CSpriteList& sprites = BrickSprites();
    for (unsigned int i = 0; i < sprites.GetCount(); ++i) {
        CSprite* sprite = sprites.GetSprite(i);
        CBrickBase* brick = BrickOf(sprite);
        if (!brick)
            continue;
        brick->m_WaitingForBrickLayer = false;
        if (brick->m_pLevelBuilder)
            brick->m_pLevelBuilder->RemoveFromBrick();
        // Helpers are only marked here, which leaves the list and its indices unchanged while the
        // loop runs.
        if (brick->m_TemporaryWhileLaying)
            sprite->MarkForDeletion();
    }
    Playfield()->DoneSpawningBricks();
}

// ======================================================================================
// The level builder
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CLevelBuilder, 1.0f)

void CLevelBuilder::AddProperties()
{
    using C = CLevelBuilder;
    SGetClassInfo()->SetGroupToPutThisIn("Internal");
    auto d = Declare<C>();
    d.Bool("Is Finished", &C::m_IsFinished);
    d.FPoint("Old Position", &C::m_OldPosition);
    d.FPoint("Old Start Position", &C::m_OldStartPosition);
}

CLevelBuilder::CLevelBuilder() { InitProperties(); }

CLevelBuilder::~CLevelBuilder()
{
    // Still set only if the builder goes without RemoveFromBrick(), which hands the variables back
    // to the brick and clears the pointer first.
    delete m_pSavedLocalVariables;
    m_pSavedLocalVariables = nullptr;
    FreeProperties();
}

// Saves what the builder script may change and links brick and builder both ways. It has to run
// before ReplaceScript(), which does nothing while m_pBrick is null.
void CLevelBuilder::AttachBuilderToBrick(CBrickBase* brick)
{
    if (!brick)
        return;
    m_pBrick = brick;
    brick->m_pLevelBuilder = this;
    m_OldStartPosition = brick->GetStartPositionInScreenSpace();
    m_SavedScriptingName = brick->GetScriptingName();
    delete m_pSavedLocalVariables;
    m_pSavedLocalVariables = CLocalVariables::DetachLocalVariables(brick);
    brick->SetScriptingName(CJString());
    if (CLayeredSprite* sprite = brick->GetOwnerSprite()) {
        m_OldPosition = sprite->m_Position;
        m_SavedOpacity = sprite->GetOpacity();
        m_SavedVisible = sprite->IsVisible();
        // While the builder runs, the brick's start position is where its sprite stands now, after
        // the fast-forward; RemoveFromBrick() puts the old one back.
        brick->SetStartPositionInScreenSpace(sprite->m_Position);
    }
    m_SavedPlugInsStarted = brick->m_PlugInsStarted;
    m_Countdown = kMaxSteps;
}

// Parks the brick's own plug-ins in m_SavedScript and makes this builder the plug-in in the script
// root, so that the brick's normal script update drives CLevelBuilder::Update(). The template's
// plug-ins are cloned because several bricks can share one template brick.
void CLevelBuilder::ReplaceScript(CBrickBase* templateBrick)
{
    CBrickBase* brick = m_pBrick;
    if (!brick)
        return;
    // Has to come before AddPlugIn(this) below, or the builder would be moved into its own saved
    // script.
    m_SavedScript.TransferPluginsFrom(brick->GetScriptRoot());
    if (templateBrick) {
        auto* clone =
            static_cast<CBrickPlugInSimultaneous*>(templateBrick->GetScriptRoot()->CloneObject(__FILE__, __LINE__));
        if (clone) {
            m_BuilderScript.TransferPluginsFrom(clone);
            m_BuilderScript.AttachToBrick(brick);
            // The clone's plug-ins have moved to m_BuilderScript by now, so only the emptied
            // container is deleted.
            delete clone;
        }
        // The flag may still be set from the brick's own script; clearing it lets the new plug-ins
        // be started. The saved value returns in RemoveFromBrick().
        brick->m_PlugInsStarted = false;
    }
    brick->GetScriptRoot()->AddPlugIn(this);
}

// Undoes AttachBuilderToBrick() and ReplaceScript(), then deletes the builder, so the caller must
// not use its pointer afterwards.
void CLevelBuilder::RemoveFromBrick()
{
    CBrickBase* brick = m_pBrick;
    if (!brick) {
        delete this;
        return;
    }
    // The builder leaves the root before the saved plug-ins return and before it is deleted;
    // otherwise the brick would keep a pointer to a dead plug-in.
    brick->GetScriptRoot()->DetachPlugIns(this);
    brick->GetScriptRoot()->TransferPluginsFrom(&m_SavedScript);
    brick->SetScriptingName(m_SavedScriptingName);
    brick->SetStartPositionInScreenSpace(m_OldStartPosition);
    if (CLayeredSprite* sprite = brick->GetOwnerSprite()) {
        sprite->SetPosition(m_OldPosition);
        // The last position is set to the same point, so the jump back from wherever the script
        // left the brick does not show up as movement.
        sprite->SetLastPosition(&m_OldPosition);
        sprite->SetOpacity(m_SavedOpacity);
        sprite->SetVisible(m_SavedVisible);
    }
    brick->m_PlugInsStarted = m_SavedPlugInsStarted;
    CLocalVariables::ReplaceLocalVariables(brick, m_pSavedLocalVariables);
    // The brick has the variables again; clearing the pointer keeps the destructor from deleting
    // them.
    m_pSavedLocalVariables = nullptr;
    brick->m_pLevelBuilder = nullptr;
    delete this;
}

void CLevelBuilder::Update(CUpdateParams* params)
{
    // Limits how long a script can run: the countdown starts at kMaxSteps, and the first update
    // that finds it at zero finishes the builder. Starting from 3, three updates could run the
    // script and the fourth would end it.
    if (m_Countdown > 0)
        --m_Countdown;
    else
        m_IsFinished = true;
    if (m_IsFinished) {
        params->m_Done = true;
        return;
    }
    CBrickPlugInProxy::Update(params);
    const unsigned int count = m_BuilderScript.GetTotalNumberOfTargets();
    bool done = false;
    if (count == 0) {
        m_IsFinished = true;
        done = true;
    }
    for (unsigned int i = 0; i < count; ++i) {
        CBrickPlugIn* plugIn = m_BuilderScript.GetTarget(i);
        if (!plugIn)
            continue;
        // Cleared for each plug-in, so that one plug-in's result is not taken for the next one's.
        params->m_Done = false;
        plugIn->Update(params);
        if (params->m_Done) {
            done = true;
            // Only the first plug-in decides when the brick is laid. If the second of two ends
            // first, this update reports done, but m_IsFinished stays false and the laying goes
            // on.
            if (i == 0)
                m_IsFinished = true;
        }
    }
    params->m_Done = done;
}

void CLevelBuilder::Draw(CDrawParams* params)
{
    m_BuilderScript.Draw(params);
    // The brick's own plug-ins sit here while the builder is attached, so the script root no
    // longer draws them itself.
    m_SavedScript.Draw(params);
}

// ======================================================================================
// The plotter
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CBrickLayerKradonPloter, 1.0f)

void CBrickLayerKradonPloter::AddProperties() {}

namespace {

CSequence* SequenceNamed(const char* name)
{
    const unsigned int index = DefaultSequenceList.Find(name);
    return index != CVirtualArray::NotFound ? DefaultSequenceList.GetObject(index) : nullptr;
}

}  // namespace

CBrickLayerKradonPloter::CBrickLayerKradonPloter()
{
    InitProperties();
    m_pLeftGears = SequenceNamed("Brick Layer/Left Gears");
    m_pRightGears = SequenceNamed("Brick Layer/Right Gears");
    m_pBar = SequenceNamed("Brick Layer/Bar");
    m_pCarriage = SequenceNamed("Brick Layer/Carriage");
    if (m_pCarriage && m_pCarriage->GetTotalFrames())
        m_ProgressStep = m_pCarriage->GetFPS() / (float(m_pCarriage->GetTotalFrames()) * 60.0f);
}

CBrickLayerKradonPloter::~CBrickLayerKradonPloter() { FreeProperties(); }

void CBrickLayerKradonPloter::StartLayingBricks(CBrickLayout* level, bool applyMusic)
{
    m_pLevel = level;
    if (level)
        level->SpawnAllBricks(applyMusic);
    // Every brick waits for the carriage, except those that must be there before it starts.
    CSpriteList& sprites = BrickSprites();
    for (unsigned int i = 0; i < sprites.GetCount(); ++i) {
        CSprite* sprite = sprites.GetSprite(i);
        CBrickBase* brick = BrickOf(sprite);
        if (!brick || !sprite->IsVisible() || brick->ShouldBePreSpawnedBeforeBrickLayerStarts())
            continue;
        // Being invisible is what marks a brick as still to be laid: FindBrickToSpawn() considers
        // only hidden sprites.
        sprite->SetVisible(false);
        brick->m_WaitingForBrickLayer = true;
    }
    m_CarriageX = 34.0f;
    m_BarY = 620.0f;
    m_Velocity = CFPoint();
    m_Speed = 1.0f;
    m_BricksLaid = 0;
    m_Progress = 0.0f;
    SelectNextPosition();
}

// Returns the hidden sprite nearest to the origin, or null if none is left. On a tie the one
// earlier in the list wins.
CSprite* CBrickLayerKradonPloter::FindBrickToSpawn(const CFPoint* origin)
{
    CSprite* best = nullptr;
    float bestDistance = 0.0f;
    CSpriteList& sprites = BrickSprites();
    for (unsigned int i = 0; i < sprites.GetCount(); ++i) {
        CSprite* sprite = sprites.GetSprite(i);
        CBrickBase* brick = BrickOf(sprite);
        if (sprite->IsVisible() || (brick && brick->ShouldBePreSpawnedBeforeBrickLayerStarts()))
            continue;
        const float dx = sprite->m_Position.x - origin->x;
        // Vertical distance weighs five thirds as much as horizontal: a brick 60 to the side
        // (3600) is chosen before one 40 below (about 4444).
        const float dy = (sprite->m_Position.y - origin->y) * 1.6666666f;
        const float distance = dx * dx + dy * dy;
        if (!best || distance < bestDistance) {
            best = sprite;
            bestDistance = distance;
        }
    }
    return best;
}

void CBrickLayerKradonPloter::SelectNextPosition()
{
    // The first brick is chosen by its distance from a fixed point, not from the carriage's
    // starting corner; later ones go by where the carriage stands.
    const CFPoint origin = m_BricksLaid == 0 ? CFPoint(318.0f, 400.0f) : CFPoint(m_CarriageX, m_BarY);
    m_pTarget = FindBrickToSpawn(&origin);
    m_State = 1;
    if (m_pTarget) {
        m_TargetPosition = m_pTarget->m_Position;
        return;
    }
    // Nothing left: off to the parking place.
    m_pLevel = nullptr;
    m_Speed = 2.0f;
    m_TargetPosition = CFPoint(34.0f, 500.0f);
}

void CBrickLayerKradonPloter::Update()
{
    if (m_State == 0)
        return;
    // Speed starts at 1 and rises once two bricks are laid, by 0.05 per update up to about 7. From
    // the twentieth brick on, the second rule adds 0.01 more, up to about 11.
    if (m_BricksLaid > 1 && m_Speed < 7.0f)
        m_Speed += 0.05f;
    if (m_BricksLaid > 19 && m_Speed < 11.0f)
        m_Speed += 0.01f;
    if (m_State == 1) {
        // The carriage animation runs backwards during the trip, from the end of the last placing
        // towards its start.
        if (m_Progress > 0.0f)
            m_Progress = std::max(0.0f, m_Progress - m_ProgressStep * m_Speed);
        const float dx = m_TargetPosition.x - m_CarriageX;
        const float dy = m_TargetPosition.y - m_BarY;
        // Speed affects only the sideways travel: at most 3.3 per update at speed 1 and 23.3 at
        // speed 7, while the bar moves at most 2.5 up or down. Clamping the remaining distance
        // lets the last step land on the target without overshooting.
        const float reach = m_Speed * 3.3333333f;
        m_Velocity.x = std::clamp(dx, -reach, reach);
        m_Velocity.y = std::clamp(dy, -2.5f, 2.5f);
        m_CarriageX += m_Velocity.x;
        m_BarY += m_Velocity.y;
        // Uses the distance from before this update's move, so arrival is noticed one update after
        // landing. With 2 left to go, this update covers it and the next one finds zero.
        if (dx * dx + dy * dy < 0.010000001f)
            HasArivedAtDest();
    } else if (m_State == 2) {
        m_Progress += m_ProgressStep * m_Speed;
        if (m_Progress >= 1.0f) {
            m_Progress = 1.0f;
            DoneLayingABrick();
        }
    }
}

void CBrickLayerKradonPloter::HasArivedAtDest()
{
    if (m_pLevel) {
        m_State = 2;
        m_Progress = 0.0f;
    } else {
        FinishedLayingAllBricks();
    }
}

void CBrickLayerKradonPloter::DoneLayingABrick()
{
    CPlayfield::GetServices()->PlayAudio("Brick Placed.WAV");
    // The brick being laid may have gone meanwhile (destroyed by a script, a blast or a code that
    // clears the level): only one still in the list is shown.
    if (m_pTarget && BrickSprites().GetSpriteIndex(m_pTarget) != CVirtualArray::NotFound)
        m_pTarget->SetVisible(true);
    // Counted before SelectNextPosition(), which starts from the carriage once the count is no
    // longer zero. A brick that vanished meanwhile counts too.
    ++m_BricksLaid;
    m_pTarget = nullptr;
    SelectNextPosition();
}

void CBrickLayerKradonPloter::FinishedLayingAllBricks()
{
    CSpriteList& sprites = BrickSprites();
    for (unsigned int i = 0; i < sprites.GetCount(); ++i) {
        CSprite* sprite = sprites.GetSprite(i);
        CBrickBase* brick = BrickOf(sprite);
        // A placed brick keeps its waiting flag until here, so this loop clears the flags after a
        // full run and also shows the bricks that Cancel() cut off.
        if (brick && brick->m_WaitingForBrickLayer) {
            sprite->SetVisible(true);
            brick->m_WaitingForBrickLayer = false;
        }
    }
    // State 0 is idle. It is set before DoneSpawningBricks(), so a Cancel() made from there
    // returns at once.
    m_State = 0;
    Playfield()->DoneSpawningBricks();
}

void CBrickLayerKradonPloter::Cancel()
{
    if (m_State == 0)
        return;
    m_pLevel = nullptr;
    FinishedLayingAllBricks();
}

void CBrickLayerKradonPloter::Draw(CFrameInterface* target, CSequence* sequence, float fraction, float x, float y)
{
    if (!target || !sequence)
        return;
    if (CFrame* frame = sequence->GetpFrameFloat(fraction))
        target->Blit(frame, int32_t(std::lrint(x)), int32_t(std::lrint(y)), &BlitTrans);
}

void CBrickLayerKradonPloter::Draw(CFrameInterface* target)
{
    if (m_State == 0)
        return;
    const float period = m_pLeftGears ? m_pLeftGears->GetFPS() : 0.0f;
    // The gears turn with the bar's height, not with time, and stand still when it does. The
    // sequence's FPS serves as the distance for one turn: at 30 with the bar at 500, the remainder
    // is 20 and the fraction 1 - 20/30 = 0.33. The right gears use the left gears' value.
    const float fraction = period > 0.0f ? 1.0f - std::fmod(m_BarY, period) / period : 0.0f;
    Draw(target, m_pLeftGears, fraction, 320.0f, m_BarY);
    Draw(target, m_pRightGears, fraction, 320.0f, m_BarY);
    Draw(target, m_pBar, 0.0f, 320.0f, m_BarY);
    Draw(target, m_pCarriage, m_Progress, m_CarriageX, m_BarY);
}
