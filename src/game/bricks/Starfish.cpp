// The starfish a brick carries and a ball takes on, and the starfish goal with its style sheet.
#include "game/bricks/Starfish.h"

#include <cmath>
#include <cstring>

#include "game/core/BallAI.h"
#include "game/core/BallPlugIns.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "game/progress/Tutorials.h"
#include "image/FrameInterface.h"
#include "image/SequenceList.h"
#include "object/DynamicPropertyRegistry.h"
#include "object/PObjectProperty.h"
#include "object/PropertyDeclaration.h"
#include "runtime/JString.h"
#include "runtime/LocalizedText.h"
#include "runtime/Message.h"
#include "sound/Audio.h"

// Carries a starfish from a destroyed brick to a goal. When its brick is destroyed, the brick
// plug-in decides from its type and image name whether to give a starfish and of which flavour,
// and passes it to the ball plug-in. A ball that then hits a goal of the same flavour loses its
// starfish, and the goal either completes at once or plays an unlock overlay first. m_Complete is
// the gate: DoDestroy refuses until it is set, so each path sets it before the destruction. Old
// levels are converted once, after reading.
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInStarFish, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetStarfishGoal, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStarfishGoal, 0.0f)

namespace {

// The last row has code 0, the same as eActualStarfish, so its null text is what sets it apart
// from a real entry.
const CCodeStringTable StarfishTypeStrings[] = {
    {eActualStarfish, "Actual Starfish", nullptr},
    {eNoStarfishJustAnEffect, "No Starfish - Just Play An Effect", nullptr},
    {eAutomaticStarfish, "Automatic", nullptr},
    {0, nullptr, nullptr},
};

CTranslatedJString s_StarfishGoalFriendlyName("Starfish Goal");

// The "Image" key of old starfish bricks: an item of the sequence list.
CListProperty* const g_LegacyImageProperty = CFirstItemWhenMissingListElement("Image", &DefaultSequenceList).Make();
CAutoRegisterDynamicProperty s_RegisterLegacyImage(g_LegacyImageProperty, CBrickPlugInStarFish::SGetClassInfo(),
                                                   CDynamicPropertyRegistry::eAttachedByCodeOnly,
                                                   "The starfish image of old levels");

// Tries the part at each position of the text, ignoring case: "starfish" is found in
// "Images/BlueStarfish1". An empty text holds nothing, not even an empty part.
bool ContainsNoCase(const char* text, const char* part)
{
    const size_t n = std::strlen(part);
    for (; *text; ++text)
        if (strncasecmp(text, part, n) == 0)
            return true;
    return false;
}

// The text after the last "/" or "\".
const char* FilePart(const char* name)
{
    // A name without a slash is returned whole, and one that ends in a slash gives an empty
    // string. The result points into the given name, so it lives no longer than that name.
    const char* part = name;
    for (const char* c = name; *c; ++c)
        if (*c == '/' || *c == '\\')
            part = c + 1;
    return part;
}

// The first starfish of the wanted flavour, or null. A ball may carry both flavours, and one of
// the other flavour does not count. The ball itself must not be null.
CBallPlugInStarFish* StarfishOf(CBallAI* ball, bool space)
{
    for (CBallPlugIn* plugIn : ball->m_PlugIns) {
        auto* starfish = dynamic_cast<CBallPlugInStarFish*>(plugIn);
        if (starfish && starfish->m_ShouldUseSpaceImage == space)
            return starfish;
    }
    return nullptr;
}

}  // namespace

CCodeTableList StarfishTypeList(StarfishTypeStrings);

// ======================================================================================
// The starfish on a brick
// ======================================================================================

void CBrickPlugInStarFish::AddProperties()
{
    using C = CBrickPlugInStarFish;
    auto d = Declare<C>();
    d.List<CFirstItemWhenMissingListProperty>("Type", &C::m_Type, &StarfishTypeList).Default("Automatic");
    d.Point("Position Offset", &C::m_PositionOffset);
    d.PObject("Animation", &C::m_pAnimation).ShowEditorInline().HideDelete();
    d.Bool("Match Bricks Size And Rotation", &C::m_MatchBricksSizeAndRotation).Default(true);
}

CBrickPlugInStarFish::CBrickPlugInStarFish() { InitProperties(); }
CBrickPlugInStarFish::~CBrickPlugInStarFish() { FreeProperties(); }

