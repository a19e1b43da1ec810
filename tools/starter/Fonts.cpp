// The TrueType faces: DejaVu from Debian's fonts-dejavu-core, copied at generation with the
// package's copyright file. "!default.ttf" is DejaVu Sans (it holds the arrows and the fraction
// slash the controls draw).
#include "StarterTexts.h"

#include <fstream>
#include <iterator>

#include "DataFiles.h"

namespace {

struct CFontFile {
    const char* m_Source;  // in the package's font folder
    const char* m_Target;  // below the data folder
};

const CFontFile kFontFiles[] = {
    {"DejaVuSans.ttf", "Resources/!default.ttf"},
    {"DejaVuSans-Bold.ttf", "Resources/DejaVuSans-Bold.ttf"},
};

bool CopyHostFile(const std::string& from, const std::string& to, std::string* error)
{
    std::ifstream in(from, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        *error = from + ": cannot be read";
        return false;
    }
    if (bytes.empty()) {
        *error = from + ": missing or empty (install the Debian package fonts-dejavu-core)";
        return false;
    }
    if (!WriteDataFile(to, bytes)) {
        *error = to + ": the file could not be written";
        return false;
    }
    return true;
}

}  // namespace

bool CopyFontFiles(const std::string& fontFolder, const std::string& license, std::string* error)
{
    for (const CFontFile& file : kFontFiles)
        if (!CopyHostFile(fontFolder + "/" + file.m_Source, file.m_Target, error))
            return false;
    return CopyHostFile(license, "Licenses/DejaVu Fonts.txt", error);
}
