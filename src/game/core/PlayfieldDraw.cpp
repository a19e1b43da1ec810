// The playfield's drawing: the background definition and its music, the background composite,
// the bottom layer (background animation, shadows, sprites, foreground art) and the top layer
// over the score board; and preloading everything a round needs before it starts.
#include "game/core/Playfield.h"

#include <algorithm>
#include <vector>

#include "blit/BlitTrans.h"
#include "game/core/Backgrounds.h"
#include "game/core/BallAI.h"
#include "game/core/BallCountDownDisplayOptions.h"
#include "game/core/BallPlugIns.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayer.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/DemoRecorder.h"
#include "game/core/ExperiencePoints.h"
#include "game/core/GameType.h"
#include "game/core/LevelEditorHooks.h"
#include "game/core/Mascot.h"
#include "game/core/MusicMixer.h"
#include "game/core/Orbalith.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/PlayfieldObserver.h"
#include "game/core/PowerUps.h"
#include "game/core/ScrollManager.h"
#include "game/core/Sprite.h"
#include "game/progress/Achievements.h"
#include "game/progress/GeneralObjects.h"
#include "game/progress/Tutorials.h"
#include "game/progress/UILayout.h"
#include "image/DirtyRectFrame.h"
#include "image/FrameList.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"
#include "object/GeneralObjectArray.h"
#include "object/PropertyDeclaration.h"
#include "runtime/File.h"
#include "runtime/Hal.h"
#include "runtime/LevelEditorState.h"
#include "runtime/LocalizedText.h"
#include "sound/Audio.h"
#include "sound/Jukebox.h"
#include "sound/SoundList.h"
#include "text/Font.h"
#include "text/FontList.h"

// ======== The ball count-down's display options ========

IMPLEMENT_PERSISTENT_CLASS(CBallCountDownDisplayOptions, 0.0f)

void CBallCountDownDisplayOptions::AddProperties()
{
    using C = CBallCountDownDisplayOptions;
    // Each List property stores an index into the named asset list, and the offsets are added to a
    // ball's position by DrawResumeCountdown. With the default of -30, a ball at y 400 has its
    // number drawn at y 370, above it.
    auto d = Declare<C>();
    d.List("Font To Use", &C::m_FontToUse, &FontList);
    d.Int("Font X", &C::m_FontX).Default(0);
    d.Int("Font Y", &C::m_FontY).Default(-30);
    d.List("Frame To Use", &C::m_FrameToUse, &DefaultFrameList);
    d.Int("Frame X", &C::m_FrameX).Default(0);
    d.Int("Frame Y", &C::m_FrameY).Default(-30);
}

// The constructor and destructor pair InitProperties with FreeProperties, so a further constructor
// would have to call InitProperties too.
CBallCountDownDisplayOptions::CBallCountDownDisplayOptions() { InitProperties(); }
CBallCountDownDisplayOptions::~CBallCountDownDisplayOptions() { FreeProperties(); }

// The options are one named record of the general objects. PreloadNamedAssets preloads it under
// the same name, so the two strings have to change together.
CBallCountDownDisplayOptions& CBallCountDownDisplayOptions::Instance()
{
    return *GeneralObjectNamed<CBallCountDownDisplayOptions>("Ball Count Down Display Options");
}

namespace {

// The editing layers of the level editor.
enum CEditingLayerIDs : unsigned int { eDecorationLayer = 0, eBricksLayer = 1, eProjectedToCanvasLayer = 2 };

// Compared with GetDifficultyType when the bumper is drawn.
constexpr unsigned int kKids = 0;
// The field with a score board beside it: x runs from 11 to 626 of the 800 wide screen.
// SetBackgroundFrame replaces it with the whole screen when the definition shows no board.
const CRect kPlayfieldRect(11, 10, 626, 600);
const CRect kWholeScreen(0, 0, 800, 600);

// With the editor window its answer; without it the decorations and bricks show, the canvas
// decorations do not.
bool GetIsEditingLayerVisable(unsigned int layer)
{
    CLevelEditorHooks& editor = CLevelEditorHooks::Instance();
    if (editor.IsOpen())
        return editor.IsEditingLayerVisible(layer);
    return layer != eProjectedToCanvasLayer;
}

// Two values matter to the drawing here. At 0 the composite leaves out its art if the score board
// shows; shadows and the moving midground need 2. Level 1 therefore keeps the still art and goes
// without shadows and animation.
unsigned int BackgroundDetailLevel() { return CPlayfield::GetServices()->GetBackgroundDetailLevel(); }

// The item of an asset list at the index; index 0 and a missing index are none.
template <class TList>
auto ItemOrNull(TList& list, unsigned int index) -> decltype(list.GetObject(index))
{
    return index && index < list.GetNumItems() ? list.GetObject(index) : nullptr;
}

// A frame blitted at (0, 0) with the transparent blit, in the game buffer's only-into-dirty
// mode while the layer is one the dirty rectangles can skip.
void BlitLayer(CFrameInterface* target, CFrameInterface* art, bool optimised)
{
    // Leaving before the mode is touched lets callers pass a missing layer without a test of their
    // own.
    if (!art)
        return;
    CDirtyRectFrame* buffer = CPlayfield::GetServices()->GetGameBuffer();
    if (optimised && buffer)
        buffer->SetDrawingMode(CDirtyRectFrame::eOnlyIntoDirty);
    target->Blit(art, 0, 0, &BlitTrans);
    // The buffer is shared with whatever draws next, so the normal mode has to come back right
    // after the blit; otherwise later sprites would be held to the dirty rectangles as well.
    if (optimised && buffer)
        buffer->SetDrawingMode(CDirtyRectFrame::eNormal);
}

CTranslatedJString FileLoadedString("File Loaded: ");

}  // namespace

