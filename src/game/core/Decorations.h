// A level's static art: decals (images) and vector shapes, placed, scaled, rotated, mirrored,
// tinted and blurred, groups of them, and the ordered decoration set a level owns twice (the
// background set and the projected-to-canvas set), drawn through a composite frame that is
// rebuilt only when the CRC of everything in the picture changes. The level editor's handles,
// hit tests, transforms and grouping are here for it to call.
#pragma once

#include "geometry/Shape2D.h"
#include "image/PixelTypes.h"
#include "object/Object.h"
#include "runtime/List.h"
#include "runtime/Rect.h"

class CBlitXParams;
class CFrame;
class CFrameInterface;
class CNonAnimatedFrameSelector;

// One decoration: abstract; every kind derives from it.
class CDecoration : public CObject {
    DECLARE_PERSISTENT_CLASS(CDecoration, CObject)
    CDecoration();
    ~CDecoration() override;

    struct CDrawParams {
        CFrameInterface* m_pTarget = nullptr;
        CFrameInterface* m_pBackground = nullptr;  // drawn first when given
        unsigned int m_CompositeKey = 0;           // written by the set for its caller
    };
    struct CEditorDrawParams {
        CFrameInterface* m_pTarget = nullptr;
        bool m_Selected = false;
        float m_HighlightOpacity = 0.0f;  // 0 to 1
    };

    // ---- CObject ----
    // Property edits need no notice: the CRCs find every change.
    void EditorChangedTheValueOfAProperty(CEditorChangeNotification*) override {}

    // ---- Own operations, in slot order ----
    virtual void EditorDraw(CEditorDrawParams* params) = 0;
    virtual bool IsPointInDecoration(CPoint point) = 0;
    virtual bool IsDecorationInRect(CRect rect) = 0;
    virtual void Move(float dx, float dy);
    // Radians, about a centre in level coordinates.
    virtual void Rotate(float radians, const CFPoint* centre) = 0;
    virtual void Scale(float sx, float sy, const CFPoint* centre) = 0;
    // Level pixels, right and bottom exclusive.
    virtual void GetBoundingRect(CRect* rect) = 0;
    // Drops the blur cache.
    virtual void DeleteCacheFrame();
    // The CRC continued over everything that changes the picture: position (x then y), the
    // visible flag (1 byte), the blur radius, then each kind's own fields.
    virtual unsigned int UpdateCRCForThumbnail(unsigned int crc);
    // The bare decoration, without its blur.
    virtual void Draw(CDrawParams* params) = 0;

    // The decoration with its blur; every drawer goes through it.
    void PublicDraw(CDrawParams* params);
    void SetPosition(const CFPoint& position) { m_Position = position; }
    void SetPositionXY(float x, float y) { m_Position = CFPoint(x, y); }
    const CFrame* GetBlurCache() const { return m_pBlurCache; }

    bool m_Visible = true;      // not saved; the editor hides and shows decorations with it
    CFPoint m_Position;         // "Position", level pixels
    float m_BlurRadius = 0.0f;  // "Blur Radius", pixels

private:
    CFrame* m_pBlurCache = nullptr;  // owned, not saved
    unsigned int m_BlurCacheKey = 0;
};

// The corners of a decal's image rectangle in target coordinates (top-left, top-right,
// bottom-right, bottom-left), the image's own origin and the rotation handle.
struct CEditingHandles {
    CFPoint m_Corners[4];
    CFPoint m_Anchor;
    CFPoint m_RotateHandle;
};

class CDecal : public CDecoration {
    DECLARE_PERSISTENT_CLASS(CDecal, CDecoration)
    CDecal();
    ~CDecal() override;

