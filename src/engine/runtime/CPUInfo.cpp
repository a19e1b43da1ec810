// Processor query for this platform.
#include "runtime/CPUInfo.h"

CCPUInfo& CCPUInfo::Instance()
{
    static CCPUInfo s_Instance;
    return s_Instance;
}

int CCPUInfo::GetType() const
{
    return 8;
}

bool CCPUInfo::HasMMXSupport() const
{
    return false;
}
