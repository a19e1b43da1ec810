// Where a sequence's frames come from: its folder of images and "Properties.txt" (or a single
// image), the build through the load chain, the ".Sequence" cache with its atlas, the rules that
// decide a rebuild, and the delete-and-rebuild after an option changed in the editor.
#include <algorithm>
#include <vector>

#include "blit/BlitNormal.h"
#include "blit/BlitTypeList.h"
#include "runtime/Fatal.h"
#include "runtime/File.h"
#include "image/FrameFilters.h"
#include "image/FrameImageIO.h"
#include "image/FrameStorage.h"
#include "runtime/Hal.h"
#include "object/ListProperty.h"
#include "runtime/MemFile.h"
#include "object/ObjectStream.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyDeclaration.h"
#include "object/PObjectProperty.h"
#include "object/PropertyTypes.h"
#include "object/SaveHack.h"
#include "image/Sequence.h"
#include "runtime/SystemSurfacePrinter.h"
#include "runtime/VirtualArray.h"
#include "runtime/ZLibCompressor.h"

// Turns a folder of images, or a single image, into a sequence's frames and keeps the result in a
// cache file. LoadIfFailBuildNative is the way in: it reads the cache when NeedRebuild finds
// nothing newer, and otherwise builds from the images. A build reads the properties, picks and
// filters the images, packs the frames side by side into one atlas, saves that and reads it back,
// so built and cached frames come out of the same code. The cache holds compressed text, with the
// sequence's properties and then the frame rectangles, followed by the atlas; writer and reader
// must keep that order. SimpleSequenceDeleteAndRebuild runs the same path again after saving
// changed properties.
IMPLEMENT_PERSISTENT_CLASS(CFrameInfo, 3.0f)
IMPLEMENT_PERSISTENT_CLASS(CSequenceFrameInfoList, 2.0f)

namespace {

// Sequence folders and file names come from the data: they must stay inside the data folder.
constexpr unsigned int kDataNameFlags = FILE_NAME_FROM_DATA;
constexpr const char* kFatalTitle = "Fatal Error loading a sequence";

// Set while a delete-and-rebuild runs, so that the setters it triggers do not start another.
bool s_DeleteAndRebuildRunning = false;

// folder + "/" + name, or just name without a folder.
CJString JoinPath(const char* folder, const CJString& name)
{
    // A null or empty folder adds no slash, so names at the top of the data folder stay relative.
    if (!folder || !folder[0])
        return name;
    CJString joined(folder);
    joined += "/";
    joined += name;
    return joined;
}

// "<path>/-<name>": the folder of a folder sequence, or the single image without extension.
CJString DashName(const char* path, const char* name)
{
    return JoinPath(path, CJString("-") + (name ? name : ""));
}

// For "Units" and "Walk" this gives "Units/-Walk/Properties.txt", or "Units/Walk.txt" for a single
// image, where the dash is left off. SimpleSequenceDeleteAndRebuild takes these names apart again,
// so both must change together.
CJString PropertiesFileName(const char* path, const char* name, bool singleFile)
{
    if (singleFile)
        return JoinPath(path, CJString(name) + ".txt");
    CJString file = DashName(path, name);
    file += "/Properties.txt";
    return file;
}

// Sets LastPropertyFileOpened for one read and puts the old name back.
class CLastPropertyFileScope {
public:
    explicit CLastPropertyFileScope(const CJString& path) : m_Saved(LastPropertyFileOpened)
    {
        LastPropertyFileOpened = path;
    }
    ~CLastPropertyFileScope() { LastPropertyFileOpened = m_Saved; }
    // A copy would put the old name back a second time, at the wrong moment.
    CLastPropertyFileScope(const CLastPropertyFileScope&) = delete;
    CLastPropertyFileScope& operator=(const CLastPropertyFileScope&) = delete;

private:
    CJString m_Saved;
};

// Collects the image names of a sequence folder; a name found on disk and in an archive
// counts once.
class CSourceNameCollector : public CEnumerateFilesCallback {
public:
    int GetCount() override { return int(m_Names.size()); }
    void ProcessFileCallBack(const char* name, CFileInfo*) override { m_Names.emplace_back(name); }
    // Compares without regard to case, so "Walk01.tga" and "WALK01.TGA" count as the same image.
    bool IsFileNameInList(const char* name) override
    {
        for (const CJString& held : m_Names)
            if (held.CompareNoCase(name) == 0)
                return true;
        return false;
    }