// Needs the sequence list, since the image is set by name. If the member is not found as an object
// property, the default stays as it was.
void FixStarfishDefault()
{
    auto* property = dynamic_cast<CPObjectProperty*>(
        CBrickPlugInStarFish::SGetClassInfo()->FindPropertyByMember(&CBrickPlugInStarFish::m_pAnimation));
    if (!property)
        return;
    CSyncWithBrickFrameSelector selector;
    selector.ResetToDefault();
    selector.SetImageByName(CJString("Starfish1"));
    property->SetDefaultValue(&selector);
}

// Runs after the object is read. A brick without the old key is left alone, so new levels keep
// their type and animation as written.
void CBrickPlugInStarFish::PostReadCleanUp(CGenericTypedCObjectPointer* holder)
{
    CBrickPlugIn::PostReadCleanUp(holder);
    CInstanceData* legacy = FindDynamicProperty(g_LegacyImageProperty);
    if (!legacy)
        return;
    // The property's data is an item number of the sequence list, not a name.
    const unsigned int image = *reinterpret_cast<unsigned int*>(legacy);
    if (!m_pAnimation) {
        auto* selector = new CSyncWithBrickFrameSelector;
        selector->ResetToDefault();
        m_pAnimation = selector;
    }
    // A number past the end of the list leaves the animation with the image it already had.
    if (image < DefaultSequenceList.GetNumItems())
        m_pAnimation->SetImageByName(DefaultSequenceList.GetJString(image));
    Remove(g_LegacyImageProperty);
    // An old brick has no look to be judged by: with Automatic, one whose image name lacks
    // "Starfish" would give nothing. An explicit effect type is left as it is.
    if (m_Type == eAutomaticStarfish)
        m_Type = eActualStarfish;
}

// Automatic goes by the image: "Starfish1" gives a starfish, "Bubble" does not. The whole name is
// searched, folders included, and this must agree with how CBadBricksCounter counts, or a level
// could pass its check with too few starfish.
bool CBrickPlugInStarFish::GivesStarfish()
{
    if (m_Type == eActualStarfish)
        return true;
    if (m_Type != eAutomaticStarfish || !m_pAnimation)
        return false;
    const CJString name = m_pAnimation->GetImageName();
    return ContainsNoCase(name.GetCharPtr(), "Starfish");
}

// Looks at the file part alone, so "Space/Starfish1" is an ordinary starfish and
// "Images/SpaceStarfish" a space one. GivesStarfish must be asked first; this says nothing about
// whether there is a starfish to give.
bool CBrickPlugInStarFish::IsSpaceStarfish()
{
    if (!m_pAnimation)
        return false;
    const CJString name = m_pAnimation->GetImageName();
    return ContainsNoCase(FilePart(name.GetCharPtr()), "Space");
}

void CBrickPlugInStarFish::HandleMessage(CMessage* message)
{
    // m_Delivered makes a second destroyed message harmless: one brick gives one starfish.
    if (m_Delivered || !message || message->GetTypeID() != GetBrickDestroyedMessageID())
        return;
    if (!GivesStarfish())
        return;
    CPlayfield* playfield = CPlayfield::Instance();
    // Levels played behind a menu do not bring up the tutorial.
    if (!playfield->GetAMenuLevelIsPlaying())
        CTutorial::Display(CTutorialArray::Instance()->FindNoFail("Starfish"), false);
    CLayeredSprite* sprite = m_pBrick ? m_pBrick->GetOwnerSprite() : nullptr;
    const CFPoint at = sprite ? sprite->m_Position : CFPoint();
    // Without a sprite there is no place to measure from, so null is passed and not the zero
    // point, which would be read as a real position.
    CBallPlugInStarFish::AttachToNearestBallOrAddToSpawnQueue(sprite ? &at : nullptr, IsSpaceStarfish());
    m_Delivered = true;
}

void CBrickPlugInStarFish::Update(CUpdateParams* params)
{
    if (!m_pAnimation)
        return;
    CFrameSelector::CUpdateParams update;
    update.m_pBrick = m_pBrick;
    // Called without parameters, the animation moves on by one sixtieth of a second.
    update.m_ElapsedSeconds = params ? params->m_Seconds : 1.0f / 60.0f;
    m_pAnimation->Update(&update);
    // Once the animation has run through and wrapped, the caller is told that the effect is done.
    // The flag is set here but not cleared.
    if (update.m_Wrapped && params)
        params->m_Done = true;
}

