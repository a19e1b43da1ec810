#include "ClassCheck.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "object/ClassInfo.h"
#include "object/ClassInfoList.h"
#include "object/Object.h"
#include "object/ObjectStream.h"
#include "runtime/MemFile.h"

namespace {

std::string StreamBytes(CObjectStream& stream)
{
    stream.Flush();
    std::string bytes(size_t(stream.GetLength()), '\0');
    stream.SeekAbsolute(0);
    if (!bytes.empty())
        stream.Read(bytes.data(), uint32_t(bytes.size()));
    return bytes;
}

void OpenWriter(CObjectStream& stream) { stream.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, CObjectStream::eReferencesOff); }

std::vector<void (*)()>& SetUpFunctions()
{
    static std::vector<void (*)()> s_Functions;
    return s_Functions;
}

}  // namespace

CClassCheckSetUp::CClassCheckSetUp(void (*function)()) { SetUpFunctions().push_back(function); }

void RunClassCheckSetUps()
{
    for (void (*function)() : SetUpFunctions())
        function();
}

bool WriteDefaultObjectForms(CClassInfo* record, std::string* text, std::string* binary)
{
    if (!record || record->IsAbstract())
        return false;
    CObject* object = record->New(__FILE__, __LINE__);
    if (!object)
        return false;
    object->ResetToDefault();
    {
        CObjectStream stream;
        OpenWriter(stream);
        object->WriteAscii(&stream, true);
        *text = StreamBytes(stream);
    }
    {
        CObjectStream stream;
        OpenWriter(stream);
        object->WriteBin(&stream);
        *binary = StreamBytes(stream);
    }
    delete object;
    return true;
}

std::vector<std::string> FindImplementedClassesMissingFromTheList(const std::vector<std::string>& folders)
{
    static const std::regex s_Implement(R"(^\s*IMPLEMENT_(?:ABSTRACT_)?PERSISTENT_CLASS\(\s*([A-Za-z_][A-Za-z_0-9]*))");
    std::set<std::string> missing;
    CClassInfoList* list = GetClassInfoList();
    for (const std::string& folder : folders) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() != ".cpp")
                continue;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                std::smatch match;
                if (std::regex_search(line, match, s_Implement) && !list->Find(match[1].str().c_str(), nullptr))
                    missing.insert(match[1].str() + " (" + entry.path().filename().string() + ")");
            }
        }
        if (error)
            missing.insert("folder cannot be read: " + folder);
    }
    return {missing.begin(), missing.end()};
}