// ======== The background definition ========

void CPlayfield::SetBackgroundFrame(const CColor& colour, CBackgroundDefinition* definition, CMusicMixerData* music,
                                    bool applyMusic)
{
    m_pBackgroundDefinition = definition;
    // Set first as the default; the branch below overrides it for a definition without a score
    // board.
    m_PlayfieldRect = kPlayfieldRect;
    if (definition) {
        m_pForegroundFrame = ItemOrNull(DefaultFrameList, definition->m_ForegroundImage);
        m_pMidgroundSequence = ItemOrNull(DefaultSequenceList, definition->m_MidgroundImage);
        m_pBackgroundFrame = ItemOrNull(DefaultFrameList, definition->m_BackgroundImage);
        m_ShowScoreboard = definition->m_ShowScoreboard;
        // While a demo plays back, the art still changes but the music mixer is left as it is.
        if (applyMusic && !CDemoRecorder::Instance().IsPlayingBack()) {
            // The caller's music wins over the definition's own tracks. The level can override
            // both below, when it leaves its music to the default picker.
            CMusicMixerData* data = music ? music : definition->m_pMusicTracks;
            CMusicMixerData* owned = nullptr;
            CBrickLayout* level = GetBrickLayout();
            CBackgroundDefinitionList* list = CBackgroundDefinitionList::Instance();
            // The level gets a song by round number if its music picker is the default one and its
            // background is either none (type 0) or the one named "Common". The type is checked
            // against the list's size before the object is fetched, since a level may name an
            // index the list does not have.
            if (level && level->m_pMusicToPlay && level->m_pMusicToPlay->IsA(CMusicPickerDefault::SGetClassInfo()) &&
                (level->m_BackgroundType == 0 ||
                 (level->m_BackgroundType < list->GetNumItems() &&
                  list->GetObject(level->m_BackgroundType) == list->FindByName("Common")))) {
                // The switching time still comes from the definition when it has tracks; five
                // seconds stand in otherwise.
                const float seconds =
                    definition->m_pMusicTracks ? definition->m_pMusicTracks->m_NumSecondsToSwitch : 5.0f;
                data = owned = GetMusicMixerDataForNoneOrCommonBackground(seconds);
            }
            if (data)
                CMusicMixer::Instance()->SetMusicMixerData(data, true, 0);
            // Deletes nothing but the data built above: the caller's music and the definition's
            // tracks keep their owners, and for them this pointer is null. The built data is gone
            // after this line, so nothing may hold on to it.
            delete owned;
        }
        if (!m_ShowScoreboard)
            m_PlayfieldRect = kWholeScreen;
    } else {
        m_pForegroundFrame = nullptr;
        m_pMidgroundSequence = nullptr;
        m_pBackgroundFrame = nullptr;
    }
    m_BackgroundColor = colour;
    // The composite is built from the colour and the frames set above, so the invalidation comes
    // after all of them have their new values.
    GetServices()->InvalidateWholeBackground();
}

