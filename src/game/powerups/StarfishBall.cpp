// The starfish a ball carries: it takes a destroyed starfish brick's starfish (game/bricks/Starfish.h)
// to a goal of its flavour, moving to another ball, or to the first ship's respawn queue, when its
// ball is lost.
#include <cstring>

#include "game/bricks/BrickDestructible.h"
#include "game/core/BallAI.h"
#include "game/core/BallPlugIns.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/PlayerAI.h"
#include "game/core/Playfield.h"
#include "image/FrameInterface.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Message.h"

// Keeps a starfish in play by passing it from ball to ball. When the carrying ball reports that it
// is out of play, the plug-in looks for the nearest ball without a starfish of the same flavour
// and gives it a new plug-in; if there is none, the first ship's player queues the starfish. The
// flavour flag travels through every step and also selects the art Draw puts over the ball.
IMPLEMENT_PERSISTENT_CLASS(CBallPlugInStarFish, 1.0f)

namespace {

// The nearest ball is looked for below this squared distance (ties keep the earlier ball).
constexpr float kFarAway = 1e14f;

// Only the same flavour counts, so one ball can hold a space starfish and an ordinary one
// together.
bool CarriesStarfish(CBallAI* ball, bool space)
{
    for (CBallPlugIn* plugIn : ball->m_PlugIns) {
        auto* starfish = dynamic_cast<CBallPlugInStarFish*>(plugIn);
        if (starfish && starfish->m_ShouldUseSpaceImage == space)
            return true;
    }
    return false;
}

}  // namespace

void CBallPlugInStarFish::AddProperties()
{
    using C = CBallPlugInStarFish;
    auto d = Declare<C>();
    d.List<CFirstItemWhenMissingListProperty>("Image", &C::m_Image, &DefaultSequenceList)
        .Default("Starfish Ball Overlay");
    d.List<CFirstItemWhenMissingListProperty>("Small Image", &C::m_SmallImage, &DefaultSequenceList)
        .Default("Starfish overlay small");
    d.List<CFirstItemWhenMissingListProperty>("Normal Space Image", &C::m_NormalSpaceImage, &DefaultSequenceList)
        .Default("Starfish4 Space");
    d.List<CFirstItemWhenMissingListProperty>("Small Space Image", &C::m_SmallSpaceImage, &DefaultSequenceList)
        .Default("Energy Ball Overlay Small");
    // Not editable, because AttachToNearestBall sets the flavour for each starfish it creates.
    d.Bool("Should Use Space Image", &C::m_ShouldUseSpaceImage).Editable(eNotEditable);
}

CBallPlugInStarFish::CBallPlugInStarFish() { InitProperties(); }
CBallPlugInStarFish::~CBallPlugInStarFish() { FreeProperties(); }

bool CBallPlugInStarFish::AttachToNearestBall(const CFPoint* point, bool space)
{
    CSpriteList& balls = CPlayfield::Instance()->GetSimulationData()->m_BallListA;
    CBallAI* best = nullptr;
    float bestDistance = kFarAway;
    for (unsigned int i = 0; i < balls.GetCount(); ++i) {
        CSprite* sprite = balls.GetSprite(i);
        auto* ball = sprite ? dynamic_cast<CBallAI*>(sprite->GetAI()) : nullptr;
        // Balls on their way out are passed over, or the starfish would be lost again at once. The
        // flavour test also rules out the lost ball itself while this plug-in is still on its
        // list.
        if (!ball || sprite->IsMarkedForDeletion() || CarriesStarfish(ball, space))
            continue;
        // Without a point there is no distance to compare, so the last suitable ball is taken.
        if (!point) {
            best = ball;
            continue;
        }
        const CFPoint d = sprite->m_Position - *point;
        // Squared distances order the same as real ones, so no root is needed: an offset of (300,
        // 400) counts as 250000.
        const float distance = d.x * d.x + d.y * d.y;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = ball;
        }
    }
    if (!best)
        return false;
    auto* starfish = new CBallPlugInStarFish;
    starfish->ResetToDefault();
    // Set after the reset, since the flag is itself a declared key and the reset could overwrite
    // it.
    starfish->m_ShouldUseSpaceImage = space;
    best->AddPlugIn(starfish, true, false);
    return true;
}

void CBallPlugInStarFish::AttachToNearestBallOrAddToSpawnQueue(const CFPoint* point, bool space)
{
    if (AttachToNearestBall(point, space))
        return;
    // Without a ship the starfish is lost.
    CSprite* ship = CPlayfield::Instance()->GetSimulationData()->m_PlayerShips.GetFirst();
    // Only the first ship is tried, whichever player owned the lost ball.
    if (auto* player = ship ? dynamic_cast<CPlayerAI*>(ship->GetAI()) : nullptr)
        player->AddLostStarfishToRespawnQueue(space);
}

void CBallPlugInStarFish::HandleMessage(CMessage* message)
{
    if (!message || !message->IsType("BallOutOfPlay") || !m_pBall)
        return;
    CLayeredSprite* sprite = m_pBall->GetOwnerSprite();
    const CFPoint at = sprite ? sprite->m_Position : CFPoint();
    // The new plug-in is built from the flavour alone; this one is not moved. A ball without a
    // sprite passes null, which drops the distance test.
    AttachToNearestBallOrAddToSpawnQueue(sprite ? &at : nullptr, m_ShouldUseSpaceImage);
}

void CBallPlugInStarFish::Draw(CDrawParams* params)
{
    if (!params || !params->m_pSpriteFrame || !m_pBall)
        return;
    const bool small = m_pBall->m_SmallMode;
    // Two choices pick one of four images: flavour first, then the ball's small mode, read on each
    // draw so that a change of size shows at once.
    const unsigned int index =
        m_ShouldUseSpaceImage ? (small ? m_SmallSpaceImage : m_NormalSpaceImage) : (small ? m_SmallImage : m_Image);
    CSequence* sequence = BrickSequenceAt(index);
    CLayeredSprite* sprite = m_pBall->GetOwnerSprite();
    CSpriteLayer* layer = sprite ? sprite->GetLayer(0) : nullptr;
    if (!sequence || !layer)
        return;
    const unsigned int count = sequence->GetTotalFrames();
    if (count == 0)
        return;
    // Follows the ball's own animation by fraction, so the two may differ in frame count: position
    // 0.5 of 16 frames gives frame 8. Position 1.0 would give 16, one past the end, hence the
    // limit.
    unsigned int frame = unsigned(float(count) * layer->GetFramePosition());
    if (frame > count - 1)
        frame = count - 1;
    if (CFrame* image = sequence->GetpFrame(frame))
        params->m_pSpriteFrame->Blit(image, 0, 0, sequence->GetBlitType());
}
