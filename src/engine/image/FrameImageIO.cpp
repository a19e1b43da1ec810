// CFrameImageIO: the handler registry, the common load road (read the whole file, rewrite an
// outdated source, decode, filter) and the load buffer.

#include "image/FrameImageIO.h"

#include <cstring>
#include <new>
#include <string>

#include "runtime/Fatal.h"
#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "image/Frame.h"
#include "image/FrameFilters.h"
#include "image/FrameStorage.h"
#include "runtime/HostFileReplacer.h"
#include "runtime/List.h"

// Turns an image file on disk into a filtered frame, and finds the handler that can read it.
// Prototypes in a registry are matched by extension, and callers get a fresh object carrying the
// full path to load from. A load reads the whole file into a shared buffer, lets the handler's
// virtual methods judge and decode the bytes, then runs a private copy of the filter chain on the
// result. Failures return false and leave their reason in one shared error text, which is cleared
// as each load starts.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CFrameImageIO, 1.0f)

void CFrameImageIO::AddProperties() {}

CFrameImageIO::CFrameImageIO() { InitProperties(); }

CFrameImageIO::~CFrameImageIO() { FreeProperties(); }

// The sides are tested first, so the 64-bit product cannot overflow. The byte limit is inclusive:
// 8192 x 8192 x 4 is exactly 0x10000000 and passes, while 8193 x 8192 is refused.
bool CFrameImageIO::IsAcceptableImageSize(uint64_t width, uint64_t height)
{
    return width <= kMaxImageSide && height <= kMaxImageSide && width * height * 4 <= kMaxImageBytes;
}

// ---- Last error ----

namespace {

// Whether a source image may be rewritten: the file layer's answer unless a test installs its own.
CFrameImageIO::CWritableCheck s_WritableCheck = &CFile::IsWritable;

}  // namespace

CFrameImageIO::CWritableCheck CFrameImageIO::SetWritableCheck(CWritableCheck check)
{
    const CWritableCheck previous = s_WritableCheck;
    // A null check becomes the file layer's own, so the pointer can be called without a test.
    s_WritableCheck = check ? check : &CFile::IsWritable;
    return previous;
}

namespace {

CJString& LastErrorText()
{
    // Built on first use, so the text exists even for a caller that runs during static
    // initialisation.
    static CJString s_Text;
    return s_Text;
}

// Files bigger than any image this engine accepts are not read at all.
constexpr int64_t kMaxImageFileSize = int64_t(CFrameImageIO::kMaxImageBytes) + (1 << 20);

}  // namespace

const CJString& CFrameImageIO::GetLastError() { return LastErrorText(); }

void CFrameImageIO::SetLastError(const char* text) { LastErrorText() = text ? text : ""; }

void CFrameImageIO::ClearLastError() { LastErrorText().Empty(); }

// ---- Registry ----

namespace {

CArrayPOD<CFrameImageIO*>& Registry()
{
    // Filled once, in a fixed order: the order decides which file wins a name lookup.
    static CArrayPOD<CFrameImageIO*> s_Handlers;
    static bool s_Filled = false;
    if (!s_Filled) {
        // Set before the handlers are registered: RegisterNewFileTypeHandler calls Registry()
        // itself, and a flag still false would start the filling again from inside.
        s_Filled = true;
        RegisterTGAFrameImageIO();
        RegisterPNGFrameImageIO();
    }
    return s_Handlers;
}

}  // namespace

void CFrameImageIO::RegisterNewFileTypeHandler(CFrameImageIO* handler)
{
    if (handler)
        Registry().Add(handler);
}

unsigned int CFrameImageIO::GetNumberOfRegisteredFileExtensions() { return Registry().GetCount(); }

const char* CFrameImageIO::GetRegisteredFileExtensionWithDot(unsigned int index)
{
    CArrayPOD<CFrameImageIO*>& handlers = Registry();
    return index < handlers.GetCount() ? handlers[index]->GetExtensionWithDot() : nullptr;
}

// The prototype only supplies its class info; the object returned is a new one, so setting its
// path or deleting it leaves the registry untouched.
CFrameImageIO* CFrameImageIO::CreateImageIOForExtension(const char* extension)
{
    if (!extension)
        return nullptr;
    for (CFrameImageIO* prototype : Registry()) {
        if (CJString(prototype->GetExtensionWithDot()).CompareNoCase(extension) != 0)
            continue;
        CObject* created = prototype->GetClassInfo()->New(__FILE__, __LINE__);
        if (CFrameImageIO* handler = TemplateSafeCast<CFrameImageIO>(created))
            return handler;
        // The created object is not an image handler, so it is freed here rather than leaked.
        delete created;
        return nullptr;
    }
    return nullptr;
}