// Builds a new mixer record that the caller has to delete. The song follows the round index
// through the play list, leaving out the three special entries, and starts over at the end: with
// ordinary songs at indices 1, 3 and 5, round index 4 gives 4 % 3 = 1, which is song 3.
CMusicMixerData* CPlayfield::GetMusicMixerDataForNoneOrCommonBackground(float secondsToSwitch)
{
    CSoundFileList& songs = CJukeBox::PlayList;
    const unsigned int none = songs.Find("!None.ogg");
    const unsigned int ambient = songs.Find("Ambient.ogg");
    const unsigned int theme = songs.Find("Theme.ogg");
    CArrayPOD<unsigned int> ordinary;
    for (unsigned int i = 0; i < songs.GetNumItems(); ++i)
        if (i != none && i != ambient && i != theme)
            ordinary.Add(i);
    auto* data = new CMusicMixerData;
    data->ResetToDefault();
    data->m_NumSecondsToSwitch = secondsToSwitch;
    // A play list of nothing but those three leaves no song to choose: the theme plays.
    const unsigned int song = ordinary.GetCount() ? ordinary[m_RoundIndex % ordinary.GetCount()] : theme;
    // The full and medium mixes share one song, so only the ambient entry differs between the
    // mixes.
    data->m_FullMixSong = data->m_MedMixSong = song;
    data->m_AmbientSong = ambient;
    return data;
}

// ======== The background composite ========

void CPlayfield::MakeBackgroundCompositeFrame(CFrameInterface* target)
{
    // Fills the still picture that lies under the moving layers. Layers marked as fit for dirty
    // rectangles must be drawn here too, because DrawBottom and DrawMidLayer later redraw them
    // only into dirty areas and rely on this picture everywhere else.
    CFrameInterface* frame = GetScrollManager()->GetFrameToDrawTo(target);
    // Far larger than the 800 by 600 screen on all sides, so the fill still covers it when
    // scrolling moves the frame's origin.
    const CRect everything(-9999, -9999, 9999, 9999);
    frame->FillBox(&everything, m_BackgroundColor);
    CBackgroundDefinition* definition = m_pBackgroundDefinition;
    const bool showsScoreboard = definition && definition->m_ShowScoreboard;

    // At detail level 0 a field with a score board gets just the flat colour instead of
    // decorations and background art. A definition without a board, or no definition, keeps the
    // art at every level.
    if (!(BackgroundDetailLevel() == 0 && showsScoreboard)) {
        // In the level editor the decorations are left to DrawMidLayer, which draws them afresh
        // with each frame, so edits show without rebuilding the composite.
        if (!IsLevelEditorActive() && !m_pExperienceOnDisplay)
            if (CBrickLayout* level = GetBrickLayout())
                DrawDecorationSet(level->GetDecorationSet(eDecorationLayer), frame);
        if (GetServices()->IsMainMenuMode()) {
            // Static, so the index found by name is kept from one composite to the next.
            static unsigned int s_MainMenu = CVirtualArray::NotFound;
            if (CFrame* menu =
                    DefaultFrameList.GetObject(FindNoFailCached(DefaultFrameList, "Main Menu Background", &s_MainMenu)))
                frame->Blit(menu, 0, 0, &BlitTrans);
        }
        if (m_pBackgroundFrame)
            frame->Blit(m_pBackgroundFrame, 0, 0, &BlitTrans);
        // The first frame goes in as a still. At detail level 2 the animation is drawn over it;
        // below that DrawMidLayer draws no midground, and this still is all that shows.
        if (m_pMidgroundSequence && definition && definition->GetMidGroundSequenceCanBeDirtyRectOptimized())
            if (CFrame* first = m_pMidgroundSequence->GetpFrame(0))
                frame->Blit(first, 0, 0, &BlitTrans);
    }
    // The foreground layers stand outside the detail test, since DrawBottom blits them at every
    // detail level and needs their pixels here for the areas it skips.
    if (definition && definition->GetForegroundSequenceCanBeDirtyRectOptimized() && m_pForegroundFrame)
        frame->Blit(m_pForegroundFrame, 0, 0, &BlitTrans);
    if (definition && definition->GetForeground2SequenceCanBeDirtyRectOptimized())
        if (CFrame* second = ItemOrNull(DefaultFrameList, definition->m_ForegroundImage2))
            frame->Blit(second, 0, 0, &BlitTrans);
    if (showsScoreboard)
        DrawUntestedMessage(frame);
}

// ======== The bottom layer ========

