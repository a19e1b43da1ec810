// CStandAloneFrame: the build options of an image asset, the load chain made from them, and the
// rebuild after an option changes in the level editor.

#include "image/StandAloneFrame.h"

#include "blit/Blit.h"
#include "blit/BlitTypeList.h"
#include "runtime/File.h"
#include "runtime/LevelEditorState.h"
#include "image/FrameFilterRLEColor0.h"
#include "image/FrameFilters.h"
#include "image/FrameStorage.h"
#include "object/ListProperty.h"
#include "object/PropertyDeclaration.h"
#include "object/PropertyTypes.h"
#include "object/SaveHack.h"

// Turns the stored options of one image into a filter chain for loading it, and loads the image
// again when an option is edited. A setter records its change in the options word, the quality or
// the blit type, then calls DeleteAndRebuild, which goes on only while the level editor is open.
// That call saves the properties, deletes the cached native file and asks CFrameStorage for a
// fresh load. LoadAndBuildIfRequired reads the same options to build the chain, so they must be
// final before a rebuild starts.
IMPLEMENT_PERSISTENT_CLASS(CStandAloneFrame, 9.0f)

namespace {

const char* const kBlackBiasBlitName = "Blend Black Bias";
const char* const kTransparentMaskBlitName = "Transparent Mask";

// Set while a frame is rebuilt: the rebuild's own option writes must not start another.
bool s_InsideRebuild = false;

}  // namespace

void CStandAloneFrame::AddProperties()
{
    auto d = Declare<CStandAloneFrame>();
    d.Bit("Run Length Encode", &CStandAloneFrame::m_Options, kRunLengthEncode)
        .Setter(&CStandAloneFrame::SetRLE)
        .Default(true)
        .Description("This controls if the image is held in memory in a compressed format.  Images with tanslucency "
                     "must be RLE to see the tanslucency.           Images that are designed to wrap (like window "
                     "background textures) or that draw directly to the screen (like a load spinner) cannont be RLE "
                     "encoded.");
    d.Bit("RLE All Copy", &CStandAloneFrame::m_Options, kRLEAllCopy)
        .Setter(&CStandAloneFrame::SetRLEAllCopy)
        .Description("This forces a frame that is RLEed to have no Fills in it.  Fills are   when the same pixel is "
                     "repeated many times.  Things like JWindow Skin Alpha channels should set this so that they get "
                     "the correct texture.   ");
    d.Bit("Crop Color 0", &CStandAloneFrame::m_Options, kCropColor0)
        .Setter(&CStandAloneFrame::SetCropColor0)
        .Default(true);
    d.Bit("Do Dither", &CStandAloneFrame::m_Options, kDoDither).Setter(&CStandAloneFrame::SetDither).Default(true);
    // Has no setter and cannot be edited, so a change of this bit never starts a rebuild by
    // itself.
    d.Bit("Change Bit Depth", &CStandAloneFrame::m_Options, kChangeBitDepth).Editable(eNotEditable).Default(true);
    d.Bit("Loss Less 2", &CStandAloneFrame::m_Options, kLossLess)
        .Setter(&CStandAloneFrame::SetLossLess)
        .Description(CFrameStorage::kLossLessDescription);
    d.Uint("JPEG Quality 2", &CStandAloneFrame::m_Quality)
        .Setter(&CStandAloneFrame::SetQuality)
        .Default(80)
        .Range(0, 100)
        .Description(CFrameStorage::kJPEGQualityDescription);
    d.Bit("Center Hot Spot", &CStandAloneFrame::m_Options, kCenterHotSpot).Setter(&CStandAloneFrame::SetCenterHotSpot);
    d.Bit("Blended With Black", &CStandAloneFrame::m_Options, kBlendedWithBlack)
        .Setter(&CStandAloneFrame::SetBlendedWithBlack)
        .Default(true);
    d.Bit("Load Black Biased", &CStandAloneFrame::m_Options, kLoadBlackBiased).Setter(&CStandAloneFrame::SetBlackBias);
    d.List("Blit Type", &CStandAloneFrame::m_BlitType, CBlitTypeList::Instance())
        .Setter(&CStandAloneFrame::EditorSetBlitType)
        .Default(kTransparentMaskBlitName);
    d.Bool("Mipmap For Native Version", &CStandAloneFrame::m_CreateMipmap).Default(true);

    // No live property above uses one of these names: "Loss Less" is retired while "Loss Less 2"
    // is declared. A new property needs a name outside this list.
    for (const char* old : {"Loss Less", "JPEG Quality", "Quality", "Image Quality", "Dither", "Remove Dead Alpha",
                            "Remove Black Blending", "Final Bit Depth"})
        SGetClassInfo()->AddDeletedPropertyName(old);
}

CStandAloneFrame::CStandAloneFrame() { InitProperties(); }

