// The sequence list and its loading hook, the per-frame coordinates of a sequence, and the
// browser item that previews a sequence.
#include "image/SequenceList.h"

#include "object/DynamicPropertyRegistry.h"
#include "runtime/File.h"
#include "image/Frame.h"
#include "image/FrameInterface.h"
#include "object/PObjectProperty.h"
#include "object/PointProperty.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyDeclaration.h"
#include "object/VirtualTree.h"

// Loads folder sequences by name, keeps an optional point per frame beside them, and previews one
// sequence in a browser. The list's Load reads the properties to create the object, then has the
// sequence fetch its frames with a copy of the list's starting filter chain. The browser item
// holds a float position that Update and the step methods move, and GetCurrentFrameIndex turns it
// into the index that drawing and clicking share. Points live in a dynamic property of the
// sequence, so Draw and MouseDown both reach them through GetSequenceOfCoordinates.
CSequenceList DefaultSequenceList;

IMPLEMENT_PERSISTENT_CLASS(CSequenceOfCoordinates, 0.0f)

namespace {

// Attached by designers to the sequences that need a point per frame.
CPObjectProperty* const s_pCoordinatesProperty =
    CPObjectElement<CSequenceOfCoordinates>("Sequence of Coordinates").Make();
// Takes the pointer made just above. Statics in one source file are initialised from top to
// bottom, so this must stay below the property.
CAutoRegisterDynamicProperty s_RegisterCoordinates(s_pCoordinatesProperty, CSequence::SGetClassInfo(),
                                                   CDynamicPropertyRegistry::eOfferedByEditor, nullptr);

}  // namespace

// ======================================================================================
// CSequenceList
// ======================================================================================

CSequence* CSequenceList::Load(const char* path, const char* name, CSequence** where)
{
    // Every item of this list is a folder sequence.
    const bool singleFile = false;
    m_LastLoadError.Empty();

    CSequence* sequence = nullptr;
    {
        CSequenceLoadingScope loading;
        // Path "Units" and name "Walk" give "Units/-Walk/Properties.txt"; an empty path gives
        // "-Walk/Properties.txt", with no leading slash.
        CJString file(path);
        if (file.ContainsSomething())
            file += "/";
        file += "-";
        file += name;
        file += "/Properties.txt";
        CJString error;
        CObject* loaded = CObject::NewAndLoad(&file, FILE_NAME_FROM_DATA, false, nullptr, false,
                                              GetDieWithMessageOnLoadError(), &error);
        // The file names its own class, so the object may turn out not to be a sequence. It is
        // then deleted here and replaced below by a plain CSequence.
        sequence = TemplateSafeCast<CSequence>(loaded);
        if (!sequence)
            delete loaded;
    }
    if (!sequence)
        sequence = new CSequence;
    // The caller's slot is filled before the frames load, so code running during that load already
    // finds the sequence there. The failure branch has to clear it again.
    if (where)
        *where = sequence;

    // A local copy, so whatever the build does to the chain leaves the list's own starting chain
    // as it was.
    CFrameFilter chain;
    GetStartingFrameFilter(&chain);
    if (!sequence->LoadIfFailBuildNative(path, name, singleFile, &chain)) {
        // A cache that is there but cannot be read, with no images to build it again from.
        CJString cache;
        GetCompressedPathAndName(&cache, path, name);
        // Only a cache that exists makes the load fail. With neither images nor a cache, the
        // sequence is returned without frames and m_LastLoadError stays empty.
        if (CFile::Exists(cache.GetCharPtr(), FILE_NAME_FROM_DATA)) {
            m_LastLoadError.Format("Sequence \"%s\" could not be loaded because its cache is damaged and there are "
                                   "no images to rebuild it from",
                                   cache.GetCharPtr());
            delete sequence;
            sequence = nullptr;
            if (where)
                *where = nullptr;
        }
    }
    return sequence;
}

void CSequenceList::GetStartingFrameFilter(CFrameFilter* out)
{
    // The default chain is copied once. Later changes to CSequence's default filter do not reach
    // this list.
    if (!m_StartingFilterMade) {
        CSequence::GetDefaultFilter()->Copy(&m_StartingFilter);
        m_StartingFilterMade = true;
    }
    if (out)
        m_StartingFilter.Copy(out);
}

