// Test helper for the host-file tests: file modes and scoped changes of environment variables
// (temporary folders and whole-file helpers are the shared ones of TempDataFolder.h).
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "TempDataFolder.h"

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
