// The level: its file keys, life cycle, spawning, background theme, power-up rules and weights,
// brick names, saving, the level-file list, and the play-log and old per-brick records.
#include "game/core/BrickLayout.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/GameBase.h"
#include "game/core/BackgroundSprite.h"
#include "game/core/Backgrounds.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickInfo.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/Decorations.h"
#include "game/core/DemoRecorder.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Orbalith.h"
#include "game/core/OwnedArrays.h"
#include "game/core/Playfield.h"
#include "game/core/PlayfieldObserver.h"
#include "game/core/PowerUps.h"
#include "game/core/RoundSet.h"
#include "image/ColorProperty.h"
#include "image/Frame.h"
#include "object/NetworkMessageStream.h"
#include "object/PropertyDeclaration.h"
#include "object/SaveHack.h"
#include "object/Undo.h"
#include "runtime/FileTools.h"

IMPLEMENT_PERSISTENT_CLASS(CPlayLogStats, 1.0f)

void CPlayLogStats::AddProperties()
{
    auto d = Declare<CPlayLogStats>();
    d.Uint("LivesLost", &CPlayLogStats::m_LivesLost).Editable(eNotEditable);
    d.Uint("RecallUpdates", &CPlayLogStats::m_RecallUpdates);
}

// InitProperties in the constructor and FreeProperties in the destructor form a pair that the
// three persistent classes here all keep. Members outside the declared properties need their own
// delete, as ~CBrickLayout shows.
CPlayLogStats::CPlayLogStats() { InitProperties(); }
CPlayLogStats::~CPlayLogStats() { FreeProperties(); }

IMPLEMENT_PERSISTENT_CLASS(CFloatingBrick, 1.0f)

void CFloatingBrick::AddProperties()
{
    using C = CFloatingBrick;
    auto d = Declare<C>();
    d.Float("Position X", &C::m_PositionX);
    d.Float("Position Y", &C::m_PositionY);
    d.List("Force Power-up", &C::m_ForcePowerUp, CPowerUpTypeArray::Instance());
    d.Float("Movement/Speed", &C::m_Speed).Default(20.0f).Range(0.0f, 999999.0f);
    d.Float("Movement/Range 1", &C::m_Range1);
    d.Float("Movement/Range 2", &C::m_Range2);
    d.Float("Movement/Direction", &C::m_Direction).Units("Deg");
    d.Bool("Movement/Can Move Through Other Bricks", &C::m_CanMoveThroughOtherBricks).Default(true);
    d.Uint("Palette Index", &C::m_PaletteIndex).Default(1).Editable(eNotEditable);
    d.List("Changing/Brick To Change From", &C::m_BrickToChangeFrom, CBrickInfoList::Instance());
    d.List("Changing/Brick To Change To", &C::m_BrickToChangeTo, CBrickInfoList::Instance());
    d.List("Changing/Brick To Look Like", &C::m_BrickToLookLike, CBrickInfoList::Instance());
}

CFloatingBrick::CFloatingBrick() { InitProperties(); }
CFloatingBrick::~CFloatingBrick() { FreeProperties(); }

// ======================================================================================
// The level's properties
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CBrickLayout, 1.0f)

namespace {

const char kDisallowAllLevelBreakersText[] =
    "Level Breakers are power-ups suck as Big Missiles, Fire Ball, Rail Ball, Bomb Ball, or anything that can "
    "destroy otherwise indestructible bricks. Or it could be anything else that has a high chance of ruining a "
    "carefully planned level.";
// The words fast forward stand between the Windows-1252 curly quotation marks 0x93 and 0x94.
const char kFramesBeforeBrickLayerText[] =
    "This setting lets you control how much of your scripted movement happens before the brick layer displays "
    "your bricks on the level. By default the game runs your level behind the scenes for 6 frames (6/60ths of a "
    "second or 0.1 second) before displaying the first brick. So a brick that starts on screen, and then moves off "
    "screen within the first 0.1 seconds will actually never appear onscreen at all. The game will \x93"
    "fast forward\x94 past the first 0.1 seconds before showing the first frame. Changing this number to 120 would "
    "fast forward past the first 2 seconds of your levels movements.";
const char kMusicToPlayText[] =
    "Default plays the music associated with the background. Choose Music will play the music that you pick from a "
    "list. No Music will turn music off for the round.";
const char kAutomaticThumbnailText[] =
    "Press F9 during game play to manually force the thumbnail to be captured at a specific time.";

CPlayfield* Playfield() { return CPlayfield::Instance(); }

// The effect list a background sprite generator's layer fills (0 foreground .. 3 way-background).
CSpriteList* EffectListForLayer(unsigned int layer)
{
    // The layer number and the list index run in opposite directions: layer 0 fills list 3 and
    // layer 3 fills list 0. A number above 3 gives null, which ApplyBackgroundTheme takes as a
    // generator to pass over.
    return layer <= 3 ? &Playfield()->m_EffectSpriteLists[3 - layer] : nullptr;
}

// Both spawning methods empty these lists before they apply a theme, because ApplyBackgroundTheme
// adds to whatever the lists already hold. Without this, the creatures of one level would pile up
// on those of the last.
void DestroyEffectLists()
{
    for (CSpriteList& list : Playfield()->m_EffectSpriteLists)
        list.Destroy();
}

// Ties the block name to its reader. ApplyBackgroundTheme writes its block under the same text, so
// the two strings must stay identical or a recorded theme finds no reader.
CBlockReaderFunction s_ApplyBackgroundThemeReader("!CBrickLayout::ApplyBackgroundThemeFromStream", 0,
                                                  &CBrickLayout::ApplyBackgroundThemeFromStream);

}  // namespace

