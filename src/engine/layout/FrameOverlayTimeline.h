// CFrameOverlayTimeline: a layout item that groups child items and animates the group along
// five channels (offset, horizontal and vertical scale, opacity, rotation), each a start value
// and a list of milestones to reach in turn; it can render its children once into a cached
// image and transform only that, and draw fading motion-blur ghosts of its recent past. The
// clock is the draw parameters' m_Time; a timeline never advances it.
#pragma once

#include "layout/FrameOverlay.h"

class CFrame;

// One step of a channel: the value to reach, the seconds it takes from the end of the previous
// milestone of the same channel, and the easing (InterpolationTypeTable).
class CFrameOverlayMilestoneABC : public CObject {
    DECLARE_PERSISTENT_CLASS(CFrameOverlayMilestoneABC, CObject)
public:
    CFrameOverlayMilestoneABC();
    ~CFrameOverlayMilestoneABC() override;

    // The fraction f (0 to 1) eased: "Linear" f, "Fast" its square root, "Slow" its square;
    // any other code as "Linear".
    float Ease(float fraction) const;

    float m_TimeToTransition = 1.0f;
    unsigned int m_InterpolationType = 0;
};

class CFrameOverlayOffsetMilestone : public CFrameOverlayMilestoneABC {
    DECLARE_PERSISTENT_CLASS(CFrameOverlayOffsetMilestone, CFrameOverlayMilestoneABC)
public:
    CFrameOverlayOffsetMilestone();
    ~CFrameOverlayOffsetMilestone() override;
    CFPoint m_TargetOffset;
};

// Used by both scale channels.
class CFrameOverlayScaleMilestone : public CFrameOverlayMilestoneABC {
    DECLARE_PERSISTENT_CLASS(CFrameOverlayScaleMilestone, CFrameOverlayMilestoneABC)
public:
    CFrameOverlayScaleMilestone();
    ~CFrameOverlayScaleMilestone() override;
    float m_TargetScale = 1.0f;
};

class CFrameOverlayOpacityMilestone : public CFrameOverlayMilestoneABC {
    DECLARE_PERSISTENT_CLASS(CFrameOverlayOpacityMilestone, CFrameOverlayMilestoneABC)
public:
    CFrameOverlayOpacityMilestone();
    ~CFrameOverlayOpacityMilestone() override;
    float m_TargetOpacity = 1.0f;
};

class CFrameOverlayRotationMilestone : public CFrameOverlayMilestoneABC {
    DECLARE_PERSISTENT_CLASS(CFrameOverlayRotationMilestone, CFrameOverlayMilestoneABC)
public:
    CFrameOverlayRotationMilestone();
    ~CFrameOverlayRotationMilestone() override;
    float m_TargetRotation = 0.0f;  // degrees
};

class CFrameOverlayTimeline : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(CFrameOverlayTimeline, CFrameOverlay)
public:
    // A draw draws the current state and at most this many motion-blur ghosts.
    static constexpr unsigned int kMaxMotionBlurGhosts = 64;

    CFrameOverlayTimeline();
    ~CFrameOverlayTimeline() override;

    using CFrameOverlay::FindChildOverlay;
    // The friendly class name, a blank and the "ID".
    void GetDescription(CJString& out, const char* suffix) override;
    void Draw(CDrawParams* params) override;
    // Moves every child; the timeline's own offsets and centre stay.
    void Move(int dx, int dy) override;
    // The children first (a hit is marked as wanting its button drawn by the layout, and the
    // offset is remembered for its window), then the timeline itself by its "ID".
    CFrameOverlay* FindChildOverlay(const char* name, CTextSubstitutionList* substitutions, CPoint* offset) override;

    // The longest channel: the largest sum of one channel's milestone times (never below 0).
    float GetTotalAnimationTime() const;
    // The channel values at the parameters' m_Time; a channel between two milestones marks the
    // parameters animating.
    CFPoint GetOffset(CDrawParams* params) const;
    float GetScaleX(CDrawParams* params) const;
    float GetScaleY(CDrawParams* params) const;
    float GetOpacity(CDrawParams* params) const;
    float GetRotationDegrees(CDrawParams* params) const;
    // The parameters the children receive: the channels (opacity times the multiplier) applied
    // to a copy; in editor view the copy unchanged.
    CDrawParams GetModifiedDrawParams(const CDrawParams* params, float opacityMultiplier) const;

    // The cached image of the children (null when none is kept).
    const CFrame* GetCacheFrame() const { return m_pCacheFrame; }

    CFPoint m_InitialOffset;
    CFrameOverlayOffsetMilestone** m_OffsetMilestoneList = nullptr;
    unsigned int m_NumOffsetMilestones = 0;
    unsigned int m_OffsetMilestoneCapacity = 0;
    float m_InitialScaleX = 1.0f;
    CFrameOverlayScaleMilestone** m_ScaleXMilestoneList = nullptr;
    unsigned int m_NumScaleXMilestones = 0;
    unsigned int m_ScaleXMilestoneCapacity = 0;
    float m_InitialScaleY = 1.0f;
    CFrameOverlayScaleMilestone** m_ScaleYMilestoneList = nullptr;
    unsigned int m_NumScaleYMilestones = 0;
    unsigned int m_ScaleYMilestoneCapacity = 0;
    float m_InitialOpacity = 1.0f;
    CFrameOverlayOpacityMilestone** m_OpacityMilestoneList = nullptr;
    unsigned int m_NumOpacityMilestones = 0;
    unsigned int m_OpacityMilestoneCapacity = 0;
    float m_InitialRotation = 0.0f;
    CFrameOverlayRotationMilestone** m_RotationMilestoneList = nullptr;
    unsigned int m_NumRotationMilestones = 0;
    unsigned int m_RotationMilestoneCapacity = 0;
    CFrameOverlay** m_ListOfOverlays = nullptr;  // owned; null entries skipped
    unsigned int m_NumOverlays = 0;
    unsigned int m_OverlayCapacity = 0;
    bool m_bShouldCacheFrame = false;
    bool m_bShouldUseTimelineCenter = false;
    CFPoint m_CenterOfScaleAndRotation;  // target coordinates
    bool m_bUseMotionBlur = false;
    unsigned int m_MotionBlurTimeSteps = 15;  // ghosts 1/60 s / this apart; 0: no blur
    float m_FirstStepOpacity = 0.5f;
    float m_AdditionalStepOpacityMultiplier = 0.8f;

private:
    // Draws every child with the parameters, the remembered child offset added to the
    // window offset meanwhile.
    void DrawChildren(CDrawParams* params);
    // Keeps, rebuilds or drops the cache image for this draw.
    void ValidateCacheFrame(CDrawParams* params);
    // One drawing of the group at the parameters' time, its opacity times the weight.
    void DrawStuff(CDrawParams* params, float weight);

    CPoint m_ChildOffset;             // the offset of the last search that found a child
    CFrame* m_pCacheFrame = nullptr;  // owned
    float m_CacheTime = 9.0e9f;       // the draw time the cache image was last drawn at
};
