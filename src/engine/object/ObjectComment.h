// The "Comment" any object may carry as a dynamic property, which the property window and the
// level editor's clipboard descriptions show beside the object.
#pragma once

#include "runtime/JString.h"

class CObject;

// The object's "Comment"; empty when it has none (or for null).
CJString GetObjectComment(const CObject* object);
