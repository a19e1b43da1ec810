// CMipMapFrameProperty: a chain of successively half-size copies of a frame, built once and
// kept on it (dynamic property "Mip Map Frame Texture") so shrunken draws do not alias.
#pragma once

#include <cstdint>

#include "image/FrameInterface.h"
#include "object/Object.h"

class CFrame;
class CPObjectProperty;

class CMipMapFrameProperty : public CObject {
    DECLARE_PERSISTENT_CLASS(CMipMapFrameProperty, CObject)
public:
    static constexpr unsigned int kNumLevels = 12;

    CMipMapFrameProperty();
    // Deletes every level of its own (levels that are the source or repeat the one before
    // belong elsewhere).
    ~CMipMapFrameProperty() override;

    // The frame's property, created, attached and filled on first request (a cache kept with
    // the frame, which is not changed as a picture). Null for no frame.
    static CMipMapFrameProperty* GetMipMapFrameProperty(const CFrameInterface* frame);
    // Builds the levels of the frame: each a halving of the one before, or the one before
    // itself when it cannot be halved.
    bool CreateFrameData(const CFrameInterface* frame);

    // The frame to draw at the given scales, which become the scales to use on it: the source
    // while either scale is above 0.5, else the first level at which doubling the scales once
    // per level takes one above 0.5 (or the last level that is smaller than the one before).
    const CFrameInterface* GetMipMapFrame(float* scaleX, float* scaleY) const;

    // Makes destination a half-size copy of a plain 24- or 32-bit source; false (destination
    // untouched) for a 1 x 1 source or one it cannot halve.
    static bool DownSample2X(CFrame* destination, const CFrameInterface* source);

    const CFrameInterface* GetSourceFrame() const { return m_pSourceFrame; }
    // Levels 1 to 12; null outside.
    const CFrameInterface* GetLevel(unsigned int level) const
    {
        return level >= 1 && level <= kNumLevels ? m_pLevels[level - 1] : nullptr;
    }

    static CPObjectProperty* GetDynamicProperty();

private:
    const CFrameInterface* m_pSourceFrame = nullptr;
    const CFrameInterface* m_pLevels[kNumLevels] = {};
};

// Creates the descriptor and registers it (also done at start-up).
void RegisterMipMapFramePropertyDynamicProperties();
