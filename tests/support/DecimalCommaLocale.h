// CDecimalCommaLocale: puts a locale whose decimal separator is a comma in force for LC_NUMERIC
// (an installed one, or one built into a temporary folder when the locale sources are there),
// so a test can show that number texts never depend on the process locale. Leave() (or the
// destructor) puts the C locale back.
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>
#include <unistd.h>

class CDecimalCommaLocale {
public:
    CDecimalCommaLocale()
    {
        m_InForce = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        if (!m_InForce) {
            char pattern[] = "/tmp/decimal-comma-locale-XXXXXX";
            if (mkdtemp(pattern)) {
                m_Folder = pattern;
                const std::string command = "localedef -i de_DE -f UTF-8 " + m_Folder + "/de_DE.UTF-8 >/dev/null 2>&1";
                if (std::system(command.c_str()) == 0) {
                    setenv("LOCPATH", m_Folder.c_str(), 1);
                    m_InForce = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
                }
            }
        }
    }
    ~CDecimalCommaLocale() { Leave(); }
    CDecimalCommaLocale(const CDecimalCommaLocale&) = delete;
    CDecimalCommaLocale& operator=(const CDecimalCommaLocale&) = delete;

    bool IsInForce() const { return m_InForce; }
    // What the C library's own formatting makes of 0.5 now ("0,5" while the locale is in force).
    static std::string PrintHalf()
    {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 0.5);
        return text;
    }

    void Leave()
    {
        std::setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
        if (!m_Folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_Folder, ignored);
            m_Folder.clear();
        }
        m_InForce = false;
    }

private:
    bool m_InForce = false;
    std::string m_Folder;
};
