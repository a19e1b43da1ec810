// The playfield's default services: the levels of the active level set and of the master list,
// the game object's modes, windows and notices (nothing while there is no game object), and the
// sound list.
#include "game/core/Playfield.h"

#include "app/GameBase.h"
#include "app/SlideShow.h"
#include "blit/BlitNormal.h"
#include "game/core/BrickLayout.h"
#include "game/core/Orbalith.h"
#include "game/core/RoundSet.h"
#include "gui/JWindow.h"
#include "image/DirtyRectFrame.h"
#include "image/FrameList.h"
#include "platform/ScreenFrame.h"
#include "sound/Audio.h"
#include "sound/Sound.h"
#include "sound/SoundList.h"

// Connects the playfield to the rest of the program by passing its requests on to the active level
// set, the master level list, the game object, the screen and the sound lists. Calls that need a
// level set or the game object test for it first and otherwise do nothing or return a fallback
// such as null, 0 or false. The larger methods add rules of their own: OpenWindow takes charge of
// the window, ShowSlideScreen holds its caller for a minimum time, and private sounds are locked
// and released in pairs.
CBrickLayout* CPlayfieldServices::GetRound(unsigned int index)
{
    CRoundSet* set = CRoundSet::Active();
    return set ? set->GetRound(index) : nullptr;
}

CBrickLayout* CPlayfieldServices::GetRoundIfLoaded(unsigned int index)
{
    CRoundSet* set = CRoundSet::Active();
    return set ? set->GetRoundIfLoaded(index) : nullptr;
}

unsigned int CPlayfieldServices::GetNumRounds()
{
    CRoundSet* set = CRoundSet::Active();
    return set ? set->GetNumRounds() : 0;
}

CBrickLayout* CPlayfieldServices::GetMasterRound(unsigned int index)
{
    // An item number the list gave out is listed already: asking for the count would list every
    // level of every set.
    CRoundList* levels = CRoundList::Instance();
    // An index that has not been listed yet gives null, so the level's folder has to be listed
    // beforehand, for instance through ListMasterRoundFolder.
    return levels->IsListedItem(index) ? levels->GetObject(index) : nullptr;
}

unsigned int CPlayfieldServices::GetNumMasterRounds() { return CRoundList::Instance()->GetNumItems(); }

unsigned int CPlayfieldServices::ListMasterRoundFolder(const char* folder)
{
    CRoundList* levels = CRoundList::Instance();
    levels->ListFolderOf(CJString(folder));
    // Returns how many items are listed so far, not just those of this folder. GetNumItems is
    // avoided here because it would list the levels of all sets.
    return levels->GetNumItemsListed();
}
CJString CPlayfieldServices::GetMasterRoundName(unsigned int index) { return CRoundList::Instance()->GetName(index); }
unsigned int CPlayfieldServices::FindMasterRound(const char* name) { return CRoundList::Instance()->Find(name); }
bool CPlayfieldServices::IsTrophySetActive() { return CRoundSet::IsTrophySetActive(); }

bool CPlayfieldServices::IsGameMode() { return pOrbalithTheGame && pOrbalithTheGame->IsGameMode(); }

CControlConfiguration* CPlayfieldServices::GetPlayerControls(unsigned int player)
{
    return pOrbalithTheGame ? pOrbalithTheGame->GetPlayerControls(player) : nullptr;
}

void CPlayfieldServices::ShowLoadingScreen()
{
    if (pOrbalithTheGame)
        pOrbalithTheGame->ShowLoadingScreen();
}

void CPlayfieldServices::HideLoadingScreen()
{
    if (pOrbalithTheGame)
        pOrbalithTheGame->HideLoadingScreen();
}

void CPlayfieldServices::RoundNumberChanged()
{
    if (pOrbalithTheGame)
        pOrbalithTheGame->RoundNumerChangedMessage();
}

void CPlayfieldServices::NumLivesChanged()
{
    if (pOrbalithTheGame)
        pOrbalithTheGame->NumLivesChangedMessage();
}

void CPlayfieldServices::ChangeMenuAnimation()
{
    // The cast gives the null a definite type, so the call resolves to the version that takes a
    // name.
    if (pOrbalithTheGame)
        pOrbalithTheGame->ChangeMenuAnimation(static_cast<const char*>(nullptr));
}

void CPlayfieldServices::InvalidateWholeBackground()
{
    if (pOrbalithTheGame)
        pOrbalithTheGame->InvalidateWholeBackground();
}

void CPlayfieldServices::SetModeLimbo()
{
    if (pOrbalithTheGame)
        pOrbalithTheGame->SetModeLimbo();
}

void CPlayfieldServices::ActivateMainMenu()
{
    if (pOrbalithTheGame)
        pOrbalithTheGame->ActivatMainMenu();
}

