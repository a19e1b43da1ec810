// CSequenceList, the asset list of every animation ("-Name" folders), with the browser item that
// plays one and CSequenceOfCoordinates, an optional point per frame a designer attaches.
#pragma once

#include "object/FileListList.h"
#include "object/ImageBrowserItemBridge.h"
#include "image/FrameFilters.h"
#include "object/ObjectFileArray.h"
#include "image/PixelTypes.h"
#include "runtime/Rect.h"
#include "image/Sequence.h"

class CFrameInterface;
class CPObjectProperty;
class CVirtualTree;

// The browser item for a sequence of the list behind the tree: the list's own factory.
CImageBrowserItemBridge* SequenceToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index);

class CSequenceList : public CObjectArrayTemplate<CSequence, CSequence> {
public:
    CSequenceList() = default;
    ~CSequenceList() override = default;

    // Loads one sequence on its first use: its "Properties.txt" (of the class it names; an empty
    // CSequence without one), then its frames from the cache or the images, with the list's
    // starting chain. A damaged cache with no images to rebuild it from fails the load.
    CSequence* Load(const char* path, const char* name, CSequence** where) override;
    using CObjectArrayTemplate<CSequence, CSequence>::Load;

    // A copy of the list's starting chain (the sequences' default chain, made on first use).
    void GetStartingFrameFilter(CFrameFilter* out);

    // Browsers and browsable-image windows make their items through this factory
    // (SequenceToImageBrowserBridgeFactory unless another is installed).
    CImageBrowserBridgeFactory GetImageBrowserBridgeFactory() override { return m_pBrowserFactory; }
    void SetImageBrowserBridgeFactory(CImageBrowserBridgeFactory factory);

private:
    CFrameFilter m_StartingFilter;
    bool m_StartingFilterMade = false;
    CImageBrowserBridgeFactory m_pBrowserFactory = &SequenceToImageBrowserBridgeFactory;
};

// Every sequence of the game.
extern CSequenceList DefaultSequenceList;

// The points of a sequence, one per frame, kept in its "Sequence of Coordinates" dynamic property.
class CSequenceOfCoordinates : public CObject {
    DECLARE_PERSISTENT_CLASS(CSequenceOfCoordinates, CObject)
public:
    CSequenceOfCoordinates();
    ~CSequenceOfCoordinates() override;

    // Null when the property is not attached to the sequence; otherwise its value, made (with
    // its defaults) on first use.
    static CSequenceOfCoordinates* GetSequenceOfCoordinates(CSequence* sequence);
    // The dynamic property "Sequence of Coordinates", registered on CSequence.
    static CPObjectProperty* GetProperty();

    unsigned int GetCount() const { return m_NumCoordinates; }
    // Appends (0, 0) points until there are count.
    void GrowTo(unsigned int count);

    CPoint* m_Coordinates = nullptr;
    unsigned int m_NumCoordinates = 0;
};

// One sequence in an asset browser (or a browsable-image window), playing or stepped frame by
// frame.
class CSequenceBrowserItem : public CImageBrowserItemBridge {
public:
    // Item index of the list behind the tree (the sequence is loaded when needed).
    CSequenceBrowserItem(CVirtualTree* tree, unsigned int index);
    // A given sequence, attached to no tree.
    explicit CSequenceBrowserItem(CSequence* sequence);
    ~CSequenceBrowserItem() override = default;

    // The current frame with its hot spot at the point, and the markers that are switched on.
    void Draw(CFrameInterface* target, CPoint* point) override;
    // While playing, advances by the sequence's rate and wraps around its frame count.
    void Update(float seconds) override;
    // With coordinates shown and the preview paused, button 0 sets the current frame's
    // coordinate to the point (relative to the hot spot). True when handled.
    bool MouseDown(unsigned int button, CPoint* point) override;
    // The sequence's bounds: room for the largest extent of all its frames.
    void GetBoundingRect(CRect* rect) override;

    void Play() { m_Playing = true; }
    void Pause() { m_Playing = false; }
    bool IsPlaying() const { return m_Playing; }
    void SetShowHotSpot(bool show) { m_ShowHotSpot = show; }
    void SetShowCoordinates(bool show) { m_ShowCoordinates = show; }
    void NextFrame();
    void PreviousFrame();
    // The position as a float frame index, and the frame index it stands for.
    float GetPosition() const { return m_Position; }
    void SetPosition(float position) { m_Position = position; }
    unsigned int GetCurrentFrameIndex() const;
    CSequence* GetSequence() const { return m_pSequence; }

    // A one-pixel dot in the centre colour inside a one-pixel ring.
    static void DrawPosition(CFrameInterface* target, int x, int y, const CColor& centre, const CColor& ring);

private:
    bool m_Playing = true;
    bool m_ShowHotSpot = false;
    bool m_ShowCoordinates = false;
    CSequence* m_pSequence = nullptr;  // the list owns it
    float m_Position = 0.0f;
};

// The browser item for a given sequence.
CSequenceBrowserItem* SequenceToImageBrowserBridgeFactory(CSequence* sequence);
