// Frame effects: persistent, designer-edited recipes that turn an image into a decorated one (offset,
// tinted, blurred and thickened copies, texture fills, in layers); fonts run every glyph through one.
#pragma once

#include <cstdint>

#include "object/Object.h"
#include "image/PixelTypes.h"
#include "runtime/Rect.h"

class CFrame;
class CFrameEffectTextureMapPolicy;

class CFrameEffect : public CObject {
    DECLARE_PERSISTENT_CLASS(CFrameEffect, CObject)
public:
    CFrameEffect();
    ~CFrameEffect() override;

    // The rectangle the effect's output covers when its input covers bounds (all in the
    // source's buffer coordinates).
    virtual CRect GetProcessedBounds(const CRect& bounds) = 0;
    // Draws the effect of source into destination, which the caller has prepared (hot-spot
    // coordinates: a source point lands on the same point of the destination).
    virtual void ProcessFrame(CFrame* source, CFrame* destination) = 0;

    // The effect's output as a new 32-bit frame owned by the caller, sized to the processed
    // bounds of the source's set pixels and keeping the source's hot spot.
    CFrame* GetProcessedFrame(CFrame* source);

    // Draws source into destination with its hot spot at (x, y), respecting the destination's
    // alpha and tinted (and faded) by the colour: how every effect draws.
    static void DrawTinted(const CFrame* source, CFrame* destination, float x, float y, const CColor& color);
};

// Combines effects: each effect of the list draws into the same destination in list order
// (later ones on top), from the source or, when set, from the pre-effect's output.
class CFrameEffectLayer : public CFrameEffect {
    DECLARE_PERSISTENT_CLASS(CFrameEffectLayer, CFrameEffect)
public:
    CFrameEffectLayer();
    ~CFrameEffectLayer() override;

    // The union of the layered effects' bounds of the (pre-processed) input; with no layered
    // effect, the (pre-processed) input itself.
    CRect GetProcessedBounds(const CRect& bounds) override;
    void ProcessFrame(CFrame* source, CFrame* destination) override;
    // Every non-null layered effect draws source into destination, in list order.
    void ProcessFrameLayers(CFrame* source, CFrame* destination);

    CFrameEffect* m_pApplyBeforeLayering = nullptr;  // "Apply Before Layering" (owned)
    CFrameEffect** m_pLayeredEffects = nullptr;      // "Layered Effects List" (owned)
    unsigned int m_NumLayeredEffects = 0;
};

// Draws the source offset and tinted.
class CFrameEffectBlit : public CFrameEffect {
    DECLARE_PERSISTENT_CLASS(CFrameEffectBlit, CFrameEffect)
public:
    CFrameEffectBlit();
    ~CFrameEffectBlit() override;

    CRect GetProcessedBounds(const CRect& bounds) override;
    void ProcessFrame(CFrame* source, CFrame* destination) override;

    CFPoint m_Offset{0.0f, 0.0f};              // "Offset"
    CColor m_BlitColor{255, 255, 255, 255};  // "Blit Color"
};

// A blurred copy of the source (over what the destination already holds), drawn offset and
// tinted.
class CFrameEffectBlur : public CFrameEffectBlit {
    DECLARE_PERSISTENT_CLASS(CFrameEffectBlur, CFrameEffectBlit)
public:
    CFrameEffectBlur();
    ~CFrameEffectBlur() override;

    CRect GetProcessedBounds(const CRect& bounds) override;
    void ProcessFrame(CFrame* source, CFrame* destination) override;

    unsigned int m_BlurSize = 2;  // "Blur Size", pixels
};

// Smears the source over an ellipse: a tinted copy at every whole-pixel offset inside it.
class CFrameEffectExpand : public CFrameEffect {
    DECLARE_PERSISTENT_CLASS(CFrameEffectExpand, CFrameEffect)
public:
    CFrameEffectExpand();
    ~CFrameEffectExpand() override;