    std::vector<CJString> m_Names;
};

// One source image: the folder it lies in and its name without extension.
struct CSourceImage {
    // Kept apart from the name because the image handler is looked up by folder and name.
    CJString m_Folder;
    CJString m_Name;
};

CFrameFilter::FilterType ConversionDepthFilter(unsigned int flags)
{
    return (flags & CSequence::kDoDither) ? CFrameFilter::FilterType_ChangeDepthDither
                                          : CFrameFilter::FilterType_ChangeDepth;
}

// Opened for reading as well as writing, because a build that cannot save its cache reads the same
// stream back.
bool OpenMemoryStream(CFile* file) { return file->Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE | FILE_READ); }

}  // namespace

// ======================================================================================
// The cache records
// ======================================================================================

void CFrameInfo::AddProperties()
{
    // The rectangle is the frame's place in the atlas, with right and bottom exclusive: left 10
    // and right 16 make a width of 6. The offsets put the cut-out frame back in its place relative
    // to the hot spot.
    auto d = Declare<CFrameInfo>();
    d.Int("Left", &CFrameInfo::m_Left).Editable(eNotEditable);
    d.Int("Top", &CFrameInfo::m_Top).Editable(eNotEditable);
    d.Int("Right", &CFrameInfo::m_Right).Editable(eNotEditable);
    d.Int("Bottom", &CFrameInfo::m_Bottom).Editable(eNotEditable);
    d.Int("UpperLeftXOffset", &CFrameInfo::m_UpperLeftXOffset).Editable(eNotEditable);
    d.Int("UpperLeftYOffset", &CFrameInfo::m_UpperLeftYOffset).Editable(eNotEditable);
}

CFrameInfo::CFrameInfo() { InitProperties(); }

CFrameInfo::~CFrameInfo() { FreeProperties(); }

void CSequenceFrameInfoList::AddProperties()
{
    auto d = Declare<CSequenceFrameInfoList>();
    // An entry's index is its slot number. A null entry stands for an empty slot, so later frames
    // keep their numbers.
    d.PropertyArray("Frame Infos", &CSequenceFrameInfoList::m_NumChildren, &CSequenceFrameInfoList::m_ChildList,
                    CPObjectElement<CFrameInfo>("Frame Info").Editable(eNotEditable))
        .Editable(eEditableDisabled);
    d.Bool("WasRLE", &CSequenceFrameInfoList::m_WasRLE).Editable(eNotEditable);
    d.Uint("Flags", &CSequenceFrameInfoList::m_Flags).Editable(eNotEditable);
    d.List("Blit Type", &CSequenceFrameInfoList::m_BlitType, CBlitTypeList::Instance()).Editable(eNotEditable);
    d.Float("FPS", &CSequenceFrameInfoList::m_FPS).Editable(eNotEditable);
}

CSequenceFrameInfoList::CSequenceFrameInfoList() { InitProperties(); }

CSequenceFrameInfoList::~CSequenceFrameInfoList() { FreeProperties(); }

void CSequenceFrameInfoList::ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream)
{
    // The key "BlitType" carries a plain number, unlike the declared "Blit Type", which goes
    // through the blit type list. Other unknown keys go to the base class.
    if (name && CJString(name).Compare("BlitType") == 0) {
        m_BlitType = unsigned(CJString(value).Atol());
        return;
    }
    CObject::ReadCustomPropertyAscii(name, value, stream);
}

void CSequenceFrameInfoList::AddInfo(CFrameInfo* info)
{
    // AddItem lengthens the array by one and raises the count, so the new entry is the last one. A
    // null info is valid and marks an empty slot.
    auto* array = static_cast<CPropertyArrayProperty*>(SGetClassInfo()->FindProperty("Frame Infos"));
    array->AddItem(AsInstanceData(this));
    m_ChildList[m_NumChildren - 1] = info;
}

// ======================================================================================
// Paths and the properties file
// ======================================================================================

