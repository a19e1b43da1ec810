// CImageBrowserItemBridge: one entry of an image browser, made per list item by the list's
// bridge factory (FileListList.h). Items draw themselves at a point, update with the clock,
// may take clicks and report the rectangle their drawing covers relative to that point.
#pragma once

#include "runtime/PooledClassBase.h"
#include "runtime/Rect.h"

class CFrameInterface;
class CVirtualTree;

class CImageBrowserItemBridge : public CPooledClassBase {
public:
    // The tree the browser shows and the node (for a leaf of an asset list, its item index).
    CImageBrowserItemBridge(CVirtualTree* tree, unsigned int index) : m_pTree(tree), m_Index(index) {}
    virtual ~CImageBrowserItemBridge() = default;
    CImageBrowserItemBridge(const CImageBrowserItemBridge&) = delete;
    CImageBrowserItemBridge& operator=(const CImageBrowserItemBridge&) = delete;

    // Draws the item with its origin at the point.
    virtual void Draw(CFrameInterface* target, CPoint* point) = 0;
    virtual void Update(float seconds) = 0;
    // A click at the point, relative to the item's origin; true when taken.
    virtual bool MouseDown(unsigned int, CPoint*) { return false; }
    // What the drawing covers, relative to the origin.
    virtual void GetBoundingRect(CRect* rect) = 0;

    CVirtualTree* GetTree() const { return m_pTree; }
    unsigned int GetIndex() const { return m_Index; }

protected:
    CVirtualTree* m_pTree;
    unsigned int m_Index;
};
