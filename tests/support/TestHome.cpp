// Linked into every test binary: the process gets a home and a user data folder of its own, a
// fresh temporary folder removed when the process ends, so nothing a test runs (the statistics
// store saves itself when the program ends) reads or writes the real user's files, and tests
// running side by side never share one.
#include <stdlib.h>

#include "TempDataFolder.h"

namespace {

class CTestHome {
public:
    CTestHome()
    {
        if (!m_Folder.IsValid())
            return;
        const std::string share = m_Folder / ".local/share";
        std::error_code ignored;
        std::filesystem::create_directories(share, ignored);
        setenv("HOME", m_Folder.Path().c_str(), 1);
        setenv("XDG_DATA_HOME", share.c_str(), 1);
    }

private:
    // Removed after every function-static object made during the tests (those are made later),
    // so their last writes land here first.
    CTempFolder m_Folder{"orbhome"};
};

CTestHome s_TestHome;

}  // namespace
