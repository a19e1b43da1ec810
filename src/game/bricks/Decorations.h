// A level's static art: the decoration base and the ordered decoration set a level owns twice
// (the background set and the projected-to-canvas set). The kinds of decoration (decals, shapes,
// groups) and the set's composite drawing come later: a set reads, writes and copies its
// decorations and size, adds them to the level's thumbnail checksum, and draws nothing.
#pragma once

#include "object/Object.h"
#include "runtime/Rect.h"

class CFrameInterface;

// One decoration: abstract; every kind derives from it.
class CDecoration : public CObject {
    DECLARE_PERSISTENT_CLASS(CDecoration, CObject)
    CDecoration();
    ~CDecoration() override;

    // The CRC continued over everything that changes the decoration's picture: position (x
    // then y), the visible flag (1 byte) and the blur radius.
    virtual unsigned int UpdateCRCForThumbnail(unsigned int crc);
    // Drops the blur cache (none is kept yet).
    virtual void DeleteCacheFrame() {}

    bool m_Visible = true;      // not saved; the editor hides and shows decorations with it
    CFPoint m_Position;         // "Position", level pixels
    float m_BlurRadius = 0.0f;  // "Blur Radius", pixels
};

class CDecorationSet : public CObject {
    DECLARE_PERSISTENT_CLASS(CDecorationSet, CObject)
    CDecorationSet();
    ~CDecorationSet() override;

    // Appends the decoration at the top; the set owns it from now on.
    void Add(CDecoration* decoration);
    // Each non-null decoration's CRC in order, then the size (width, then height).
    unsigned int UpdateCRCForThumbnail(unsigned int crc);
    unsigned int GetCRCForThumbnail();
    // Drops the decorations' caches.
    void DeleteCacheFrame();
    // The set draws nothing yet.
    void Draw(CFrameInterface*) {}

    unsigned int GetNumDecorations() const { return m_NumDecorations; }

    CDecoration** m_Decorations = nullptr;  // "Decorations", owned, index 0 at the bottom
    unsigned int m_NumDecorations = 0;
    unsigned int m_DecorationsCapacity = 0;
    CPoint m_Size{800, 600};  // "Size"
};
