// The ship control method's data class.
#include "game/core/ShipControlMethod.h"

#include <algorithm>
#include <cmath>

#include "object/PropertyDeclaration.h"
#include "text/Font.h"
#include "text/FontList.h"

IMPLEMENT_PERSISTENT_CLASS(CShipControlMethod, 1.0f)

void CShipControlMethod::AddProperties()
{
    auto d = Declare<CShipControlMethod>();
    d.String("Description", &CShipControlMethod::m_Description).Default("<please set a description>");
}

CShipControlMethod::CShipControlMethod() { InitProperties(); }
CShipControlMethod::~CShipControlMethod() { FreeProperties(); }

void CShipControlMethod::ApplyControls(CShipControlParams& params)
{
    const float x = 0.5f;
    const float y = 0.5f;
    // The direction's angle, measured from straight down and brought into -180..180, spread
    // over 325 degrees of travel with straight down in the middle.
    float degrees = std::atan2(y, x) * 57.29578f - 270.0f;
    while (degrees < 0.0f)
        degrees += 360.0f;
    while (degrees >= 360.0f)
        degrees -= 360.0f;
    if (degrees > 180.0f)
        degrees -= 360.0f;
    params.m_PositionFraction = std::clamp(degrees / 325.0f + 0.5f, 0.0f, 1.0f);
    params.m_Flag = false;
}

void CShipControlMethod::Draw(CFrameInterface* frame)
{
    // Looked up by name at each draw: tests and the editors may build the font list anew, and
    // a remembered item would then be gone.
    const unsigned int index = FontList.Find("Small Blue");
    CFont* font = index != CVirtualArray::NotFound ? FontList.GetObject(index) : nullptr;
    if (frame && font)
        font->Print(frame, 10, 10, m_Description, eJustifyLeft);
}
