// Player ship style sheets, their list and the menu-layout filling.
#include "game/core/PlayerShipStyleSheet.h"

#include <cstdio>

#include "game/core/GameType.h"
#include "game/core/PowerUps.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"
#include "object/PropertyDeclaration.h"

namespace {

// The sequence named prefix + the file name of the ship sequence (find or fail). The menus ask
// at every drawing, mostly for the same ship, and the list finds such a name by a walk of all its
// items: the last answer for the prefix (*last) is checked first.
unsigned int NamedShipPicture(const char* prefix, unsigned int shipSequence, unsigned int* last)
{
    // The picture is looked up by file name without the folder: a ship sequence whose file name is
    // "Red" leads to "Big Red" or "Icon Red".
    CJString file;
    CJString::SplitPathName(DefaultSequenceList.GetJString(shipSequence), nullptr, &file);
    CJString name(prefix);
    name += file;
    // The range test rejects both the starting NotFound and an index kept from a time when the
    // list was longer.
    if (*last < DefaultSequenceList.GetNumItems()) {
        CJString lastFile;
        CJString::SplitPathName(DefaultSequenceList.GetJString(*last), nullptr, &lastFile);
        // The remembered index is checked by its name at each call, so a different ship or a
        // reordered list leads to a new search instead of a wrong picture.
        if (lastFile.CompareNoCase(name) == 0)
            return *last;
    }
    *last = DefaultSequenceList.FindNoFail(name);
    return *last;
}

}  // namespace

IMPLEMENT_PERSISTENT_CLASS(CPlayerShipStyleSheet, 1.0f)

void CPlayerShipStyleSheet::AddProperties()
{
    auto d = Declare<CPlayerShipStyleSheet>();
    d.List("Ship Sequence", &CPlayerShipStyleSheet::m_ShipSequence, &DefaultSequenceList);
    d.Bool("Ship Has Larger Engines", &CPlayerShipStyleSheet::m_ShipHasLargerEngines);
    d.PropertyArray("Ship Specialty Power-Ups", &CPlayerShipStyleSheet::m_NumShipSpecialtyPowerUps,
                    &CPlayerShipStyleSheet::m_ShipSpecialtyPowerUpIndex,
                    CListElement("Ship Specialty Power-Up", CPowerUpTypeArray::Instance()))
        .Capacity(&CPlayerShipStyleSheet::m_ShipSpecialtyPowerUpCapacity)
        .ItemName("m_ShipSpecialtyPowerUpIndex");
    d.String("Ship Specialty Description", &CPlayerShipStyleSheet::m_ShipSpecialtyDescription);
}

CPlayerShipStyleSheet::CPlayerShipStyleSheet() { InitProperties(); }
CPlayerShipStyleSheet::~CPlayerShipStyleSheet() { FreeProperties(); }

namespace {

// Takes a printf pattern, so a doubled percent sign leaves one for the token: "%%s[P%dItem%d]"
// with 1 and 2 gives "%s[P1Item2]". A pattern with a single number ignores b, and text past 63
// characters is cut off.
CJString Formatted(const char* pattern, unsigned int a, unsigned int b = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return CJString(text);
}

}  // namespace

void CPlayerShipStyleSheet::PrepareFrameOverlayOptions(unsigned int styleIndex, unsigned int ballSequence,
                                                       CShipChoiceLayoutTarget* layout, unsigned int player,
                                                       const CGameType* gameType)
{
    if (!layout)
        return;
    CPlayerShipStyleSheetArray* sheets = CPlayerShipStyleSheetArray::Instance();
    // Index 0 means no style sheet, and an index past the end is treated the same way. The
    // pictures and items are then still written, as empty, so that nothing stays from an earlier
    // call.
    const CPlayerShipStyleSheet* sheet =
        styleIndex != 0 && styleIndex < sheets->GetNumItems() ? sheets->GetObject(styleIndex) : nullptr;

    const unsigned int ship = sheet ? sheet->m_ShipSequence : 0;
    layout->SetOverlaySequence(Formatted("Player%dShip", player).GetCharPtr(), sheet ? GetBigShipPicture(ship) : 0);
    // This overlay name carries no player number: when several players are filled into one layout,
    // the last call decides its picture.
    layout->SetOverlaySequence("HoverShip", sheet ? GetSmallShipPicture(ship) : 0);
    layout->SetOverlaySequence(Formatted("Player%dBall", player).GetCharPtr(), ballSequence);

    if (gameType && player == 2 && !gameType->m_EachPlayerHasOwnBall) {
        // The second player rides the ball: no ship, no specialty.
        for (unsigned int k = 1; k <= 4; ++k) {
            layout->SetText(Formatted("%%s[P2Item%d]", k).GetCharPtr(), CJString());
            layout->SetText(Formatted("%%s[P2x%d]", k).GetCharPtr(), CJString());
            layout->SetOverlaySequence(Formatted("Player2Item%dIcon", k).GetCharPtr(), 0);
        }
        return;
    }

    const unsigned int count = sheet ? sheet->m_NumShipSpecialtyPowerUps : 0;
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    unsigned int i = 0;
    // i walks the power-up array while k walks the four places. With the indices 5, 5, 5, 7 the
    // first place shows "x3", the second shows 7 without a count, and the last two are emptied.
    // Only neighbours are joined: 5, 7, 5 fills three places.
    for (unsigned int k = 1; k <= 4; ++k) {
        unsigned int run = 1;
        if (i < count)
            while (i + run < count &&
                   sheet->m_ShipSpecialtyPowerUpIndex[i + run] == sheet->m_ShipSpecialtyPowerUpIndex[i])
                ++run;
        CPowerUpBase* type = i < count ? types->GetObject(sheet->m_ShipSpecialtyPowerUpIndex[i]) : nullptr;
        layout->SetOverlaySequence(Formatted("Player%dItem%dIcon", player, k).GetCharPtr(),
                                   type ? type->m_PrimarySequence : 0);
        layout->SetText(Formatted("%%s[P%dItem%d]", player, k).GetCharPtr(),
                        type ? type->GetSpecialtyName() : CJString());
        CJString times;
        if (run > 1) {
            times = CJString("x");
            times.AppendDecimal(int32_t(run));
        }
        layout->SetText(Formatted("%%s[P%dX%d]", player, k).GetCharPtr(), times);
        i += run;
    }
}