void CPlayfield::DrawBottom(CFrameInterface* target)
{
    // Everything below is drawn from back to front, so moving a call changes what covers what. All
    // of it goes through the clipping proxy, which keeps sprites off the score board; the proxy
    // has to outlive the frame made from it.
    COffsetClippedProxyFrame clipped(target);
    const CRect clip(m_PlayfieldRect.left, m_PlayfieldRect.top, m_PlayfieldRect.right, 600);
    clipped.SetClippingRect(&clip);
    CScrollManager* scroll = GetScrollManager();
    CFrameInterface* frame = scroll->GetFrameToDrawTo(&clipped);
    // Once the view is scrolled the field's edge no longer lies where the screen art shows it, so
    // a white outline marks it.
    if (scroll->IsScrolled()) {
        CRect outline = m_PlayfieldRect;
        frame->Box(&outline, CColor(255, 255, 255, 255));
    }

    // Effect lists 0 and 1 come before the middle layer and can be covered by it. List 2 lies over
    // the shadows but under ships, bricks and balls, and list 3 lies over all the sprite lists.
    DrawSpriteList(&m_EffectSpriteLists[0], frame);
    DrawSpriteList(&m_EffectSpriteLists[1], frame);
    CLevelEditorHooks& editor = CLevelEditorHooks::Instance();
    const bool editing = editor.IsOpen();
    if (editing)
        editor.DrawBackgroundSprites(frame, 1);
    DrawMidLayer(frame);

    CBackgroundDefinition* definition = m_pBackgroundDefinition;
    // Shadows need three things: a definition, its consent for the present background colour, and
    // detail level 2.
    if (definition && definition->GetDrawShadows(m_BackgroundColor) && BackgroundDetailLevel() == 2) {
        // The offset is global to all sprites, so it has to be set before DrawShadows and again
        // for each frame, as the definition may have changed.
        CSprite::SetGlobalShadowOffset(&definition->m_ShadowOffset);
        DrawShadows(frame);
    }

    if (editing)
        editor.DrawUnderlay(frame);
    DrawSpriteList(&m_EffectSpriteLists[2], frame);
    // The balls' background effects are drawn ahead of ships and bricks so that they stay behind
    // them. The balls themselves follow later, over the bricks.
    CSpriteList& balls = m_pSimulationData->m_BallListA;
    for (unsigned int i = 0; i < balls.GetCount(); ++i)
        if (auto* ball = dynamic_cast<CBallAI*>(balls.GetSprite(i)->GetAI()))
            ball->DrawBackgroundEffects(frame);
    DrawSpriteList(&m_pSimulationData->m_PlayerShips, frame);
    DrawClickToRespawnIfNeeded(frame);
    // The editor can hide the bricks; their shadows and the editor's own marks on them obey the
    // same switch.
    if (GetIsEditingLayerVisable(eBricksLayer))
        DrawSpriteList(&m_pSimulationData->m_Bricks, frame);
    DrawKidsBumperIfKidsModeAcyive(frame);
    DrawSpriteList(&balls, frame);
    DrawSpriteList(&m_pSimulationData->m_BallListB, frame);
    DrawSpriteList(&m_pSimulationData->m_PowerUps, frame);
    DrawSpriteList(&m_pSimulationData->m_PlayerShots, frame);
    DrawSpriteList(&m_EffectSpriteLists[3], frame);

    if (editing) {
        editor.DrawBackgroundSprites(frame, 0);
        if (GetIsEditingLayerVisable(eBricksLayer)) {
            m_pSimulationData->m_Bricks.EditorDraw(frame);
            editor.DrawOverlay(frame);
        }
    }

    if (definition) {
        // The flag must be the same one the composite tested: drawing only into dirty areas is
        // right only for art that the composite already holds. The second foreground image comes
        // after the first and covers it, in the same order as there.
        BlitLayer(frame, m_pForegroundFrame, definition->GetForegroundSequenceCanBeDirtyRectOptimized());
        BlitLayer(frame, ItemOrNull(DefaultFrameList, definition->m_ForegroundImage2),
                  definition->GetForeground2SequenceCanBeDirtyRectOptimized());
    }

    // A level running behind a menu shows no overlay of the game type.
    if (!GetAMenuLevelIsPlaying())
        if (CGameType* type = CGameType::Active())
            type->Draw(frame);

    if (m_NuclearBeamFlashTime > 0.0f) {
        CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
        // The flash takes its colour from the power-up's record. If the record is missing or of
        // another class, no flash is drawn, and the rest of the frame is not affected.
        const unsigned int index = types->Find("Nuclear Beam");
        auto* beam =
            index != CVirtualArray::NotFound ? dynamic_cast<CPowerUpNuclearBeam*>(types->GetObject(index)) : nullptr;
        if (beam) {
            const CColor& flash = beam->m_FlashColor;
            // Red, green and blue come from the record, while the alpha is worked out for the
            // present moment of the flash. The box names the whole screen, but the clip set at the
            // top cuts it to the field.
            frame->FillBox(&kWholeScreen, CColor(flash.GetRed(), flash.GetGreen(), flash.GetBlue(),
                                                 uint8_t(GetAlphaForNuclearBeamFlash())));
        }
    }
    CLevelEditorHooks::Instance().DrawLevelDebugger(frame);
}

