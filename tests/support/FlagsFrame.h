// CFlagsFrame: a fake drawing target that only answers its flags and the depth they hold, and
// counts how often its flags are read: enough for the blit-mode lookup.
#pragma once

#include "StubFrame.h"

class CFlagsFrame : public CStubFrame {
public:
    explicit CFlagsFrame(uint32_t flags) : m_Flags(flags) {}

    mutable int m_FlagQueries = 0;

    unsigned int GetBitDepth() const override
    {
        switch (m_Flags & 0x1E0) {
        case 0x20: return 8;
        case 0x40: return 16;
        case 0x80: return 24;
        case 0x100: return 32;
        default: return 0;
        }
    }
    uint32_t GetFlags() const override
    {
        ++m_FlagQueries;
        return m_Flags;
    }

private:
    uint32_t m_Flags;
};
