/*
 * Deletes the held frame on destruction only when flagged as owned.
 */
#include "image/FrameReference.h"

#include "image/Frame.h"

CFrameReference::~CFrameReference()
{
    if (m_Owned)
        delete m_pFrame;
}
