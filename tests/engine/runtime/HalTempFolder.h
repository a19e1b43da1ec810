// Test helper for the host-file tests: a fresh temporary folder removed afterwards, small
// file helpers, and scoped changes of environment variables.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

class CHalTempFolder {
public:
    CHalTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbhal-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        m_Path = made ? made : "";
    }
    ~CHalTempFolder()
    {
        std::error_code ignored;
        // Read-only files and folders made by a test must not stop the clean-up.
        std::filesystem::permissions(m_Path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_Path, ignored);
    }
    CHalTempFolder(const CHalTempFolder&) = delete;
    CHalTempFolder& operator=(const CHalTempFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string operator/(const std::string& relative) const { return m_Path + "/" + relative; }

    // Writes a file (folders made as needed) and returns its full path.
    std::string Write(const std::string& relative, const std::string& bytes) const
    {
        std::string full = *this / relative;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }

private:
    std::string m_Path;
};

inline std::string HalReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline unsigned HalFileMode(const std::string& path)
{
    struct stat st{};
    if (stat(path.c_str(), &st) != 0)
        return 0;
    return unsigned(st.st_mode & 07777);
}

// Sets (or, with null, unsets) an environment variable for the scope.
class CHalScopedEnv {
public:
    CHalScopedEnv(const char* name, const char* value) : m_Name(name)
    {
        if (const char* old = std::getenv(name))
            m_Old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~CHalScopedEnv()
    {
        if (m_Old)
            setenv(m_Name.c_str(), m_Old->c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }
    CHalScopedEnv(const CHalScopedEnv&) = delete;
    CHalScopedEnv& operator=(const CHalScopedEnv&) = delete;

private:
    std::string m_Name;
    std::optional<std::string> m_Old;
};
