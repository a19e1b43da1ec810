// CLayeredSprite, the sprite every game object uses: a stack of sequence layers (CSpriteLayer),
// each with its own frame position, offsets, rotation and flags, plus a sprite rotation, separate
// x and y scale, the last position that the moving collision needs and a cached rotated and
// scaled copy of the collision polygon. It draws through the transformed-frame cache (cached
// scaling, the default: rotations quantised to 5.625 degrees and scales to 0.1 so that copies are
// shared) or through transformed blits at every draw.
#pragma once

#include "game/core/Sprite.h"
#include "geometry/Polygon2D.h"
#include "runtime/List.h"

class CLayeredSprite;

class CSpriteLayer {
public:
    // ---- Bits of the layer flags ----
    static constexpr unsigned int kLayerVisible = 1;
    static constexpr unsigned int kLayerCollides = 2;

    CSpriteLayer(CSequence* sequence, CLayeredSprite* owner);
    CSpriteLayer(const CSpriteLayer&) = delete;
    CSpriteLayer& operator=(const CSpriteLayer&) = delete;

    // The override frame when set; else the sequence's frame at the index, replaced by its
    // transformed copy while cached scaling is on. Null without a frame there.
    CFrameInterface* GetCurFrame();
    // The frame as the cache would give it for this layer's sprite: the frame itself when the
    // summed rotation is 0, both scales 1 and there is no tint, or when nothing is visibly
    // rotated, scaled, flipped or tinted after rounding; else the cached transformed copy.
    CFrameInterface* GetTransformedFrame(CFrameInterface* frame);

    // t in 0..1 of the animation: the index is the last frame at 1 and above, else
    // trunc(max(0, t x frames)).
    void SetCurFrame(float t);
    // The index directly; the frame position becomes -1.
    void SetCurFrameInt(unsigned int index);
    // A frame position of -1 becomes 0; the index is recomputed for the new sequence.
    void SetSequence(CSequence* sequence);
    // A random frame position from NetRand (0 while s_RandomFrameSelectionDisabled).
    void SetCurFrameToRandom();
    // Frames per second / (frames x 60): one step at the sequence's own speed.
    float GetDefaultFrameAdvance() const;
    // Frame position += d; true (and the last frame) once it reaches 1.
    bool AdvanceFrame(float d);
    bool AdvanceFrame() { return AdvanceFrame(GetDefaultFrameAdvance()); }
    // Frame position += d, wrapped into 0..1 (1.0 is the last frame).
    void AdvanceFrameLooped(float d);
    void AdvanceFrameLooped() { AdvanceFrameLooped(GetDefaultFrameAdvance()); }
    void SetOverrideFrame(CFrameInterface* frame) { m_pOverrideFrame = frame; }

    CSequence* GetSequence() const { return m_pSequence; }
    unsigned int GetFrameIndex() const { return m_FrameIndex; }
    float GetFramePosition() const { return m_FramePosition; }
    bool IsVisible() const { return (m_Flags & kLayerVisible) != 0; }

    CSequence* m_pSequence;
    CFrameInterface* m_pOverrideFrame = nullptr;
    unsigned int m_FrameIndex = 0;
    float m_FramePosition = 0.0f;  // 0 first frame .. 1 last frame; -1 after SetCurFrameInt
    unsigned int m_Flags = kLayerVisible | kLayerCollides;
    CFPoint m_FloatOffset;  // from the position, for transformed drawing
    CPoint m_PixelOffset;   // from the drawn position, for plain blits, shadows and collisions
    CLayeredSprite* m_pOwner;
    float m_Rotation = 0.0f;  // radians, added to the sprite's

    static bool s_RandomFrameSelectionDisabled;

private:
    unsigned int GetFrameCount() const;
    // The index that follows the frame position.
    void IndexFromPosition();
};

class CLayeredSprite : public CSprite {
public:
    CLayeredSprite();
    // Deletes the layers, last first.
    ~CLayeredSprite() override;

    // The layer's sequence and frame at the sprite's drawn position plus the layer's offset.
    using CSprite::DrawToStream;
    void DrawToStream(CNetworkMessageStream* stream, CSpriteLayer* layer);

    // ---- CSprite ----
    void Draw(CFrameInterface* target) override;
    void DrawShadow(CFrameInterface* target) override;
    // The last position becomes the position, then the sprite's step.
    void Update() override;
    // The union of the current frames' rectangles of the visible layers; empty when none.
    void GetBoundingRect(CRect* rect) override;
    CFPoint GetLastPosition() const override { return m_LastPosition; }
    void SetLastPosition(const CFPoint* position) override;
    // The behaviour's polygon, or the cached copy scaled and rotated like the sprite when the
    // sprite is visibly rotated or scaled; rebuilt only after InvalidateTranslatedPolygon.
    const CPolygon2D* GetCollisionPolygon() override;
    CFrameInterface* GetCurFrame() override;
    unsigned int GetNumLayers() const override { return m_Layers.GetCount(); }
    CFrameInterface* GetCurFrame(unsigned int layer) override;
    CPoint GetLayerPosOffset(unsigned int layer) const override;
    bool CheckFlag(unsigned int layer, unsigned int mask) const override;
    // With cached scaling: steps the loading feedback once and makes the transformed copy of
    // every frame of every layer's sequence.
    void PreCacheAllTransformedSpriteFrames() override;
    // ---- Own slot ----
    virtual void CopyPositionToLastPosition();

    // ---- Layers ----
    // Appends a layer for the sequence; answers its index. The second form ignores its number.
    unsigned int AddLayer(CSequence* sequence);
    unsigned int AddLayer(CSequence* sequence, unsigned int ignored) { return (void)ignored, AddLayer(sequence); }
    CSpriteLayer* GetLayer(unsigned int i) const { return i < m_Layers.GetCount() ? m_Layers[i] : nullptr; }

    // Empties the cached polygon; owners call it whenever they change rotation or scale.
    void InvalidateTranslatedPolygon();
    // Plays an audio object of the "Audio" list with volume and frequency ratio 1 (no position,
    // so no sprite is needed).
    static void PlayAudio(const char* name);
    static void PlayAudio(unsigned int index);

    // ---- Rotation and scale tests shared with the bricks ----
    // Rotated when the angle lies between 2 and 358 degrees (radians given).
    static bool IsRotated(float radians);
    // Scaled when a factor is at most 0.99 or at least 1.01.
    static bool IsScaled(float scaleX, float scaleY);
    // Scale factors are clamped to 0.01 .. 3.0 before use.
    static float ClampScale(float scale);
    // The angle wrapped into 0 .. 2 pi.
    static float WrapAngle(float radians);

    CArrayPOD<CSpriteLayer*> m_Layers;  // owned, drawn from index 0 up
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_Rotation = 0.0f;  // radians, added to every layer's
    CPolygon2D m_TranslatedPolygon;
    CFPoint m_LastPosition{kUnsetPosition, kUnsetPosition};
};

// The item of the sequence list at the index; null past the end of the list (an index from data
// that the list no longer holds).
CSequence* GetSequenceListItem(unsigned int index);

// Draw through the transformed-frame cache (true, the default) or transform at every draw.
extern bool g_CachedScaling;
// Rotations drawn through the cache are rounded to multiples of this many degrees.
extern float g_DegreeseToRoundTo;
// Scales drawn through the cache are rounded to multiples of this.
extern float g_ScaleToRoundTo;