void GetCompressedPathAndName(CJString* out, const char* path, const char* name)
{
    if (!out)
        return;
    CJString folder(CFile::GetCacheFolderName());
    if (path && path[0]) {
        folder += "/";
        folder += path;
    }
    // Path "Units" and name "Walk" give "Units/Walk.Sequence" under the cache folder. Unlike the
    // source names it has no dash.
    out->Format("%s/%s.Sequence", folder.GetCharPtr(), name ? name : "");
}

void CSequence::ReadPropertiesFile(const char* path, const char* name, bool singleFile)
{
    const CJString file = PropertiesFileName(path, name, singleFile);
    CObjectStream stream;
    if (stream.Open(file.GetCharPtr(), FILE_IN_MEMORY | FILE_READ | kDataNameFlags, CObjectStream::eReferencesOff)) {
        CLastPropertyFileScope last(file);
        CSequenceLoadingScope loading;
        // The class line is set aside unchecked: a stand-alone frame's options file serves a
        // single-image sequence too.
        bool standAloneFrame = false;
        const int64_t start = stream.GetPosition();
        CJString line;
        if (stream.ReadLineSkippingBlankLines(&line)) {
            line.LTrim();
            line.RTrim();
            // A file without a class line starts with the brace of its block, which ReadAscii
            // still has to see, so the stream goes back. Any other first line is taken as the
            // class line and stays consumed.
            if (line.Compare("{") == 0)
                stream.SeekAbsolute(start);
            else
                standAloneFrame = line.CompareNoCase("CStandAloneFrame") == 0;
        }
        // A frame's file without the key leaves its hot spot where it is.
        auto* centre = static_cast<CBitProperty*>(SGetClassInfo()->FindProperty("Center Hot Spot"));
        // The default belongs to the property shared by the whole class, not to this sequence. It
        // must be put back right after the read, or later sequences without the key would get the
        // wrong value.
        const bool savedDefault = centre->GetDefaultValue();
        if (standAloneFrame)
            centre->SetDefaultValue(false);
        ReadAscii(&stream);
        centre->SetDefaultValue(savedDefault);
        stream.Close();
        return;
    }

    // No file could be opened: the sequence takes its defaults and writes them out, so that the
    // designer has a file to edit. Only when that write fails too is it fatal.
    ResetToDefault();
    if (WriteAscii(file.GetCharPtr(), FILE_CREATE | FILE_WRITE | kDataNameFlags))
        return;
    CJString text;
    text.Format("The sequence \"%s/%s\" has no Properties.txt or it is unreadable and one cannot be created!\nIt has "
                "most likely been zipped without first being tested in the game.\nUnzip it and test it, then zip it "
                "back up.  Or delete the properties.txt and let the game build a new one.",
                path ? path : "", name ? name : "");
    FatalSystemMessage("Can't Read Or Save Properties", text.GetCharPtr());
}

// ======================================================================================
// Rebuild test, load or build
// ======================================================================================

bool CSequence::NeedRebuild(const char* path, const char* name, CFrameFilter*, bool singleFile)
{
    CJString cache;
    GetCompressedPathAndName(&cache, path, name);
    const CJString source = DashName(path, name);
    const unsigned int extensions = CFrameImageIO::GetNumberOfRegisteredFileExtensions();
    for (unsigned int i = 0; i < extensions; ++i) {
        const char* extension = CFrameImageIO::GetRegisteredFileExtensionWithDot(i);
        CJString pattern(source);
        pattern += singleFile ? "" : "/*";
        pattern += extension;
        if (CFile::IsNewer(pattern.GetCharPtr(), kDataNameFlags, cache.GetCharPtr(), kDataNameFlags))
            return true;
    }
    // Options such as the image step or the flags shape the frames, so an edited properties file
    // makes the cache out of date just as a new image does.
    const CJString properties = PropertiesFileName(path, name, singleFile);
    if (CFile::IsNewer(properties.GetCharPtr(), kDataNameFlags, cache.GetCharPtr(), kDataNameFlags))
        return true;
    // The palette matters only when graphics are 8 bits deep; at other depths a newer palette
    // forces no rebuild.
    if (CFrame::GetDefaultGraphicBitDepth() == 8 &&
        CFile::IsNewer("Cache/Palettes/GamePalette.pal", 0, cache.GetCharPtr(), kDataNameFlags))
        return true;
    return false;
}

