// The data generator: makes a complete data folder from the recipes of this folder.
#pragma once

#include <string>

struct CStarterOptions {
    std::string m_Output;       // the folder to fill (made when missing; should be empty)
    bool m_CheckOnly = false;   // list the recipes waiting for their classes; write nothing
    std::string m_FontFolder;   // where Debian's fonts-dejavu-core keeps the faces
    std::string m_FontLicense;  // and its copyright file
    std::string m_Self;         // the generator's own program, which captures the thumbnails
};

// 0 when the folder was made (or, with m_CheckOnly, listed); otherwise the reason was printed
// on the error stream.
int RunStarterData(const CStarterOptions& options);