void CBrickLayout::AddProperties()
{
    using C = CBrickLayout;
    // The strings are the keys under which the values stand in level files, so their spelling must
    // stay as it is, odd or not. A key that has changed keeps its former text through LegacyName,
    // as "Background Color" does.
    auto d = Declare<C>();
    d.String("Display Name", &C::m_DisplayName).Lines(1);
    d.String("Author", &C::m_Author);
    d.String("Note 1", &C::m_Note1);
    d.String("Note 2", &C::m_Note2);
    d.String("Note 3", &C::m_Note3);
    d.String("Note 4", &C::m_Note4);
    d.String("Note 5", &C::m_Note5);
    d.String("Source", &C::m_Source);
    d.List("Background Type", &C::m_BackgroundType, CBackgroundDefinitionList::Instance());
    d.Add<CColorRow>("Blank Background Color", &C::m_BlankBackgroundColor)
        .Default(0, 0, 0, 255)
        .LegacyName("Background Color");
    d.Add<CColorRow>("Canvas Color", &C::m_CanvasColor)
        .Default(0, 179, 234, 255)
        .Description("Only used then background is set to none");
    d.Uint("Last Brick ID Assigned", &C::m_LastBrickIDAssigned).Default(100).Editable(eNotEditable);
    d.Bool("Allow Poisonous Spaceship", &C::m_AllowPoisonousSpaceship).Default(true);
    d.Bool("Allow Bombing Spaceship", &C::m_AllowBombingSpaceship).Default(true);
    d.Bool("Brick Layer/Skip Brick Layer", &C::m_SkipBrickLayer);
    // An array property is declared with its count, its pointer and its capacity. The three
    // describe one allocation and must change together, which is why the bricks are added and
    // removed through InsertOwned and RemoveOwned.
    d.PropertyArray("Power-Ups/Automatic Power Ups", &C::m_NumAutomaticPowerUps, &C::m_AutomaticPowerUps,
                    CListElement("Power-Ups/Automatic", CPowerUpTypeArray::Instance()))
        .Capacity(&C::m_AutomaticPowerUpsCapacity);
    d.Bool("Power-Ups/Disallow Automatic Power-Ups", &C::m_DisallowAutomaticPowerUps).Default(true);
    d.Bool("Power-Ups/Disallow All Level Breakers", &C::m_DisallowAllLevelBreakers)
        .Description(kDisallowAllLevelBreakersText);
    d.PropertyArray("Power-Ups/Disallowed Power-Ups", &C::m_NumDisallowedPowerUps, &C::m_DisallowedPowerUps,
                    CListElement("Power-Ups/Disallowed", CPowerUpTypeArray::Instance()))
        .Capacity(&C::m_DisallowedPowerUpsCapacity);
    d.Uint("Power-Ups/Additional Chance Of Getting Conditional Extra Life",
           &C::m_AdditionalChanceOfGettingConditionalExtraLife);
    d.PropertyArray("Bricks", &C::m_NumBricks, &C::m_Bricks, CPObjectElement<CBrickBase>("Brick"))
        .Capacity(&C::m_BricksCapacity)
        .Editable(eNotEditable);
    d.Point("Thumbnail/Capture Center", &C::m_CaptureCenter).Default(318, 240);
    d.Uint("Thumbnail/Capture Width", &C::m_CaptureWidth).Default(615).Range(105, 615);
    d.Bool("Thumbnail/Show Capture Rect", &C::m_ShowCaptureRect);
    d.Bool("Thumbnail/Automatic Thumbnail", &C::m_AutomaticThumbnail)
        .Default(true)
        .Description(kAutomaticThumbnailText);
    d.Uint("Thumbnail/Compression Quality", &C::m_CompressionQuality).Default(90).Range(1, 100);
    d.Bool("Thumbnail/Sharp Thumbnail", &C::m_SharpThumbnail).Default(true);
    d.Uint("Thumbnail/CRCOfLayoutAtTimeOfLastCatupre", &C::m_CRCOfLayoutAtTimeOfLastCatupre).Editable(eNotEditable);
    d.Uint("Has Been Completed With CRC", &C::m_HasBeenCompletedWithCRC).Editable(eNotEditable);
    d.Uint("Got 5 Rings With CRC", &C::m_Got5RingsWithCRC).Editable(eNotEditable);
    d.Uint("CRC When Saved", &C::m_CRCWhenSaved).Editable(eNotEditable);
    d.String("Name Of Editor Used", &C::m_NameOfEditorUsed).Editable(eNotEditable);
    d.String("Version Of Editor Used", &C::m_VersionOfEditorUsed).Editable(eNotEditable);
    d.Bool("Was Current Version Tested", &C::m_WasCurrentVersionTested).Editable(eNotEditable);
    d.Uint("Best Number Of Rings", &C::m_BestNumberOfRings).Editable(eNotEditable);
    // The engine's blobs have a text form only.
    d.Blob("Thumbnail/Compressed Thumbnail", &C::m_pCompressedThumbnail, &C::m_CompressedThumbnailSize)
        .Editable(eNotEditable)
        .NotInBinary();
    d.PObject("Kestrovar Only/DecorationSet", &C::m_pDecorationSet)
        .DefaultClass(CDecorationSet::SGetClassInfo())
        .Editable(eEditableMakerOnly);
    d.PObject("ProjectedToCanvasDecorationSet", &C::m_pProjectedToCanvasDecorationSet)
        .DefaultClass(CDecorationSet::SGetClassInfo())
        .FixedClass()
        .HideDelete()
        .LegacyName("ProjectedToCanvesDecorationSet");
    d.Uint("Brick Layer/Number Of Frames To Update Before Brick Layer", &C::m_NumberOfFramesToUpdateBeforeBrickLayer)
        .Default(6)
        .Units("Fames (60th of a second)")
        .Description(kFramesBeforeBrickLayerText);
    d.PObject("Music To Play", &C::m_pMusicToPlay)
        .DefaultClass(CMusicPickerDefault::SGetClassInfo())
        .ShowEditorInline()
        .Description(kMusicToPlayText);
    d.Bool("Fast Forward/FF When Nothing On Screem", &C::m_FFWhenNothingOnScreen).Default(true);
    d.Float("Fast Forward/Seconds Of Nothing Before FF", &C::m_SecondsOfNothingBeforeFF)
        .Default(1.5f)
        .Units("seconds")
        .Range(0.0f, 99999.0f)
        .Step(0.1f);
    d.Uint("Fast Forward/FastForward Speed", &C::m_FastForwardSpeed).Default(30).Units("X normal speed").Range(2, 600);
    d.Bool("Has Been Edited In Orbalith Quenzara", &C::m_HasBeenEditedInOrbalithQuenzara).Editable(eNotEditable);
    d.PObject("Play Log Stats", &C::m_pPlayLogStats).Editable(eNotEditable);
    d.PropertyArray("Brick Layer/Brick Layer Effects", &C::m_NumBrickLayerEffects, &C::m_BrickLayerEffects,
                    CPObjectElement<CBrickLayout>("Brick Layer/Brick Layer Effect"))
        .Capacity(&C::m_BrickLayerEffectsCapacity);
}

