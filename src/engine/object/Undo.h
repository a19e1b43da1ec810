// Undo checkpoints: whole-object snapshots of the edited document for undo and redo, and the
// scope object that editing code builds around each change.
#pragma once

#include <cstdint>

#include "runtime/JString.h"
#include "runtime/List.h"

class CObject;

class CUndo {
public:
    // At most this many snapshots are kept; older ones are dropped.
    static constexpr uint32_t s_MaxUndoStates = 40;

    typedef CUndo* (*CInstanceFunction)();
    typedef CObject* (*CGetCurrentLevelStateFunction)();

    CUndo();
    ~CUndo();
    CUndo(const CUndo&) = delete;
    CUndo& operator=(const CUndo&) = delete;

    // The editor that owns the document installs these (null removes them).
    static void SetInstanceFunctionPointer(CInstanceFunction function);
    static void SetGetCurrentLevelStateFunction(CGetCurrentLevelStateFunction function);
    // The active undo manager and the edited document; null when none is installed.
    static CUndo* Instance();
    static CObject* GetCurrentLevelState();
    // The next checkpoint of the active manager (if any) is never folded into the last one.
    static void ClearLastCheckpointReason();

    // Records a snapshot of the state before a change. A checkpoint with the same reason as
    // the last one (ignoring case, and not empty) is folded into it: nothing is recorded.
    void SetCheckPointForUndo(const CObject* state, const char* reason);
    // Records the last state seen when the document differs from it (checked on update).
    void SetAutomaticCheckpointIfDifferentThanLastCheckpoint(const CObject* document);

    // Swap the document with the next undo or redo state; false when there is none.
    bool Undo(CObject* document);
    bool Redo(CObject* document);
    bool CanUndo() const { return m_UndoPosition < m_States.GetCount(); }
    bool CanRedo() const { return m_UndoPosition > 0; }

    // The last state seen becomes a copy of the given one.
    void SetLastLevelState(const CObject* state);
    // The same, so that the current state is not recorded by the automatic checkpoint.
    void PreventCurrentStateFromBeingSavedAsUndoCheckpoint(const CObject* document);

private:
    // Swaps the document with the snapshot at index; false when no copy could be made.
    bool SwapWithState(CObject* document, uint32_t index);

    static CInstanceFunction s_InstanceFunctionPointer;
    static CGetCurrentLevelStateFunction s_GetCurrentLevelStateFunction;

    CJString m_LastCheckpointReason;
    CArrayOfOwnedPointers<CObject*> m_States;  // newest first
    uint32_t m_UndoPosition = 0;                // steps undone: states before it are redo states
    CObject* m_pLastState = nullptr;            // owned
};

// Built before a change of the edited document: records the state before it (when an undo
// manager and a document are installed) and, when it goes out of scope, makes the state after
// the change the reference for automatic checkpoints.
class CUndoCheckPoint {
public:
    // The reason is reasonStart followed by reasonEnd.
    explicit CUndoCheckPoint(const char* reasonStart, const char* reasonEnd = nullptr);
    ~CUndoCheckPoint();
    CUndoCheckPoint(const CUndoCheckPoint&) = delete;
    CUndoCheckPoint& operator=(const CUndoCheckPoint&) = delete;
};