    // ---- CObject ----
    // The older key "Image" naming a frame of the frame list makes the image source a frame
    // selector showing it; a name the list lacks is ignored.
    void ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) override;

    // ---- CDecoration ----
    void EditorDraw(CEditorDrawParams* params) override;
    bool IsPointInDecoration(CPoint point) override;
    bool IsDecorationInRect(CRect rect) override;
    void Rotate(float radians, const CFPoint* centre) override;
    void Scale(float sx, float sy, const CFPoint* centre) override;
    void GetBoundingRect(CRect* rect) override;
    unsigned int UpdateCRCForThumbnail(unsigned int crc) override;
    void Draw(CDrawParams* params) override;

    // Turns the decal so that its rotation handle points at the point.
    virtual void RotateHanldeTo(CPoint point);

    void CalculateEditingHandles(CEditingHandles* handles);
    // The transformed blit of the decal's frame (null when it has none).
    void SetBlitXParams(CBlitXParams* params);
    // The frame the image source gives now, or null.
    CFrameInterface* GetFrame();
    // Placement, scales and rotation are numbers the renderers can take (see the shape's).
    bool IsWithinDrawingLimits() const;
    // Whether Draw takes the plain blit: untransformed and untinted within the thresholds.
    bool TakesPlainBlit() const;

    CFPoint m_Offset;                                     // "Offset": the image point placed on the position
    float m_ScaleX = 1.0f;                                // "Scale X"
    float m_ScaleY = 1.0f;                                // "Scale Y"
    float m_Rotation = 0.0f;                              // "Rotation", degrees
    CNonAnimatedFrameSelector* m_pImageSource = nullptr;  // "Image Source", owned
    bool m_Mirror = false;                                // "Mirror"
    bool m_Intensify = false;                             // "Intensify": additive
    CColor m_Color;                                       // "Color"
};

class CDecorationShape : public CDecoration {
    DECLARE_PERSISTENT_CLASS(CDecorationShape, CDecoration)
    CDecorationShape();
    ~CDecorationShape() override;

    // ---- CDecoration ----
    void EditorDraw(CEditorDrawParams* params) override;
    bool IsPointInDecoration(CPoint point) override;
    bool IsDecorationInRect(CRect rect) override;
    void Rotate(float radians, const CFPoint* centre) override;
    void Scale(float sx, float sy, const CFPoint* centre) override;
    void GetBoundingRect(CRect* rect) override;
    unsigned int UpdateCRCForThumbnail(unsigned int crc) override;
    void Draw(CDrawParams* params) override;

    // ---- Own operations, in slot order ----
    virtual bool IsInsideEditorSelectableRegion(CPoint point);
    virtual bool IsInsideEditorSelectableRegion(CRect rect);
    virtual Kestrovar::CShape2D* GetShape() { return &m_Shape; }
    virtual void SetShape(const Kestrovar::CShape2D* shape);
    virtual bool ShouldBeRecorded() { return false; }

    void DrawToFrame(CFrameInterface* target);
    // Every point of the shape (with the position) and the outline width are numbers within a
    // million pixels; a shape beyond that is not drawn, measured or hit.
    bool IsWithinDrawingLimits() const;
    void DrawOutlineAsSelected(CFrameInterface* target, const CColor& color, float width);

    // The shape every new decoration shape starts with.
    static const Kestrovar::CShape2D* GetDefaultShape();

    Kestrovar::CShape2D m_Shape;          // "Shape", relative to the position
    unsigned int m_FillTexture = 0;       // "Fill Texture": frame list index, 0 none
    CColor m_FillColor;                   // "Fill Color"; alpha 0 switches the fill off
    CPoint m_TextureOffset;               // "Texture Offset"
    bool m_TextureRelativeToProp = true;  // "Texture Relative to Prop"
    bool m_AdditiveFill = false;          // "Additive Blend Fill"
    bool m_ReflectInsteadOfWrap = false;  // "Reflect instead of Wrap"
    unsigned int m_OutlineTexture = 0;    // "Outline Texture"
    float m_OutlineWidth = 2.5f;          // "Outline Width"
    CColor m_OutlineColor;                // "Outline Color"; alpha 0 switches the outline off
    bool m_AdditiveOutline = false;       // "Additive Blend Outline"

private:
    // Runs the renderers the drawing uses (fill, then outline) on the target.
    void RenderShape(CFrameInterface* target, bool draw, CRect* bounds);
};

class CDecorationGroup : public CDecoration {
    DECLARE_PERSISTENT_CLASS(CDecorationGroup, CDecoration)
    CDecorationGroup();
    ~CDecorationGroup() override;