CBrickLayout::CBrickLayout() { InitProperties(); }

CBrickLayout::~CBrickLayout()
{
    // Releases what AddProperties declared. The thumbnail frame and the undo record are not among
    // the declared properties, so they are deleted by hand below.
    FreeProperties();
    delete m_pThumbnail;
    m_pThumbnail = nullptr;
    delete m_pUndo;
    m_pUndo = nullptr;
}

void CBrickLayout::SetDisplayName(const CJString& name)
{
    // The English text is written first, because EnglishChanged_FixLocal then brings the local
    // text into line with it.
    m_DisplayName.GetEnglishString() = name;
    m_DisplayName.EnglishChanged_FixLocal();
}

// ======================================================================================
// Life cycle
// ======================================================================================

void CBrickLayout::ResetToDefault()
{
    // The properties go back first, because the weights are worked out from them: the disallowed
    // lists, the level-breaker switch and the extra-life bonus.
    CObject::ResetToDefault();
    ResetPowerUpWeightsToDefault();
}

void CBrickLayout::PostReadCleanUp(CGenericTypedCObjectPointer* holder)
{
    CObject::PostReadCleanUp(holder);
    // A canvas colour with all three channels below 4 counts as black and is replaced: (3, 3, 3)
    // changes, (4, 0, 0) stays. The new colour has green 106, so a second load leaves it alone.
    if (m_CanvasColor.GetRed() < 4 && m_CanvasColor.GetGreen() < 4 && m_CanvasColor.GetBlue() < 4)
        m_CanvasColor.SetAccurate(3, 106, 251, 255);
    FixBrickTypes();
    FixOffScreenBricks();
    // The capture rectangle is a display switch for the current session, so a level file saved
    // with it on still opens with it off.
    m_ShowCaptureRect = false;
}

// Leaves the level with bricks that exist, have a valid style sheet and are of a class that can
// use it. The later code still tests for null, but it relies on this pass for the style sheets.
// Bricks are dropped, kept or replaced in place, so the order of the survivors does not change.
void CBrickLayout::FixBrickTypes()
{
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    unsigned int i = 0;
    // The index moves on only when the slot holds a fit brick. After a removal the next brick has
    // slid into slot i: with three bricks and the second removed, the third is now at index 1 and
    // must be tested there.
    while (i < m_NumBricks) {
        CBrickBase* brick = m_Bricks[i];
        if (!brick) {
            RemoveOwned(this, &CBrickLayout::m_NumBricks, &CBrickLayout::m_Bricks, i, false);
            continue;
        }
        const unsigned int index = brick->GetStyleSheetIndex();
        // Index 0 counts as no style sheet. This test has to come before GetObject below, which is
        // given only indices from 1 to the count minus one.
        if (index == 0 || index >= sheets->GetNumItems()) {
            RemoveOwned(this, &CBrickLayout::m_NumBricks, &CBrickLayout::m_Bricks, i, true);
            continue;
        }
        if (brick->CanUseThisStyleSheet(sheets->GetObject(index))) {
            ++i;
            continue;
        }
        // On success the new brick takes over from the old one, which no longer exists afterwards.
        // On null the old brick is still in the slot and has to be removed from there.
        CBrickBase* made = sheets->CreateNewBrickAIUsingStyleSheet(index, CBrickStyleSheetArray::eReplace, brick);
        if (!made) {
            // No brick of the style sheet's class can be made: the unfit brick cannot play.
            RemoveOwned(this, &CBrickLayout::m_NumBricks, &CBrickLayout::m_Bricks, i, true);
            continue;
        }
        m_Bricks[i] = made;  // the old brick was deleted by the replacement
        ++i;
    }
}

// Clears the editor's hidden flag on every brick, so that SpawnAllBricksForEditing shows them all
// after a load. Positions are neither read nor changed.
void CBrickLayout::FixOffScreenBricks()
{
    for (unsigned int i = 0; i < m_NumBricks; ++i)
        if (m_Bricks[i])
            m_Bricks[i]->m_HiddenInEditor = false;
}

// Appends the brick and hands it over to the level's array. A null brick is ignored, so the array
// gains no empty slot this way.
void CBrickLayout::AddBrick(CBrickBase* brick)
{
    if (brick)
        InsertOwned(this, &CBrickLayout::m_NumBricks, &CBrickLayout::m_Bricks, m_NumBricks, brick);
}

unsigned int CBrickLayout::GetFramesBeforeBrickLayer() const
{
    // The cap is applied on reading and the property keeps its own value, so a level saved with a
    // larger number is written back unchanged.
    return m_NumberOfFramesToUpdateBeforeBrickLayer < kMaxFramesBeforeBrickLayer
               ? m_NumberOfFramesToUpdateBeforeBrickLayer
               : kMaxFramesBeforeBrickLayer;
}

