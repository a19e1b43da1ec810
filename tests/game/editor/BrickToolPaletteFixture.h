// The tool palette's tests' world: the bricks' test world (a copy of the shipped data) drawn on 32
// bits with the blitters' tables, a screen of 800 x 600 with a fixed test font, and three levels
// of the playfield; style sheets of the test's own are written into the copy's background folders.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "BlitTablesScope.h"
#include "BrickTestSupport.h"
#include "FakePlayfield.h"
#include "FixedTestFont.h"
#include "game/core/Backgrounds.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickStyleSheet.h"
#include "game/editor/BrickToolPalette.h"
#include "gui/JScreenWindow.h"
#include "gui/JWindowControls.h"
#include "image/Frame.h"

inline constexpr const char* kKorrinDeep = "Backgrounds/Korrin Deep";
inline constexpr const char* kVessaShallows = "Backgrounds/Vessa Shallows";

class CBrickToolPaletteFixture : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        // Drawn on 32 bits with the blitters' colour tables, as the game draws.
        CFrame::SetDefaultGraphicBitDepth(32);
        m_BlitTables.emplace(CBlitTablesScope::kTablesOnly);
        m_Font.emplace();
        CJWindow::ResetStatics();
        CJWindow::pGlobalSystemFont = &*m_Font;
        m_Target.Initialize(800, 600, 32);
        m_pScreen = new CScreenWindow(&m_Target, &*m_Font);
        m_Services.emplace();
        m_Services->AddRounds(3);
    }
    void TearDown() override
    {
        delete m_pScreen;
        m_pScreen = nullptr;
        CJWindow::ResetStatics();
        m_Services.reset();
        m_Font.reset();
        m_BlitTables.reset();
        CBrickWorldTest::TearDown();
    }

    // A style sheet of the kind (its class) with a brick picture, in the folder that ties it to a
    // background ("Korrin Deep/...", "Common/...") or to none (no folder).
    void Sheet(const std::string& name, const char* styleClass, bool withButtonImage = true)
    {
        std::string text = std::string(styleClass) + "\n{\n\tPrimary Sequence=Bricks/Normal/Red\n";
        if (withButtonImage)
            text += "\tEditor Button Sequence=Bricks/Normal/Blue\n";
        WriteStyleSheet(name, text + "}\n");
    }
    // The data without the background "Common".
    void RemoveCommon() { std::filesystem::remove(Data("Resources/Common.Background")); }
    // The shipped style sheets of "Common" moved to the folder of no background, so that the
    // palette offers only the test's own "Common/..." sheets; bricks still find them by name.
    void SetShippedCommonAside()
    {
        const std::filesystem::path folder = Data("Resources/Brick Style Sheets");
        for (const auto& entry : std::filesystem::directory_iterator(folder / "Common"))
            std::filesystem::rename(entry.path(), folder / entry.path().filename());
    }
    // A gold power-up brick of the test's own in "Common", drawn as the shipped one.
    void GoldCommonSheet()
    {
        WriteStyleSheet("Common/Gold",
                        "CBrickStyleSheetPowerup\n{\n\tPrimary Sequence=Bricks/PowerUpYellow\n"
                        "\tEditor Button Sequence=Bricks/PowerUpYellow\n}\n");
    }

    static unsigned int Background(const char* name)
    {
        const unsigned int index = CBackgroundDefinitionList::Instance()->Find(name);
        EXPECT_NE(index, CVirtualArray::NotFound) << name;
        return index;
    }
    // The palette over level `level` of the three, whose background is the one named (the lists
    // built afresh first, unless the test built them).
    CJBrickToolPalette* Open(const char* background, unsigned int level = 0, bool rebuildLists = true)
    {
        if (rebuildLists)
            RebuildLists();
        for (unsigned int i = 0; i < 3; ++i)
            m_Services->GetRound(i)->m_BackgroundType = Background(background);
        m_pPlayfield->EditorSetMasterRoundNumber(level, false);
        auto* palette = new CJBrickToolPalette(m_pScreen);
        m_pScreen->AddChild(palette, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        return palette;
    }
    // The item names of the offered style sheets in palette order.
    static std::vector<std::string> Offered(const CJBrickToolPalette* palette)
    {
        std::vector<std::string> names;
        for (unsigned int i = 0; i < palette->GetNumPaletteStyleSheets(); ++i)
            names.push_back(
                CBrickStyleSheetArray::Instance()->GetJString(palette->GetPaletteStyleSheet(i)).GetCharPtr());
        return names;
    }
    static unsigned int CheckedButtons(const CJBrickToolPalette* palette)
    {
        unsigned int checked = 0;
        for (unsigned int i = 0; palette->GetPaletteButton(i); ++i)
            checked += palette->GetPaletteButton(i)->GetValue() != 0;
        return checked;
    }
    static void Press(CJButton* button)
    {
        CJWindowDispatchScope scope;
        button->Pressed();
    }

    std::optional<CBlitTablesScope> m_BlitTables;
    std::optional<CFixedTestFont> m_Font;
    CFrame m_Target;
    CScreenWindow* m_pScreen = nullptr;
    std::optional<CFakePlayfieldServices> m_Services;
};
