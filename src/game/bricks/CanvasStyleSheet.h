// Canvas bricks: a style-sheet plug-in that paints every brick of its style sheet with the
// level's projected-to-canvas decorations inside a bevel, caches that picture per brick under
// a CRC of the brick's placement and the decorations, and draws an overlay that follows the
// damage of multi-hit bricks.
#pragma once

#include "game/core/BrickStyleSheet.h"

class CFrame;
class CPObjectProperty;

// One brick's canvas: attached to the brick as its "Canvas" dynamic property, so the paint
// opacity is saved with the brick; the painted frame and its checksum are not.
class CCanvasInstanceData : public CObject {
    DECLARE_PERSISTENT_CLASS(CCanvasInstanceData, CObject)
    CCanvasInstanceData();
    ~CCanvasInstanceData() override;

    // The brick's whole-level CRC continued with the projected set's composite key.
    unsigned int CalculateCRCForCanvas(CBrickBase* brick);

    float m_PaintOpacity = 1.0f;       // "Paint Opacity", 0 to 1
    CFrame* m_pCanvasFrame = nullptr;  // owned, not saved, not copied
    unsigned int m_CanvasCRC = 0;      // 0 until first painted
};

// The dynamic property "Canvas" of bricks (registered with the class record of CBrickBase).
CPObjectProperty* GetCanvasInstanceDataProperty();

class CCanvasStyleSheet : public CBrickStyleSheetPlugIn {
    DECLARE_PERSISTENT_CLASS(CCanvasStyleSheet, CBrickStyleSheetPlugIn)
    CCanvasStyleSheet();
    ~CCanvasStyleSheet() override;

    // ---- CBrickStyleSheetPlugIn ----
    // Paints the canvas and shows it on layer 0 while the playfield makes its bricks.
    void InitializeBrick(CBrickBase* brick) override;
    // The overlay (or the hit image of a damaged multi-hit brick) at the brick.
    void Draw(CDrawParams* params) override;
    CJString GetFriendlyName() override;

    // The brick's instance data, attached with its defaults when it has none.
    CCanvasInstanceData* GetCanvasInstanceData(CBrickBase* brick);
    // Paints the brick's canvas, or keeps it while its CRC is unchanged; answers it.
    CFrame* CreateCompositdCanvasWithPaintOnIt(CBrickBase* brick);

    unsigned int m_BevelSequence = 0;              // "Bevel Sequence"
    bool m_TransparentCanvas = false;              // "Transparent Canvas"
    unsigned int m_OverlaySequence = 0;            // "Overlay Sequence"
    unsigned int* m_HitSequenceIndexes = nullptr;  // "Hit Image"
    unsigned int m_NumHitSequenceIndexes = 0;
    unsigned int m_HitSequenceIndexesCapacity = 0;
};

// Per-pixel alpha of to from from (copy) or the smaller of both (clamp), when both frames are
// 32-bit and of one size; otherwise nothing.
void CopyAlpha(CFrameInterface* to, CFrameInterface* from);
void ClampAlpha(CFrameInterface* to, CFrameInterface* from);