// The valid numbers are 0 for the level's own set and 2 for the one projected to the canvas; 1 and
// everything else give null. The level keeps ownership, and either set may itself be null.
CDecorationSet* CBrickLayout::GetDecorationSet(unsigned int which) const
{
    if (which == 0)
        return m_pDecorationSet;
    if (which == 2)
        return m_pProjectedToCanvasDecorationSet;
    return nullptr;
}

void CBrickLayout::DeleteDecorationCacheFrames()
{
    if (m_pDecorationSet)
        m_pDecorationSet->DeleteCacheFrame();
    if (m_pProjectedToCanvasDecorationSet)
        m_pProjectedToCanvasDecorationSet->DeleteCacheFrame();
}

void DrawDecorationSet(CDecorationSet* set, CFrameInterface* target)
{
    if (!set)
        return;
    // The whole set is drawn before any report goes out, so an observer hears of a decoration once
    // it is on the target. Without an observer the second walk is skipped altogether.
    set->Draw(target);
    if (CPlayfieldObserver::IsInstalled())
        for (unsigned int i = 0; i < set->GetNumDecorations(); ++i)
            if (const CDecoration* decoration = set->GetDecoration(i))
                CPlayfieldObserver::Tell(CPlayfieldObserver::eDecorationDrew, *decoration);
}

void CBrickLayout::Preload() { PreloadNow(); }

// ======================================================================================
// Spawning and the background
// ======================================================================================

void CBrickLayout::SpawnAllBricks(bool applyMusic)
{
    // The weights depend on the level's rules and on the power-up list as it stands now, so they
    // are worked out afresh for each spawn.
    ResetPowerUpWeightsToDefault();
    DestroyEffectLists();
    CSpriteList& bricks = Playfield()->GetSimulationData()->m_Bricks;
    bricks.Destroy();
    for (unsigned int i = 0; i < m_NumBricks; ++i) {
        if (!m_Bricks[i])
            continue;
        // Play works on copies. Whatever happens to a brick during the round, the one in m_Bricks
        // stays as loaded and the level can be spawned again. A clone that fails is left out and
        // the rest go on.
        auto* clone = static_cast<CBrickBase*>(m_Bricks[i]->CloneObject(__FILE__, __LINE__));
        if (!clone)
            continue;
        auto* sprite = new CLayeredSprite;
        clone->Initialize(sprite);
        bricks.AddToEnd(sprite);
    }
    // Comes last because it adds the background's own bricks to the same list. Run before the
    // Destroy above, those bricks would be lost again.
    ApplyBackgroundTheme(this, GetBackgroundColor(), m_BackgroundType, false, applyMusic);
}

void CBrickLayout::SpawnAllBricksForEditing()
{
    ResetPowerUpWeightsToDefault();
    DestroyEffectLists();
    // Here the sprites carry the level's own bricks and not clones, so the bricks are detached
    // before the sprites are destroyed. Otherwise the level's array could be left pointing at
    // bricks that went with their sprites.
    DestroyAllBrickSpritesAndDetachAIs();
    CSpriteList& bricks = Playfield()->GetSimulationData()->m_Bricks;
    for (unsigned int i = 0; i < m_NumBricks; ++i) {
        CBrickBase* brick = m_Bricks[i];
        if (!brick)
            continue;
        auto* sprite = new CLayeredSprite;
        brick->Initialize(sprite);
        // A hidden brick still gets its sprite and merely is not shown, so the list holds one
        // sprite for each brick of the level.
        if (brick->m_HiddenInEditor)
            sprite->SetVisible(false);
        bricks.AddToEnd(sprite);
    }
    ApplyBackgroundTheme(this, GetBackgroundColor(), m_BackgroundType, true, true);
}

// Shared by play, editing and demo playback. Level may be null, as it is from a stream, and then
// no music choice of its own applies. The order is: record the index, set the frame and music, add
// the background's bricks, add its creatures. Two early returns may leave out the later steps.
void CBrickLayout::ApplyBackgroundTheme(CBrickLayout* level, const CColor& colour, unsigned int backgroundIndex,
                                        bool editing, bool applyMusic)
{
    CBackgroundDefinitionList* backgrounds = CBackgroundDefinitionList::Instance();
    CDemoRecorder& recorder = CDemoRecorder::Instance();
    // Only an index within the list is recorded, and of the theme only that index: the colour and
    // the level's music choice do not go into the block. ApplyBackgroundThemeFromStream therefore
    // supplies black and no level.
    if (backgroundIndex < backgrounds->GetNumItems() &&
        recorder.BeginBlock("!CBrickLayout::ApplyBackgroundThemeFromStream", 2))
        recorder.GetStream()->WriteTranslatableListIndexBits(backgroundIndex, backgrounds);
    CBackgroundDefinition* definition =
        backgroundIndex < backgrounds->GetNumItems() ? backgrounds->GetObject(backgroundIndex) : nullptr;
    CMusicMixerData* music = nullptr;
    // The picker is asked even when the definition is null, so an implementation must cope with
    // that. Music stays null when there is no level or no picker.
    if (level && level->m_pMusicToPlay)
        music = level->m_pMusicToPlay->GetMusicMixerData(definition);
    CPlayfield* playfield = Playfield();
    // Called before the test for a missing definition, so that a level without a background still
    // gets its plain colour and its music handled.
    playfield->SetBackgroundFrame(colour, definition, music, applyMusic);
    if (!definition)
        return;
    if (!editing) {
        CSpriteList& bricks = playfield->GetSimulationData()->m_Bricks;
        for (unsigned int i = 0; i < definition->m_NumEveryLevelBricks; ++i) {
            CBrickBase* prototype = definition->m_pEveryLevelBricks[i];
            if (!prototype)
                continue;
            auto* clone = static_cast<CBrickBase*>(prototype->CloneObject(__FILE__, __LINE__));
            if (!clone)
                continue;
            auto* sprite = new CLayeredSprite;
            clone->Initialize(sprite);
            // Added invisible, so that the brick layer can bring the brick in along with the
            // level's own. Bricks that must be there before the laying starts stay shown.
            if (!clone->ShouldBePreSpawnedBeforeBrickLayerStarts())
                sprite->SetVisible(false);
            bricks.AddToEnd(sprite);
        }
    } else if (!pTheGame || !pTheGame->GetIsEditorFeatureAccessible("See Background Accessories While Editing")) {
        return;
    }
    // Any detail level other than 2 leaves out the creatures. The bricks were added above this
    // test on purpose, since the detail setting must not change what the player has to hit.
    if (pOrbalithTheGame && pOrbalithTheGame->GetBackgroundDetailLevel() != 2)
        return;
    for (unsigned int i = 0; i < definition->m_NumSpriteGenerators; ++i) {
        const CBackgroundSpriteGenerator& generator = definition->m_pSpriteGenerators[i];
        CSpriteList* list = EffectListForLayer(generator.m_Layer);
        if (!generator.m_pType || !list)
            continue;
        for (unsigned int n = 0; n < generator.m_Count; ++n) {
            // Asked anew before each sprite with the current length of the list. When the limit is
            // reached, the rest of this generator is dropped, but the next generator still gets
            // its turn, as it may fill another list.
            if (!CPlayLimits::MayHoldAnother(CPlayLimits::eCreatures, list->GetCount()))
                break;
            auto* behaviour = static_cast<CSpriteAI*>(generator.m_pType->CloneObject(__FILE__, __LINE__));
            if (!behaviour)
                continue;
            auto* sprite = new CLayeredSprite;
            // Creatures stay out of the demo stream, because reading the theme block runs this
            // method again and makes them anew. Streaming them as well would show them twice. The
            // flag is set before the sprite joins its list.
            sprite->m_Flags |= CSprite::kNotInDemoStream;
            sprite->AttachAI(behaviour);
            list->AddToEnd(sprite);
        }
    }
}