void CBrickPlugInStarFish::Draw(CDrawParams* params)
{
    // After delivery the starfish belongs to the ball, so the brick stops drawing it.
    if (m_Delivered || !m_pAnimation || !m_pBrick || !params)
        return;
    CFrameSelector::CGetFrameParams frame;
    frame.m_pBrick = m_pBrick;
    // Drawn into the brick's own frame, the offset counts from that frame, and the image shares
    // what is done to the frame later. Otherwise it goes straight onto the target frame at the
    // sprite's position.
    if (m_MatchBricksSizeAndRotation) {
        m_pAnimation->Draw(params->m_pBrickFrame, m_PositionOffset.x, m_PositionOffset.y, &frame);
        return;
    }
    CLayeredSprite* sprite = m_pBrick->GetOwnerSprite();
    if (!sprite)
        return;
    // The position is cut to whole pixels before the offset is added: a sprite at 100.7, 50.2 with
    // offset 5, -3 draws at 105, 47.
    m_pAnimation->Draw(params->m_pFrame, int(sprite->m_Position.x) + m_PositionOffset.x,
                       int(sprite->m_Position.y) + m_PositionOffset.y, &frame);
}

// ======================================================================================
// The goal
// ======================================================================================

void CBrickStyleSheetStarfishGoal::AddProperties()
{
    using C = CBrickStyleSheetStarfishGoal;
    auto d = Declare<C>();
    // The second name lets sheets saved with "Damaged Sound" still fill this member.
    d.List<CFirstItemWhenMissingListProperty>("Indestructible Sound", &C::m_IndestructibleSound,
                                              CAudioArray::Instance())
        .LegacyName("Damaged Sound");
    d.List<CFirstItemWhenMissingListProperty>("Completed Sound", &C::m_CompletedSound, CAudioArray::Instance());
    d.List<CFirstItemWhenMissingListProperty>("Unlock Overlay Sequence", &C::m_UnlockOverlaySequence,
                                              &DefaultSequenceList);
    d.List<CFirstItemWhenMissingListProperty>("Additional Unlock Overlay Sequence",
                                              &C::m_AdditionalUnlockOverlaySequence, &DefaultSequenceList);
    d.List<CFirstItemWhenMissingListProperty>("Unlock Sound Index", &C::m_UnlockSoundIndex, CAudioArray::Instance());
    d.Bool("Is Space Goal", &C::m_IsSpaceGoal);
}

CBrickStyleSheetStarfishGoal::CBrickStyleSheetStarfishGoal() { InitProperties(); }
CBrickStyleSheetStarfishGoal::~CBrickStyleSheetStarfishGoal() { FreeProperties(); }
// Pairs with GetClassInfoForStyleSheet below; the two must name each other's class.
CClassInfo* CBrickStyleSheetStarfishGoal::GetBrickClass() const { return CBrickStarfishGoal::SGetClassInfo(); }

void CBrickStarfishGoal::AddProperties() {}
CBrickStarfishGoal::CBrickStarfishGoal() { InitProperties(); }
CBrickStarfishGoal::~CBrickStarfishGoal() { FreeProperties(); }

void CBrickStarfishGoal::AboutToInfect(CInfectParams* params)
{
    if (params)
        params->m_Refused = true;
}

CJString CBrickStarfishGoal::GetFriendlyName() { return s_StarfishGoalFriendlyName; }

CClassInfo* CBrickStarfishGoal::GetClassInfoForStyleSheet() const
{
    return CBrickStyleSheetStarfishGoal::SGetClassInfo();
}

// Null when the brick's sheet is missing or of another class, which is why the callers test it.
CBrickStyleSheetStarfishGoal* CBrickStarfishGoal::GetGoalStyleSheet() const
{
    return TemplateSafeCast<CBrickStyleSheetStarfishGoal>(GetBaseStyleSheet());
}

// m_Unlocking alone is not enough: without a sequence there is no overlay to wait for, and the
// goal would block and wait with nothing to end it.
bool CBrickStarfishGoal::IsUnlockingWithOverlay() const
{
    CBrickStyleSheetStarfishGoal* sheet = GetGoalStyleSheet();
    return m_Unlocking && sheet && BrickSequenceAt(sheet->m_UnlockOverlaySequence);
}

// Puts the goal back to its unhit state. The layer numbers are just forgotten here, not removed
// from a sprite.
void CBrickStarfishGoal::InitializeBrick()
{
    CBrickBasicDestructible::InitializeBrick();
    m_HitCounter = 0;
    m_Unlocking = m_Complete = false;
    m_UnlockLayer = m_AdditionalLayer = 0;
}

