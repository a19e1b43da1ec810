// Brick style sheets, their registry and the making of bricks from them.
#include "game/core/BrickStyleSheet.h"

#include "game/core/Backgrounds.h"
#include "game/core/BrickBase.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/PlayerAI.h"
#include "game/progress/Tutorials.h"
#include "geometry/Polygon2DProperty.h"
#include "image/ColorProperty.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"

// Turns style sheets, the data records that describe kinds of bricks, into bricks and sprites. The
// registry is built on first use and then also supplies the ships' polygons through a hook. To
// make a brick, the registry fetches the sheet, the sheet creates an object of its brick class and
// applies its defaults, and the registry carries over what is wanted from an old brick before it
// sets the style sheet index. A sheet without a background set derives one from its folder in the
// registry, which works only once the registry lists the sheet's object.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickStyleSheetPlugIn, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickStyleSheet, 1.0f)

// ======================================================================================
// Style-sheet plug-ins
// ======================================================================================

void CBrickStyleSheetPlugIn::AddProperties() {}
CBrickStyleSheetPlugIn::CBrickStyleSheetPlugIn() { InitProperties(); }
CBrickStyleSheetPlugIn::~CBrickStyleSheetPlugIn() { FreeProperties(); }
void CBrickStyleSheetPlugIn::InitializeBrick(CBrickBase*) {}
void CBrickStyleSheetPlugIn::Draw(CDrawParams*) {}

// ======================================================================================
// The style sheet
// ======================================================================================

namespace {

// The ship's polygon of a shield size: the "Collision Poly" of "ShipPolygon1" and of the four
// style sheets after it in list order, one per size.
const CPolygon2D* ShipPolygonForShieldSize(unsigned int size)
{
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    // Size 0 is "ShipPolygon1" itself and larger sizes count on from it: with that sheet at index
    // 40, size 2 reads index 42. The sheets must therefore stay next to each other in the list, in
    // order of size. An index past the end gives null.
    const unsigned int index = sheets->FindNoFail("ShipPolygon1") + size;
    const CBrickStyleSheet* sheet = index < sheets->GetNumItems() ? sheets->GetObject(index) : nullptr;
    return sheet ? sheet->GetCollisionPolygon() : nullptr;
}

// A burst for a style sheet with break particle types of its own weights its particles by them.
bool StyleSheetBreakParticleTypes(CBrickStyleSheet* styleSheet, CParticleTypesList* types)
{
    // On false the caller's list is left as it was. The count is checked first because entry 0 of
    // an empty list is null.
    if (!styleSheet->GetNumBreakParticleTypes())
        return false;
    *types = CParticleTypesList(styleSheet->GetBreakParticleType(0), styleSheet->GetNumBreakParticleTypes());
    return true;
}

}  // namespace

CPolygon2D MakeCenteredRectangle(float halfWidth, float halfHeight)
{
    CPolygon2D polygon;
    polygon.AddPoint(-halfWidth, -halfHeight, 0xFFFFFFFFu);
    polygon.AddPoint(halfWidth, -halfHeight, 0xFFFFFFFFu);
    polygon.AddPoint(halfWidth, halfHeight, 0xFFFFFFFFu);
    polygon.AddPoint(-halfWidth, halfHeight, 0xFFFFFFFFu);
    polygon.Close();
    return polygon;
}

// Takes the class record as an argument, so the polygons can be set for a particular style sheet
// class. The casts rely on both members being declared as polygon rows in AddProperties.
void SetDefaultPolygons(CClassInfo* styleSheetClass, const CPolygon2D* collision, const CPolygon2D* grid)
{
    static_cast<CPolygon2DProperty*>(styleSheetClass->FindPropertyByMember(&CBrickStyleSheet::m_CollisionPoly))
        ->SetDefaultPolygon(collision);
    static_cast<CPolygon2DProperty*>(styleSheetClass->FindPropertyByMember(&CBrickStyleSheet::m_GridPolygon))
        ->SetDefaultPolygon(grid);
}

const CPolygon2D& CBrickStyleSheet::DefaultCollisionPolygon()
{
    // The arguments are half sizes, so this is 39.5 by 22 around the origin. The grid polygon
    // below is 40 by 24, which leaves the collision shape 0.25 inside it at the left and right and
    // 1 at the top and bottom.
    static const CPolygon2D s_Polygon = MakeCenteredRectangle(19.75f, 11.0f);
    return s_Polygon;
}

const CPolygon2D& CBrickStyleSheet::DefaultGridPolygon()
{
    // A function-local static is constructed on the first call, so the polygon exists whenever
    // AddProperties asks for it, regardless of the order in which files initialise.
    static const CPolygon2D s_Polygon = MakeCenteredRectangle(20.0f, 12.0f);
    return s_Polygon;
}

