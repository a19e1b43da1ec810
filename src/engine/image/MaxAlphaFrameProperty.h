// CMaxAlphaFrameProperty: the largest alpha of a 32-bit frame, computed once and kept on the
// frame (dynamic property "Max Alpha Frame Property") so invisible draws can be skipped.
#pragma once

#include <cstdint>

#include "image/FrameInterface.h"
#include "object/Object.h"

class CPObjectProperty;

class CMaxAlphaFrameProperty : public CObject {
    DECLARE_PERSISTENT_CLASS(CMaxAlphaFrameProperty, CObject)
public:
    CMaxAlphaFrameProperty();
    ~CMaxAlphaFrameProperty() override;

    // The frame's property, created, attached and computed on first request. The frame is
    // not changed as a picture: the property is a cache kept with it. Null for no frame.
    static CMaxAlphaFrameProperty* GetMaxAlphaFrameProperty(const CFrameInterface* frame);
    static CMaxAlphaFrameProperty* AddPropertyToFrameAndInitializeData(CFrameInterface* frame);
    // A plain 32-bit frame: the largest alpha byte of its pixels; other frames keep 255.
    bool CreateFrameData(const CFrameInterface* frame);

    uint32_t GetMaxAlpha() const { return m_MaxAlpha; }

    // The descriptor, registered for every CFrameInterface at start-up.
    static CPObjectProperty* GetDynamicProperty();

    uint32_t m_MaxAlpha = 255;
};

// Creates the descriptor and registers it (also done at start-up).
void RegisterMaxAlphaFramePropertyDynamicProperties();
