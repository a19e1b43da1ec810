// CSequence, the engine's animation (frames, rate, blit mode, hot-spot offset, build options), and
// CFrameInfo and CSequenceFrameInfoList, the records of its ".Sequence" cache file.
#pragma once

#include <cstdint>

#include "image/Frame.h"
#include "runtime/List.h"
#include "object/Object.h"
#include "image/PixelTypes.h"
#include "runtime/Rect.h"

class CBlitType;
class CFile;
class CFrameFilter;
class CFrameInterface;
class CObjectStream;

class CSequence : public CObject {
    DECLARE_PERSISTENT_CLASS(CSequence, CObject)
public:
    // ---- Bits of the flags word (each bit is its own property) ----
    static constexpr unsigned int kCenterHotSpot = 0x01;
    static constexpr unsigned int kBlendedWithBlack = 0x02;
    static constexpr unsigned int kCropColor0 = 0x04;
    static constexpr unsigned int kUse8BitAlpha = 0x08;
    static constexpr unsigned int kRunLengthEncode = 0x10;
    static constexpr unsigned int kDoDither = 0x20;
    static constexpr unsigned int kLossLess = 0x40;

    // ---- Limits of a build from images ----
    static constexpr unsigned int kMaxSourceImages = 500;
    // Every full source name (folder and file) is shorter than this.
    static constexpr unsigned int kMaxSourceNameLength = 200;

    // What an editor setter calls after it changed a load option.
    using CDeleteAndRebuildCallBack = void (*)(CSequence* sequence);

    CSequence();
    ~CSequence() override;

