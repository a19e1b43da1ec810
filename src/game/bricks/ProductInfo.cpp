// The product record's stand-in: no default level set named, names unchanged.
#include "game/bricks/ProductInfo.h"

CProductInfo* CProductInfo::Instance()
{
    static CProductInfo s_Info;
    return &s_Info;
}

CJString CProductInfo::FixProductName(const CJString& text) { return text; }
