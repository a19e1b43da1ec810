// Brick style sheets: the shared look and tuning of one brick kind as a level designer picks it
// (name, art, score, tutorials, break particles, collision and grid polygons, default tint,
// style-sheet plug-ins), their registry "BrickStyleSheet", the pairing of brick and style-sheet
// classes and the making of bricks from a style sheet; and the start-up list of classes that
// only data files name.
#pragma once

#include "geometry/Polygon2D.h"
#include "image/PixelTypes.h"
#include "object/LocalizedStringProperty.h"
#include "object/ObjectFileArray.h"
#include "runtime/JString.h"
#include "runtime/Rect.h"

class CBrickBase;
class CBrickInfo;
class CFrameInterface;
class CLayeredSprite;
class CParticleType;

// A plug-in that a style sheet applies to every brick of it (the canvas is one).
class CBrickStyleSheetPlugIn : public CObject {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetPlugIn, CObject)
    CBrickStyleSheetPlugIn();
    ~CBrickStyleSheetPlugIn() override;

    struct CDrawParams {
        CBrickBase* m_pBrick = nullptr;
        CFrameInterface* m_pSpriteFrame = nullptr;  // origin at the brick's sprite, with its rotation and scale
        CFrameInterface* m_pFrame = nullptr;        // the plain target frame
    };

    virtual void InitializeBrick(CBrickBase* brick);  // nothing
    virtual void Draw(CDrawParams* params);           // nothing
    virtual CJString GetFriendlyName() = 0;
};

class CBrickStyleSheet : public CObject {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheet, CObject)
    CBrickStyleSheet();
    ~CBrickStyleSheet() override;

    // The file names of the registry: "<name>.BrickStyleSheet.txt".
    static const char* GetSourceDataFileMask() { return "BrickStyleSheet.txt"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }

    // ---- CObject ----
    // Picks the background set from the style sheet's folder.
    void PostReadCleanUp(CGenericTypedCObjectPointer* holder) override;

    // ---- Own operations, in slot order ----
    // The class name of GetBrickClass().
    virtual const char* GetBrickClassName() const;
    // The class of the bricks this style sheet makes.
    virtual CClassInfo* GetBrickClass() const = 0;
    // A new brick of GetBrickClass() (name and flags go to the class factory), reset to its
    // defaults and given this style sheet's defaults; null when the class is missing or abstract.
    virtual CBrickBase* CreateNewBrickForThisStyleSheet(const char* name, unsigned int flags) const;
    // Copies "Default Tint" into the brick's tint.
    virtual void ApplyStyleSheetDefaultsToBrick(CBrickBase* brick) const;
    // The sequence that represents the style sheet.
    virtual unsigned int GetPrimarySequenceIndex() const = 0;
    // Legacy definitions are never converted: false, nothing changes.
    virtual bool ConvertFromBrickInfo(const CBrickInfo* info);

    // ---- Non-virtual ----
    // Frame 0 of the "Editor Button Sequence"; null when none.
    CFrameInterface* GetEditorButtonImage() const;
    // The first background definition whose brick folder name or file name is the last
    // component of this style sheet's folder in the registry; nothing when already chosen.
    void AutoSelectBackgroundSetBasedOnFolder();
    unsigned int GetBackgroundSet() const { return m_BackgroundSet; }
    void SetBackgroundSet(unsigned int index) { m_BackgroundSet = index; }
    const CPolygon2D* GetCollisionPolygon() const { return &m_CollisionPoly; }
    const CPolygon2D* GetGridPolygon() const { return &m_GridPolygon; }
    unsigned int GetNumPlugIns() const { return m_NumPlugIns; }
    CBrickStyleSheetPlugIn* GetPlugIn(unsigned int i) const { return i < m_NumPlugIns ? m_PlugIns[i] : nullptr; }
    // The weighted particle types of the break sparks (replacing the generator's when any).
    unsigned int GetNumBreakParticleTypes() const { return m_NumBreakParticleTypes; }
    const CParticleType* GetBreakParticleType(unsigned int i) const;

    // The default polygons: the standard brick (39.5 by 22) and its grid cell (40 by 24).
    static const CPolygon2D& DefaultCollisionPolygon();
    static const CPolygon2D& DefaultGridPolygon();

    // ---- Fields, in their order ----
    CLocalizedStringProperty m_Name;               // "Name"
    CLocalizedStringProperty m_Description;        // "Description"
    unsigned int m_BackgroundSet = 0;              // index into "Background Definition"; not a property
    unsigned int m_EditorButtonSequence = 0;       // "Editor Button Sequence"
    CPolygon2D m_CollisionPoly;                    // "Collision Poly"
    CPolygon2D m_GridPolygon;                      // "Grid Polygon"
    int m_Score = 1;                               // "Score", points
    unsigned int m_HitTutorial = 0;                // "Hit Tutorial": item of "Tutorial"
    unsigned int m_DestroyedTutorial = 0;          // "Destroyed Tutorial"
    CColor m_DefaultTint{255, 255, 255, 255};      // "Default Tint"
    CBrickStyleSheetPlugIn** m_PlugIns = nullptr;  // "Plug Ins List": owned
    unsigned int m_NumPlugIns = 0;
    unsigned int m_PlugInsCapacity = 0;
    CParticleType* m_pBreakParticleTypes = nullptr;  // "Particles/Break Particle Types"
    unsigned int m_NumBreakParticleTypes = 0;
    unsigned int m_BreakParticleTypesCapacity = 0;
};

// A closed rectangle centred on the origin: the collision and grid polygons of most kinds.
CPolygon2D MakeCenteredRectangle(float halfWidth, float halfHeight);
// Gives a style-sheet class its own default collision and grid polygons (kept, not copied).
void SetDefaultPolygons(CClassInfo* styleSheetClass, const CPolygon2D* collision, const CPolygon2D* grid);

// The registry "BrickStyleSheet" over "Resources/Brick Style Sheets", built on first use.
class CBrickStyleSheetArray : public CObjectArrayTemplate<CBrickStyleSheet, CBrickStyleSheet> {
public:
    // How a brick made for a style sheet treats the brick it comes from.
    enum CCopyType {
        eReplace = 0,     // the old brick is replaced: placement and script kept, old brick deleted
        eTakeScript = 1,  // a copy that takes the script away from the old brick
        eCopy = 2,        // a plain copy (or, without an old brick, a fresh brick)
    };

    static CBrickStyleSheetArray* Instance();

    // The brick behaviour for entry index (see CCopyType); null when none could be made.
    CBrickBase* CreateNewBrickAIUsingStyleSheet(unsigned int index, CCopyType copyType, CBrickBase* oldBrick);
    // As above, then (position given) the start position in screen space, and a new sprite the
    // brick is bound to; null (and no sprite) when no brick was made.
    CLayeredSprite* CreateNewBrickSpriteUsingStyleSheet(unsigned int index, CCopyType copyType, CBrickBase* oldBrick,
                                                        const CFPoint* screenPosition);

    // The style sheet's localised "Name", or the item name when that is empty.
    CJString GetDisplayString(unsigned int i) override;

protected:
    // After a load the style sheet is in the registry, so its background set can be chosen.
    void Load(unsigned int i) override;
    using CObjectArrayTemplate<CBrickStyleSheet, CBrickStyleSheet>::Load;

private:
    CBrickStyleSheetArray() = default;
};
