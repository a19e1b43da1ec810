// A level set downloaded from the catalog: the checks its name and its bytes pass before it is
// stored, and storing it in the player's level-set folder ("Rounds/" of the user data folder).
#pragma once

#include <cstddef>

#include "game/core/RoundSet.h"
#include "runtime/JString.h"

class CRoundSet;

// The most characters a downloaded set's name may have (IsSafeLevelSetFileName, RoundSet.h, checks
// it as it checks the names of the sets the player makes).
constexpr unsigned int MaxDownloadedSetNameLength = MaxLevelSetNameLength;

// The body read in memory as a level-set file is read from the player's folder (compressed or
// plain text, as outside data: a fault fails the read, never the program), and refused when a
// level it holds is past the bounds of a level (game/core/LevelBounds.h). A new set owned by the
// caller, or null; *error (when given) then says why, and *refusedLevel (when given) whether it
// read as a set whose level was refused.
CRoundSet* ReadDownloadedLevelSet(const unsigned char* body, size_t length, CJString* error = nullptr,
                                  bool* refusedLevel = nullptr);

// The outcome of storing a download.
enum class EStoreLevelSet {
    eStored,
    eUnsafeName,    // IsSafeLevelSetFileName refused it
    eNotASet,       // the body does not read as a level set
    eRefusedLevel,  // it reads as a set, but a level it holds is past the bounds of a level
    eExists,        // a set file of that name (in any letter case) is already there: left alone
    eWriteFailed,
};

// Stores the body as "<name>.OrbalithQ" in the level-set folder when the name is safe, the body
// reads as a level set and no file of that name exists in any letter case: written to a temporary
// file in the folder (made when missing) and renamed into place. *levels receives the set's level
// count and *itemName (when given) the name the level-set list knows the new file by (its host
// path without the extension); *error (when given) says why a level was refused, naming it.
EStoreLevelSet StoreDownloadedLevelSet(const CJString& name, const unsigned char* body, size_t length,
                                       unsigned int* levels, CJString* itemName, CJString* error = nullptr);