void CSequenceList::SetImageBrowserBridgeFactory(CImageBrowserBridgeFactory factory)
{
    // The factory is held in two places, here and in the list's entry in CFileListList, and both
    // must agree. A list without an entry just keeps the member.
    m_pBrowserFactory = factory;
    if (CFileListListItem* entry = CFileListList::Instance()->GetListInfo(this))
        entry->m_pImageBrowserBridgeFactory = factory;
}

// ======================================================================================
// CSequenceOfCoordinates
// ======================================================================================

void CSequenceOfCoordinates::AddProperties()
{
    auto d = Declare<CSequenceOfCoordinates>();
    // GrowTo finds this array by the text "Coordinates", so the two names must stay the same.
    d.PropertyArray("Coordinates", &CSequenceOfCoordinates::m_NumCoordinates, &CSequenceOfCoordinates::m_Coordinates,
                    CPointElement("Coordinate"));
}

CSequenceOfCoordinates::CSequenceOfCoordinates() { InitProperties(); }

CSequenceOfCoordinates::~CSequenceOfCoordinates() { FreeProperties(); }

CPObjectProperty* CSequenceOfCoordinates::GetProperty() { return s_pCoordinatesProperty; }

CSequenceOfCoordinates* CSequenceOfCoordinates::GetSequenceOfCoordinates(CSequence* sequence)
{
    if (!sequence || !s_pCoordinatesProperty->IsOn(sequence))
        return nullptr;
    CObject* value = s_pCoordinatesProperty->GetValue(sequence);
    if (!value) {
        // The new value is stored on the sequence, so later calls return the same object. Merely
        // drawing with coordinates shown is enough to create it.
        value = new CSequenceOfCoordinates;
        value->ResetToDefault();
        s_pCoordinatesProperty->SetValue(sequence, value);
    }
    return TemplateSafeCast<CSequenceOfCoordinates>(value);
}

void CSequenceOfCoordinates::GrowTo(unsigned int count)
{
    if (count <= m_NumCoordinates)
        return;
    auto* array = static_cast<CPropertyArrayProperty*>(SGetClassInfo()->FindProperty("Coordinates"));
    // SetCount changes m_NumCoordinates, so the old count is kept to find the new slots. Growing
    // from 3 to 5 clears points 3 and 4 and leaves 0 to 2 alone.
    const unsigned int first = m_NumCoordinates;
    array->SetCount(AsInstanceData(this), count);
    for (unsigned int i = first; i < m_NumCoordinates; ++i)
        m_Coordinates[i] = CPoint(0, 0);
}

// ======================================================================================
// CSequenceBrowserItem
// ======================================================================================

CSequenceBrowserItem::CSequenceBrowserItem(CVirtualTree* tree, unsigned int index)
    : CImageBrowserItemBridge(tree, index)
{
    // Without a tree or a virtual array the pointer stays null, which the other methods check for.
    if (CVirtualArray* list = tree ? tree->GetVirtualArray() : nullptr)
        m_pSequence = TemplateSafeCast<CSequence>(list->GetCObject(index));
}

CSequenceBrowserItem::CSequenceBrowserItem(CSequence* sequence)
    : CImageBrowserItemBridge(nullptr, 0), m_pSequence(sequence)
{
}

unsigned int CSequenceBrowserItem::GetCurrentFrameIndex() const
{
    // Drops the fraction, so 2.9 shows frame 2. A negative position gives 0, as converting it
    // straight to unsigned would be undefined.
    return m_Position > 0.0f ? unsigned(m_Position) : 0u;
}

void CSequenceBrowserItem::Update(float seconds)
{
    if (!m_pSequence)
        return;
    if (m_Playing)
        m_Position += m_pSequence->GetFPS() * seconds;
    // The count is tested first because subtracting zero would loop forever. With 10 frames, a
    // position of 9.5 advanced by 1.5 becomes 11 and wraps to 1.
    const float count = float(m_pSequence->GetTotalFrames());
    if (count > 0.0f)
        while (m_Position >= count)
            m_Position -= count;
}