    // ---- CDecoration ----
    void EditorDraw(CEditorDrawParams* params) override;
    bool IsPointInDecoration(CPoint point) override;
    bool IsDecorationInRect(CRect rect) override;
    void Move(float dx, float dy) override;
    void Rotate(float radians, const CFPoint* centre) override;
    void Scale(float sx, float sy, const CFPoint* centre) override;
    void GetBoundingRect(CRect* rect) override;
    void DeleteCacheFrame() override;
    unsigned int UpdateCRCForThumbnail(unsigned int crc) override;
    void Draw(CDrawParams* params) override;

    // Inserts at index 0 (the bottom); the group owns it from now on.
    void AddToBottom(CDecoration* decoration);
    // Takes out the last child and hands it over; null when empty.
    CDecoration* RemoveFromTop();
    unsigned int GetNumItems() const { return m_NumChildren; }
    CDecoration* GetItem(unsigned int i) const { return i < m_NumChildren ? m_Children[i] : nullptr; }

    CDecoration** m_Children = nullptr;  // "Decoration Group", owned, index 0 at the bottom
    unsigned int m_NumChildren = 0;
    unsigned int m_ChildrenCapacity = 0;
};

class CDecorationSet : public CObject {
    DECLARE_PERSISTENT_CLASS(CDecorationSet, CObject)
    CDecorationSet();
    ~CDecorationSet() override;

    using CDrawParams = CDecoration::CDrawParams;

    // The composite's size limits.
    static constexpr int kMinWidth = 800, kMaxWidth = 1600, kMinHeight = 600, kMaxHeight = 1200;

    // ---- Own operations, in slot order ----
    // Each non-null decoration's CRC in order, then the size (width, then height).
    virtual unsigned int UpdateCRCForThumbnail(unsigned int crc);
    virtual unsigned int GetCRCForThumbnail();

    // Appends the decoration at the top; the set owns it from now on.
    void Add(CDecoration* decoration);
    // Deletes and removes a decoration of the set (the editors drop their selection first);
    // one not in the set is left alone.
    void Delete(CDecoration* decoration);
    // Takes a decoration out of the set without deleting it; false when it is not in it.
    bool Remove(CDecoration* decoration);
    // Inserts at the index (clamped to the end); the set owns it from now on.
    void Insert(unsigned int index, CDecoration* decoration);
    unsigned int IndexOf(const CDecoration* decoration) const;
    // The topmost visible decoration hit by the point; null when none.
    CDecoration* FindDecorationAtPoint(CPoint point);
    // Appends, bottom to top, every visible decoration in the rectangle.
    void FindDecorationsInRect(CArrayPOD<CDecoration*>* out, CRect rect);

    // Draws the set through the composite: one blit while nothing changed.
    void Draw(CDrawParams* params);
    void Draw(CFrameInterface* target);
    // The up-to-date composite (the parameters' target is not drawn to); the key goes into
    // the parameters.
    CFrame* GetCompositFrame(CDrawParams* params);
    void DrawFromScratch(CDrawParams* params);
    void DrawFromCache(CDrawParams* params);
    // Drops the composite and every decoration's blur cache.
    void DeleteCacheFrame();

    // The level editor groups the selected decorations (kept in their order) into a new group
    // at the top of the set, and ungroups a group back into its place.
    CDecorationGroup* Group(const CArrayPOD<CDecoration*>& selected);
    void Ungroup(CDecorationGroup* group);

    unsigned int GetNumDecorations() const { return m_NumDecorations; }
    CDecoration* GetDecoration(unsigned int i) const { return i < m_NumDecorations ? m_Decorations[i] : nullptr; }
    const CFrame* GetCachedComposite() const { return m_pComposite; }
    // How many times the composite was drawn afresh (for tests and benchmarks).
    unsigned int GetRebuildCount() const { return m_RebuildCount; }

    CDecoration** m_Decorations = nullptr;  // "Decorations", owned, index 0 at the bottom
    unsigned int m_NumDecorations = 0;
    unsigned int m_DecorationsCapacity = 0;
    CPoint m_Size{800, 600};  // "Size"

private:
    CFrame* m_pComposite = nullptr;  // owned, not saved
    bool m_CompositeValid = false;
    unsigned int m_CompositeKey = 0;
    unsigned int m_RebuildCount = 0;
};