bool CSequence::LoadIfFailBuildNative(const char* path, const char* name, bool singleFile, CFrameFilter* filter)
{
    CJString cache;
    GetCompressedPathAndName(&cache, path, name);
    // A cache inside an archive is final: there is nothing to build it from.
    const bool inArchive = CFile::IsFileInAnArchive(cache.GetCharPtr(), kDataNameFlags);
    // The order of the tests matters: an archived cache skips the date check, and a current cache
    // that fails to read falls through to the build.
    if ((inArchive || !NeedRebuild(path, name, filter, singleFile)) && LoadACompressedSequence(path, name))
        return true;

    CJString status;
    status.Format("Building sequence \"%s/%s\" from Images", path ? path : "", name ? name : "");
    CSystemSurfacePrinter::Instance().Print(status.GetCharPtr(), false, 0);
    if (LoadFromImagesAndSaveNative(path, name, filter, singleFile))
        return true;
    // The build returns false only when it finds no images to use, and it does so before deleting
    // the cache. An out-of-date cache can therefore still be read here.
    return LoadACompressedSequence(path, name);
}

void CSequence::SelectSourceImages(unsigned int count, unsigned int useEvery, bool includeLast,
                                   CArrayPOD<unsigned int>* kept)
{
    // The list is emptied first, so a count of 0 gives an empty selection whatever the caller
    // passed in.
    kept->Set(nullptr, 0);
    if (count == 0)
        return;
    // A step of 0 is taken as 1, which also keeps the division below valid.
    const unsigned int step = useEvery ? useEvery : 1u;
    // The number of whole steps that fit. With 10 images and a step of 4, k is 2 and images 0, 4
    // and 8 are kept; includeLast then adds 9. With 9 images the last is already image 8 and is
    // not added twice.
    const unsigned int k = (count - 1) / step;
    for (unsigned int i = 0; i <= k; ++i)
        kept->Add(i * step);
    // The last image is added only when the step passed it by.
    if (includeLast && k * step != count - 1)
        kept->Add(count - 1);
}

