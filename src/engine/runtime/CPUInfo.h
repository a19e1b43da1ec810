// Processor query: picks blitter variants and the default detail level.
#pragma once

class CCPUInfo {
public:
    static CCPUInfo& Instance();

    // The processor type number; the default detail level keys off it.
    int GetType() const;
    // The MMX blit variants are never chosen on this platform.
    bool HasMMXSupport() const;

private:
    CCPUInfo() = default;
};