void CBrickLayout::ApplyBackgroundThemeFromStream(const CNetworkMessageStream* stream)
{
    if (!stream)
        return;
    // Reads exactly what ApplyBackgroundTheme wrote. The index is translated because the same
    // background may have another number in the list at playback than it had at recording.
    const unsigned int index = stream->ReadAndTranslateListIndexBits(CBackgroundDefinitionList::Instance());
    // All sprites go before the theme is applied, since applying it adds new ones that must
    // survive.
    Playfield()->DestryAllSprites();
    ApplyBackgroundTheme(nullptr, CColor(0, 0, 0, 255), index, false, true);
}

CColor CBrickLayout::GetBackgroundColor() const
{
    // Looked up by name on each call: the background list may be enumerated anew (the editors'
    // new files, tests), and a remembered index would then name another definition.
    const unsigned int canvas = CBackgroundDefinitionList::Instance()->FindNoFail("Canvas");
    return m_BackgroundType == canvas ? m_CanvasColor : m_BlankBackgroundColor;
}

void CBrickLayout::GivePlayerAutomaticPowerUps()
{
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    // The two bombs are looked up by name, as a type's number depends on the list. They are passed
    // over below, so a level that lists them as automatic does not set one off at the start.
    const unsigned int bomb = types->Find("The Bomb");
    const unsigned int bombLow = types->Find("The Bomb Placed LOW POINTS");
    for (unsigned int i = 0; i < m_NumAutomaticPowerUps; ++i) {
        const unsigned int type = m_AutomaticPowerUps[i];
        // Type 0 stands for no power-up, and a number beyond the list has no object. A type listed
        // twice is activated twice.
        if (type == 0 || type == bomb || type == bombLow || type >= types->GetNumItems())
            continue;
        // Built anew for each power-up because ActivatePowerup receives a pointer to it, so
        // nothing written there carries over to the next one.
        CPowerUpBase::CActivateParams params(nullptr);
        params.m_ApplyToAllShips = true;
        params.m_Silent = true;
        if (CPowerUpBase* object = types->GetObject(type))
            object->ActivatePowerup(&params);
    }
}

// ======================================================================================
// Power-up rules
// ======================================================================================

bool CBrickLayout::GetPowerUpCanBeSpawnedOnThisLevel(unsigned int type) const
{
    // Three rules can refuse a type: it is a level breaker and these are barred, the player gets
    // it automatically and the level bars such doubles, or it stands in the disallowed list. A
    // type beyond the list has no object to test and passes the first rule.
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    if (m_DisallowAllLevelBreakers && type < types->GetNumItems())
        if (const CPowerUpBase* object = types->GetObject(type); object && object->m_IsALevelBreaker)
            return false;
    if (m_DisallowAutomaticPowerUps)
        for (unsigned int i = 0; i < m_NumAutomaticPowerUps; ++i)
            if (m_AutomaticPowerUps[i] == type)
                return false;
    for (unsigned int i = 0; i < m_NumDisallowedPowerUps; ++i)
        if (m_DisallowedPowerUps[i] == type)
            return false;
    return true;
}