void CPlayfield::DrawMidLayer(CFrameInterface* target)
{
    CDemoRecorder& recorder = CDemoRecorder::Instance();
    // Recording happens before the drawing, here and in DrawSpriteList, so the stream receives the
    // layers in the order in which they are drawn.
    if (recorder.IsRecording())
        DrawMidLayerToStream(recorder.GetStream());
    CBackgroundDefinition* definition = m_pBackgroundDefinition;
    // The counterpart of the test in the composite: decorations are drawn here in the editor and
    // there otherwise, and in neither place while the experience is on display.
    if (IsLevelEditorActive() && GetIsEditingLayerVisable(eDecorationLayer) && !m_pExperienceOnDisplay)
        if (CBrickLayout* level = GetBrickLayout())
            DrawDecorationSet(level->GetDecorationSet(eDecorationLayer), target);
    // Below detail level 2 the art stays null, and BlitLayer then does nothing.
    CFrame* art = m_pMidgroundSequence && BackgroundDetailLevel() == 2
                      ? m_pMidgroundSequence->GetpFrameAmbientAnimation(1.0f)
                      : nullptr;
    if (!IsLevelEditorActive() && definition && definition->m_ShowScoreboard)
        DrawUntestedMessage(target);
    BlitLayer(target, art, definition && definition->GetMidGroundSequenceCanBeDirtyRectOptimized());
}

void CPlayfield::DrawShadows(CFrameInterface* target)
{
    // The shadows of all six lists are drawn before any of those sprites, so a shadow falls on the
    // background and never on a ship, brick or ball. The effect lists cast none here.
    m_pSimulationData->m_PlayerShips.DrawShadows(target);
    if (GetIsEditingLayerVisable(eBricksLayer))
        m_pSimulationData->m_Bricks.DrawShadows(target);
    m_pSimulationData->m_BallListA.DrawShadows(target);
    m_pSimulationData->m_BallListB.DrawShadows(target);
    m_pSimulationData->m_PowerUps.DrawShadows(target);
    m_pSimulationData->m_PlayerShots.DrawShadows(target);
}

void CPlayfield::DrawSpriteList(CSpriteList* list, CFrameInterface* target)
{
    if (!list)
        return;
    CDemoRecorder& recorder = CDemoRecorder::Instance();
    // The stream names a list by its number, so the pointer is looked up among the numbered lists
    // first. A list without a number is still drawn but not recorded.
    if (recorder.IsRecording())
        for (unsigned int number = 0; number < kNumSpriteLists; ++number)
            if (GetSpriteByNumber(number) == list) {
                DrawSpriteListToStream(recorder.GetStream(), number);
                break;
            }
    list->Draw(target);
    // Observers are told after the whole list has been drawn, one sprite at a time in list order;
    // sprites without an AI are passed over.
    if (CPlayfieldObserver::IsInstalled())
        for (unsigned int i = 0; i < list->GetCount(); ++i)
            if (const CSpriteAI* ai = list->GetSprite(i)->GetAI())
                CPlayfieldObserver::Tell(CPlayfieldObserver::eSpriteDrew, *ai);
}

void CPlayfield::DrawBackgroundEffectForBallAI(CFrameInterface* target)
{
    CSpriteList& balls = m_pSimulationData->m_BallListA;
    for (unsigned int i = 0; i < balls.GetCount(); ++i)
        if (auto* ball = dynamic_cast<CBallAI*>(balls.GetSprite(i)->GetAI()))
            ball->DrawBackgroundEffects(target);
}

void CPlayfield::DrawKidsBumperIfKidsModeAcyive(CFrameInterface* target)
{
    if (GetDifficultyType() != kKids)
        return;
    const CUILayout& layout = CUILayout::Instance();
    // An unset sequence (index 0) draws nothing, so the layout can do without a bumper.
    if (CSequence* bumper = ItemOrNull(DefaultSequenceList, layout.m_KidsBumperSequence))
        bumper->DrawAmbientAnimation(target, layout.m_KidsBumperPosition.x, layout.m_KidsBumperPosition.y, 1.0f);
}

void CPlayfield::DrawClickToRespawnIfNeeded(CFrameInterface* target)
{
    // Leaving here keeps the request pending, because the flag is cleared only at the end of the
    // method.
    if (!m_ShowClickToRespawn || GetAMenuLevelIsPlaying() || m_RoundIsOver)
        return;
    const CUILayout& layout = CUILayout::Instance();
    if (CFont* font = ItemOrNull(FontList, layout.m_RespawnShipFont)) {
        const CJString& message = layout.m_RespawnShipMessage.GetLocalString();
        font->Print(target, layout.m_RespawnShipMessagePosition.x, layout.m_RespawnShipMessagePosition.y, message,
                    eJustifyCenter);
    }
    // The request lasts for one drawing, so the message disappears by itself unless the flag is
    // set again before the next frame. It is cleared even when the layout has no font to print
    // with.
    m_ShowClickToRespawn = false;
}

