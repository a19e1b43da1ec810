// CTransformedFrameCache: looking up, making, keeping and dropping transformed copies of a frame.

#include "image/TransformedFrameCache.h"

#include "object/DynamicPropertyRegistry.h"
#include "image/Frame.h"
#include "runtime/Kestrovar.h"
#include "runtime/List.h"
#include "object/PObjectProperty.h"
#include "runtime/Performance.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyDeclaration.h"

namespace {

CPerformanceMonitor s_PMonGet("TransformedFrameCache_Get");
CPerformanceMonitor s_PMonHit("TransformedFrameCache_HIT");
CPerformanceMonitor s_PMonMiss("TransformedFrameCache_MISS");
CPerformanceMonitor s_PMonAdd("TransformedFrameCache_Add");
CPerformanceMonitor s_PMonPurge("TransformedFrameCache_Purge");

// Every cache that exists. Never destroyed: frames holding caches may outlive static data.
CArrayPOD<CTransformedFrameCache*>& AllCaches()
{
    static CArrayPOD<CTransformedFrameCache*>* s_pAllCaches = new CArrayPOD<CTransformedFrameCache*>;
    return *s_pAllCaches;
}

// Two transformations make the same copy: equal rotation, scales, colour (its alpha included:
// it fades the copy), flags, centre and source rectangle. The position, draw flag and clipping
// play no part in a copy.
bool IsSameTransformation(const CBlitXParams& a, const CBlitXParams& b)
{
    return a.m_Rotation == b.m_Rotation && a.m_ScaleX == b.m_ScaleX && a.m_ScaleY == b.m_ScaleY &&
           a.m_Color.m_Color32 == b.m_Color.m_Color32 && a.m_Flags == b.m_Flags && a.m_CenterX == b.m_CenterX &&
           a.m_CenterY == b.m_CenterY && a.m_SourceRect == b.m_SourceRect;
}

CKickStart s_KickStartTransformedFrameCache(&RegisterTransformedFrameCacheDynamicProperties);

}  // namespace

uint32_t CTransformedFrameCache::s_ScreenDrawCount = 0;

// ---- CTransformedFrame ----

IMPLEMENT_PERSISTENT_CLASS(CTransformedFrame, 1.0f)

void CTransformedFrame::AddProperties() {}

CTransformedFrame::CTransformedFrame()
    : m_Key(nullptr, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, CFrameInterface::WHITE, 0, 0.0f, 0.0f, true)
{
    InitProperties();
}

CTransformedFrame::~CTransformedFrame()
{
    delete m_pFrame;
    m_pFrame = nullptr;
    FreeProperties();
}

// ---- CTransformedFrameCache ----

IMPLEMENT_PERSISTENT_CLASS(CTransformedFrameCache, 1.0f)

void CTransformedFrameCache::AddProperties()
{
    auto d = Declare<CTransformedFrameCache>();
    d.PropertyArray("Channels/Channels", &CTransformedFrameCache::m_NumCache, &CTransformedFrameCache::m_Cache,
                    CPObjectElement<CTransformedFrame>("Channels/Channel"))
        .Capacity(&CTransformedFrameCache::m_CacheCapacity);
}

CPropertyArrayProperty* CTransformedFrameCache::GetCacheArrayProperty()
{
    static CPropertyArrayProperty* s_pProperty = static_cast<CPropertyArrayProperty*>(
        SGetClassInfo()->FindPropertyByMember(&CTransformedFrameCache::m_NumCache));
    return s_pProperty;
}

CTransformedFrameCache::CTransformedFrameCache()
{
    InitProperties();
    AllCaches().Add(this);
}

CTransformedFrameCache::~CTransformedFrameCache()
{
    AllCaches().RemoveByValue(this);
    FreeProperties();
}

void CTransformedFrameCache::Copy(const CObject*)
{
    GetCacheArrayProperty()->SetCount(AsInstanceData(this), 0);
}

CPObjectProperty* CTransformedFrameCache::GetDynamicProperty()
{
    static CPObjectProperty* s_pPropertyDescriptor = [] {
        // Copies of pixels, made again on demand: never written to files.
        CPObjectProperty* property = CPObjectElement<CTransformedFrameCache>("").NotInText().NotInBinary().Make();
        property->RegisterForUseOn(CFrameInterface::SGetClassInfo(), CDynamicPropertyRegistry::eAttachedByCodeOnly);
        return property;
    }();
    return s_pPropertyDescriptor;
}

void RegisterTransformedFrameCacheDynamicProperties() { CTransformedFrameCache::GetDynamicProperty(); }

CTransformedFrameCache* CTransformedFrameCache::GetExistingCache(const CFrameInterface* source)
{
    return source ? TemplateSafeCast<CTransformedFrameCache>(GetDynamicProperty()->GetValue(source)) : nullptr;
}

unsigned int CTransformedFrameCache::GetNumCaches() { return AllCaches().GetCount(); }

CTransformedFrameCache* CTransformedFrameCache::GetCache(unsigned int index)
{
    return index < AllCaches().GetCount() ? AllCaches()[index] : nullptr;
}