CStandAloneFrame::~CStandAloneFrame() { FreeProperties(); }

// ---- Options ----

bool CStandAloneFrame::ChangeOption(unsigned int bit, unsigned int on)
{
    // Any nonzero value counts as on and becomes the bit itself. With options 10 (2 and 8),
    // switching bit 8 off gives value 0; 10 & 8 is 8, so the word changes to 2.
    const unsigned int value = on ? bit : 0;
    if ((m_Options & bit) == value)
        return false;
    m_Options = (m_Options & ~bit) | value;
    return true;
}

unsigned int CStandAloneFrame::SetRLE(unsigned int on)
{
    // The bit is stored even while the editor is closed; only the rebuild is skipped then. The
    // setters for the other bits follow the same pattern.
    if (ChangeOption(kRunLengthEncode, on))
        DeleteAndRebuild(this);
    return on;
}

unsigned int CStandAloneFrame::SetRLEAllCopy(unsigned int on)
{
    // This bit takes effect only together with kRunLengthEncode, because the loader tests both
    // before it raises the minimum fill.
    if (ChangeOption(kRLEAllCopy, on))
        DeleteAndRebuild(this);
    return on;
}

unsigned int CStandAloneFrame::SetCropColor0(unsigned int on)
{
    if (ChangeOption(kCropColor0, on))
        DeleteAndRebuild(this);
    return on;
}

unsigned int CStandAloneFrame::SetDither(unsigned int on)
{
    if (ChangeOption(kDoDither, on))
        DeleteAndRebuild(this);
    return on;
}

unsigned int CStandAloneFrame::SetLossLess(unsigned int on)
{
    if (ChangeOption(kLossLess, on))
        DeleteAndRebuild(this);
    return on;
}

unsigned int CStandAloneFrame::SetQuality(unsigned int quality)
{
    // The quality is a number with its own field, so it is compared directly instead of going
    // through ChangeOption.
    if (quality != m_Quality) {
        m_Quality = quality;
        DeleteAndRebuild(this);
    }
    return quality;
}

unsigned int CStandAloneFrame::SetCenterHotSpot(unsigned int on)
{
    if (ChangeOption(kCenterHotSpot, on))
        DeleteAndRebuild(this);
    return on;
}

unsigned int CStandAloneFrame::SetBlendedWithBlack(unsigned int on)
{
    if (ChangeOption(kBlendedWithBlack, on))
        DeleteAndRebuild(this);
    return on;
}

unsigned int CStandAloneFrame::FindBlitTypeIndex(const char* name) const
{
    // A name the list lacks leaves the current index in place, so callers can assign the result
    // without a check.
    const unsigned int index = CBlitTypeList::Instance()->Find(name);
    return index == CVirtualArray::NotFound ? m_BlitType : index;
}

unsigned int CStandAloneFrame::SetBlackBias(unsigned int on)
{
    if (ChangeOption(kLoadBlackBiased, on)) {
        // The blit type must be set before the rebuild, which saves the properties first.
        // Switching the bias off selects the transparent mask, not the type in use before the bias
        // was switched on.
        m_BlitType = FindBlitTypeIndex(on ? kBlackBiasBlitName : kTransparentMaskBlitName);
        DeleteAndRebuild(this);
    }
    return on;
}

unsigned int CStandAloneFrame::EditorSetBlitType(unsigned int index)
{
    const char* name = CBlitTypeList::Instance()->GetString(index);
    // An index without a name gives null and counts as not black biased.
    const bool blackBias = name && CJString(name).CompareNoCase(kBlackBiasBlitName) == 0;
    // Must be worked out before the two writes below, which would make both comparisons equal. It
    // covers index and bias bit together, so an edit that alters both causes one rebuild.
    const bool changed = index != m_BlitType || GetOption(kLoadBlackBiased) != blackBias;
    m_BlitType = index;
    ChangeOption(kLoadBlackBiased, blackBias ? 1 : 0);
    if (changed)
        DeleteAndRebuild(this);
    return index;
}

CBlitType* CStandAloneFrame::GetBlitType() const { return CBlitTypeList::Instance()->GetData(m_BlitType); }

void CStandAloneFrame::PostReadCleanUp(CGenericTypedCObjectPointer* holder)
{
    CFrame::PostReadCleanUp(holder);
    // The bias bit wins over the index that was read: the index is looked up again by name, and no
    // rebuild is started.
    if (GetOption(kLoadBlackBiased))
        m_BlitType = FindBlitTypeIndex(kBlackBiasBlitName);
}

// ---- Loading ----

