// The name contract: every item the program fetches by name from the shipped data, with the
// list it comes from, how it is looked up and the first issue whose code needs it. The data
// tests check that the generated data answers every row exactly.
#pragma once

#include <vector>

enum class CLookupKind {
    eNone,        // item 0 of a list that treats index 0 as "none"
    eFindNoFail,  // looked up with the fatal lookup: a missing item ends the program
    eFind,        // looked up and used when present
};

struct CNameContractEntry {
    const char* m_List;  // the list's registry name ("Frames", "Fonts", "Sound List" ...)
    const char* m_Name;  // exactly as the code fetches it
    CLookupKind m_Kind;
    int m_FirstIssue;    // the issue whose code first fetches it
    // A sequence that sprites collide with: its frames must load as uncompressed 32-bit frames,
    // the only plain frames whose pixels the sprite pixel test reads (by their alpha).
    bool m_Collides = false;
};

const std::vector<CNameContractEntry>& NameContract();