bool CSequence::LoadFromImagesAndSaveNative(const char* path, const char* name, CFrameFilter* filter, bool singleFile)
{
    CJString cache;
    GetCompressedPathAndName(&cache, path, name);
    // An archived cache that LoadIfFailBuildNative could not read ends up here, and is reported as
    // fatal instead of being built from images.
    if (CFile::IsFileInAnArchive(cache.GetCharPtr(), kDataNameFlags)) {
        CJString text;
        text.Format("Sequence \"%s\" could not be re-built because it is stored in an archive", cache.GetCharPtr());
        FatalSystemMessage(kFatalTitle, text.GetCharPtr());
    }

    // ---- The source images ----
    std::vector<CSourceImage> sources;
    const unsigned int extensions = CFrameImageIO::GetNumberOfRegisteredFileExtensions();
    const CJString dashName = DashName(path, name);
    if (singleFile) {
        unsigned int found = 0;
        for (unsigned int i = 0; i < extensions; ++i) {
            CJString file(dashName);
            file += CFrameImageIO::GetRegisteredFileExtensionWithDot(i);
            if (CFile::Exists(file.GetCharPtr(), kDataNameFlags))
                ++found;
        }
        // Exactly one file must match. With both "-Walk.tga" and "-Walk.bmp" present, nothing says
        // which one is meant.
        if (found != 1) {
            CJString text;
            text.Format(found == 0 ? "Sequence \"%s\" could not be loaded as a single file because no image files "
                                     "could be found"
                                   : "Sequence \"%s\" could not be loaded because multiple files with different "
                                     "extensions have the same name",
                        cache.GetCharPtr());
            FatalSystemMessage(kFatalTitle, text.GetCharPtr());
        }
        // The dash belongs to the file name; the extension is left off because the image handler
        // finds it.
        sources.push_back({CJString(path), CJString("-") + (name ? name : "")});
    } else {
        if (extensions == 0)
            return false;
        CJString lookIn(dashName);
        lookIn += "/";
        CFileEnumInputs request;
        // The first extension is passed without its dot, hence Mid(1), while the additional ones
        // are passed with it.
        const CJString primary = CJString(CFrameImageIO::GetRegisteredFileExtensionWithDot(0)).Mid(1);
        request.SetFileLookInAndExtension(lookIn.GetCharPtr(), primary.GetCharPtr());
        for (unsigned int i = 1; i < extensions; ++i)
            request.AppendAdditionalExtension(CFrameImageIO::GetRegisteredFileExtensionWithDot(i));
        request.SetRecurseOptions(CFileEnumInputs::RecurseNone);
        request.SetPathAndNameFlag(CFileEnumInputs::NameOnly);
        CSourceNameCollector collector;
        CFile::EnumerateFiles(&collector, &request, kDataNameFlags);
        for (const CJString& found : collector.m_Names) {
            // Counts the folder, one slash and the file name. An image at or over the limit is
            // skipped with a debug message, and the others still load.
            if (dashName.GetLen() + 1 + found.GetLen() >= kMaxSourceNameLength) {
                CJString text;
                text.Format("Sequence image \"%s/%s\" is left out: its name is too long", dashName.GetCharPtr(),
                            found.GetCharPtr());
                HalOutputDebugString(text.GetCharPtr());
                continue;
            }
            // Cuts the last four characters, a dot and a three-letter extension: "Walk01.tga" has
            // 10 characters and becomes "Walk01". Names shorter than four become empty, since the
            // length is unsigned and must not wrap below zero.
            const uint32_t length = found.GetLen();
            sources.push_back({dashName, found.Mid(0, length >= 4 ? length - 4 : 0)});
        }
        // Returning before the cache is deleted lets the caller fall back on it.
        if (sources.empty())
            return false;
    }

    // Must come before the chain, the selection and the save, which use the flags, m_UseEvery,
    // m_AlwaysIncludeLastFrame and m_JPEGQuality that are read here.
    ReadPropertiesFile(path, name, singleFile);
    CFrameFilter* chain = SetFilterFromFlags(filter);
    // The old cache goes only once there are images to replace it.
    CFile::Delete(cache.GetCharPtr(), kDataNameFlags);

    // Plain case-insensitive text order, a shorter prefix first.
    std::stable_sort(sources.begin(), sources.end(), [](const CSourceImage& a, const CSourceImage& b) {
        return a.m_Name.CompareNoCase(b.m_Name) < 0;
    });
    if (sources.size() > kMaxSourceImages) {
        CJString text;
        text.Format("Sequence \"%s\" has more than %u images; the rest are left out", dashName.GetCharPtr(),
                    kMaxSourceImages);
        HalOutputDebugString(text.GetCharPtr());
        // Cut after sorting, so the images left out are the last in name order and not the last
        // found on disk.
        sources.resize(kMaxSourceImages);
    }
    CArrayPOD<unsigned int> kept;
    SelectSourceImages(unsigned(sources.size()), m_UseEvery, m_AlwaysIncludeLastFrame, &kept);

    // One slot for each kept image, so an image that fails to load does not shift the ones after
    // it.
    AllocateSlots(kept.GetCount());
    CSystemSurfacePrinter& printer = CSystemSurfacePrinter::Instance();
    // (The question marks are split so that they cannot form a trigraph.)
    printer.Print(" : Seq Frm(??" "?): ", false, 0);

    // Noted before the RLE filters are taken out below. The cache carries this flag so that its
    // reader can apply the RLE step again.
    const bool wasRLE = chain->CheckForFilter(CFrameFilter::FilterType_RLEColor0) ||
                        chain->CheckForFilter(CFrameFilter::FilterType_RLEColor0Alpha);
    if (CFrame::GetDoCompression()) {
        // The frames are cached at 32 bits and converted when the cache is read.
        chain->Remove(CFrameFilter::FilterType_ChangeDepth);
        chain->Remove(CFrameFilter::FilterType_RLEColor0);
        chain->Remove(CFrameFilter::FilterType_RLEColor0Alpha);
    }

    int previous = 0;
    for (unsigned int slot = 0; slot < kept.GetCount(); ++slot) {
        CJString number;
        number.Format("%04u", slot + 1);
        previous = printer.Print(number.GetCharPtr(), false, -previous) ? 1 : 0;

        // kept maps slots to sorted images: with 0, 4 and 8 kept, slot 2 loads image 8.
        const CSourceImage& source = sources[kept[slot]];
        CFrameImageIO* handler = CFrameImageIO::CreateCompatibleImageIOForExistingFile(
            source.m_Folder.GetCharPtr(), source.m_Name.GetCharPtr(), kDataNameFlags);
        CFrame* frame = new CFrame;
        // A missing handler and a failed load are treated alike. The frame is deleted here because
        // no slot holds it yet.
        if (!handler || !handler->LoadAndProcessFrame(frame, chain, kDataNameFlags)) {
            // A broken image leaves an empty slot; the rest of the sequence still loads.
            delete frame;
            frame = nullptr;
        }
        delete handler;
        m_ppFrames[slot] = frame;
    }
    PostLoadCleanUp();

    if (m_NumSlots != 0) {
        const bool lossless = (m_Flags & kLossLess) != 0;
        // The frames in memory have not been through the cache's final conversion, so after saving
        // they are read back from the cache and replaced.
        if (!SaveACompressedSequence(path, name, m_JPEGQuality, lossless, wasRLE)) {
            // Without a cache on disk the frames still end up as a cache read would make them.
            CFile memory;
            // Each step runs only if the one before succeeded. The stream stands at its end after
            // writing and has to be rewound before the read.
            const bool converted = OpenMemoryStream(&memory) &&
                                   SaveCompressedSequenceToOpenFile(&memory, m_JPEGQuality, lossless, wasRLE) &&
                                   memory.SeekAbsolute(0) && LoadCompressedSequenceFromOpenFile(&memory);
            // Frames that could not be converted are dropped, so no sequence keeps a mixture of
            // formats.
            if (!converted)
                FreeFrames();
        } else {
            LoadACompressedSequence(path, name);
        }
    }

    ProcessSystemEvents();
    return true;
}

