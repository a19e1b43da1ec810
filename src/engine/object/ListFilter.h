// CListFilter: what a list shows of its source. List boxes, combo boxes and the list property's
// editor show the items a filter includes; the folder rules let a filter hide or thin out folders.
#pragma once

#include "runtime/JString.h"

class CVirtualArray;

class CListFilter {
public:
    CListFilter() = default;
    CListFilter(const CListFilter&) = delete;
    CListFilter& operator=(const CListFilter&) = delete;
    virtual ~CListFilter() = default;
    // Whether item index of the list shows.
    virtual bool ShouldItemBeIncluded(CVirtualArray* list, unsigned int index) const = 0;
    // Whether the folder (its full text) shows.
    virtual bool ShouldFolderBeIncluded(const CJString&) const { return true; }
    // Whether folders show exactly when they hold an item that passes.
    virtual bool ShouldAutoFilterFolders() const { return false; }
};
