// Frame selectors: which image a decal, a dot printer or a brick script draws now. Five kinds:
// follow the brick's own animation, loop a sequence, ping-pong through it with easing, one
// frame of a sequence, one image of the frame list.
#pragma once

#include "object/ListProperty.h"
#include "object/Object.h"
#include "object/PropertyDeclaration.h"
#include "runtime/JString.h"

class CBrickBase;
class CFrameInterface;
class CSequence;

class CFrameSelector : public CObject {
    DECLARE_PERSISTENT_CLASS(CFrameSelector, CObject)
    CFrameSelector();
    ~CFrameSelector() override;

    struct CGetFrameParams {
        CBrickBase* m_pBrick = nullptr;  // null for owners that are not bricks (decals)
    };
    struct CUpdateParams {
        CBrickBase* m_pBrick = nullptr;
        float m_ElapsedSeconds = 0.0f;
        bool m_Wrapped = false;  // the owner clears it; set when the animation wrapped or turned
    };

    // The frame to draw (owned by its list) or null. Never changes the selector.
    virtual CFrameInterface* GetFrame(CGetFrameParams* params) = 0;
    // GetFrame blitted at (x, y) with the transparent mask; nothing without a frame.
    virtual void Draw(CFrameInterface* target, int x, int y, CGetFrameParams* params);
    // The name of the selected sequence (or frame, for the frame kind).
    virtual CJString GetImageName() = 0;
    // Finds the name in the kind's list (legacy names included) and keeps its index.
    virtual void SetImageByName(CJString name) = 0;
    // The running CRC continued over the selector's identity: list indexes only, never the
    // speed, position or ease.
    virtual unsigned int UpdateCRCForThumbnail(unsigned int crc) const = 0;
    // Once per step; only the animated kinds move.
    virtual void Update(CUpdateParams* params);
};

// The kinds that name an item of the sequence list under "Image".
class CFrameSelectorFromSequence : public CFrameSelector {
    DECLARE_PERSISTENT_CLASS(CFrameSelectorFromSequence, CFrameSelector)
    CFrameSelectorFromSequence();
    ~CFrameSelectorFromSequence() override;

    // A still selector's sequence carries over to the sequence kinds.
    void Copy(const CObject* source) override;
    CJString GetImageName() override;
    void SetImageByName(CJString name) override;
    unsigned int UpdateCRCForThumbnail(unsigned int crc) const override;

    CSequence* GetSequence() const;

    unsigned int m_Image = 0;  // "Image": index into DefaultSequenceList
};

// Shows the selector's sequence at the fraction the brick's layer 0 has played of its own.
class CSyncWithBrickFrameSelector : public CFrameSelectorFromSequence {
    DECLARE_PERSISTENT_CLASS(CSyncWithBrickFrameSelector, CFrameSelectorFromSequence)
    CSyncWithBrickFrameSelector();
    ~CSyncWithBrickFrameSelector() override;

    CFrameInterface* GetFrame(CGetFrameParams* params) override;

    // Milliseconds 0..32767 that keep bricks sharing a frozen sequence out of step.
    unsigned int GetPhase() const { return m_Phase; }

private:
    unsigned int m_Phase;  // fixed for the instance's lifetime; not a property
};

class CLoopFrameSelector : public CFrameSelectorFromSequence {
    DECLARE_PERSISTENT_CLASS(CLoopFrameSelector, CFrameSelectorFromSequence)
    CLoopFrameSelector();
    ~CLoopFrameSelector() override;

    CFrameInterface* GetFrame(CGetFrameParams* params) override;
    void Update(CUpdateParams* params) override;

    float m_Speed = 1.0f;     // "Speed": times the sequence's rate; the sign is the direction
    float m_Position = 0.0f;  // "Start Frame", then the running position in frames
};

class CPingPongFrameSelector : public CFrameSelectorFromSequence {
    DECLARE_PERSISTENT_CLASS(CPingPongFrameSelector, CFrameSelectorFromSequence)
    CPingPongFrameSelector();
    ~CPingPongFrameSelector() override;