void CPlayfield::DrawUntestedMessage(CFrameInterface* target)
{
    CBrickLayout* level = GetBrickLayout();
    // Only levels marked as edited get the note; other levels are never asked whether they were
    // tested.
    if (!level || !level->m_HasBeenEditedInOrbalithQuenzara)
        return;
    CJString untested;
    // The call also fills in the text naming what is untested, which is then put in place of the
    // layout's marker. It therefore has to come before the substitutions.
    if (level->GetHasLevelBeenTested(&untested))
        return;
    static unsigned int s_Layout = CVirtualArray::NotFound;
    if (CFrameOverlayOptions* layout =
            FrameOverlayOptionsList.GetObject(FindNoFailCached(FrameOverlayOptionsList, "Untested Level", &s_Layout))) {
        CTextSubstitutionList substitutions;
        substitutions.AddSubstitution("%s[UntestedPart]", untested);
        layout->ApplyToFrame(target, &substitutions, false);
    }
}

// ======== The top layer ========

void CPlayfield::DrawTop(CFrameInterface* target)
{
    // This layer draws to the target itself, without DrawBottom's clip, so it can cover the score
    // board. Just the canvas decorations go through the scroll manager's frame; what follows stays
    // put when the field scrolls.
    if (GetIsEditingLayerVisable(eProjectedToCanvasLayer))
        if (CBrickLayout* level = GetBrickLayout())
            if (CDecorationSet* canvas = level->GetDecorationSet(eProjectedToCanvasLayer))
                DrawDecorationSet(canvas, GetScrollManager()->GetFrameToDrawTo(target));
    if (m_pExperienceOnDisplay)
        m_pExperienceOnDisplay->Draw(target);
    // Without a score board the brick layer, the thumbnail and the count-down are all skipped, and
    // a requested thumbnail waits until a frame with the board is drawn.
    if (!m_ShowScoreboard)
        return;
    if (m_pBrickLayer)
        m_pBrickLayer->Draw(target);
    // Taken after the brick layer and before the count-down, so that the numbers do not end up in
    // the level's picture.
    if (m_CaptureThumbnailOnNextDraw) {
        if (CBrickLayout* level = GetBrickLayout())
            level->CaptureThumbnail(false, GetServices()->GetGameBuffer());
        m_CaptureThumbnailOnNextDraw = false;
    }
    if (m_ResumeCountdown > 0.0f)
        DrawResumeCountdown(target);
}

// Rounds up to whole seconds and never shows less than 1: 2.5 becomes 3.499 and gives 3, exactly
// 2.0 becomes 2.999 and gives 2, and 0.0005 becomes 0.9995, cut to 0 and raised to 1.
int CPlayfield::GetResumeCountdownNumber() const { return std::max(1, int(m_ResumeCountdown + 0.999f)); }

void CPlayfield::DrawResumeCountdown(CFrameInterface* target)
{
    const int count = GetResumeCountdownNumber();
    const CBallCountDownDisplayOptions& options = CBallCountDownDisplayOptions::Instance();
    CFrame* frame = ItemOrNull(DefaultFrameList, options.m_FrameToUse);
    CFont* font = ItemOrNull(FontList, options.m_FontToUse);
    CSpriteList& balls = m_pSimulationData->m_BallListA;
    // Each ball of list A carries its own copy of the number, and the small balls of list B carry
    // none. The frame is blitted before the text so that the digits lie on top of it.
    for (unsigned int i = 0; i < balls.GetCount(); ++i) {
        const CFPoint& position = balls.GetSprite(i)->m_Position;
        const int x = int(position.x);
        const int y = int(position.y);
        if (frame)
            target->Blit(frame, x + options.m_FrameX, y + options.m_FrameY, &BlitTrans);
        if (font)
            font->Print(target, x + options.m_FontX, y + options.m_FontY, count, eJustifyCenter);
    }
}

// ======== Preloading ========

void CPlayfield::PreloadNow()
{
    GetServices()->ShowLoadingScreen();
    // Loads up to LoadOrderLogEndSession belong to this named session. A new preload step whose
    // files must not be reported as read during play goes between the two calls.
    CFileBuf::LoadOrderLogBeginLoadSession("Playfield");
    if (CBrickLayout* level = GetBrickLayout())
        level->Preload();
    PreCacheAllTransformedSpriteFrames();
    // The mascot's scenes (and their sequences) when it is shown: it may switch to any of them.
    if (pOrbalithTheGame && pOrbalithTheGame->GetMascotViewOption() == 0)
        CMascotAnimationArray::Instance()->LoadAll(true);
    CAchievementArray::Instance()->LoadAll(true);
    CPowerUpTypeArray::Instance()->LoadAll(true);
    CTutorialArray::Instance()->LoadAll(true);
    // The game type's own art and sounds (the tail gunner's cursor, aiming overlay and shots),
    // which it first draws or plays once the round is running.
    if (CGameType* type = CGameType::Active())
        type->PreloadNow();
    // A starfish's overlays, which a ball may take on at any moment of the round: inside the
    // session, so that their first load is not reported as a file read during play.
    {
        // A temporary object with default properties is enough here: it exists to have its assets
        // loaded and is gone at the end of the block.
        CBallPlugInStarFish starfish;
        starfish.ResetToDefault();
        starfish.PreloadNow();
    }
    CFileBuf::LoadOrderLogEndSession();
    CFileBuf::SetLoadOrderLogErrorMessageFunction(&FileLoadedDuringGamePlayErrorMessageFuntion);

    PreloadNamedAssets();
    GetServices()->HideLoadingScreen();
}