// During the unlock even a ball with the right starfish bounces off. Otherwise a ball carrying the
// goal's flavour gets through, while other hitters do not. Without a sheet the goal counts as an
// ordinary one.
bool CBrickStarfishGoal::IsAnIndestructibleObstacle(CHitterOfBricks* hitter)
{
    if (IsUnlockingWithOverlay())
        return true;
    auto* ball = dynamic_cast<CBallAI*>(hitter);
    CBrickStyleSheetStarfishGoal* sheet = GetGoalStyleSheet();
    if (!ball)
        return true;
    return !StarfishOf(ball, sheet && sheet->m_IsSpaceGoal);
}

// Answers what the hit does to the brick. Hits during the unlock return early, so they neither
// take starfish nor raise the hit counter.
unsigned int CBrickStarfishGoal::WasHitByHitter(CHitterOfBricks* hitter, const CFPoint&)
{
    CBrickStyleSheetStarfishGoal* sheet = GetGoalStyleSheet();
    if (IsUnlockingWithOverlay()) {
        if (sheet)
            CLayeredSprite::PlayAudio(sheet->m_IndestructibleSound);
        return eNoDamage;
    }
    auto* ball = dynamic_cast<CBallAI*>(hitter);
    const bool space = sheet && sheet->m_IsSpaceGoal;
    if (ball && sheet) {
        bool delivered = false;
        // Takes all starfish of this flavour, so a ball carrying two spends both on one goal. The
        // loop ends because RemovePlugIn takes the found one off the ball's list.
        while (CBallPlugInStarFish* starfish = StarfishOf(ball, space)) {
            ball->RemovePlugIn(starfish);
            delivered = true;
        }
        if (delivered) {
            if (!BrickSequenceAt(sheet->m_UnlockOverlaySequence)) {
                // Set before the answer, as the destruction it asks for goes through DoDestroy,
                // which refuses an incomplete goal.
                m_Complete = true;
                CLayeredSprite::PlayAudio(sheet->m_CompletedSound);
                return eDestroy;
            }
            // From here UpdateBrick finishes the work: the goal is destroyed when the overlay has
            // played, not by this hit.
            m_Unlocking = true;
            CLayeredSprite::PlayAudio(sheet->m_UnlockSoundIndex);
            if (m_pOwnerSprite) {
                m_UnlockLayer = m_pOwnerSprite->AddLayer(BrickSequenceAt(sheet->m_UnlockOverlaySequence));
                if (CSequence* extra = BrickSequenceAt(sheet->m_AdditionalUnlockOverlaySequence))
                    m_AdditionalLayer = m_pOwnerSprite->AddLayer(extra);
            }
        }
    }
    ++m_HitCounter;
    // With a limit of 24, hits 1 to 24 answer no damage and hit 25 onward answers destroy.
    // DoDestroy still refuses while the goal is incomplete.
    if (m_HitCounter > kHitsBeforeDestroyAnswer)
        return eDestroy;
    if (sheet)
        CLayeredSprite::PlayAudio(sheet->m_IndestructibleSound);
    return eNoDamage;
}

unsigned int CBrickStarfishGoal::DoDestroy(CDestroyParams* params)
{
    if (!m_Complete)
        return eRefused;
    return CBrickBasicDestructible::DoDestroy(params);
}

void CBrickStarfishGoal::UpdateBrick()
{
    // The extra layer loops for as long as the unlock lasts; the overlay plays once and its end
    // sets the time.
    if (IsUnlockingWithOverlay() && m_pOwnerSprite) {
        if (CSpriteLayer* extra = m_AdditionalLayer ? m_pOwnerSprite->GetLayer(m_AdditionalLayer) : nullptr)
            extra->AdvanceFrameLooped();
        CSpriteLayer* overlay = m_pOwnerSprite->GetLayer(m_UnlockLayer);
        // A missing overlay layer counts as finished, so the goal cannot wait on it for good.
        if (!overlay || overlay->AdvanceFrame()) {
            m_Complete = true;
            if (CBrickStyleSheetStarfishGoal* sheet = GetGoalStyleSheet())
                CLayeredSprite::PlayAudio(sheet->m_CompletedSound);
            CDestroyParams params(this, nullptr, false);
            Destroy(&params);
            // A destroyed goal must not go on to the base update, which works on a brick still in
            // play.
            if (IsDestroyed())
                return;
        }
    }
    CBrickBasicDestructible::UpdateBrick();
}