CJString CFrameImageIO::MakeImagePath(const char* folder, const char* name, const char* extension)
{
    CJString path;
    if (folder && folder[0])
        path.MakePathName(CJString(folder), CJString(name ? name : ""));
    else
        path = name ? name : "";
    path += extension ? extension : "";
    return path;
}

CFrameImageIO* CFrameImageIO::CreateCompatibleImageIOForExtension(const char* folder, const char* name,
                                                                  const char* extension)
{
    CFrameImageIO* handler = CreateImageIOForExtension(extension);
    // The path takes the handler's own spelling of the extension: asking for ".tga" gives a name
    // ending in ".TGA".
    if (handler)
        handler->m_FullPath = MakeImagePath(folder, name, handler->GetExtensionWithDot());
    return handler;
}

CFrameImageIO* CFrameImageIO::CreateCompatibleImageIOForExistingFile(const char* folder, const char* name,
                                                                     unsigned int openFlags)
{
    CArrayPOD<CFrameImageIO*>& handlers = Registry();
    int found = -1;
    CJString foundPath;
    // The loop goes on after a hit, because only a full pass can reveal a second file of the same
    // name.
    for (unsigned int i = 0; i < handlers.GetCount(); ++i) {
        const CJString path = MakeImagePath(folder, name, handlers[i]->GetExtensionWithDot());
        if (!CFile::Exists(path.GetCharPtr(), openFlags))
            continue;
        if (found >= 0) {
            CJString text;
            text.Format("\"%s\" has more than one image file of the same name saved in the same directior.  The "
                        "game cannont tell which one you want.  Please delete or more one of them.",
                        foundPath.GetCharPtr());
            FatalSystemMessage("Fatal Error loading a frame", text.GetCharPtr());
        }
        found = int(i);
        foundPath = path;
    }
    if (found < 0)
        return nullptr;
    CFrameImageIO* handler = CreateImageIOForExtension(handlers[unsigned(found)]->GetExtensionWithDot());
    if (handler)
        handler->m_FullPath = foundPath;
    return handler;
}

// ---- Load buffer ----

unsigned char* CImageLoadFreeOnDeleteBuffer::GetBuffer(size_t size)
{
    // The old block is freed before the new one is requested, so its bytes are lost and earlier
    // pointers die whenever the buffer grows. After a request for 100 bytes, one for 60 returns
    // the same block and one for 150 replaces it. A failed allocation leaves null and capacity 0,
    // so the next call tries again.
    if (size > m_Capacity || !m_pData) {
        delete[] m_pData;
        m_pData = new (std::nothrow) unsigned char[size ? size : 1];
        m_Capacity = m_pData ? size : 0;
    }
    return m_pData;
}

// ---- Default operations ----

bool CFrameImageIO::Save(CFrame*, const char*, unsigned int) { return false; }

bool CFrameImageIO::SourceNeedsToBeResaved(const char*, unsigned int) { return false; }

bool CFrameImageIO::PrepareFrameForPixels(CFrame* frame, unsigned int width, unsigned int height, unsigned int depth)
{
    if (!frame || !IsAcceptableImageSize(width, height))
        return false;
    // A plain buffer of its own holding as many pixels is reused at its depth; a borrowed one
    // belongs to a file in memory and is never written.
    const bool reusable = frame->GetBuffer() && !frame->IsCompressed() &&
                          !(frame->GetFlags() & CFrame::kBorrowedBuffers) && frame->GetBytesPerPixel() != 0 &&
                          size_t(frame->GetWidth()) * frame->GetHeight() == size_t(width) * height &&
                          size_t(frame->GetScanWidth()) * frame->GetHeight() == size_t(width) * height;
    // Only the pixel count has to match: a 64 x 32 buffer serves a 32 x 64 image, both 2048
    // pixels. The scan width test rules out padded rows. The requested depth is not compared, so
    // after a true result a decoder must go by the frame's own depth.
    if (reusable) {
        frame->SetSize(width, height);
        frame->SetStates(width, 1);
        return true;
    }
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return false;
    frame->Initialize(width, height, depth);
    // An image with a zero side needs no buffer, so a missing one is a failure only when there are
    // pixels to hold.
    if (width && height && !frame->GetBuffer())
        return false;
    return frame->GetBitDepth() == depth;
}