void CPlayfield::PreCacheAllTransformedSpriteFrames()
{
    // Works through the bricks present at this moment, so it has to run after the level's bricks
    // are in the list. Bricks added later are not covered.
    CSpriteList& bricks = m_pSimulationData->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i)
        bricks.GetSprite(i)->PreCacheAllTransformedSpriteFrames();
}

void CPlayfield::FileLoadedDuringGamePlayErrorMessageFuntion(const char* fileName)
{
    // The floating text may load its own options: what it loads is not reported again (that
    // would load the options inside their own load).
    static bool s_Reporting = false;
    // Nothing is reported without the game object, without access to the editor feature, or while
    // the editor window is open, where loading files is ordinary work.
    if (s_Reporting || !pOrbalithTheGame || !pOrbalithTheGame->GetIsEditorFeatureAccessible("Asset Load Messages") ||
        CLevelEditorHooks::Instance().IsOpen())
        return;
    // From here to the reset there is no return, and none may be added without clearing the flag,
    // or no later load would be reported.
    s_Reporting = true;
    CJString text(FileLoadedString);
    // A null name leaves just the prefix in the message.
    text += fileName ? fileName : "";
    // Also on the debug output: the floating text is gone in a moment and can hide under the
    // next one, while the log keeps every name.
    HalOutputDebugString(text.GetCharPtr());
    CPrintPowerUpTextAI::SpawnPowerUpText(CFPoint(350.0f, 510.0f), text);
    s_Reporting = false;
}