    // ---- CObject ----
    // "Load Black Bias": a non-zero number selects "Blend Black Bias".
    void ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) override;
    // The bounds, then one byte per slot (1: a frame with pixels follows as a native record).
    void WriteCustomPropertiesBin(CObjectStream* stream) override;
    bool ReadCustomPropertiesBin(CObjectStream* stream) override;
    // The options go back to their defaults without any rebuild; the frames stay (and the frame
    // count with them: it describes the frames, not an option).
    void ResetToDefault() override;
    // The options without any rebuild, and a copy of every frame.
    void Copy(const CObject* source) override;
    uint32_t GetMemorySize() override;
    // The property window's page of the sequence and its "File" menu, through the maker the
    // editors install (none: the sequence adds nothing).
    void NewCustomEditor(CObjectEditor* editor) override;
    using CSequenceEditorFactory = void (*)(CSequence* sequence, CObjectEditor* editor);
    // Answers the previous maker.
    static CSequenceEditorFactory SetSequenceEditorFactory(CSequenceEditorFactory factory);

    // ---- Operations sequence classes may change ----
    // Builds the frames from the source images and writes the cache (see LoadIfFailBuildNative).
    virtual bool LoadFromImagesAndSaveNative(const char* path, const char* name, CFrameFilter* filter,
                                             bool singleFile);
    // Writes every frame as a numbered picture below "AVIs/" in the program folder, on the
    // background colour, for turning into a film elsewhere. Nothing is written (false) when
    // there are no frames, the sequence has no file, or no image writer for ".BMP" exists.
    virtual bool SaveToAVI();
    virtual bool Load(const char* path, const char* name);  // false
    // Moves every frame's hot spot: a positive offset moves the picture left and up.
    virtual void OffsetHotSpot(int dx, int dy);
    // Null past the end or for an empty slot; the frame is told whether to make a mip-map.
    virtual CFrame* GetpFrame(unsigned int index);
    virtual CFrame* GetpFrame(unsigned int index) const;
    // The frame of the free-running animation (the ambient tick count) at speed times the rate.
    virtual CFrame* GetpFrameAmbientAnimation(float speed);
    virtual void DrawAmbientAnimation(CFrameInterface* target, int x, int y, float speed);
    // Position: the fraction of the animation played (0 its start; 1 and above the last frame).
    virtual void Draw(CFrameInterface* target, float position, int x, int y);
    virtual void DrawByFrameIndex(CFrameInterface* target, int index, int x, int y);
    virtual CFrame* GetpFrameFloat(float position);
    virtual unsigned int GetTotalFrames() const;
    // Frames per second of the kept images: the rate divided by use every.
    virtual float GetFPS() const;
    virtual void RecalculateAndSetFPS() {}
    // The first slot holding the frame; 0 when none does.
    virtual unsigned int GetFrameIndex(const CFrameInterface* frame);
    virtual float GetAllowedToInterruptTimePercent() { return 0.0f; }
    virtual float GetQuickRePlayTimePercent() { return 0.0f; }
    virtual void GetBoundingRect(CRect* rect);
    // The union of the frames' clipping rectangles (starting from (99999, 999999, -999999,
    // -999999), which is what an empty sequence keeps).
    virtual void RecalculateBounds();
    // Called before a preview draws a frame; nothing to set here.
    virtual void SetGlobalRenderingContext() {}
    // Applies the hot-spot offset to frames just built and computes the bounds.
    virtual void PostLoadCleanUp();
    virtual bool LoadACompressedSequence(const char* path, const char* name);
    virtual bool SaveACompressedSequence(const char* path, const char* name, unsigned int quality, bool lossless,
                                         bool wasRLE);
    virtual CDeleteAndRebuildCallBack GetDeleteAndRebuildCallBack();

    // ---- Frames ----
    // Deletes every frame and the slot array; the frame count becomes 0.
    void FreeFrames();
    // Takes the frame (null allowed), after centring its hot spot and then cropping its
    // colour-0 border when asked, and appends it in a new last slot.
    void AddFrame(CFrame* frame, bool cropColor0, bool centerHotSpot);
    // The blit mode at the stored index of the blit-type list; null when it names none.
    const CBlitType* GetBlitType() const;
    void CopyFrameRateInfo(const CSequence* other);

    // ---- Load options ----
    // The engine's starting chain for sequences, rebuilt at every call: remove dead alpha,
    // crop colour 0, remove black blending, depth change without dither, run-length encoding.
    static CFrameFilter* GetDefaultFilter();
    // Adapts the chain (the default chain when null) to the flags and the blit type; answers it.
    CFrameFilter* SetFilterFromFlags(CFrameFilter* filter);
    // The frame index of a free-running animation at rate frames per second over count
    // frames; the seed (its low 15 bits) moves copies out of step. 0 when count is 0.
    static unsigned int GetAmbientAnimationFrameIndexX(float rate, unsigned int count, unsigned long seed);

    // ---- What the asset list asks of its item class ----
    static const char* GetSourceDataFileMask() { return ""; }
    static const char* GetAlternateSourceDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return true; }
    // "SEQUENCE" while compressed caching is on, else by the default graphic depth.
    static const char* GetNativeDataFileMask();
    static const char* GetSaveExtension() { return nullptr; }

    // ---- Sources and the cache (path: the folder holding the sequence; name: its name) ----
    // Reads the properties file, or writes one with the defaults when there is none. An
    // unreadable file that cannot be created either ends the program.
    void ReadPropertiesFile(const char* path, const char* name, bool singleFile);
    // Whether an image or the properties file (or, at depth 8, the game palette) is newer
    // than the cache.
    bool NeedRebuild(const char* path, const char* name, CFrameFilter* filter, bool singleFile);
    // Reads the cache, or builds it from the images when it is missing, out of date or
    // damaged. False when neither gave a sequence.
    bool LoadIfFailBuildNative(const char* path, const char* name, bool singleFile, CFrameFilter* filter);
    // The cache's content at the file's position: a compressed text block, then the atlas.
    // False when a write fell short.
    bool SaveCompressedSequenceToOpenFile(CFile* file, unsigned int quality, bool lossless, bool wasRLE);
    // Reads a cache at the file's position. A damaged or truncated cache (text, atlas or frame
    // rectangles) answers false and leaves no frames.
    bool LoadCompressedSequenceFromOpenFile(CFile* file);
    // The kept source positions of count sorted images: 0, U, 2U, ... and, with
    // includeLast, the last one when it is not among them.
    static void SelectSourceImages(unsigned int count, unsigned int useEvery, bool includeLast,
                                   CArrayPOD<unsigned int>* kept);

    // ---- Property setters ----
    int SetXOffset(int value);
    int SetYOffset(int value);
    // Each stores a changed value and then rebuilds the frames through the callback.
    unsigned int EditorSetBlitType(unsigned int index);
    unsigned int EditorSetUseEveryXFrames(unsigned int value);
    unsigned int EditorSetCenterHotSpot(unsigned int on);
    unsigned int EditorSetBlendedWithBlack(unsigned int on);
    unsigned int EditorSetCropColor0(unsigned int on);
    unsigned int EditorSetUse8BitAlpha(unsigned int on);
    unsigned int EditorSetRunLengthEncode(unsigned int on);
    unsigned int EditorSetDoDither(unsigned int on);
    unsigned int EditorSetLossLess(unsigned int on);
    unsigned int EditorSetQuality(unsigned int quality);

    // ---- Class-wide state ----
    // While true the editor setters store values without rebuilding.
    static bool s_LoadingInProgress;
    // Background of exported frames.
    static CColor s_AVIBackgroundColor;

    // Drains the platform's pending events after a long build; the platform layer installs
    // it (none: nothing). Answers the previous hook.
    using CProcessEventsHook = void (*)();
    static CProcessEventsHook SetProcessSystemEventsHook(CProcessEventsHook hook);

    // ---- Fields ----
    CFrame** m_ppFrames = nullptr;  // owned frames; a slot may be null
    unsigned int m_NumSlots = 0;    // slots of m_ppFrames
    CRect m_Bounds;
    unsigned int m_Flags = kCenterHotSpot;
    unsigned int m_BlitType = 0xFFFFFFFFu;  // no blit mode
    float m_FramesPerSecond = 15.0f;
    unsigned int m_FrameCount = 0;  // the persisted count; always follows m_NumSlots
    unsigned int m_UseEvery = 1;
    bool m_AlwaysIncludeLastFrame = false;
    int m_XOffset = 0;
    int m_YOffset = 0;
    unsigned int m_JPEGQuality = 80;
    bool m_MipMapForNativeVersion = true;