// ======================================================================================
// The cache file
// ======================================================================================

bool CSequence::SaveCompressedSequenceToOpenFile(CFile* file, unsigned int quality, bool lossless, bool wasRLE)
{
    if (!file)
        return false;
    // Holds the rectangles, and with them the flags, blit type and rate of the sequence as they
    // were when the cache was written.
    CSequenceFrameInfoList infos;
    infos.ResetToDefault();
    infos.m_WasRLE = wasRLE;
    infos.m_Flags = m_Flags;
    infos.m_BlitType = m_BlitType;
    infos.m_FPS = m_FramesPerSecond;

    // x is the left edge of the next frame; the frames form one row. Frames of 10 by 20 and 6 by
    // 30 get columns 0 to 10 and 10 to 16, in an atlas of 16 by 30.
    int32_t x = 0;
    int32_t atlasWidth = 0;
    int32_t atlasHeight = 0;
    for (unsigned int i = 0; i < m_NumSlots; ++i) {
        const CFrame* frame = m_ppFrames[i];
        if (!frame) {
            // An empty slot still gets an entry, or the frames behind it would move up when the
            // cache is read.
            infos.AddInfo(nullptr);
            continue;
        }
        CRect clip;
        // Only the clipping rectangle is stored, so empty borders take no room in the atlas.
        frame->GetClippingRect(&clip);
        const int32_t w = clip.GetWidth();
        const int32_t h = clip.GetHeight();
        CFrameInfo* info = new CFrameInfo;
        info->ResetToDefault();
        info->m_Left = x;
        info->m_Top = 0;
        info->m_Right = x + w;
        info->m_Bottom = h;
        info->m_UpperLeftXOffset = frame->GetUpperLeftOffsetX();
        info->m_UpperLeftYOffset = frame->GetUpperLeftOffsetY();
        infos.AddInfo(info);
        x += w;
        atlasHeight = std::max(atlasHeight, h);
        atlasWidth = std::max(atlasWidth, x);
    }

    CObjectStream text;
    text.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, CObjectStream::eReferencesOff);
    // The sequence comes first and the rectangles second, in one stream.
    // LoadCompressedSequenceFromOpenFile reads them back in that order.
    WriteAscii(&text, true);
    infos.WriteAscii(&text, true);
    const auto* buffer = static_cast<CMemFileBuf*>(text.GetFileBuf());
    // The text is taken straight from the memory buffer, so it has to be written out before the
    // stream is closed. Level 9 is zlib's strongest compression.
    if (!CZLibCompressor::CompressAndWrite(file, buffer->GetData(), uint32_t(text.GetLength()), 9))
        return false;
    text.Close();

    if (atlasWidth > 0 && atlasHeight > 0) {
        CFrame atlas;
        // Always 32 bits, whatever depth the game uses; the reader rejects an atlas of another
        // depth.
        atlas.Initialize(unsigned(atlasWidth), unsigned(atlasHeight), 32);
        if (!atlas.GetBuffer())
            return false;
        for (unsigned int i = 0; i < m_NumSlots; ++i) {
            const CFrame* frame = m_ppFrames[i];
            const CFrameInfo* info = infos.GetInfo(i);
            // Taking the frame's own offset away makes its visible pixels start at the corner of
            // its rectangle. With left 10 and an offset of -3, the blit goes to x 13.
            if (frame && info)
                atlas.Blit(frame, info->m_Left - frame->GetUpperLeftOffsetX(),
                           info->m_Top - frame->GetUpperLeftOffsetY(), &BlitNormal);
        }
        if (!CFrameStorage::SaveCompressedToOpenFile(&atlas, file, quality, lossless))
            return false;
    }
    return true;
}