void CPlayfield::PreloadNamedAssets()
{
    // The name tables are static so that the lambda below can read them without capturing
    // anything.
    static const char* const kAudio[] = {"Start Round.wav",
                                         "Ball In Play.wav",
                                         "Brick Placed.WAV",
                                         "Start Round.wav",
                                         "Level Ending Tune.WAV",
                                         "Difficulty Bonus.ogg",
                                         "Score.WAV",
                                         "Game Over.WAV",
                                         "Lost Ball.WAV",
                                         "Rings Earn Ball.ogg",
                                         "Button Switch.wav",
                                         "Timeout.wav",
                                         "Thrust.wav",
                                         "Multiply 8.wav",
                                         "Bounce.wav",
                                         "Ball Change Possession.ogg",
                                         "Can Catch.wav",
                                         "Catch.wav",
                                         "Electric/Hold.wav",
                                         "Recall.wav",
                                         "Default Spark.wav"};
    // These strings are lookup keys and have to match the data letter for letter. A spelling
    // changed here alone would not raise an error; the generator would just no longer be
    // preloaded.
    static const char* const kParticleGenerators[] = {"Ship Thruster",  "Ball Hit Ship Small", "Ball Hit Ship Small",
                                                      "Ball Hit Wall",  "Ball Hit Wall Small", "Ball Hit Brick Small",
                                                      "Ball Hit Brick", "Recall Balll",        "Ship Recall"};
    // "Small Ball": the art a ball takes on when a splitter shot or a power-up makes it small.
    static const char* const kSequences[] = {"RS Small Shield", "RS Small Shield 2", "RS Normal Shield",
                                             "RS Long Shield",  "RS Biggest Shield", "Small Gore",
                                             "Small Ball"};
    // The board's layout is a record of "UI Layout".
    static const char* const kGeneralObjects[] = {"Ranks",
                                                  "Power Up Text Display Options",
                                                  "Ball Count Down Display Options",
                                                  "Tutorial Display Options",
                                                  "Achievement Display Options",
                                                  "UI Layout"};
    // The windows a round's end may open over the level: the achievements it earned, and the
    // trophy room that window offers; and the note drawn over a level of a player's own making
    // that was changed since it was last won.
    static const char* const kLayouts[] = {"New Trophy Earned", "Trophy Room", "Untested Level"};

    // A name the data lacks is left out (nothing of it plays or shows).
    struct CLookups {
        unsigned int m_ScoreBoardFrame;
        unsigned int m_ShipPolygon;
        unsigned int m_GameOver;
        std::vector<unsigned int> m_Audio, m_Generators, m_Sequences, m_StyleSheets, m_General, m_Layouts;
    };
    // All names are turned into indices before anything is loaded, and again on each call, so the
    // indices fit the lists as they stand then. A missing name keeps its place as NotFound and is
    // passed over by the loops below.
    const CLookups lookups = [] {
        CLookups l;
        l.m_ScoreBoardFrame = DefaultFrameList.Find("Score Board Frame");
        l.m_ShipPolygon = CBrickStyleSheetArray::Instance()->Find("ShipPolygon1");
        l.m_GameOver = DefaultFrameList.Find("Game Over");
        for (const char* name : kAudio)
            l.m_Audio.push_back(CAudioArray::Instance()->Find(name));
        for (const char* name : kParticleGenerators)
            l.m_Generators.push_back(ParticleGeneratorInfoList.Find(name));
        for (const char* name : kSequences)
            l.m_Sequences.push_back(DefaultSequenceList.Find(name));
        for (const char* name : {"Poisonous Spaceship", "Bombing Spaceship"})
            l.m_StyleSheets.push_back(CBrickStyleSheetArray::Instance()->Find(name));
        for (const char* name : kGeneralObjects)
            l.m_General.push_back(CGeneralObjectArray::Instance()->Find(name));
        for (const char* name : kLayouts)
            l.m_Layouts.push_back(FrameOverlayOptionsList.Find(name));
        return l;
    }();
    const auto found = [](unsigned int index) { return index != CVirtualArray::NotFound; };

    // GetObject is called for its loading alone, and the result is dropped on purpose; the same
    // goes for the other bare calls below.
    if (found(lookups.m_ScoreBoardFrame))
        DefaultFrameList.GetObject(lookups.m_ScoreBoardFrame);
    CBrickStyleSheetArray* styleSheets = CBrickStyleSheetArray::Instance();
    // Loads a run of five neighbouring style sheets beginning with "ShipPolygon1", so the other
    // four have to follow it directly in the list. The run stops at the list's end: from index 40
    // it takes 40 to 44, but in a list of 42 items only 40 and 41.
    if (found(lookups.m_ShipPolygon))
        for (unsigned int i = lookups.m_ShipPolygon; i < lookups.m_ShipPolygon + 5 && i < styleSheets->GetNumItems();
             ++i)
            styleSheets->PreloadItemNow(i);
    for (unsigned int index : lookups.m_Audio)
        if (found(index))
            CAudioArray::Instance()->PreloadItemNow(index);
    if (found(lookups.m_GameOver))
        DefaultFrameList.GetObject(lookups.m_GameOver);
    // Preloaded, not only fetched: a generator's sparks are sequences of its own, which would
    // otherwise load at the first bounce.
    for (unsigned int index : lookups.m_Generators)
        if (found(index))
            ParticleGeneratorInfoList.PreloadItemNow(index);
    for (unsigned int index : lookups.m_Sequences)
        if (found(index))
            DefaultSequenceList.GetObject(index);
    for (unsigned int index : lookups.m_StyleSheets)
        if (found(index))
            styleSheets->PreloadItemNow(index);
    for (unsigned int index : lookups.m_General)
        if (found(index))
            CGeneralObjectArray::Instance()->PreloadItemNow(index);
    for (unsigned int index : lookups.m_Layouts)
        if (found(index))
            FrameOverlayOptionsList.PreloadItemNow(index);
    // The ship's own sounds come from the sound list, not the audio records above: the catch
    // plays the first time the ship holds a ball, and a ship made for a test play from the editor
    // locks its looped ones after this session began.
    for (const char* name : {"Electric/Can Catch.wav", "Electric/Catch.wav", "Electric/Hold.wav", "Recall.wav"}) {
        // A name may be missing from the sound list as well, and the same test then skips it.
        const unsigned int sound = SoundList.Find(name);
        if (found(sound))
            SoundList.PreloadItemNow(sound);
    }
    // A game of several players also plays the sound of a ball changing hands and ends every
    // round in the competitive window: both are read now, not in the middle of the match.
    const CGameType* type = CGameType::Active();
    // With no active game type, or one for a single player, neither the sound nor the window is
    // read.
    if (type && type->m_MaximumPlayers > 1) {
        const unsigned int possession = SoundList.Find("Multiplayer/Ball Change Possession.ogg");
        if (found(possession))
            SoundList.PreloadItemNow(possession);
        const unsigned int window = FrameOverlayOptionsList.Find("End Of Level Competitive Display");
        if (found(window))
            FrameOverlayOptionsList.GetObject(window);
    }
}
