// CFrameReference: a frame with a flag saying whether the holder owns it; deleting the reference
// deletes an owned frame.
#pragma once

class CFrame;

class CFrameReference {
public:
    CFrameReference(CFrame* frame, bool owned) : m_pFrame(frame), m_Owned(owned) {}
    ~CFrameReference();
    CFrameReference(const CFrameReference&) = delete;
    CFrameReference& operator=(const CFrameReference&) = delete;

    CFrame* m_pFrame;
    bool m_Owned;
};