    CRect GetProcessedBounds(const CRect& bounds) override;
    void ProcessFrame(CFrame* source, CFrame* destination) override;

    CFPoint m_Radius{2.25f, 2.25f};          // "Radius"
    CColor m_BlitColor{255, 255, 255, 255};  // "Blit Color"
};

// Fills the source's shape with a texture of the frame list, placed by a policy, shaded by the
// source and drawn tinted.
class CFrameEffectTexturize : public CFrameEffect {
    DECLARE_PERSISTENT_CLASS(CFrameEffectTexturize, CFrameEffect)
public:
    // Reset to its defaults, so that the policy is a new stretch policy.
    CFrameEffectTexturize();
    ~CFrameEffectTexturize() override;

    CRect GetProcessedBounds(const CRect& bounds) override;
    void ProcessFrame(CFrame* source, CFrame* destination) override;
    // Over the part where the two frames meet (hot-spot coordinates), every byte of every
    // destination pixel becomes (destination byte x source byte + 255) / 256. Both must be plain
    // 32-bit frames; otherwise nothing changes.
    virtual void MultiplyIntoDest(CFrame* source, CFrame* destination);

    unsigned int m_TextureFrameIndex = 0;                // "Texture Frame Index" (DefaultFrameList)
    CFrameEffectTextureMapPolicy* m_pPolicy = nullptr;  // "Policy" (owned)
    CColor m_BlitColor{255, 255, 255, 255};             // "Blit Color"
};

// How a texturize effect lays its texture into the frame it fills.
class CFrameEffectTextureMapPolicy : public CObject {
    DECLARE_PERSISTENT_CLASS(CFrameEffectTextureMapPolicy, CObject)
public:
    CFrameEffectTextureMapPolicy();
    ~CFrameEffectTextureMapPolicy() override;

    // Draws the texture into destination (a 32-bit frame); source is the effect's input.
    virtual void WriteTextureToFrame(const CFrame* source, const CFrame* texture, CFrame* destination) = 0;
};

// The texture stretched over the destination's area (or the source's, when asked) and centred
// on it.
class CFrameEffectStretchTexture : public CFrameEffectTextureMapPolicy {
    DECLARE_PERSISTENT_CLASS(CFrameEffectStretchTexture, CFrameEffectTextureMapPolicy)
public:
    CFrameEffectStretchTexture();
    ~CFrameEffectStretchTexture() override;

    void WriteTextureToFrame(const CFrame* source, const CFrame* texture, CFrame* destination) override;

    bool m_StretchToOriginalSize = false;  // "Stretch To Original Size"
};

// The texture repeated over the whole destination, from a random or a zero tile origin.
// Nothing is drawn when the textured shape renderer is not part of the build.
class CFrameEffectTileTexture : public CFrameEffectTextureMapPolicy {
    DECLARE_PERSISTENT_CLASS(CFrameEffectTileTexture, CFrameEffectTextureMapPolicy)
public:
    CFrameEffectTileTexture();
    ~CFrameEffectTileTexture() override;

    // Fills the destination's clipping rectangle with the texture repeated from a random (or
    // zero) offset, through the tiling hook; nothing while no hook is installed.
    void WriteTextureToFrame(const CFrame* source, const CFrame* texture, CFrame* destination) override;

    // The tiling is the textured shape renderer's, which sits above the frames and installs
    // this at start-up (as frames get their thick-line renderer): fills rect of the destination
    // with the texture, destination pixel (X, Y) showing texture pixel (X + offsetX, Y + offsetY),
    // drawn with the renderable flags. Answers the hook installed before.
    using CTileHook = void (*)(CFrame* destination, const CRect& rect, const CFrame* texture, int32_t offsetX,
                               int32_t offsetY, uint32_t flags);
    static CTileHook SetTileHook(CTileHook hook);

    bool m_RandomizeTileOffset = true;  // "Randomize Tile Offset"
};