void CPlayfieldServices::StartNewGame(unsigned int difficulty, unsigned int roundIndex, bool fromEditor)
{
    if (pOrbalithTheGame)
        pOrbalithTheGame->StartNewGame(difficulty, roundIndex, fromEditor);
}

// Takes over the window in each case. When false is returned for a non-null window, it has already
// been deleted, so the caller must not use or delete it again.
bool CPlayfieldServices::OpenWindow(CJWindow* window, bool modal)
{
    if (!window)
        return false;
    // A game object without a root window has nowhere to put the new one, so this is handled like
    // having no game at all.
    if (!pOrbalithTheGame || !pOrbalithTheGame->GetRootJWindow()) {
        delete window;
        return false;
    }
    pOrbalithTheGame->OpenWindow(window, modal);
    return true;
}

// The level matters for fades down; a fade up ignores it. For a fade up, wait decides whether the
// call blocks until the fade is done.
void CPlayfieldServices::FadeScreen(bool down, float seconds, float level, bool wait)
{
    if (!pOrbalithTheGame)
        return;
    // A fade down that waits holds the game while the main loop shows it: the step that asks for
    // it does not last the whole fade.
    CScreenFrame& screen = CScreenFrame::Instance();
    if (down && wait)
        screen.HoldForGammaFadeDown(seconds, level);
    else if (down)
        screen.DoGammaFadeDown(seconds, level, eFadeReturnAtOnce);
    else
        screen.DoGammaFadeUp(seconds, wait ? eFadeWaitUntilDone : eFadeReturnAtOnce);
}

unsigned int CPlayfieldServices::GetBackgroundDetailLevel()
{
    // Detail level 2 is the answer while there is no game object to ask.
    return pOrbalithTheGame ? pOrbalithTheGame->GetBackgroundDetailLevel() : 2;
}

bool CPlayfieldServices::IsMainMenuMode() { return pOrbalithTheGame && pOrbalithTheGame->IsInMainMenuMode(); }

CDirtyRectFrame* CPlayfieldServices::GetGameBuffer()
{
    return pOrbalithTheGame ? pOrbalithTheGame->GetpPlayfieldBufferFrame() : nullptr;
}

// Shows the slide, copies it into the game's buffer if asked, and then waits, so the caller is
// held until the minimum time has passed. Without a game object it returns at once and nothing is
// shown.
void CPlayfieldServices::ShowSlideScreen(const char* frameName, const CFrameOverlayOptions* layout,
                                         CTextSubstitutionList* substitutions, bool keep)
{
    if (!pOrbalithTheGame)
        return;
    CSlideShow slides;
    slides.m_MinimumDisplayTime = 3.0f;
    slides.Show(DefaultFrameList.GetObject(DefaultFrameList.FindNoFail(frameName)), layout, substitutions);
    if (keep) {
        // The game's own drawing starts again from what the slide left on the screen.
        CScreenFrame& screen = CScreenFrame::Instance();
        // Without a buffer the copy is skipped, but ChangedResolution is still called below.
        if (CDirtyRectFrame* buffer = pOrbalithTheGame->GetpGameBufferFrame()) {
            // The screen is the source of the copy, so its pixels stay locked for the whole blit
            // and are released straight after.
            screen.LockBits();
            buffer->Blit(&screen, 0, 0, &BlitNormal);
            screen.UnlockBits();
        }
        pOrbalithTheGame->ChangedResolution();
    }
    // The wait comes last so that the copying above is done while the slide is already on the
    // screen.
    slides.WaitForMinElapsTime();
}

// The sprite argument is not used here; the sound is chosen by name alone, and a null name plays
// nothing.
void CPlayfieldServices::PlaySound(const char* name, const CSprite*)
{
    if (name)
        SoundList.Play(name);
}

void CPlayfieldServices::PlayAudio(const char* name)
{
    if (name)
        CAudioArray::Instance()->Play(name, CAudioPlayProperties(1.0f, 1.0f, 0.0f, false));
}

void CPlayfieldServices::PlayAudio(unsigned int index)
{
    // Index 0 stands for no sound and is skipped.
    if (index)
        CAudioArray::Instance()->Play(index, CAudioPlayProperties(1.0f, 1.0f, 0.0f, false));
}

// Each sound obtained here is to be handed back through ReleasePrivateSound with the same name,
// because the lock is undone by name. A null name gives null and locks nothing.
CSound* CPlayfieldServices::LockPrivateSound(const char* name)
{
    return name ? SoundList.LockPrivateCopyOf(SoundList.FindNoFail(name)) : nullptr;
}

void CPlayfieldServices::ReleasePrivateSound(const char* name, CSound* sound)
{
    // A null sound means there is no lock to undo, so the list is left untouched.
    if (!sound)
        return;
    // The sound is stopped before its lock is given up and the object destroyed; after this call
    // the caller's pointer is no longer valid.
    sound->Stop();
    SoundList.UnlockPrivateCopyOf(SoundList.Find(name));
    CSoundDevice::Instance()->DestroySound(sound);
}