bool CFrameImageIO::LoadAndProcessFrame(CFrame* frame, const CFrameFilter* filter, unsigned int openFlags)
{
    ClearLastError();
    if (!frame)
        return false;

    // The chain runs on a copy: callers keep theirs unchanged.
    const CFrameFilter* source = filter ? filter : CFrameStorage::GetDefaultFilter();
    CFrameFilter chain;
    // Copy brings over only the nodes after the head, so the head's depth to load has to be
    // carried across separately.
    chain.SetDepthToLoad(int(source->GetDepthToLoad()));
    source->Copy(&chain);

    const char* path = m_FullPath.GetCharPtr();
    CFile file;
    if (!file.Open(path, openFlags | FILE_READ)) {
        CJString text;
        text.Format("Cannot open the image \"%s\".", path);
        SetLastError(text.GetCharPtr());
        return false;
    }
    const int64_t length = file.GetLength();
    if (length <= 0 || length > kMaxImageFileSize) {
        CJString text;
        text.Format("The image \"%s\" is empty or too large.", path);
        SetLastError(text.GetCharPtr());
        return false;
    }
    // One buffer serves every load, so the bytes in data hold only until another load starts.
    static CImageLoadFreeOnDeleteBuffer s_LoadBuffer;
    unsigned char* data = s_LoadBuffer.GetBuffer(size_t(length));
    if (!data || file.Read(data, size_t(length)) != size_t(length)) {
        CJString text;
        text.Format("Cannot read the image \"%s\".", path);
        SetLastError(text.GetCharPtr());
        return false;
    }
    // The whole file is in memory now, and the handle is released before the source may be
    // replaced below.
    file.Close();
    // Reached only once the file has been read, so a failed open or read leaves the frame's
    // palette alone.
    frame->DeallocatePalette();

    const unsigned int depth = GetBitDepth(data, size_t(length));
    // A depth of 0 means the handler cannot read the file, and such a source is never rewritten.
    if (depth != 0 && SourceNeedsToBeResaved(path, openFlags)) {
        if (!s_WritableCheck(path, openFlags)) {
            CJString text;
            text.Format("'%s' is an uncompressed TGA and is write protected.", path);
            text += "  The game automatically creates compressed TGAs when it finds uncompressed ones.";
            text += "  This TGA was checked into source safe without being run in the game.";
            text += "  You need to check it out and re-run the game.";
            FatalSystemMessage("Fatal Error loading a frame", text.GetCharPtr());
        }
        // Rewritten whole through a temporary file: a failed decode or write keeps the source.
        CFrame rewritten;
        // Decodes into a separate frame that the chain never touches, so the source is saved with
        // unfiltered pixels. A failed save does not stop the load, which continues from the bytes
        // already in memory.
        if (ReadBitsFromBuffer(&rewritten, data, size_t(length), path, depth))
            Save(&rewritten, path, openFlags);
    }

    if (!ReadBitsFromBuffer(frame, data, size_t(length), path, depth)) {
        // A reason set by the decoder is kept; the general text fills in only when there is none.
        // This relies on the error being cleared at the start.
        if (GetLastError().IsEmpty()) {
            CJString text;
            text.Format("The image \"%s\" is damaged or of a kind that cannot be read.", path);
            SetLastError(text.GetCharPtr());
        }
        return false;
    }
    // The result is ignored because a filter also answers false when it merely does not apply,
    // such as a 32-bit filter on a 24-bit frame.
    chain.Filter(frame);
    // Cropping a frame with no set pixel drops its buffer, which counts as a failed load.
    if (!frame->GetBuffer()) {
        CJString text;
        text.Format("The image \"%s\" has no visible pixels.", path);
        SetLastError(text.GetCharPtr());
        return false;
    }
    return true;
}

// ---- Writing whole files ----

bool CFrameImageIO::WriteWholeFile(const char* path, unsigned int openFlags, const void* data, size_t size,
                                   bool durable)
{
    if (!path || !path[0])
        return false;
    // Names that come from data are checked before anything is opened or any folder is made.
    if ((openFlags & FILE_NAME_FROM_DATA) && !CFile::IsSafeRelativeName(path))
        return false;
    if (CFileBuf::IsFileBufFileName(path)) {
        CFile file;
        if (!file.Open(path, (openFlags & ~FILE_READ) | FILE_CREATE | FILE_WRITE))
            return false;
        const bool written = file.Write(data, size) == size;
        // CloseAndCheck stands first so that the file is closed even when the write fell short.
        return file.CloseAndCheck() && written;
    }
    const unsigned int flags = openFlags | CFile::GetAdditionalFlagsFromPathName(path, openFlags);
    std::string host = CFile::MakeBasePathName(path, flags).GetCharPtr();
    // The folder split below looks only for '/', so backslashes are turned first.
    for (char& c : host)
        if (c == '\\')
            c = '/';
    if (host.empty())
        return false;
    // The file (or its folder) may exist under another letter case: replace that one.
    findFileCase(host.data());
    if (openFlags & FILE_MAKE_FOLDERS) {
        const size_t slash = host.rfind('/');
        // For "art/ui/a.tga" this makes "art/ui". A slash at position 0 is the root and needs no
        // folder made.
        if (slash != std::string::npos && slash > 0)
            CreateDirectoryRecursive(host.substr(0, slash).c_str());
    }
    return CHostFileReplacer::ReplaceWith(host.c_str(), data, size, durable);
}
