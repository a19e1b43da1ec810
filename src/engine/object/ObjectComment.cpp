/*
 * Finds an object's comment by walking its dynamic properties in order and returning the text of
 * the first string property named "Comment", ignoring case.
 */
#include "object/ObjectComment.h"

#include "object/DynamicPropertyManager.h"
#include "object/JStringProperty.h"
#include "object/Object.h"

CJString GetObjectComment(const CObject* object)
{
    CDynamicPropertyManager* manager = object ? object->GetDynamicPropertyManager() : nullptr;
    if (!manager)
        return CJString();
    for (uint32_t i = 0; i < manager->GetCount(); ++i) {
        // The cast gives null for other property types, so a "Comment" that is not a string is
        // passed over.
        const auto* text = dynamic_cast<const CJStringProperty*>(manager->GetPropertyInfo(i));
        if (text && CJString(text->GetName()).CompareNoCase("Comment") == 0)
            return text->GetText(manager->GetPropertyInstanceData(i));
    }
    return CJString();
}
