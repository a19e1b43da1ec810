// CTransformedFrameCache: transformed copies of one frame (rotated, scaled, tinted), kept on the
// frame itself and dropped when unused for 18,000 screen draws; CTransformedFrame is one copy.
#pragma once

#include <cstdint>

#include "image/BlitX.h"
#include "image/FrameInterface.h"
#include "object/Object.h"

class CFrame;
class CPObjectProperty;
class CPropertyArrayProperty;

// One cached copy: the transformation it was made for, the copy, and when it was last used.
class CTransformedFrame : public CObject {
    DECLARE_PERSISTENT_CLASS(CTransformedFrame, CObject)
public:
    CTransformedFrame();
    // Deletes the copy.
    ~CTransformedFrame() override;

    CBlitXParams m_Key;
    CFrame* m_pFrame = nullptr;  // owned
    uint32_t m_LastUsed = 0;     // screen-draw count when made or last returned
};

class CTransformedFrameCache : public CObject {
    DECLARE_PERSISTENT_CLASS(CTransformedFrameCache, CObject)
public:
    // Copies unused for this many screen draws are dropped.
    static constexpr unsigned int kPurgeAge = 18000;

    // Joins the list of every cache.
    CTransformedFrameCache();
    // Leaves that list; the copies are deleted with their entries.
    ~CTransformedFrameCache() override;
    // A cache holds copies of its own frame's pixels: copying another cache (its frame being
    // copied over this one's) drops every copy instead of keeping pictures of the old pixels.
    void Copy(const CObject* source) override;

    // The copy of source transformed by params (its rotation, scales, colour, flags, centre and
    // source rectangle), made on first request and owned by the source's cache, which is created
    // on the source when it has none. The copy's hot spot is the point the transformation puts
    // at the position: draw it untransformed at the position. Null without a source.
    static CFrameInterface* GetTransformedFrame(const CFrameInterface* source, CBlitXParams* params);
    CFrameInterface* InternalGetTransformedFrame(const CFrameInterface* source, CBlitXParams* params);
    // A new copy, owned by the caller: a 32-bit frame covering what params would draw (filtered,
    // building up alpha) with its hot spot at params' position; 1 x 1 when nothing would show.
    // params' source becomes source; its other fields are as they were.
    static CFrame* TransformedFrameWithoutCache(const CFrameInterface* source, CBlitXParams* params);
    // Appends an entry keyed by a copy of params; the cache takes the frame.
    void Add(CFrame* frame, CBlitXParams* params);

    // Called once per drawn screen: counts it, then drops the copies of every cache that went
    // unused for kPurgeAge screen draws.
    static void IncrementScreenDrawCount();
    static void PurgeOldCacheItemsFromAllCaches(unsigned int age);
    // Drops every copy (and empty entry) last used before (screen-draw count - age); nothing
    // while the count is not above age.
    void PurgeOldCacheItems(unsigned int age);

    // The screen-draw counter; setting it is for tests and tools that replay draws.
    static uint32_t GetScreenDrawCount() { return s_ScreenDrawCount; }
    static void SetScreenDrawCount(uint32_t count) { s_ScreenDrawCount = count; }

    // The frame's cache, or null when it has none yet.
    static CTransformedFrameCache* GetExistingCache(const CFrameInterface* source);
    // Every cache that exists, in the order they were made.
    static unsigned int GetNumCaches();
    static CTransformedFrameCache* GetCache(unsigned int index);

    unsigned int GetNumEntries() const { return m_NumCache; }
    const CTransformedFrame* GetEntry(unsigned int index) const
    {
        return index < m_NumCache ? m_Cache[index] : nullptr;
    }

    // The dynamic property that holds a frame's cache (registered for every CFrameInterface).
    static CPObjectProperty* GetDynamicProperty();

    CTransformedFrame** m_Cache = nullptr;
    unsigned int m_NumCache = 0;
    unsigned int m_CacheCapacity = 0;

private:
    static CPropertyArrayProperty* GetCacheArrayProperty();
    void RemoveEntry(unsigned int index);

    static uint32_t s_ScreenDrawCount;
};

// Creates the descriptor of the frame's cache and registers it (also done at start-up).
void RegisterTransformedFrameCacheDynamicProperties();