namespace {

// A screen layout and its substitutions as the target of the filling.
class CScreenLayoutTarget : public CShipChoiceLayoutTarget {
public:
    CScreenLayoutTarget(CFrameOverlayOptions* layout, CTextSubstitutionList* substitutions)
        : m_pLayout(layout), m_pSubstitutions(substitutions)
    {
    }
    void SetOverlaySequence(const char* overlayName, unsigned int sequenceIndex) override
    {
        // A missing layout, a missing overlay and an overlay of another kind all end in a null
        // pointer here, because dynamic_cast of null gives null; the call then changes nothing.
        CFrameOverlay* item = m_pLayout ? m_pLayout->FindOverlay(overlayName, m_pSubstitutions) : nullptr;
        if (auto* sequence = dynamic_cast<CFrameOverlaySequenceOverlay*>(item))
            sequence->m_Sequence = sequenceIndex;
    }
    void SetText(const char* token, const CJString& text) override
    {
        if (m_pSubstitutions)
            m_pSubstitutions->AddSubstitution(token, text);
    }

private:
    // Both pointers are borrowed and may be null; the target lives for one filling call.
    CFrameOverlayOptions* m_pLayout;
    CTextSubstitutionList* m_pSubstitutions;
};

}  // namespace

void CPlayerShipStyleSheet::PrepareFrameOverlayOptions(unsigned int styleIndex, unsigned int ballSequence,
                                                       CFrameOverlayOptions* layout,
                                                       CTextSubstitutionList* substitutions, unsigned int player,
                                                       const CGameType* gameType)
{
    CScreenLayoutTarget target(layout, substitutions);
    PrepareFrameOverlayOptions(styleIndex, ballSequence, &target, player, gameType);
}

CPlayerShipStyleSheetArray* CPlayerShipStyleSheetArray::Instance()
{
    static CPlayerShipStyleSheetArray s_Array;
    // The comma expression puts the build into a static initializer, so it runs at the first call
    // and not again.
    static const bool s_Built = (s_Array.BuildObjectList("PlayerShipStyleSheet", "Resources", 0), true);
    (void)s_Built;
    return &s_Array;
}

unsigned int CPlayerShipStyleSheetArray::GetShipSequenceIndexFromStyleSheet(unsigned int styleIndex)
{
    // Index 0 is accepted here, unlike in PrepareFrameOverlayOptions, and gives the ship sequence
    // of the list's first item.
    if (styleIndex >= GetNumItems())
        return 0xFFFFFFFFu;
    CPlayerShipStyleSheet* sheet = GetObject(styleIndex);
    return sheet ? sheet->m_ShipSequence : 0xFFFFFFFFu;
}

unsigned int CPlayerShipStyleSheet::GetBigShipPicture(unsigned int shipSequence)
{
    // Each size keeps its own remembered index; with a shared one, alternating "Big " and "Icon "
    // calls would miss it and search the list again.
    static unsigned int s_Last = CVirtualArray::NotFound;
    return NamedShipPicture("Big ", shipSequence, &s_Last);
}

unsigned int CPlayerShipStyleSheet::GetSmallShipPicture(unsigned int shipSequence)
{
    static unsigned int s_Last = CVirtualArray::NotFound;
    return NamedShipPicture("Icon ", shipSequence, &s_Last);
}
