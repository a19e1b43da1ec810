/*
 * Registers the gadget classes, limits "Power" to 0 through 99, and creates each list on the first
 * call of its function, so all callers share one instance.
 */
#include "AssetTreeTestSupport.h"

#include "object/PropertyDeclaration.h"

IMPLEMENT_PERSISTENT_CLASS(CGadget, 1.0f)

void CGadget::AddProperties()
{
    auto d = Declare<CGadget>();
    d.Int("Power", &CGadget::m_Power).Range(0, 99);
}

IMPLEMENT_PERSISTENT_CLASS(CGadgetLamp, 1.0f)

void CGadgetLamp::AddProperties() {}

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CGadgetIdea, 1.0f)

void CGadgetIdea::AddProperties() {}

CGadgetList& GadgetList()
{
    static CGadgetList s_List;
    return s_List;
}

CGadgetNoteList& GadgetNoteList()
{
    static CGadgetNoteList s_List;
    return s_List;
}
