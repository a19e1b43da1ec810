// Test helper: the hook a setter holds now, read by setting null (which answers the previous
// hook) and putting it straight back.
#pragma once

template <class THook>
THook PeekHook(THook (*set)(THook))
{
    THook hook = set(nullptr);
    set(hook);
    return hook;
}
