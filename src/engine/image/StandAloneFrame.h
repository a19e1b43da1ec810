// CStandAloneFrame: a frame that stands for one image asset, with the build options kept in
// the ".txt" object file beside the image (compression, dithering, cropping, black handling,
// cache quality, blit type).
#pragma once

#include <cstdint>

#include "image/Frame.h"

class CBlitType;
class CFrameFilter;

class CStandAloneFrame : public CFrame {
    DECLARE_PERSISTENT_CLASS(CStandAloneFrame, CFrame)
public:
    // Bits of the options word.
    static constexpr unsigned int kLossLess = 1;
    static constexpr unsigned int kRunLengthEncode = 2;
    static constexpr unsigned int kChangeBitDepth = 4;
    static constexpr unsigned int kCropColor0 = 8;
    static constexpr unsigned int kDoDither = 16;
    static constexpr unsigned int kRLEAllCopy = 32;
    static constexpr unsigned int kCenterHotSpot = 64;
    static constexpr unsigned int kLoadBlackBiased = 128;
    static constexpr unsigned int kBlendedWithBlack = 256;

    CStandAloneFrame();
    ~CStandAloneFrame() override;

    // ---- Option setters: an unchanged value does nothing, a changed one rebuilds the frame
    // while the level editor is open. Each answers the new value. ----
    unsigned int SetRLE(unsigned int on);
    unsigned int SetRLEAllCopy(unsigned int on);
    unsigned int SetCropColor0(unsigned int on);
    unsigned int SetDither(unsigned int on);
    unsigned int SetLossLess(unsigned int on);
    unsigned int SetQuality(unsigned int quality);
    unsigned int SetCenterHotSpot(unsigned int on);
    unsigned int SetBlendedWithBlack(unsigned int on);
    // Also picks the blit type: "Blend Black Bias" when on, "Transparent Mask" when off.
    unsigned int SetBlackBias(unsigned int on);
    // The blit type by its index in the blit-type list; the black-bias option follows whether
    // it is the black-bias mode.
    unsigned int EditorSetBlitType(unsigned int index);

    bool GetOption(unsigned int bit) const { return (m_Options & bit) != 0; }
    unsigned int GetOptions() const { return m_Options; }
    unsigned int GetQuality() const { return m_Quality; }
    unsigned int GetBlitTypeIndex() const { return m_BlitType; }
    // The blit mode to draw the frame with (null when the index names none).
    CBlitType* GetBlitType() const;

    void PostReadCleanUp(CGenericTypedCObjectPointer* holder) override;

    // Builds the load chain from the options and loads through the frame's own loader.
    bool LoadAndBuildIfRequired(const char* folder, const char* name, const CFrameFilter* filter, bool flag,
                                unsigned int openFlags) override;

    // Reloads a frame after an option changed: only while the level editor is open and not
    // already inside a rebuild. Saves the frame's ".txt" (so it is newer than the cache) and
    // rebuilds.
    static void DeleteAndRebuild(CFrame* frame);

    // Whether the level editor is open: the one answer of runtime/LevelEditorState.h, which
    // the editor installs (none: never).
    using CLevelEditorActiveHook = bool (*)();
    static CLevelEditorActiveHook SetLevelEditorActiveHook(CLevelEditorActiveHook hook);
    static bool IsLevelEditorActive();

    unsigned int m_Options = 0;
    unsigned int m_Quality = 80;
    unsigned int m_BlitType = 0;

private:
    // Stores the bit; true when it changed.
    bool ChangeOption(unsigned int bit, unsigned int on);
    // The blit-type list index of a mode name (the current index when the list lacks it).
    unsigned int FindBlitTypeIndex(const char* name) const;
};
