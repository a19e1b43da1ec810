// Linked into every test binary: the process gets a home and a user data folder of its own, a
// fresh temporary folder removed when the process ends, so nothing a test runs (the statistics
// store saves itself when the program ends) reads or writes the real user's files, and tests
// running side by side never share one.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

class CTestHome {
public:
    CTestHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbhome-XXXXXX").string();
        if (const char* made = mkdtemp(pattern.data())) {
            m_Path = made;
            const std::string share = m_Path + "/.local/share";
            std::error_code ignored;
            std::filesystem::create_directories(share, ignored);
            setenv("HOME", m_Path.c_str(), 1);
            setenv("XDG_DATA_HOME", share.c_str(), 1);
        }
    }
    // Destroyed after every function-static object made during the tests (those are made
    // later), so their last writes land here first.
    ~CTestHome()
    {
        if (m_Path.empty())
            return;
        std::error_code ignored;
        std::filesystem::permissions(m_Path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(m_Path, ignored);
    }

private:
    std::string m_Path;
};

CTestHome s_TestHome;

}  // namespace
