// The start-up status printer for this platform: it draws nothing.
#include "runtime/SystemSurfacePrinter.h"

CSystemSurfacePrinter& CSystemSurfacePrinter::Instance()
{
    static CSystemSurfacePrinter s_Instance;
    return s_Instance;
}

void CSystemSurfacePrinter::SetSurfaceWidthAndHeightAndEnable(unsigned width, unsigned height)
{
    m_Width = width;
    m_Height = height;
    m_Enabled = true;
}

bool CSystemSurfacePrinter::Print(const char* /*text*/, bool /*newLine*/, int /*offset*/)
{
    return false;
}