// Shares out the chance of each type so that barring one raises the others of its karma and leaves
// the balance between karmas alone. Example: A 30 and B 10 in one karma, C 60 in another, B
// barred. The first karma holds 40 of 100, and A has all of its allowed weight, so A becomes 40
// and C stays 60.
void CBrickLayout::ResetPowerUpWeightsToDefault()
{
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    const unsigned int count = types->GetNumItems();
    // Emptied and refilled with zeros, so that every type has an entry at its own number and a
    // barred type keeps weight 0.
    m_PowerUpWeights.Set(nullptr, 0);
    for (unsigned int i = 0; i < count; ++i)
        m_PowerUpWeights.Add(0u);
    std::vector<unsigned int> weight(count), karma(count);
    std::vector<bool> allowed(count);
    unsigned int total = 0;
    unsigned int karmaTotal[3] = {0, 0, 0};
    unsigned int karmaAllowed[3] = {0, 0, 0};
    for (unsigned int i = 0; i < count; ++i) {
        CPowerUpBase* type = types->GetObject(i);
        weight[i] = type ? type->m_OccurrenceFrequencyWeighting : 0;
        karma[i] = type ? type->GetKarmaType() : 0;
        // A karma outside 0 to 2 is counted as 0, which keeps the index within the two arrays of
        // three below.
        if (karma[i] > 2)
            karma[i] = 0;
        allowed[i] = GetPowerUpCanBeSpawnedOnThisLevel(i);
        // The totals include barred types, while karmaAllowed leaves them out. The gap between the
        // two is what the allowed types of the karma take over.
        total += weight[i];
        karmaTotal[karma[i]] += weight[i];
        if (allowed[i])
            karmaAllowed[karma[i]] += weight[i];
    }
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int k = karma[i];
        // Also guards the two divisions below. When a karma has weight but no allowed type, its
        // share goes to nobody, and the sum of all weights comes out smaller.
        if (!allowed[i] || karmaAllowed[k] == 0 || total == 0)
            continue;
        // Single precision, in this order: the karma's share of the whole, times the type's
        // share of its karma's allowed weight, times the whole.
        const float share = float(karmaTotal[k]) / float(total);
        const float own = (float(weight[i]) / float(karmaAllowed[k])) * float(total);
        // Rounded to the nearest whole number, so the weights may not add up exactly to the
        // original total. A draw must use GetPowerUpWeightTotal for its range.
        m_PowerUpWeights[i] = (unsigned int)std::lrint(share * own);
    }
    // Added after the sharing, so the bonus counts in full and is not scaled: a weight of 40 with
    // a bonus of 25 becomes 65, and the other weights stay as they are.
    if (m_AdditionalChanceOfGettingConditionalExtraLife) {
        const unsigned int extraBall = types->FindNoFail("Extra Ball");
        if (extraBall < count)
            m_PowerUpWeights[extraBall] += m_AdditionalChanceOfGettingConditionalExtraLife;
    }
}

// Starts at 1, as GetPowerUp does. The two must skip the same entry, or a number drawn below this
// total could find no type.
unsigned int CBrickLayout::GetPowerUpWeightTotal() const
{
    unsigned int total = 0;
    for (unsigned int i = 1; i < m_PowerUpWeights.GetCount(); ++i)
        total += m_PowerUpWeights[i];
    return total;
}

// Turns a number from 0 to the total minus one into a type by running sums. With weights 40, 0 and
// 60 for types 1 to 3, n = 39 gives 1, n = 40 gives 3, and n = 100 is out of range and gives 0. A
// type of weight 0 cannot be drawn, because it does not raise the sum.
unsigned int CBrickLayout::GetPowerUp(unsigned int n) const
{
    unsigned int sum = 0;
    for (unsigned int i = 1; i < m_PowerUpWeights.GetCount(); ++i) {
        sum += m_PowerUpWeights[i];
        if (sum > n)
            return i;
    }
    return 0;
}

// ======================================================================================
// Brick names
// ======================================================================================

namespace {

// Removes tabs, spaces and line ends everywhere in the text, not just at its ends: "Red Brick"
// becomes "RedBrick".
CJString WithoutWhiteSpace(const CJString& text)
{
    CJString result(text);
    for (const char* white : {"\t", " ", "\r", "\n"})
        result.ReplaceAllStrings(white, "");
    return result;
}

}  // namespace

// Compares without regard to case and returns the first match in level order. It searches the
// level's own bricks, not the clones in play. An empty name matches the first brick that has none.
CBrickBase* CBrickLayout::FindBrickWithScriptingName(const CJString& name, bool stripWhiteSpace) const
{
    const CJString wanted = stripWhiteSpace ? WithoutWhiteSpace(name) : name;
    for (unsigned int i = 0; i < m_NumBricks; ++i) {
        CBrickBase* brick = m_Bricks[i];
        if (!brick)
            continue;
        const CJString& own = brick->GetScriptingName();
        if ((stripWhiteSpace ? WithoutWhiteSpace(own) : own).CompareNoCase(wanted) == 0)
            return brick;
    }
    return nullptr;
}

CJString CBrickLayout::GenerateUniqueBrickName(const CJString& prefix)
{
    CJString base = prefix.IsEmpty() ? CJString("Brick") : prefix;
    base += "#";
    for (;;) {
        // The counter is a saved property, so numbering goes on from the last one after a reload.
        // With its default of 100 and an empty prefix, the first candidate is "Brick#101".
        ++m_LastBrickIDAssigned;
        CJString candidate(base);
        candidate.AppendFormat("%u", m_LastBrickIDAssigned);
        // Tested with white space stripped, so an existing "brick # 101" also counts as taken and
        // the next number is tried.
        if (!FindBrickWithScriptingName(candidate, true))
            return candidate;
    }
}

// ======================================================================================
// Saving, undo and the play log
// ======================================================================================

CObject* CBrickLayout::GetRootParentObject() const
{
    CPlayfield* playfield = Playfield();
    // A level finds its root only while it is the current round of the active set. In a menu
    // level, with no round chosen (0xFFFFFFFF) or for any other level the answer is null, and
    // GetIsWriteable and Save then return false.
    if (playfield->GetAMenuLevelIsPlaying() || playfield->m_RoundIndex == 0xFFFFFFFFu)
        return nullptr;
    CRoundSet* set = CRoundSet::Active();
    // The range test stands before GetRound, so a round index left over from a longer set is not
    // used for a look-up.
    if (!set || playfield->m_RoundIndex >= set->GetNumItems() || set->GetRound(playfield->m_RoundIndex) != this)
        return nullptr;
    return set->GetParentObjectForRound(playfield->m_RoundIndex);
}

bool CBrickLayout::GetIsWriteable() const
{
    CObject* root = GetRootParentObject();
    return root && IsObjectPropertiesWritable(root);
}

bool CBrickLayout::Save()
{
    CObject* root = GetRootParentObject();
    return root && SaveObjectProperties(root);
}