bool CStandAloneFrame::LoadAndBuildIfRequired(const char* folder, const char* name, const CFrameFilter* filter,
                                              bool flag, unsigned int openFlags)
{
    // A null filter means the default one. The filters are copied into a local chain, so the
    // caller's filter stays as it was.
    const CFrameFilter* given = filter ? filter : CFrameStorage::GetDefaultFilter();
    CFrameFilter chain;
    chain.SetDepthToLoad(int(given->GetDepthToLoad()));
    given->Copy(&chain);
    // Taken out first so that the options below decide whether these two steps are in the chain,
    // whatever the given filter held.
    chain.Remove(CFrameFilter::FilterType_RLEColor0);
    chain.Remove(CFrameFilter::FilterType_ChangeDepth);

    if (GetOption(kBlendedWithBlack))
        chain.Add(CFrameFilter::FilterType_RemoveBlackBlending);
    else
        chain.Remove(CFrameFilter::FilterType_RemoveBlackBlending);
    // Black bias overrides the black blending option. With both bits set, the removal filter added
    // just above is taken out again and the bias filter is used instead.
    if (GetOption(kLoadBlackBiased)) {
        chain.Remove(CFrameFilter::FilterType_RemoveBlackBlending);
        chain.Add(CFrameFilter::FilterType_BlackBias);
    }
    // The dither bit only chooses between two ways of changing depth; without kChangeBitDepth it
    // has no effect.
    if (GetOption(kChangeBitDepth))
        chain.Add(GetOption(kDoDither) ? CFrameFilter::FilterType_ChangeDepthDither
                                       : CFrameFilter::FilterType_ChangeDepth);
    if (GetOption(kRunLengthEncode))
        chain.Add(CFrameFilter::FilterType_RLEColor0);

    // The cache settings and the fill length belong to this one load.
    CFrame::SetSingleFrameLossLess(GetOption(kLossLess));
    CFrame::SetSingleFrameLossyQuality0To100(m_Quality);
    // Kept so that the old minimum can be put back after the load, as the value 64 is meant for
    // this frame only.
    const unsigned int minFill = CFilterRLEColor0::GetMinFillSize();
    if (GetOption(kRunLengthEncode) && GetOption(kRLEAllCopy))
        CFilterRLEColor0::SetMinFillSize(64);

    if (GetOption(kCenterHotSpot))
        chain.Add(CFrameFilter::FilterType_CenterHotSpot);
    else
        chain.Remove(CFrameFilter::FilterType_CenterHotSpot);
    if (GetOption(kCropColor0))
        chain.Add(CFrameFilter::FilterType_CropColor0);
    else
        chain.Remove(CFrameFilter::FilterType_CropColor0);

    const bool result = CFrameStorage::FrameLoadAndBuildIfRequired(this, folder, name, &chain, flag, openFlags);

    // Every path out after the settings above must pass here, or they would carry over to the next
    // image. The fill size returns to its former value, the other two to fixed ones.
    CFilterRLEColor0::SetMinFillSize(minFill);
    CFrame::SetSingleFrameLossLess(false);
    CFrame::SetSingleFrameLossyQuality0To100(65);
    return result;
}

// ---- Rebuilding in the level editor ----

CStandAloneFrame::CLevelEditorActiveHook CStandAloneFrame::SetLevelEditorActiveHook(CLevelEditorActiveHook hook)
{
    // The leading :: is needed: without it the name would find this member and call itself without
    // end. The same holds for IsLevelEditorActive.
    return ::SetLevelEditorActiveHook(hook);
}

bool CStandAloneFrame::IsLevelEditorActive() { return ::IsLevelEditorActive(); }

void CStandAloneFrame::DeleteAndRebuild(CFrame* frame)
{
    if (!frame || !IsLevelEditorActive() || s_InsideRebuild)
        return;
    frame->RemoveAllDynamicProperties();
    CJString path;
    if (!GetObjectPathName(frame, &path))
        return;
    // Raised only after the last early return. A new return between here and the end must clear
    // it, or every later rebuild would be refused.
    s_InsideRebuild = true;
    SaveObjectProperties(frame);

    CJString folder;
    CJString fileName;
    CJString::SplitPathName(path, &folder, &fileName);
    // The search starts at the last character, and an empty name skips it because it has no such
    // position. For "tile.tga" the dot is at 4 and "tile" remains.
    const int32_t dot = fileName.GetLen() ? fileName.FindCharacter('.', fileName.GetLen() - 1, false) : -1;
    if (dot >= 0)
        fileName = fileName.Mid(0, uint32_t(dot));
    CJString native;
    // For folder "art/ui" and name "tile" this gives "art/ui/-tile.frm16" below the cache folder.
    // The file is deleted before the load so that pixels built with the former options are not
    // picked up again.
    native.Format("%s/%s/-%s.frm16", CFile::GetCacheFolderName(), folder.GetCharPtr(), fileName.GetCharPtr());
    CFile::Delete(native.GetCharPtr(), 0);

    CFrameStorage::LoadAndBuildIfRequired(frame, folder.GetCharPtr(), fileName.GetCharPtr(), nullptr, true, 0);
    s_InsideRebuild = false;
}