bool CSequence::SaveACompressedSequence(const char* path, const char* name, unsigned int quality, bool lossless,
                                        bool wasRLE)
{
    CJString cache;
    GetCompressedPathAndName(&cache, path, name);
    // Written whole in memory first: the cache on disk is replaced in one step, never half.
    CFile memory;
    // A failure up to this point returns before the disk is touched, and the caller then converts
    // the frames in memory.
    if (!OpenMemoryStream(&memory) || !SaveCompressedSequenceToOpenFile(&memory, quality, lossless, wasRLE))
        return false;
    const auto* buffer = static_cast<CMemFileBuf*>(memory.GetFileBuf());
    return CFrameStorage::ReplaceCacheFile(cache.GetCharPtr(), FILE_CREATE | FILE_WRITE | FILE_MAKE_FOLDERS | kDataNameFlags,
                                           buffer->GetData(), size_t(memory.GetLength()));
}

bool CSequence::LoadCompressedSequenceFromOpenFile(CFile* file)
{
    CSequenceLoadingScope loading;
    // The old frames go first, so a failed read leaves the sequence without frames rather than
    // with old ones.
    FreeFrames();
    if (!file)
        return false;

    // ---- The text block: the sequence, then the frame rectangles ----
    uint32_t size = 0;
    unsigned char* data = CZLibCompressor::ReadAndDecompress(file, &size);
    if (!data)
        return false;
    CObjectStream text;
    text.Open(new CMemFileBuf(data, size, true), FILE_READ, CObjectStream::eReferencesOff);
    // A cache is the game's own file, but a damaged one must fail its read, not end the game.
    text.SetDataIsFromOutside(true);
    CSequenceFrameInfoList infos;
    // The first read overwrites this sequence's own properties with those in the cache; the second
    // fills the rectangles. Each is tested twice, as the stream can record a failure of its own.
    if (!ReadAscii(&text) || text.GetLoadHasFailed() || !infos.ReadAscii(&text) || text.GetLoadHasFailed())
        return false;
    text.Close();

    bool anyFrame = false;
    for (unsigned int i = 0; i < infos.GetCount(); ++i)
        anyFrame = anyFrame || infos.GetInfo(i) != nullptr;
    // With empty slots only, no atlas is looked for. The slots are still allocated, so the frame
    // count survives.
    if (!anyFrame) {
        AllocateSlots(infos.GetCount());
        RecalculateBounds();
        return true;
    }

    // ---- The atlas ----
    CFrame atlas;
    // Frames are cut from 32-bit pixels and converted afterwards, so any other depth is treated as
    // damage.
    if (!CFrameStorage::LoadCompressedFromOpenFile(&atlas, file) || !atlas.GetBuffer() || atlas.GetBitDepth() != 32)
        return false;
    const int32_t atlasWidth = int32_t(atlas.GetWidth());
    const int32_t atlasHeight = int32_t(atlas.GetHeight());
    // Every rectangle is checked before a slot is allocated, so a bad one fails the whole read and
    // not just part of it. In an atlas 16 wide, columns 10 to 18 are refused; an empty rectangle
    // with left equal to right passes.
    for (unsigned int i = 0; i < infos.GetCount(); ++i) {
        const CFrameInfo* info = infos.GetInfo(i);
        if (info && !(0 <= info->m_Left && info->m_Left <= info->m_Right && info->m_Right <= atlasWidth &&
                      0 <= info->m_Top && info->m_Top <= info->m_Bottom && info->m_Bottom <= atlasHeight))
            return false;
    }

    AllocateSlots(infos.GetCount());
    for (unsigned int i = 0; i < infos.GetCount(); ++i) {
        const CFrameInfo* info = infos.GetInfo(i);
        if (!info)
            continue;
        CFrame* frame = new CFrame;
        const CRect rect(info->m_Left, info->m_Top, info->m_Right, info->m_Bottom);
        frame->Initialize(&atlas, &rect);
        // The depth changes before the RLE step, which then works on pixels in their final format.
        // The depth filter follows the dither bit of the flags just read from the cache.
        CFrameFilter chain;
        chain.Add(ConversionDepthFilter(m_Flags));
        if (infos.m_WasRLE)
            chain.Add(CFrameFilter::FilterType_RLEColor0);
        chain.Filter(frame);
        // Set after the filters, so the frame ends up with exactly the stored offset.
        frame->SetUpperLeftOffset(info->m_UpperLeftXOffset, info->m_UpperLeftYOffset);
        m_ppFrames[i] = frame;
    }
    RecalculateBounds();
    return true;
}

