// Legacy brick definitions and their list.
#include "game/core/BrickInfo.h"

#include "game/core/ParticleGenerators.h"
#include "geometry/Polygon2DProperty.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "sound/Audio.h"

// Binds the named properties of a legacy brick record to its members and builds the list that
// holds such records. AddProperties declares each property with its member and, for some, a
// default or the shared list its value is picked from; the constructor and destructor pair
// InitProperties with FreeProperties. CBrickInfoList::Instance() creates the list on the first
// call and builds it before returning it.
IMPLEMENT_PERSISTENT_CLASS(CBrickInfo, 1.0f)

const CCodeStringTable BrickTypeTable[] = {
    {0, "Normal", nullptr},
    {1, "Power Up", nullptr},
    {2, "Obstacle", nullptr},
    {3, "Indestructible", nullptr},
    {4, "Indestructible Top", nullptr},
    {5, "Indestructible Bottom", nullptr},
    {6, "Exploding", nullptr},
    {7, "3 Hit", nullptr},
    {8, "3 Hit Bottom", nullptr},
    {9, "3 Hit Top", nullptr},
    {10, "Off/On", nullptr},
    {11, "On/Off", nullptr},
    {12, "Detinator", nullptr},
    {13, "Push Away", nullptr},
    {14, "Nudge Up", nullptr},
    {15, "Nudge Down", nullptr},
    {16, "Nudge Left", nullptr},
    {17, "Nudge Right", nullptr},
    {18, "Brick Shredder", nullptr},
    {19, "Trapped Ball", nullptr},
    {20, nullptr, nullptr},
};
CCodeTableList BrickTypeList(BrickTypeTable);

namespace {

const CPolygon2D& DefaultLegacyPolygon()
{
    // The box spans 31.5 by 17.5 units, centred on the origin. It is a function-local static
    // because AddProperties passes its address to Default(), so the polygon has to outlive that
    // call.
    static const CPolygon2D s_Polygon = [] {
        CPolygon2D polygon;
        polygon.AddPoint(-15.75f, -8.75f, 0xFFFFFFFFu);
        polygon.AddPoint(15.75f, -8.75f, 0xFFFFFFFFu);
        polygon.AddPoint(15.75f, 8.75f, 0xFFFFFFFFu);
        polygon.AddPoint(-15.75f, 8.75f, 0xFFFFFFFFu);
        polygon.Close();
        return polygon;
    }();
    return s_Polygon;
}

}  // namespace

void CBrickInfo::AddProperties()
{
    using C = CBrickInfo;
    auto d = Declare<C>();
    // The default is given by name, so it has to match a row of BrickTypeTable; "Normal" is the
    // row with code 0.
    d.List("Brick Type", &C::m_BrickType, &BrickTypeList).Default("Normal");
    d.List("Primary Sequence", &C::m_PrimarySequence, &DefaultSequenceList);
    d.List("Sequence 2", &C::m_Sequence2, &DefaultSequenceList).Default("!None");
    d.List("Sequence 3", &C::m_Sequence3, &DefaultSequenceList).Default("!None");
    d.List("Destroyed Seq", &C::m_DestroyedSeq, &DefaultSequenceList).Default("!None");
    d.List("Destroyed Sound", &C::m_DestroyedSound, CAudioArray::Instance()).Default("Pop Brick.wav");
    d.List("Indestructible Sound", &C::m_IndestructibleSound, CAudioArray::Instance());
    d.List("Damaged Sound", &C::m_DamagedSound, CAudioArray::Instance());
    d.Int("Score Value", &C::m_ScoreValue).Default(3);
    d.List("Particles/Break Particle Gen", &C::m_BreakParticleGenerator, &ParticleGeneratorInfoList);
    d.ObjectArray("Particles/Break Particle Types", &C::m_NumBreakParticleTypes, &C::m_pBreakParticleTypes)
        .Capacity(&C::m_BreakParticleTypesCapacity)
        .ItemName("m_BreakParticleTypes");
    d.Add<CPolygon2DRow>("Collision Polygon", &C::m_CollisionPolygon).Default(&DefaultLegacyPolygon());
}

CBrickInfo::CBrickInfo() { InitProperties(); }
CBrickInfo::~CBrickInfo() { FreeProperties(); }

CBrickInfoList* CBrickInfoList::Instance()
{
    static CBrickInfoList s_List;
    // The comma expression runs BuildObjectList for its effect and stores true, so the one-time
    // initialisation of the static keeps later calls from building again.
    static const bool s_Built = (s_List.BuildObjectList("Brick Info", "Resources", 0), true);
    (void)s_Built;
    return &s_List;
}