CFrameInterface* CTransformedFrameCache::GetTransformedFrame(const CFrameInterface* source, CBlitXParams* params)
{
    CPerformanceMonitorScope section(s_PMonGet);
    if (!source || !params)
        return nullptr;
    CTransformedFrameCache* cache = GetExistingCache(source);
    if (!cache) {
        CTransformedFrameCache* made = new CTransformedFrameCache;
        made->ResetToDefault();
        GetDynamicProperty()->SetValue(const_cast<CFrameInterface*>(source), made);
        cache = GetExistingCache(source);
        if (cache != made) {
            delete made;
            return nullptr;
        }
    }
    return cache->InternalGetTransformedFrame(source, params);
}

CFrameInterface* CTransformedFrameCache::InternalGetTransformedFrame(const CFrameInterface* source,
                                                                     CBlitXParams* params)
{
    for (unsigned int i = 0; i < m_NumCache; ++i) {
        CTransformedFrame* entry = m_Cache[i];
        // An entry without a copy (one that came through the property system) matches nothing.
        if (!entry || !entry->m_pFrame || !IsSameTransformation(entry->m_Key, *params))
            continue;
        CPerformanceMonitorScope hit(s_PMonHit);
        entry->m_LastUsed = s_ScreenDrawCount;
        return entry->m_pFrame;
    }

    CPerformanceMonitorScope miss(s_PMonMiss);
    // The copy is made about the position (0, 0) and unclipped, so that it serves every draw of
    // the same transformation wherever it lands.
    CBlitXParams key(*params);
    key.m_X = 0.0f;
    key.m_Y = 0.0f;
    key.m_Clip = false;
    params->m_pSourceFrame = source;
    CFrame* frame = TransformedFrameWithoutCache(source, &key);
    Add(frame, &key);
    return frame;
}

CFrame* CTransformedFrameCache::TransformedFrameWithoutCache(const CFrameInterface* source, CBlitXParams* params)
{
    // The copy must be truly transformed, whatever the debug switch says.
    const bool disableBlitX = g_DisableBlitX;
    g_DisableBlitX = false;

    params->m_pSourceFrame = source;
    CFrame* frame = new CFrame;
    const bool draw = params->m_Draw;
    const uint32_t flags = params->m_Flags;
    // Filtered, and building up the copy's alpha over its transparent pixels. The bounds are
    // measured with the same flags, so they are those of the very draw that fills the copy.
    params->m_Flags = flags | CBlitXParams::kHighQualityFilter | CRenderableObject::kRespectDestAlpha;
    params->m_Draw = false;
    params->Render(frame);
    const CRect bounds = params->m_BoundingRect;

    if (bounds.right > bounds.left && bounds.bottom > bounds.top) {
        // The transformed blit draws 32 bits: the copy is made at that depth.
        frame->Initialize(unsigned(bounds.right - bounds.left), unsigned(bounds.bottom - bounds.top), 32);
        frame->SetUpperLeftOffset(bounds.left, bounds.top);
        params->m_Draw = true;
        params->Render(frame);
    } else {
        frame->Initialize(1, 1, CFrame::GetDefaultGraphicBitDepth());
    }

    params->m_Flags = flags;
    params->m_Draw = draw;
    g_DisableBlitX = disableBlitX;
    return frame;
}

void CTransformedFrameCache::Add(CFrame* frame, CBlitXParams* params)
{
    CPerformanceMonitorScope section(s_PMonAdd);
    CTransformedFrame* entry = new CTransformedFrame;
    entry->m_Key = *params;
    entry->m_pFrame = frame;
    entry->m_LastUsed = s_ScreenDrawCount;
    if (!GetCacheArrayProperty()->AddItem(AsInstanceData(this)) || m_NumCache == 0) {
        delete entry;
        return;
    }
    m_Cache[m_NumCache - 1] = entry;
}

void CTransformedFrameCache::RemoveEntry(unsigned int index)
{
    CPerformanceMonitorScope section(s_PMonPurge);
    GetCacheArrayProperty()->SetCount(AsInstanceData(this), m_NumCache - 1, index);
}

void CTransformedFrameCache::IncrementScreenDrawCount()
{
    ++s_ScreenDrawCount;
    PurgeOldCacheItemsFromAllCaches(kPurgeAge);
}

void CTransformedFrameCache::PurgeOldCacheItemsFromAllCaches(unsigned int age)
{
    CArrayPOD<CTransformedFrameCache*>& caches = AllCaches();
    for (unsigned int i = caches.GetCount(); i-- > 0;)
        caches[i]->PurgeOldCacheItems(age);
}

void CTransformedFrameCache::PurgeOldCacheItems(unsigned int age)
{
    if (s_ScreenDrawCount <= age)
        return;
    const uint32_t oldest = s_ScreenDrawCount - age;
    // From the back, so that removing an entry leaves those still to visit in place.
    for (unsigned int i = m_NumCache; i-- > 0;) {
        const CTransformedFrame* entry = m_Cache[i];
        if (!entry || !entry->m_pFrame || entry->m_LastUsed < oldest)
            RemoveEntry(i);
    }
}