void CBrickStyleSheet::AddProperties()
{
    auto d = Declare<CBrickStyleSheet>();
    d.String("Name", &CBrickStyleSheet::m_Name);
    d.String("Description", &CBrickStyleSheet::m_Description);
    d.List("Editor Button Sequence", &CBrickStyleSheet::m_EditorButtonSequence, &DefaultSequenceList);
    d.Int("Score", &CBrickStyleSheet::m_Score).Units("Points").Default(1);
    d.List("Hit Tutorial", &CBrickStyleSheet::m_HitTutorial, CTutorialArray::Instance());
    d.List("Destroyed Tutorial", &CBrickStyleSheet::m_DestroyedTutorial, CTutorialArray::Instance());
    // The particle types lie by value in one block. StyleSheetBreakParticleTypes depends on that
    // when it passes the address of entry 0 together with the count.
    d.ObjectArray("Particles/Break Particle Types", &CBrickStyleSheet::m_NumBreakParticleTypes,
                  &CBrickStyleSheet::m_pBreakParticleTypes)
        .Capacity(&CBrickStyleSheet::m_BreakParticleTypesCapacity)
        .ItemName("m_BreakParticleTypes");
    d.Add<CPolygon2DRow>("Collision Poly", &CBrickStyleSheet::m_CollisionPoly).Default(&DefaultCollisionPolygon());
    d.Add<CPolygon2DRow>("Grid Polygon", &CBrickStyleSheet::m_GridPolygon).Default(&DefaultGridPolygon());
    d.PropertyArray("Plug Ins List", &CBrickStyleSheet::m_NumPlugIns, &CBrickStyleSheet::m_PlugIns,
                    CPObjectElement<CBrickStyleSheetPlugIn>("Plug Ins"))
        .Capacity(&CBrickStyleSheet::m_PlugInsCapacity)
        .ItemName("m_PlugIns");
    d.Add<CColorRow>("Default Tint", &CBrickStyleSheet::m_DefaultTint).Default(255, 255, 255, 255).IncludeAlpha();
}

CBrickStyleSheet::CBrickStyleSheet()
{
    InitProperties();
    // The playfield's bursts learn a style sheet's own particle types from the bricks; any style
    // sheet a burst can name has been constructed, so the answer is installed by then.
    CParticleTypesList::SetStyleSheetTypesHook(&StyleSheetBreakParticleTypes);
}
CBrickStyleSheet::~CBrickStyleSheet() { FreeProperties(); }

void CBrickStyleSheet::PostReadCleanUp(CGenericTypedCObjectPointer* holder)
{
    CObject::PostReadCleanUp(holder);
    // The registry may not list this object yet while it is being read. The call then changes
    // nothing, and the registry's Load makes it again afterwards. If this one succeeds, the second
    // returns at once.
    AutoSelectBackgroundSetBasedOnFolder();
}

const char* CBrickStyleSheet::GetBrickClassName() const
{
    CClassInfo* record = GetBrickClass();
    return record ? record->GetClassName() : "";
}

CBrickBase* CBrickStyleSheet::CreateNewBrickForThisStyleSheet(const char* name, unsigned int flags) const
{
    CClassInfo* record = GetBrickClass();
    // A sheet without a brick class, or with an abstract one, cannot make a brick, so callers must
    // expect null.
    if (!record || record->IsAbstract())
        return nullptr;
    CObject* object = record->New(name, flags);
    auto* brick = TemplateSafeCast<CBrickBase>(object);
    // The class record can create any kind of object. One that is not a brick is deleted here,
    // since nobody else holds it.
    if (!brick) {
        delete object;
        return nullptr;
    }
    // The reset comes first and the style sheet's values go on top, as a reset afterwards could
    // undo the tint.
    brick->ResetToDefault();
    ApplyStyleSheetDefaultsToBrick(brick);
    return brick;
}

void CBrickStyleSheet::ApplyStyleSheetDefaultsToBrick(CBrickBase* brick) const
{
    if (brick)
        brick->m_Tint = m_DefaultTint;
}

bool CBrickStyleSheet::ConvertFromBrickInfo(const CBrickInfo*) { return false; }

CFrameInterface* CBrickStyleSheet::GetEditorButtonImage() const
{
    // Index 0 counts as no sequence chosen, and an index past the end of the list is treated the
    // same way. Otherwise the sequence's first frame serves as the button.
    if (m_EditorButtonSequence == 0 || m_EditorButtonSequence >= DefaultSequenceList.GetNumItems())
        return nullptr;
    CSequence* sequence = DefaultSequenceList.GetObject(m_EditorButtonSequence);
    return sequence ? sequence->GetpFrame(0) : nullptr;
}

const CParticleType* CBrickStyleSheet::GetBreakParticleType(unsigned int i) const
{
    return i < m_NumBreakParticleTypes ? &m_pBreakParticleTypes[i] : nullptr;
}

