// The product record ("Product Info"): the name of the default level set, and the product-name
// fix-up of texts shown to the player.
//
// Stand-in until the product record is built: the default level set's name is empty (the
// statistics then select the first level set without a look-up) and FixProductName changes
// nothing.
#pragma once

#include "runtime/JString.h"

class CProductInfo {
public:
    static CProductInfo* Instance();
    // The text with the product name fixed up.
    static CJString FixProductName(const CJString& text);

    CJString m_DefaultLevelName;  // "Default Level Name": item of the level-set list
};
