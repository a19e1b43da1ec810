// The product record and the product-name fix-up.
#include "game/core/ProductInfo.h"

#include "object/GeneralObjectArray.h"
#include "object/PropertyDeclaration.h"

IMPLEMENT_PERSISTENT_CLASS(CProductInfo, 0.0f)

void CProductInfo::AddProperties()
{
    using C = CProductInfo;
    auto d = Declare<C>();
    d.String("Product Name", &C::m_ProductName).Default("Orbalith Zarn Hollow");
    d.String("AKA Product Name", &C::m_AKAProductName);
    d.String("Default Level Name", &C::m_DefaultLevelName).Default("Orbalith Zarn Hollow Standard");
}

CProductInfo::CProductInfo() { InitProperties(); }
CProductInfo::~CProductInfo() { FreeProperties(); }

CProductInfo* CProductInfo::Instance()
{
    // Looked up on every call (a name search in a sorted list): the general-object list may be
    // enumerated anew (tests, the editors' new files), and a remembered index would then name
    // another record.
    CGeneralObjectArray* objects = CGeneralObjectArray::Instance();
    const unsigned int index = objects->Find("Product Info");
    if (index != CVirtualArray::NotFound)
        if (CObject* object = objects->GetObject(index); object && object->IsA(SGetClassInfo()))
            return static_cast<CProductInfo*>(object);
    static CProductInfo s_BuiltIn;
    s_BuiltIn.ResetToDefault();
    return &s_BuiltIn;
}

CJString CProductInfo::FixProductName(const CJString& text)
{
    static const CJString s_Vimbrel("Vimbrel");
    static const CJString s_VimbrelLower("vimbrel");
    static const CJString s_Orbalith("Orbalith");
    static const CJString s_OrbalithLower("orbalith");
    const CProductInfo* info = Instance();
    CJString result(text);
    if (info->m_AKAProductName.ContainsSomething())
        result.ReplaceAllStrings(info->m_AKAProductName, info->m_ProductName);
    if (info->m_ProductName.GetLen() < 7 || info->m_ProductName.Mid(0, 7).CompareNoCase(s_Vimbrel) != 0)
        return result;
    result.ReplaceAllStrings(s_Orbalith, s_Vimbrel);
    result.ReplaceAllStrings(s_OrbalithLower, s_VimbrelLower);
    return result;
}