void CSequenceBrowserItem::NextFrame()
{
    const unsigned int count = m_pSequence ? m_pSequence->GetTotalFrames() : 0;
    // Stepping starts from the whole frame: 2.7 goes to 3. An empty sequence ends at 0, since no
    // position is below a count of 0.
    float next = float(int(m_Position)) + 1.0f;
    if (!(next < float(count)))
        next = 0.0f;
    m_Position = next;
}

void CSequenceBrowserItem::PreviousFrame()
{
    const unsigned int count = m_pSequence ? m_pSequence->GetTotalFrames() : 0;
    float previous = float(int(m_Position)) - 1.0f;
    // From frame 0 of 10 this goes to 9. An empty sequence gets -1, which GetCurrentFrameIndex
    // reads as 0.
    if (previous < 0.0f)
        previous = float(count) - 1.0f;
    m_Position = previous;
}

void CSequenceBrowserItem::GetBoundingRect(CRect* rect)
{
    if (!m_pSequence) {
        if (rect)
            rect->SetEmpty();
        return;
    }
    m_pSequence->SetGlobalRenderingContext();
    m_pSequence->GetpFrame(GetCurrentFrameIndex());
    m_pSequence->GetBoundingRect(rect);
}

void CSequenceBrowserItem::Draw(CFrameInterface* target, CPoint* point)
{
    if (!m_pSequence || !target || !point)
        return;
    m_pSequence->SetGlobalRenderingContext();
    // One index serves both the frame and its coordinate, so the marker belongs to the picture
    // shown.
    const unsigned int index = GetCurrentFrameIndex();
    if (CFrame* frame = m_pSequence->GetpFrame(index))
        target->Blit(frame, point->x, point->y, m_pSequence->GetBlitType());
    if (m_ShowHotSpot)
        DrawPosition(target, point->x, point->y, CFrameInterface::WHITE, CFrameInterface::BLACK);
    if (m_ShowCoordinates) {
        const CSequenceOfCoordinates* coordinates = CSequenceOfCoordinates::GetSequenceOfCoordinates(m_pSequence);
        // Drawing never lengthens the array; a frame beyond its end simply has no marker.
        if (coordinates && coordinates->GetCount() > index) {
            const CPoint& at = coordinates->m_Coordinates[index];
            DrawPosition(target, point->x + at.x, point->y + at.y, CFrameInterface::WHITE, CFrameInterface::BLACK);
        }
    }
}

bool CSequenceBrowserItem::MouseDown(unsigned int button, CPoint* point)
{
    // A running preview would change frames under the click, so points are set only while paused.
    if (!m_ShowCoordinates || m_Playing || button != 0 || !point || !m_pSequence)
        return false;
    CSequenceOfCoordinates* coordinates = CSequenceOfCoordinates::GetSequenceOfCoordinates(m_pSequence);
    if (!coordinates)
        return false;
    // Every frame gets a slot before the current one is written. Frames not yet clicked hold (0,
    // 0) and so show their marker on the hot spot.
    coordinates->GrowTo(m_pSequence->GetTotalFrames());
    const unsigned int index = GetCurrentFrameIndex();
    // False only when the sequence has no frames and the array is empty; the click still counts as
    // handled.
    if (index < coordinates->GetCount())
        coordinates->m_Coordinates[index] = *point;
    return true;
}

void CSequenceBrowserItem::DrawPosition(CFrameInterface* target, int x, int y, const CColor& centre,
                                        const CColor& ring)
{
    if (!target)
        return;
    target->PSet(x, y, centre);
    // The eight neighbours of the centre, so a marker covers 3 by 3 pixels.
    static constexpr int kRing[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (const auto& step : kRing)
        target->PSet(x + step[0], y + step[1], ring);
}

CImageBrowserItemBridge* SequenceToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index)
{
    return new CSequenceBrowserItem(tree, index);
}

CSequenceBrowserItem* SequenceToImageBrowserBridgeFactory(CSequence* sequence)
{
    return new CSequenceBrowserItem(sequence);
}
