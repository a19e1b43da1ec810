// What every fuzz target shares: the process set-up and memory streams over the input.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "FuzzTarget.h"
#include "runtime/Fatal.h"
#include "runtime/File.h"
#include "runtime/MemFile.h"
#include "text/FontList.h"

namespace OrbFuzz {

namespace {

[[noreturn]] void AbortOnFatal(int) { std::abort(); }

}  // namespace

void Init()
{
    static bool s_Done = false;
    if (s_Done)
        return;
    // Set before the work, so a set-up that fails part way is not tried again. Some targets call
    // Init too, and the flag keeps those calls from making a second folder.
    s_Done = true;
    // The replay test installs its own handler first; libFuzzer binaries get the abort.
    FatalExitHandler previous = SetFatalExitHandler(&AbortOnFatal);
    // A handler found in place is put back, so the abort stays only where there was none. The
    // replay test swaps in its throwing handler after calling Init, and the flag above keeps later
    // calls from touching it.
    if (previous)
        SetFatalExitHandler(previous);

    // Readers that name files find an empty data folder of their own, never the user's.
    std::string pattern = (std::filesystem::temp_directory_path() / "orbfuzz-XXXXXX").string();
    // mkdtemp replaces the X characters inside pattern itself, hence the writable string, and
    // returns null on failure. The folders and fonts are then left alone and only the handler is
    // set up.
    if (const char* made = mkdtemp(pattern.data())) {
        const std::string root = made;
        for (const char* folder : {"data", "game", "user", "desktop"})
            std::filesystem::create_directories(root + "/" + folder);
        // Fonts need the shipped faces, as the game has them (the list of faces is made once per
        // process, so a target that starts the whole game finds its faces there too).
        std::error_code ignored;
        std::filesystem::create_directories(root + "/data/Resources/Fonts", ignored);
        for (const auto& entry : std::filesystem::directory_iterator(std::string(ORB_DATA_DIR) + "/Resources", ignored))
            if (entry.path().extension() == ".ttf")
                std::filesystem::copy_file(entry.path(), root + "/data/Resources/" + entry.path().filename().string(),
                                           ignored);
        CFile::CloseDataPath();
        CFile::SetGameBasePrefix((root + "/game/").c_str());
        CFile::SetUserBasePrefix((root + "/user/").c_str());
        CFile::SetDesktopBasePrefix((root + "/desktop/").c_str());
        CFile::SetDataPath((root + "/data").c_str(), CFile::DontPrintToLoadOrderLog, CFile::DontSearchMasterArchives,
                           CFile::DontMountDataFolderZips);
        // Must follow the copies and SetDataPath, because the faces are listed once and later ones
        // would be missed.
        BuildFontLists();
        // atexit takes a plain function without captures, so the path has to be static. It is
        // constructed before the handler is registered, so it is destroyed only after the handler
        // has run.
        static std::string s_Root = root;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(s_Root, ignored);
        });
    }
}

void Require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "Broken promise: %s\n", what);
    FatalExit(-2);
}

bool WriteHostFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    // fclose comes first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may fail to reach the disk only then.
    return std::fclose(f) == 0 && written;
}

std::string ShippedDataPath(const char* relative) { return std::string(ORB_DATA_DIR) + "/" + relative; }

std::string ReadHostFile(const std::string& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof(chunk), f)) > 0)
            bytes.append(chunk, got);
        std::fclose(f);
    }
    return bytes;
}

std::string UserPath(const char* name)
{
    CJString path;
    CFile::MakeBasePathName(&path, name, FILE_BASE_USER);
    return path.GetCharPtr();
}

bool OpenMemory(CFile& file, const uint8_t* data, size_t size)
{
    // The size is narrowed to 32 bits below; without this limit 0x100000001 would become 1.
    if (size > 0xFFFFFFF0u)
        return false;
    // A heap block of exactly the input's size lets an address sanitizer notice a read past the
    // end; empty input still gets one byte.
    unsigned char* copy = new unsigned char[size ? size : 1];
    if (size)
        std::memcpy(copy, data, size);
    return file.Open(new CMemFileBuf(copy, uint32_t(size), true), FILE_READ);
}

}  // namespace OrbFuzz

#include "object/ClassInfoList.h"
#include "object/Object.h"
#include "object/ObjectStream.h"

namespace OrbFuzz {

namespace {

std::string WriteObject(CObject& object, bool references, bool binary)
{
    CObjectStream stream;
    stream.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE,
                references ? CObjectStream::eReferencesOn : CObjectStream::eReferencesOff);
    if (binary)
        object.WriteBin(&stream);
    else
        object.WriteAscii(&stream, true);
    // Bytes still held in the stream must reach the buffer before its length is read. The result
    // is copied by length, so zero bytes in the binary form survive.
    stream.Flush();
    CMemFileBuf* buffer = static_cast<CMemFileBuf*>(stream.GetFileBuf());
    return std::string(reinterpret_cast<const char*>(buffer->GetData()), size_t(buffer->GetLength()));
}

}  // namespace

std::string WriteObjectText(CObject& object, bool references) { return WriteObject(object, references, false); }

std::string WriteObjectBinary(CObject& object, bool references) { return WriteObject(object, references, true); }

CObject* NewObjectOfClass(const char* name) { return GetClassInfoList()->New(name, nullptr, 0, false); }

}  // namespace OrbFuzz

#include "blit/BlitNormal.h"
#include "image/Frame.h"
#include "image/FrameStorage.h"

namespace OrbFuzz {

CFrame* NewSeedFrame(unsigned int depth, bool runLength)
{
    CFrame* frame = new CFrame;
    frame->Initialize(13, 7, 32);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x) {
            // Clear pixels fall on diagonals, at x = 0, 5 and 10 in row 0 and x = 4 and 9 in row
            // 1, so each row mixes clear and drawn runs.
            const bool clear = (x + y) % 5 == 0;
            CColor color(uint8_t(x * 19), uint8_t(y * 31), uint8_t(200 - x * 7), clear ? 0 : uint8_t(128 + x * 9));
            frame->FillBox(x, y, x + 1, y + 1, color);
        }
    frame->SetUpperLeftOffset(-6, -3);
    CFrameStorage::FilterCompressedFrame(frame, false, runLength, depth);
    return frame;
}

void UseFrame(const CFrame& frame)
{
    if (frame.GetWidth() == 0 || frame.GetHeight() == 0)
        return;
    CFrame copy;
    copy.Initialize(&frame);
    CFrame target;
    target.Initialize(40, 24, 32);
    // Division truncates towards zero, so the positions are (-5, -2), (0, 0) and (17, 8), the
    // first with negative coordinates.
    for (const int at : {-5, 0, 17})
        target.Blit(&frame, at, at / 2, &BlitNormal);
    CColor color;
    frame.PPoint(frame.GetUpperLeftOffsetX(), frame.GetUpperLeftOffsetY(), &color);
}

}  // namespace OrbFuzz