CUndo* CBrickLayout::GetUndo()
{
    // Made on first use, as many levels are loaded and few edited. The level owns it and deletes
    // it in its destructor.
    if (!m_pUndo)
        m_pUndo = new CUndo;
    return m_pUndo;
}

// Makes the record on the first request, so the result is not null. The level owns it, and a
// pointer kept by a caller is invalid after ResetPlayLogStats.
CPlayLogStats* CBrickLayout::GetPlayLogStats()
{
    if (!m_pPlayLogStats) {
        m_pPlayLogStats = new CPlayLogStats;
        m_pPlayLogStats->ResetToDefault();
    }
    return m_pPlayLogStats;
}

void CBrickLayout::ResetPlayLogStats()
{
    delete m_pPlayLogStats;
    // Set to null so that the next GetPlayLogStats makes a new record with default values.
    m_pPlayLogStats = nullptr;
}

// ======================================================================================
// The playfield's brick sprites
// ======================================================================================

void CBrickLayout::DetachBrickBaseAIFromAllSprites()
{
    CSpriteList& bricks = Playfield()->GetSimulationData()->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i)
        bricks.GetSprite(i)->DetachAIOfType(CBrickBase::SGetClassInfo());
}

void CBrickLayout::DestroyAllBrickSpritesAndDetachAIs()
{
    // Must come before Destroy: once the bricks are detached, destroying the sprites does not
    // touch them. SpawnAllBricksForEditing relies on this, since its sprites carry the level's own
    // bricks.
    DetachBrickBaseAIFromAllSprites();
    Playfield()->GetSimulationData()->m_Bricks.Destroy();
}

// ======================================================================================
// The level-file list
// ======================================================================================

CRoundList* CRoundList::Instance()
{
    static CRoundList s_List;
    // The second static makes the build run once, on the first call and after the list itself is
    // constructed. The comma expression only gives the initialiser a value.
    static const bool s_Built = (s_List.BuildObjectList("Rounds", "Resources", 0), true);
    (void)s_Built;
    return &s_List;
}

void CRoundList::BuildObjectList(const char* listName, const char* folder, unsigned int flags)
{
    CBase::BuildObjectList(listName, folder, flags);
    // A rebuild starts from nothing, so the partial state and the record of listed folders must
    // not outlive the old items.
    m_ListedInPart = false;
    m_ListedFolders.Set(nullptr, 0);
}

unsigned int CRoundList::Find(const char* name, unsigned int hint)
{
    return name ? Find(CJString(name), hint) : CBase::Find(name, hint);
}

unsigned int CRoundList::Find(const CJString& name, unsigned int hint)
{
    // Lists just the folder the name lies in, so looking up one level does not cost a walk over
    // all of them.
    ListFolderOf(name);
    if (m_ListedInPart) {
        const uint32_t count = m_Items.GetCount();
        if (hint < count && m_Items[hint]->m_Name.CompareNoCase(name) == 0)
            return hint;
        // A plain scan, because a list built folder by folder is in name order only within each
        // folder. It reads m_Items directly: GetNumItems would list every folder.
        for (uint32_t i = 0; i < count; ++i)
            if (m_Items[i]->m_Name.CompareNoCase(name) == 0)
                return i;
    }
    // A name no listed file has: the look-up by its file-name part alone needs every level.
    return CBase::Find(name, hint);
}

unsigned int CRoundList::FindLegacyName(const CJString& name)
{
    unsigned int found = CBase::FindLegacyName(name);
    // In a sorted list the first match already has the lowest name, so the search below is not
    // needed.
    if (found == NotFound || GetIsSorted())
        return found;
    const std::string wanted(GetFileNameFromPathName(GetString(found)));
    // Several folders may hold a file of the same name, and an unsorted list has them in the order
    // they were asked for. Choosing the lowest full name makes the answer independent of that:
    // with "b/x" listed before "a/x", the result moves on to "a/x".
    for (uint32_t i = found + 1; i < m_Items.GetCount(); ++i)
        if (m_Items[i]->m_Name.CompareNoCase(m_Items[found]->m_Name) < 0 &&
            strcasecmp(GetFileNameFromPathName(GetString(i)), wanted.c_str()) == 0)
            found = i;
    return found;
}

unsigned int CRoundList::GetNumItems()
{
    // A caller that asks for the count means to go through all items, so the listing is completed
    // first. Code that must work on a partial list takes m_Items.GetCount() instead.
    ListEveryFolder();
    return CBase::GetNumItems();
}

CVirtualTree* CRoundList::GetVirtualTree()
{
    ListEveryFolder();
    return CBase::GetVirtualTree();
}

void CRoundList::SetString(unsigned int i, const CJString& name)
{
    // The index stays valid across this call, because items listed earlier keep their numbers.
    ListEveryFolder();
    CBase::SetString(i, name);
}

// A new level's file must not take the name of one in a folder not listed yet.
unsigned int CRoundList::Add(const CJString& name)
{
    ListEveryFolder();
    return CBase::Add(name);
}

unsigned int CRoundList::AddUsingNewFileOptions(CNewFileOptions* options)
{
    ListEveryFolder();
    return CBase::AddUsingNewFileOptions(options);
}

void CRoundList::FreeList()
{
    // Cleared along with the items. A folder still recorded here would be taken as listed, and its
    // levels would not come back.
    m_ListedFolders.Set(nullptr, 0);
    CBase::FreeList();
}

void CRoundList::BeginListingByFolder()
{
    // Acts only while the delayed setup is still waiting. Once the whole list is built, or listing
    // by folder has begun, the call changes nothing.
    if (!m_DelayedSetupPending)
        return;
    // Cancels the waiting setup, whose full walk this listing replaces. The folder it would have
    // used is taken over below.
    m_DelayedSetupPending = 0;
    // A list listed in part has no folder tree: building one asks for the count, which lists the
    // rest (GetVirtualTree).
    delete m_pFolderTree;
    m_pFolderTree = nullptr;
    FreeList();
    m_RootFolder = m_DelayedFolder;
    m_LookInFolder = m_DelayedFolder;
    m_ListedInPart = true;
    m_ListedFolders.Set(nullptr, 0);
}