private:
    // Stores the bit; true when it changed.
    bool ChangeFlag(unsigned int bit, unsigned int on);
    void CallDeleteAndRebuild();
    // Replaces the slots by count empty ones.
    void AllocateSlots(unsigned int count);
    // Runs the installed events hook once.
    static void ProcessSystemEvents();
    // The frame-count property's setter: text and copies never change the count, which
    // follows the frames.
    unsigned int KeepFrameCount(unsigned int value);
};

// Keeps CSequence::s_LoadingInProgress set for its lifetime and restores the old value.
class CSequenceLoadingScope {
public:
    CSequenceLoadingScope() : m_Saved(CSequence::s_LoadingInProgress) { CSequence::s_LoadingInProgress = true; }
    ~CSequenceLoadingScope() { CSequence::s_LoadingInProgress = m_Saved; }
    CSequenceLoadingScope(const CSequenceLoadingScope&) = delete;
    CSequenceLoadingScope& operator=(const CSequenceLoadingScope&) = delete;

private:
    bool m_Saved;
};

// The cache path of a sequence: "Cache/<path>/<name>.Sequence".
void GetCompressedPathAndName(CJString* out, const char* path, const char* name);
// The sequence's delete-and-rebuild: saves its properties file, then rebuilds its frames from
// the sources with the new options. Nothing while loading, inside a rebuild, or for a
// sequence that has no file.
void SimpleSequenceDeleteAndRebuild(CSequence* sequence);

// One frame's place in the cache's atlas and its hot spot.
class CFrameInfo : public CObject {
    DECLARE_PERSISTENT_CLASS(CFrameInfo, CObject)
public:
    CFrameInfo();
    ~CFrameInfo() override;

    int m_Left = 0;
    int m_Top = 0;
    int m_Right = 0;   // exclusive
    int m_Bottom = 0;  // exclusive: the frame's height
    int m_UpperLeftXOffset = 0;
    int m_UpperLeftYOffset = 0;
};

// The frame rectangles of a cache, one entry per slot (null for an empty slot), and how the
// frames were built.
class CSequenceFrameInfoList : public CObject {
    DECLARE_PERSISTENT_CLASS(CSequenceFrameInfoList, CObject)
public:
    CSequenceFrameInfoList();
    ~CSequenceFrameInfoList() override;

    // "BlitType": the blit type as an index number.
    void ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) override;

    // Appends an entry (owned from now on; null for an empty slot).
    void AddInfo(CFrameInfo* info);
    unsigned int GetCount() const { return m_NumChildren; }
    CFrameInfo* GetInfo(unsigned int i) const { return i < m_NumChildren ? m_ChildList[i] : nullptr; }

    CFrameInfo** m_ChildList = nullptr;
    unsigned int m_NumChildren = 0;
    bool m_WasRLE = false;
    unsigned int m_Flags = 0;
    unsigned int m_BlitType = 0;
    float m_FPS = 0.0f;
};
