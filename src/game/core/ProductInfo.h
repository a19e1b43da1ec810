// The product record, the general object "Product Info": the running product's name, an
// alternative name shown as it, and the default level set; and the product-name fix-up every
// shown set, planet or trophy name passes through.
#pragma once

#include "object/Object.h"
#include "runtime/JString.h"

class CProductInfo : public CObject {
    DECLARE_PERSISTENT_CLASS(CProductInfo, CObject)
    CProductInfo();
    ~CProductInfo() override;

    // The general object "Product Info"; without one (or with one of another class) a built-in
    // record, reset to its defaults on every call.
    static CProductInfo* Instance();
    // Occurrences of "AKA Product Name" become "Product Name"; for a product whose name begins
    // with "Vimbrel" (any case), "Orbalith" and "orbalith" become "Vimbrel" and "vimbrel".
    static CJString FixProductName(const CJString& text);

    CJString m_ProductName;       // "Product Name"
    CJString m_AKAProductName;    // "AKA Product Name"
    CJString m_DefaultLevelName;  // "Default Level Name": item name in the level-set list
};