void CRoundList::ListFolderOf(const CJString& name)
{
    BeginListingByFolder();
    if (!m_ListedInPart)
        return;
    // Becomes the length of the folder part with its last separator: 4 for "a/b/c", which gives
    // "a/b/". A name without a separator gives 0 and an empty folder, meaning the list's root.
    uint32_t folderLength = 0;
    for (uint32_t i = 0, n = name.GetLen(); i < n; ++i)
        if (name.GetCharacter(i) == '/' || name.GetCharacter(i) == '\\')
            folderLength = i + 1;
    const CJString folder = name.Mid(0, folderLength);
    for (const CJString& listed : m_ListedFolders)
        if (listed.CompareNoCase(folder) == 0)
            return;
    // Recorded before the tests below, so a folder that is refused, or turns out empty, is not
    // examined again on the next look-up.
    m_ListedFolders.Add(folder);

    // The whole walk never enters a folder whose name begins with "-" or holds a ".", so no item
    // of the list lies in one; nor does a name that leaves the list's folder.
    if (folderLength && !IsAcceptableItemName(folder.Mid(0, folderLength - 1)))
        return;
    // Start marks the beginning of the current folder name. "a/-b/" is refused because the dash
    // stands at a start, while "a-b/" passes. Any dot refuses the folder, which covers ".." as
    // well.
    for (uint32_t start = 0, i = 0; i < folderLength; ++i) {
        const uint16_t c = folder.GetCharacter(i);
        if (c == '/' || c == '\\') {
            start = i + 1;
            continue;
        }
        if (c == '.' || (c == '-' && i == start))
            return;
    }

    CArrayNonPOD<CJString> extensions;
    GetSourceExtensionList(CBrickLayoutExtension::GetSourceDataFileMask(), &extensions);
    CJString rootPrefix;
    rootPrefix.MakePathName(m_RootFolder, CJString());
    CJString lookIn;
    lookIn.MakePathName(m_RootFolder, folder);
    const uint32_t before = m_Items.GetCount();
    CEnumerateFilesCallbackTemplate<CRoundList> callback(this);
    for (const CJString& extension : extensions) {
        const CJString bare = extension.Mid(1);
        CFileEnumInputs request;
        request.SetFileLookInAndExtension(lookIn.GetCharPtr(), bare.GetCharPtr());
        // Subfolders are left out: each is listed when a name in it is asked for.
        request.SetRecurseOptions(CFileEnumInputs::RecurseNone);
        CFile::EnumerateFiles(&callback, &request, m_DelayedFlags);
    }
    // Everything from before onwards is new. Only that tail is cleaned, sorted and thinned out, so
    // the numbers already given to callers stay good.
    for (uint32_t i = before; i < m_Items.GetCount(); ++i)
        CleanUpEnumeratedName(m_Items[i]->m_Name, rootPrefix, extensions, true);
    // In name order within the folder, one item of each name, as the whole list has them.
    std::stable_sort(m_Items.begin() + before, m_Items.end(),
                     [](const CItem* a, const CItem* b) { return a->m_Name.CompareNoCase(b->m_Name) < 0; });
    // Runs from the end down, so a removal does not shift items still to be looked at. The last
    // comparison is between before + 1 and before, which keeps items of other folders out of it.
    // Because the sort is stable, the item kept is the one enumerated first.
    for (uint32_t i = m_Items.GetCount(); i-- > before + 1;)
        if (m_Items[i]->m_Name.CompareNoCase(m_Items[i - 1]->m_Name) == 0)
            m_Items.DestroyByIndex(i);
    // Folders follow one another in the order they were asked for, so the list as a whole must not
    // be treated as sorted.
    SetIsSorted(false);
}

// Completes a partial list without disturbing it. With "z/1" and "a/2" listed and a full walk of
// "a/2", "b/1" and "z/1", the result is "z/1", "a/2", "b/1". Without a partial list, the delayed
// setup in the first line is all there is to do.
void CRoundList::ListEveryFolder()
{
    DoDelayedSetupNowIfNotDoneAlready();
    if (!m_ListedInPart)
        return;
    // Cleared before the walk, because building the folder tree asks for the count, which comes
    // back to this method and must return at once.
    m_ListedInPart = false;
    m_ListedFolders.Set(nullptr, 0);

    // The template's own walk lists everything; the items listed before keep their numbers and
    // objects, and the rest follow them in name order.
    std::vector<CItem*> listed(m_Items.begin(), m_Items.end());
    // Drops the pointers from the array while the items live on in the vector, to be put back
    // below. The walk then fills an empty array.
    m_Items.Set(nullptr, 0);
    ActualBuildObjectList(m_DelayedFolder, m_DelayedFlags);
    std::vector<CItem*> everything(m_Items.begin(), m_Items.end());
    m_Items.Set(nullptr, 0);
    // Put back in their old order before the vector is sorted. Sorting first would renumber the
    // items.
    for (CItem* item : listed)
        m_Items.Add(item);
    auto byName = [](const CItem* a, const CItem* b) { return a->m_Name.CompareNoCase(b->m_Name) < 0; };
    std::sort(listed.begin(), listed.end(), byName);
    for (CItem* item : everything) {
        // An item listed before has been made a second time by the walk. The new copy is deleted
        // and the old one kept, since callers may hold its object.
        if (std::binary_search(listed.begin(), listed.end(), item, byName))
            delete item;
        else
            m_Items.Add(item);
    }
    // If nothing was listed before, the array is just the walk's own order and counts as sorted.
    // Otherwise the early items stand in front, out of order.
    SetIsSorted(listed.empty());
    // Comes last, so the tree is built from the final items and their numbers.
    RebuildFolderTree();
}