bool CSequence::LoadACompressedSequence(const char* path, const char* name)
{
    CJString cache;
    GetCompressedPathAndName(&cache, path, name);
    CFile file;
    // A missing cache is an ordinary false, which LoadIfFailBuildNative answers with a build.
    if (!file.Open(cache.GetCharPtr(), FILE_IN_MEMORY | FILE_READ | kDataNameFlags))
        return false;
    // While the text is read, LastPropertyFileOpened names the cache; the old name comes back on
    // every way out.
    CLastPropertyFileScope last(cache);
    return LoadCompressedSequenceFromOpenFile(&file);
}

// ======================================================================================
// Delete and rebuild
// ======================================================================================

void SimpleSequenceDeleteAndRebuild(CSequence* sequence)
{
    // Property setters can lead here while a sequence is still loading or while a rebuild is
    // running. Both cases return at once, or the rebuild would start itself again.
    if (!sequence || CSequence::s_LoadingInProgress || s_DeleteAndRebuildRunning)
        return;
    s_DeleteAndRebuildRunning = true;
    // Saved first, so that the properties file is newer than the cache.
    SaveObjectProperties(sequence);

    CJString file;
    // Without a path there is nothing to rebuild from: the frames stay as they are and only the
    // guard is cleared.
    if (GetObjectPathName(sequence, &file)) {
        CJString folder;
        CJString fileName;
        CJString::SplitPathName(file, &folder, &fileName);
        bool singleFile = false;
        CJString sequenceFolder;
        CJString name;
        // The file name tells the two kinds apart. "Units/Walk.txt" is a single image with folder
        // "Units" and name "Walk".
        if (fileName.CompareNoCase("Properties.txt") != 0) {
            singleFile = true;
            sequenceFolder = folder;
            name = fileName;
            name.StripSufixIfPresent(".txt");
        } else {
            CJString dashFolder;
            // "Units/-Walk/Properties.txt" has the folder "Units/-Walk", which splits into "Units"
            // and "-Walk". Dropping the first character gives "Walk", as DashName puts the dash
            // back; an empty folder name is left empty.
            CJString::SplitPathName(folder, &sequenceFolder, &dashFolder);
            name = dashFolder.Mid(dashFolder.GetLen() ? 1 : 0);
        }
        sequence->FreeFrames();
        sequence->LoadIfFailBuildNative(sequenceFolder.GetCharPtr(), name.GetCharPtr(), singleFile, nullptr);
    }
    // Reached with or without a path. An early return added above would leave the guard set and
    // block all later rebuilds.
    s_DeleteAndRebuildRunning = false;
}
