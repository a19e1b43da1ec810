// CFrameImageIO: the base of the image-file handlers that read a whole TGA, PNG or JPEG file
// into a CFrame (and write some back), with the registry of handlers by extension.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/JString.h"
#include "object/Object.h"

class CFrame;
class CFrameFilter;

class CFrameImageIO : public CObject {
    DECLARE_PERSISTENT_CLASS(CFrameImageIO, CObject)
public:
    CFrameImageIO();
    ~CFrameImageIO() override;

    // Pixel data of more than this many bytes (at 4 bytes a pixel) is refused before anything
    // is allocated; frames are also limited to 65535 pixels a side.
    static constexpr uint64_t kMaxImageBytes = 0x10000000u;  // 256 MiB
    static constexpr unsigned int kMaxImageSide = 65535;
    // Whether an image of the size fits the limits above.
    static bool IsAcceptableImageSize(uint64_t width, uint64_t height);

    // ---- Operations each handler gives ----
    // Reads the file at the full path, converts it and runs the chain (the default chain
    // when null). False when the file cannot be read or decoded.
    virtual bool LoadAndProcessFrame(CFrame* frame, const CFrameFilter* filter, unsigned int openFlags);
    // True when the source must be read on every load.
    virtual bool MustAlwaysLoadFromSource() { return false; }
    // ".TGA", ".PNG", ".JPG".
    virtual const char* GetExtensionWithDot() = 0;
    // Writes the frame; false when not supported or the write failed.
    virtual bool Save(CFrame* frame, const char* path, unsigned int openFlags);
    // True when the source file (found with the open flags) should be rewritten by Save
    // before use.
    virtual bool SourceNeedsToBeResaved(const char* path, unsigned int openFlags);
    // Decodes a file held in memory into the frame at the depth; non-zero on success.
    virtual unsigned int ReadBitsFromBuffer(CFrame* frame, const unsigned char* data, size_t length,
                                            const char* path, unsigned int depth) = 0;
    // The depth the file's pixels carry (24 or 32), or 0 when this handler cannot read it.
    virtual unsigned int GetBitDepth(const unsigned char* data, size_t length) = 0;

    // Save with the handler's full path.
    bool Save(CFrame* frame, unsigned int openFlags) { return Save(frame, m_FullPath.GetCharPtr(), openFlags); }

    const CJString& GetFullPath() const { return m_FullPath; }
    void SetFullPath(const CJString& path) { m_FullPath = path; }

    // ---- Registry of handlers (".TGA" then ".PNG") ----
    // Appends a prototype (not owned; it lives until exit).
    static void RegisterNewFileTypeHandler(CFrameImageIO* handler);
    static unsigned int GetNumberOfRegisteredFileExtensions();
    // ".TGA", ".PNG"; null past the end.
    static const char* GetRegisteredFileExtensionWithDot(unsigned int index);
    // A new handler (the caller deletes it) of the first registered handler whose extension
    // equals the given one ignoring case, dot included; null when none does.
    static CFrameImageIO* CreateImageIOForExtension(const char* extension);
    // As above, with the full path set to folder/name plus the handler's extension (without
    // folder: name and extension).
    static CFrameImageIO* CreateCompatibleImageIOForExtension(const char* folder, const char* name,
                                                              const char* extension);
    // The handler of the image file that exists for folder/name, trying the registered
    // extensions in order; null when there is none. Two image files of one name are fatal.
    static CFrameImageIO* CreateCompatibleImageIOForExistingFile(const char* folder, const char* name,
                                                                 unsigned int openFlags);

    // Replaces the file (named as for an open with the flags) by the bytes through a temporary
    // file beside it, so a failed write leaves the old file whole; with FILE_MAKE_FOLDERS missing
    // folders are made. Memory-buffer names are written through the file layer.
    // Not durable: the disk is not waited for (caches rebuilt from their sources after a crash).
    static bool WriteWholeFile(const char* path, unsigned int openFlags, const void* data, size_t size,
                               bool durable = true);

    // Whether the source image at the path (found with the open flags) may be rewritten; a
    // plain TGA that may not is fatal. Tests install their own check (null restores the file
    // layer's); answers the previous one.
    using CWritableCheck = bool (*)(const char* path, unsigned int openFlags);
    static CWritableCheck SetWritableCheck(CWritableCheck check);

    // Why the last load or decode failed (empty after a success); shown by the frame list.
    static const CJString& GetLastError();
    static void SetLastError(const char* text);
    static void ClearLastError();

protected:
    // Folder and name joined with "/" (just the name without folder), plus the extension.
    static CJString MakeImagePath(const char* folder, const char* name, const char* extension);
    // The frame's data as a plain buffer the decoders may fill: reused when it is a plain,
    // owned buffer of the same pixel count, else allocated at the depth. The frame takes the
    // size. False when the depth is not 8, 16, 24 or 32 or memory cannot be had.
    static bool PrepareFrameForPixels(CFrame* frame, unsigned int width, unsigned int height, unsigned int depth);

    CJString m_FullPath;
};

// Holds each file while it is decoded; grows to the largest file seen and is freed at exit.
class CImageLoadFreeOnDeleteBuffer {
public:
    CImageLoadFreeOnDeleteBuffer() = default;
    ~CImageLoadFreeOnDeleteBuffer() { delete[] m_pData; }
    CImageLoadFreeOnDeleteBuffer(const CImageLoadFreeOnDeleteBuffer&) = delete;
    CImageLoadFreeOnDeleteBuffer& operator=(const CImageLoadFreeOnDeleteBuffer&) = delete;

    // Room for size bytes (a larger request frees and reallocates); null when it cannot be had.
    unsigned char* GetBuffer(size_t size);
    size_t GetCapacity() const { return m_Capacity; }

private:
    unsigned char* m_pData = nullptr;
    size_t m_Capacity = 0;
};

// Register the built-in handlers; the registry calls them once, TGA first.
void RegisterTGAFrameImageIO();
void RegisterPNGFrameImageIO();