    CFrameInterface* GetFrame(CGetFrameParams* params) override;
    void Update(CUpdateParams* params) override;

    float m_Speed = 1.0f;     // "Speed"; negated at every turn
    float m_Position = 0.0f;  // "Start Frame", then the running position
    float m_Ease = 30.0f;     // "Ease InOut", percent of the time spent accelerating and decelerating
};

class CNonAnimatedFrameSelector : public CFrameSelector {
    DECLARE_PERSISTENT_CLASS(CNonAnimatedFrameSelector, CFrameSelector)
    CNonAnimatedFrameSelector();
    ~CNonAnimatedFrameSelector() override;
};

// One frame of a sequence; a frame past the end shows the last one.
class CStillFrameSelector : public CNonAnimatedFrameSelector {
    DECLARE_PERSISTENT_CLASS(CStillFrameSelector, CNonAnimatedFrameSelector)
    CStillFrameSelector();
    ~CStillFrameSelector() override;

    // A sequence kind's sequence carries over to the still kind.
    void Copy(const CObject* source) override;
    CFrameInterface* GetFrame(CGetFrameParams* params) override;
    CJString GetImageName() override;
    void SetImageByName(CJString name) override;
    unsigned int UpdateCRCForThumbnail(unsigned int crc) const override;

    unsigned int m_Image = 0;  // "Image": index into DefaultSequenceList
    unsigned int m_Frame = 0;  // "Frame": frame number within it
};

// One image of the engine's frame list.
class CFrameFrameSelector : public CNonAnimatedFrameSelector {
    DECLARE_PERSISTENT_CLASS(CFrameFrameSelector, CNonAnimatedFrameSelector)
    CFrameFrameSelector();
    ~CFrameFrameSelector() override;

    CFrameInterface* GetFrame(CGetFrameParams* params) override;
    CJString GetImageName() override;
    void SetImageByName(CJString name) override;
    unsigned int UpdateCRCForThumbnail(unsigned int crc) const override;

    unsigned int m_Frame = 0;  // "Frame": index into DefaultFrameList
};

// A value as an index: the larger of it and 0, truncated; NaN gives 0 and values past the
// 32-bit range the largest index (which no list holds).
unsigned int FrameSelectorValueToIndex(float value);

// A list field read from level text: a name the list lacks is the first item, noted on the
// debug output, never a fatal lookup (levels come from downloads too). A default the shipped
// lists lack is the first item as well.
class CFirstItemWhenMissingListProperty : public CListProperty {
public:
    using CListProperty::CListProperty;
    explicit CFirstItemWhenMissingListProperty(const CFirstItemWhenMissingListProperty* other) : CListProperty(other) {}
    CProperty* Clone() const override { return new CFirstItemWhenMissingListProperty(this); }
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    void ResetToDefault(CInstanceData* instance) const override;
    bool GetHasDefaultValue(const CInstanceData* instance) const override;

private:
    // Whether the default name is set and the list lacks it.
    bool IsDefaultMissing(const CInstanceData* instance) const;
};

// The same as the element of a property array of list items:
//     d.PropertyArray("Forced", &C::m_Num, &C::m_pItems, CFirstItemWhenMissingListElement("Item", list));
class CFirstItemWhenMissingListElement : public CListRowOptions<CFirstItemWhenMissingListElement> {
public:
    typedef unsigned int TValue;
    CFirstItemWhenMissingListElement(const char* key, CVirtualArray* list) : CListRowOptions(key), m_pList(list) {}
    CListProperty* Make() &&
    {
        return FinishList(new CFirstItemWhenMissingListProperty(m_pKey, 0, sizeof(unsigned int), nullptr, m_pList,
                                                                m_Options.m_Editable, m_pDefault, m_RebuildDialog));
    }

private:
    CVirtualArray* m_pList;
};
