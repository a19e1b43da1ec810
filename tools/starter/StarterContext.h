// What the data generator is making at the moment (file and key), so that a fatal stop inside
// the engine can say where it happened.
#pragma once

#include <string>

class CStarterContext {
public:
    static void SetFile(const std::string& file) { File() = file; }
    static void SetKey(const std::string& key) { Key() = key; }
    // "file" or "file, key \"Key\""; empty outside any item.
    static std::string Describe()
    {
        if (File().empty())
            return std::string();
        return Key().empty() ? File() : File() + ", key \"" + Key() + "\"";
    }

private:
    static std::string& File()
    {
        static std::string s_File;
        return s_File;
    }
    static std::string& Key()
    {
        static std::string s_Key;
        return s_Key;
    }
};
