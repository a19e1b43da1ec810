// Undo and redo over whole-object snapshots.
#include "object/Undo.h"

#include "object/Object.h"

// Undo here exchanges the document's contents with a stored clone, so one array serves both
// directions: entries before m_UndoPosition are redo states, the rest undo states. CUndoCheckPoint
// stores the state before an edit and, at the end of its scope, refreshes m_pLastState. The
// automatic check compares the document with m_pLastState to catch changes that made no
// checkpoint. The manager and the document are reached through two installed functions, and
// without them a checkpoint does nothing.
CUndo::CInstanceFunction CUndo::s_InstanceFunctionPointer = nullptr;
CUndo::CGetCurrentLevelStateFunction CUndo::s_GetCurrentLevelStateFunction = nullptr;

CUndo::CUndo() = default;

CUndo::~CUndo()
{
    delete m_pLastState;
    m_pLastState = nullptr;
}

void CUndo::SetInstanceFunctionPointer(CInstanceFunction function) { s_InstanceFunctionPointer = function; }

void CUndo::SetGetCurrentLevelStateFunction(CGetCurrentLevelStateFunction function)
{
    s_GetCurrentLevelStateFunction = function;
}

CUndo* CUndo::Instance() { return s_InstanceFunctionPointer ? s_InstanceFunctionPointer() : nullptr; }

CObject* CUndo::GetCurrentLevelState()
{
    return s_GetCurrentLevelStateFunction ? s_GetCurrentLevelStateFunction() : nullptr;
}

void CUndo::ClearLastCheckpointReason()
{
    if (CUndo* undo = Instance())
        undo->m_LastCheckpointReason.Empty();
}

void CUndo::SetCheckPointForUndo(const CObject* state, const char* reason)
{
    if (!state)
        return;
    const CJString reasonText(reason ? reason : "");
    // Dragging or typing sends one checkpoint per step: they all undo together.
    if (m_LastCheckpointReason.ContainsSomething() && m_LastCheckpointReason.CompareNoCase(reasonText) == 0)
        return;
    // Cloned before anything is altered, so a failed clone leaves the history and the last reason
    // as they were.
    CObject* snapshot = state->CloneObject(__FILE__, __LINE__);
    if (!snapshot)
        return;
    m_LastCheckpointReason = reasonText;
    // A new change makes the undone states unreachable.
    while (m_UndoPosition > 0) {
        // Redo states sit at the front, so index 0 is removed once per undone step: with
        // m_UndoPosition 2, the first two entries go.
        m_States.DestroyByIndex(0);
        --m_UndoPosition;
    }
    m_States.InsertAt(0, snapshot);
    while (m_States.GetCount() > s_MaxUndoStates)
        m_States.DestroyByIndex(m_States.GetCount() - 1);
}

void CUndo::SetAutomaticCheckpointIfDifferentThanLastCheckpoint(const CObject* document)
{
    if (!document)
        return;
    // The first call has nothing to compare with and only takes the reference copy.
    if (!m_pLastState) {
        SetLastLevelState(document);
        return;
    }
    if (m_pLastState->IsSame(document))
        return;
    // An empty reason never folds: every automatic checkpoint is kept.
    SetCheckPointForUndo(m_pLastState, "");
    // Must follow the checkpoint, which clones the old m_pLastState; this call deletes it.
    SetLastLevelState(document);
}

bool CUndo::SwapWithState(CObject* document, uint32_t index)
{
    CObject* current = document->CloneObject(__FILE__, __LINE__);
    if (!current)
        return false;
    // The current state is already cloned, so undo can be reversed. The contents are copied into
    // the same document object, and pointers to it stay valid.
    document->Copy(m_States[index]);
    delete m_States[index];
    m_States[index] = current;
    // Without this the next automatic check would take the undo itself for a new change.
    SetLastLevelState(document);
    return true;
}

bool CUndo::Undo(CObject* document)
{
    if (!document || !CanUndo())
        return false;
    // With states [B, A] and document C, the first undo gives document B and [C, A], the second
    // document A and [C, B]; a redo then swaps index 1 and brings B back.
    if (!SwapWithState(document, m_UndoPosition))
        return false;
    ++m_UndoPosition;
    return true;
}

bool CUndo::Redo(CObject* document)
{
    if (!document || !CanRedo())
        return false;
    if (!SwapWithState(document, m_UndoPosition - 1))
        return false;
    --m_UndoPosition;
    return true;
}

void CUndo::SetLastLevelState(const CObject* state)
{
    // Cloned before the old one goes: the state given may be the last state itself.
    CObject* copy = state ? state->CloneObject(__FILE__, __LINE__) : nullptr;
    delete m_pLastState;
    m_pLastState = copy;
}

void CUndo::PreventCurrentStateFromBeingSavedAsUndoCheckpoint(const CObject* document)
{
    if (document)
        SetLastLevelState(document);
}

CUndoCheckPoint::CUndoCheckPoint(const char* reasonStart, const char* reasonEnd)
{
    CUndo* undo = CUndo::Instance();
    CObject* document = CUndo::GetCurrentLevelState();
    if (!undo || !document)
        return;
    CJString reason(reasonStart ? reasonStart : "");
    if (reasonEnd)
        reason += reasonEnd;
    undo->SetCheckPointForUndo(document, reason.GetCharPtr());
}

CUndoCheckPoint::~CUndoCheckPoint()
{
    // Looked up afresh, since either may have been replaced or removed during the scope.
    CUndo* undo = CUndo::Instance();
    CObject* document = CUndo::GetCurrentLevelState();
    if (undo && document)
        undo->SetLastLevelState(document);
}
