// When a tutorial page shows: once per player (a second cause in the same step finds it seen, a
// forced call and Shift show it again without a second entry), never item 0 or an index past the
// list, and only through the registered opener for the registered current player. A recording
// opener and profiles of the test's own stand in for the front end's window and statistics.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TempDataFolder.h"
#include "app/Keyboard.h"
#include "game/progress/CurrentPlayer.h"
#include "game/progress/Tutorials.h"
#include "gui/JWindow.h"

namespace {

class CRecordingOpener : public CTutorialOpener {
public:
    void Open(CTutorial* page) override { m_Opened.push_back(page); }

    std::vector<CTutorial*> m_Opened;
};

class CFakePlayer : public CCurrentPlayer {
public:
    CObject* GetProfile() override { return m_pProfile; }

    CObject* m_pProfile = nullptr;
};

// Three pages in the data folder's "Resources" ("!None" first), the fakes registered for one
// test; whatever was registered before comes back after.
class Tutorials : public CTempDataFolderTest {
protected:
    void SetUp() override
    {
        CTempDataFolderTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* name : {"!None", "Starfish", "Suggest Harder Setting"})
            Write(Data(std::string("Resources/") + name + ".Tutorial.txt"),
                  std::string("CTutorial\n{\n\tTitle Text=") + name + "\n}\n");
        // A list is registered under its name once per process; later builds enumerate afresh.
        CTutorialArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
        m_pPreviousOpener = CTutorialOpener::Get();
        m_pPreviousPlayer = CCurrentPlayer::Get();
        CTutorialOpener::Register(&m_Opener);
        m_Player.m_pProfile = &m_Profile;
        CCurrentPlayer::Register(&m_Player);
    }
    void TearDown() override
    {
        CTutorialOpener::Register(m_pPreviousOpener);
        CCurrentPlayer::Register(m_pPreviousPlayer);
        CTempDataFolderTest::TearDown();
    }

    static unsigned int Page(const char* name) { return CTutorialArray::Instance()->FindNoFail(name); }
    static CTutorial* PageObject(const char* name) { return CTutorialArray::Instance()->GetObject(Page(name)); }
    static std::vector<unsigned int> Seen(CObject* profile)
    {
        const CTutorialHistory* history = CTutorialHistory::GetHistory(profile);
        return std::vector<unsigned int>(history->m_TutorialIndexesHaveBeenDisplayed,
                                         history->m_TutorialIndexesHaveBeenDisplayed +
                                             history->m_NumTutorialIndexesHaveBeenDisplayed);
    }
    std::vector<unsigned int> Seen() { return Seen(&m_Profile); }
    // The pages opened since the last call.
    std::vector<CTutorial*> Opened() { return std::exchange(m_Opener.m_Opened, {}); }

    CRecordingOpener m_Opener;
    CFakePlayer m_Player;
    CObject m_Profile;
    CTutorialOpener* m_pPreviousOpener = nullptr;
    CCurrentPlayer* m_pPreviousPlayer = nullptr;
};

TEST_F(Tutorials, APageShowsOncePerPlayerUnlessForcedOrShiftIsHeld)
{
    const unsigned int starfish = Page("Starfish");
    const unsigned int harder = Page("Suggest Harder Setting");
    CTutorial* const starfishPage = PageObject("Starfish");
    ASSERT_NE(starfishPage, nullptr);

    // Two causes in one step: the second finds the page seen.
    CTutorial::Display(starfish, false);
    CTutorial::Display(starfish, false);
    EXPECT_EQ(Opened(), (std::vector<CTutorial*>{starfishPage}));
    EXPECT_EQ(Seen(), (std::vector<unsigned int>{starfish}));
    CTutorial::Display(harder, false);
    EXPECT_EQ(Opened(), (std::vector<CTutorial*>{PageObject("Suggest Harder Setting")}));
    CTutorial::Display(starfish, false);
    EXPECT_TRUE(Opened().empty()) << "seen before";

    // Forced: shown again, the history as it was.
    CTutorial::Display(starfish, true);
    EXPECT_EQ(Opened(), (std::vector<CTutorial*>{starfishPage}));
    EXPECT_EQ(Seen(), (std::vector<unsigned int>{starfish, harder}));

    // Either Shift key held while the cause happens: shown again, not recorded twice.
    for (unsigned int shift : {kKeyLeftShift, kKeyRightShift}) {
        SCOPED_TRACE(shift);
        CKeyboard::Instance().SetKeyDown(shift);
        CTutorial::Display(starfish, false);
        CKeyboard::Instance().SetKeyUp(shift);
        EXPECT_EQ(Opened(), (std::vector<CTutorial*>{starfishPage}));
        EXPECT_EQ(Seen(), (std::vector<unsigned int>{starfish, harder}));
    }

    // Another player has seen nothing.
    CObject other;
    m_Player.m_pProfile = &other;
    CTutorial::Display(starfish, false);
    EXPECT_EQ(Opened(), (std::vector<CTutorial*>{starfishPage}));
    EXPECT_EQ(Seen(&other), (std::vector<unsigned int>{starfish}));
    m_Player.m_pProfile = &m_Profile;

    // Index 0 shows nothing and is not recorded; an index past the list is recorded but shows
    // nothing, so the list's item 0 is never shown.
    const unsigned int pastTheEnd = CTutorialArray::Instance()->GetNumItems() + 3;
    CTutorial::Display(0, true);
    CTutorial::Display(pastTheEnd, true);
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(Seen(), (std::vector<unsigned int>{starfish, harder, pastTheEnd}));
}

TEST_F(Tutorials, WithoutAnOpenerAPageIsRecordedAndWithoutAPlayerNothingHappens)
{
    const unsigned int starfish = Page("Starfish");

    CTutorialOpener::Register(nullptr);
    CTutorial::Display(starfish, false);
    EXPECT_EQ(Seen(), (std::vector<unsigned int>{starfish}));
    CTutorialOpener::Register(&m_Opener);
    CTutorial::Display(starfish, false);
    EXPECT_TRUE(Opened().empty()) << "seen while no window could open";

    CCurrentPlayer::Register(nullptr);
    EXPECT_EQ(CCurrentPlayer::Find(), nullptr);
    CTutorial::Display(Page("Suggest Harder Setting"), true);
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(Seen(), (std::vector<unsigned int>{starfish}));
}

}  // namespace