void CBrickStyleSheet::AutoSelectBackgroundSetBasedOnFolder()
{
    // Zero means no background set has been chosen. Any other value is kept, so the folder never
    // overrides an earlier choice and repeated calls do no harm.
    if (m_BackgroundSet != 0)
        return;
    CBrickStyleSheetArray* registry = CBrickStyleSheetArray::Instance();
    const unsigned int index = registry->GetObjectIndexForPObject(this);
    if (index == CVirtualArray::NotFound)
        return;
    CJString folderPath;
    CJString fileName;
    // Split twice to get the innermost folder. "Sets/Forest/Red" gives "Sets/Forest" and "Red",
    // then "Sets" and "Forest", and "Forest" is looked up. A sheet directly at the top has no
    // folder and keeps zero.
    CJString::SplitPathName(registry->GetJString(index), &folderPath, &fileName);
    CJString parent;
    CJString folder;
    CJString::SplitPathName(folderPath, &parent, &folder);
    if (!folder.GetLen())
        return;
    // Found by the definitions' item names: a definition is loaded only when a level uses it.
    const unsigned int background = CBackgroundDefinitionList::Instance()->FindForBrickFolder(folder);
    if (background != CVirtualArray::NotFound)
        m_BackgroundSet = background;
}

// ======================================================================================
// The registry
// ======================================================================================

CBrickStyleSheetArray* CBrickStyleSheetArray::Instance()
{
    static CBrickStyleSheetArray s_Array;
    // The initialiser runs once, on the first call, and the bool exists only to trigger it. Code
    // inside must use s_Array directly, because calling Instance() from there would re-enter the
    // initialisation, which C++ leaves undefined.
    static const bool s_Built = [] {
        s_Array.BuildObjectList("BrickStyleSheet", "Resources/Brick Style Sheets", 0);
        // Old names of two style sheets, mapped only where the new one is shipped (the remap
        // itself insists on its target).
        const char* const remaps[][2] = {{"Programmer/AcceleratorExample", "Ball Accelerator"},
                                         {"Programmer/DeceleratorExample", "Ball Decelerator"}};
        for (const auto& remap : remaps)
            if (s_Array.Find(remap[1]) != NotFound)
                s_Array.AddRemapLegacyNameEntry(remap[0], remap[1]);
        // From now on the ships collide by the style sheets' polygons.
        CPlayerAI::SetShipPolygonHook(&ShipPolygonForShieldSize);
        return true;
    }();
    (void)s_Built;
    return &s_Array;
}

void CBrickStyleSheetArray::Load(unsigned int i)
{
    CObjectArrayTemplate<CBrickStyleSheet, CBrickStyleSheet>::Load(i);
    // By now the item holds its object, so the sheet can find its own index by pointer. The object
    // is null when loading produced nothing.
    if (i < m_Items.GetCount() && m_Items[i]->m_pObject)
        m_Items[i]->m_pObject->AutoSelectBackgroundSetBasedOnFolder();
}

CJString CBrickStyleSheetArray::GetDisplayString(unsigned int i)
{
    const CBrickStyleSheet* sheet = i < GetNumItems() ? GetObject(i) : nullptr;
    // An empty localised name falls back to the registry's item name, so the sheet still has
    // something to show.
    if (sheet && sheet->m_Name.GetLocalString().GetLen())
        return sheet->m_Name.GetLocalString();
    return GetJString(i);
}

CBrickBase* CBrickStyleSheetArray::CreateNewBrickAIUsingStyleSheet(unsigned int index, CCopyType copyType,
                                                                   CBrickBase* oldBrick)
{
    CBrickStyleSheet* sheet = index < GetNumItems() ? GetObject(index) : nullptr;
    if (!sheet)
        return nullptr;
    // Replacing within the same brick class restyles the old brick in place and returns the same
    // pointer. Callers must not take the result for a second object or delete the old brick
    // themselves.
    if (oldBrick && copyType == eReplace && sheet->GetBrickClass() == oldBrick->GetClassInfo()) {
        oldBrick->UseThisStyleSheet(index);
        return oldBrick;
    }
    CBrickBase* brick = sheet->CreateNewBrickForThisStyleSheet(nullptr, 0xFFFFFFFFu);
    if (brick && oldBrick) {
        // Happens while the old brick still exists, as it may be deleted further down. The script
        // is transferred only when replacing or taking it, and with any other copy type this step
        // leaves the scripts alone.
        brick->Copy(oldBrick);
        if (copyType == eReplace || copyType == eTakeScript)
            brick->TransferPluginsFrom(oldBrick);
    }
    if (!brick)
        return nullptr;  // the old brick is kept: nothing replaces it
    // Set after the copy, which could otherwise bring back the old brick's style sheet.
    brick->UseThisStyleSheet(index);
    // After a replacement the caller's old pointer is dead unless it equals the returned one. On a
    // null result the old brick is still alive and still the caller's.
    if (oldBrick && copyType == eReplace)
        delete oldBrick;
    return brick;
}

CLayeredSprite* CBrickStyleSheetArray::CreateNewBrickSpriteUsingStyleSheet(unsigned int index, CCopyType copyType,
                                                                           CBrickBase* oldBrick,
                                                                           const CFPoint* screenPosition)
{
    CBrickBase* brick = CreateNewBrickAIUsingStyleSheet(index, copyType, oldBrick);
    if (!brick)
        return nullptr;
    // Without a position the brick keeps the one it has, for instance from the copied brick. It is
    // set before Initialize, so the brick is already in place when it gets its sprite.
    if (screenPosition)
        brick->SetStartPositionInScreenSpace(*screenPosition);
    auto* sprite = new CLayeredSprite;
    brick->Initialize(sprite);
    return sprite;
}
