// CFrameFilter, the load-time filter chain every image passes through once, and the small
// filters: hot spot, dead alpha, black bias, zero alpha on black, crop, black blending, palette.
#pragma once

#include <cstdint>

#include "runtime/PooledClassBase.h"
#include "runtime/Rect.h"

class CFrame;
class CFrameInterface;

// A chain node; a plain node of type 0 is the head of a chain. Nodes are kept in ascending
// type, which is the order they run in, and a chain holds at most one node of each type.
class CFrameFilter : public CPooledClassBase {
public:
    // The filter types callers pass to Add; the values fix the order of the filters.
    enum FilterType : uint32_t {
        FilterType_Head = 0,
        FilterType_Refused = 1,
        FilterType_CenterHotSpot = 2,
        FilterType_RemoveDeadAlpha = 3,
        FilterType_BlackBias = 4,  // also adds RemoveBlackBlending unless the output is 8-bit
        FilterType_ZeroAlphaOnBlack = 5,
        FilterType_CropColor0 = 6,
        FilterType_RemoveBlackBlending = 7,
        FilterType_RLEColor0 = 8,          // five levels for 8-bit output, else an opacity stream
        FilterType_RLEColor0Alpha = 9,     // opacity stream; makes a node of type 8
        FilterType_CreateBestPalette = 10,
        FilterType_ChangeDepth = 11,        // to the default graphic bit depth, no dithering
        FilterType_ChangeDepthDither = 12,  // the same with dithering; makes a node of type 11
    };

    explicit CFrameFilter(FilterType type = FilterType_Head);
    // Deletes the rest of the chain after this node while m_DeleteSubFilters is on.
    virtual ~CFrameFilter();
    CFrameFilter(const CFrameFilter&) = delete;
    CFrameFilter& operator=(const CFrameFilter&) = delete;

    // A new node with the same settings (the base: an empty head).
    virtual CFrameFilter* Clone() const;
    // Filters the frame in place; false when the filter does not apply to it. The base does
    // nothing and answers true.
    virtual bool ProcessFrame(CFrameInterface* frame, const CRect* rect);

    // Creates the node of a type and inserts it; false (chain unchanged) when the chain is
    // locked, already holds that type, or the type is outside 2 to 12.
    bool Add(FilterType type);
    // Inserts a node before the first node of a greater type and takes it over; false (the
    // caller keeps the node) when the chain is locked or holds a node of its type.
    bool Add(CFrameFilter* node);
    // Unlinks and deletes the node of the type alone; false when locked or absent.
    bool Remove(FilterType type);
    // Deletes every node after the head (while m_DeleteSubFilters is on).
    void RemoveAll();
    bool CheckForFilter(FilterType type) const { return GetpFilter(type) != nullptr; }
    // The node of the type after this one, or null.
    CFrameFilter* GetpFilter(FilterType type) const;
    // Adds a clone of every node after this head to the destination chain, in chain order.
    void Copy(CFrameFilter* destination) const;
    // Runs this node and every node after it on the frame, then compacts the frame's memory;
    // true only when every filter succeeded (all of them run even after a failure).
    bool Filter(CFrameInterface* frame);

    // The depth images are loaded at: this head's depth to load when positive, else the
    // default graphic bit depth.
    unsigned int GetDepthToLoad() const;
    void SetDepthToLoad(int depth) { m_DepthToLoad = depth; }
    // The depth the chain ends at: that of the first depth-change node after this one, else
    // the depth to load.
    unsigned int GetPostFilterDepth() const;

    FilterType GetType() const { return m_Type; }
    CFrameFilter* GetNext() const { return m_pNext; }
    bool GetLocked() const { return m_Locked; }
    // While locked the chain refuses Add and Remove.
    void SetLocked(bool locked) { m_Locked = locked; }

    // Whether a node's destructor deletes the rest of the chain.
    static bool m_DeleteSubFilters;

protected:
    // The head of the chain this node was added to (the node itself when it is in none).
    const CFrameFilter* GetChainHead() const { return m_pHead ? m_pHead : this; }
    // What the whole chain ends at, for filters that prepare for it.
    unsigned int GetChainOutputDepth() const { return GetChainHead()->GetPostFilterDepth(); }
    // The chain's depth-change node, or null.
    const CFrameFilter* GetChainDepthNode() const { return GetChainHead()->GetpFilter(FilterType_ChangeDepth); }

    // The frame as a CFrame with plain pixels of the depth (0: any depth), or null.
    static CFrame* GetPlainFrame(CFrameInterface* frame, unsigned int depth);
    // Makes a plain 24-bit frame 32-bit, every pixel with alpha 255; the offsets stay.
    // False when the frame is not plain 24-bit or memory cannot be had.
    static bool ConvertPlain24To32(CFrame* frame);

private:
    CFrameFilter* m_pNext = nullptr;
    const CFrameFilter* m_pHead = nullptr;  // set when the node joins a chain
    FilterType m_Type;
    int32_t m_DepthToLoad = -1;
    bool m_Locked = false;
};

// Moves the hot spot to the centre: offsets minus half the width and height.
class CFilterCenterHotSpot : public CFrameFilter {
public:
    CFilterCenterHotSpot();
    CFrameFilter* Clone() const override;
    bool ProcessFrame(CFrameInterface* frame, const CRect* rect) override;
};

// 32-bit frames: alpha below the level becomes 0 (the colour bytes stay).
class CFilterRemoveDeadAlpha : public CFrameFilter {
public:
    // threshold 0..1, kept as the level trunc(threshold x 255) (5 for the default).
    explicit CFilterRemoveDeadAlpha(float threshold = 0.019607844f);
    CFrameFilter* Clone() const override;
    bool ProcessFrame(CFrameInterface* frame, const CRect* rect) override;
    unsigned int GetLevel() const { return m_Level; }

private:
    unsigned int m_Level;
};

// Turns dark pixels transparent: for a true-colour output, alpha becomes the brightest channel;
// for an 8-bit output, colours darker than 40 become colour 0.
class CFilterBlackBias : public CFrameFilter {
public:
    CFilterBlackBias();
    CFrameFilter* Clone() const override;
    bool ProcessFrame(CFrameInterface* frame, const CRect* rect) override;
};

// 32-bit frames: pixels whose brightest channel is below the threshold become transparent black.
class CFilterZeroAlphaOnBlack : public CFrameFilter {
public:
    explicit CFilterZeroAlphaOnBlack(unsigned int threshold = 15);
    CFrameFilter* Clone() const override;
    bool ProcessFrame(CFrameInterface* frame, const CRect* rect) override;
    unsigned int GetThreshold() const { return m_Threshold; }

private:
    unsigned int m_Threshold;
};

// Trims the transparent border; every pixel keeps its place relative to the hot spot. A frame
// with no set pixel loses its pixels.
class CFilterCropColor0 : public CFrameFilter {
public:
    CFilterCropColor0();
    CFrameFilter* Clone() const override;
    bool ProcessFrame(CFrameInterface* frame, const CRect* rect) override;
};

// 32-bit frames: divides out colour that was blended against black in translucent pixels.
class CFilterRemoveBlackBlending : public CFrameFilter {
public:
    CFilterRemoveBlackBlending();
    CFrameFilter* Clone() const override;
    bool ProcessFrame(CFrameInterface* frame, const CRect* rect) override;
};

// Gives the frame a palette made for its colours: entry 0 black, 255 white, 1 to 254 chosen by
// the quantiser from the visible pixels of a 24- or 32-bit frame.
class CFilterCreateBestPalette : public CFrameFilter {
public:
    CFilterCreateBestPalette();
    CFrameFilter* Clone() const override;
    bool ProcessFrame(CFrameInterface* frame, const CRect* rect) override;
};
