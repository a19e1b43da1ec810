// The level-set submission window.
#include "game/catalog/SubmitLevelSetWindow.h"

#include <cmath>
#include <algorithm>
#include <memory>
#include <vector>

#include "editors/ObjectEditor.h"
#include "game/catalog/CatalogData.h"
#include "game/catalog/WebTransfer.h"
#include "game/core/BrickLayout.h"
#include "game/core/ProductInfo.h"
#include "game/core/RoundSet.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/frontend/MenuHelpers.h"
#include "game/progress/Stats.h"
#include "gui/JWindowControls.h"
#include "image/OffsetClippedProxyFrame.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"
#include "object/SaveHack.h"
#include "runtime/Command.h"
#include "runtime/LocalizedText.h"

namespace {

// Checks the active level set, shows it with its problems or the state of its upload, and posts
// its saved file to the catalog server. Construction binds the layout's buttons to member
// functions; after that Update steps the running transfer, and Draw works out the texts and the
// submit button anew. DoSubmit starts the transfer, whose done command comes back to
// ProcessResultsFromServer from inside Update. The state they share is m_pTransfer: while it is
// set, a second upload is refused and the status text shows progress instead of errors.
CTranslatedJString SuccessTitleString("Success");
CTranslatedJString SuccessString(
    "You have successfully submitted your levelset.  Your levelset will be reviewed and made available to the public "
    "within two or three working days.");
CTranslatedJString ErrorTitleString("Error");
CTranslatedJString NoSubmitAddressString("The catalog server has given no address to send level sets to.");

const char* const SubmitLayoutName = "Submit LevelSet";
const char* const NoAuthorString = "Please fill in an author name.";
const char* const NoDescriptionString = "Please fill in a description.";
const char* const BadCoverString = "Please select a valid cover level.";
const char* const LevelString = "Level ";
const char* const HasUntestedString = " has untested ";
const char* const SendingString = "Sending....Please Wait...";
const char* const WaitingString = "Waiting for reply....Please wait....";
const char* const ReadyString = "Ready";
const char* const LineBreak = "\r\n";

constexpr unsigned int MaxErrorLines = 10;
constexpr int WindowWidth = 800;
constexpr int WindowHeight = 600;

CFrameOverlayOptions* SubmitLayout()
{
    // The layout is looked up by name at each use and no pointer to it is kept, so callers have to
    // handle null each time.
    const unsigned int index = FrameOverlayOptionsList.Find(SubmitLayoutName);
    return index != CVirtualArray::NotFound ? FrameOverlayOptionsList.GetObject(index) : nullptr;
}

CJString Fixed(const CJString& text) { return CProductInfo::FixProductName(text); }

}  // namespace

CSubmitLevelSetWindow::CSubmitLevelSetWindow(const CJWindow* parent) : CMenuWindow(parent, "~SubmitLevelSetWindow")
{
    SetSize(WindowWidth, WindowHeight);
    SetModalFlag(true);
    CFrameOverlayOptions* layout = SubmitLayout();
    CTextSubstitutionList substitutions;
    // Each row ties a layout marker to the command it runs and to the member that remembers the
    // button, so a further button needs one more row.
    struct Row {
        const char* name;
        void (CSubmitLevelSetWindow::*command)();
        CJButton** button;
    } const rows[] = {
        {"Edit", &CSubmitLevelSetWindow::DoEdit, &m_pEditButton},
        {"Submit", &CSubmitLevelSetWindow::DoSubmit, &m_pSubmitButton},
        {"Cancel", &CSubmitLevelSetWindow::DoCancel, &m_pCancelButtonControl},
    };
    for (const Row& row : rows) {
        // When no button comes back its member stays null, which is why later uses of the members
        // test for null.
        CJButton* button = layout ? layout->CreateButton(row.name, &substitutions) : nullptr;
        if (!button)
            continue;
        button->SetCommand(new CObjectFunctionCommand<CSubmitLevelSetWindow>(this, row.command));
        AddChild(button, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        *row.button = button;
    }
    if (m_pSubmitButton)
        SetDefaultButton(m_pSubmitButton);
    if (m_pCancelButtonControl)
        SetCancelButton(m_pCancelButtonControl);
    RefreshSubmitButton();
}

CSubmitLevelSetWindow::~CSubmitLevelSetWindow()
{
    // Deleting a running transfer stops it without running its done command.
    delete m_pTransfer;
    m_pTransfer = nullptr;
}

CJString CSubmitLevelSetWindow::FindErrorsInLevelSet(CRoundSet* set)
{
    if (!set)
        return CJString("No level set is selected.");
    std::vector<CJString> errors;
    // The checks on the set as a whole come first and add at most three lines, so at least seven
    // of the ten places are left for levels.
    if (set->GetAuthor().IsEmpty())
        errors.emplace_back(NoAuthorString);
    if (set->GetDescription().IsEmpty())
        errors.emplace_back(NoDescriptionString);
    const unsigned int count = set->GetNumRounds();
    // The cover index counts from 0: with 5 levels, 4 passes and 5 fails. A set without levels
    // fails here whatever the index, which also keeps an empty set from being sent.
    if (set->m_RoundToGetImageFrom >= count)
        errors.emplace_back(BadCoverString);
    // Untested levels beyond the tenth line go unlisted, but the text is then not empty anyway, so
    // the verdict stays the same.
    for (unsigned int i = 0; i < count && errors.size() < MaxErrorLines; ++i) {
        CBrickLayout* level = set->GetRound(i);
        CJString untested;
        if (!level || level->GetHasLevelBeenTested(&untested))
            continue;
        // The call above has filled in what is untested, and that text ends the line. Index 2
        // gives "Level 3 has untested " followed by it.
        CJString line(LevelString);
        line.AppendFormat("%u", i + 1);
        line += HasUntestedString;
        line += untested;
        errors.push_back(line);
    }
    CJString text;
    for (size_t i = 0; i < errors.size(); ++i) {
        // The break goes between lines, so a single error carries none and no errors leave the
        // text empty, which callers take as leave to send.
        if (i > 0)
            text += LineBreak;
        text += errors[i];
    }
    return text;
}

CJString CSubmitLevelSetWindow::GetCoverLevelText(CRoundSet* set)
{
    const unsigned int count = set ? set->GetNumRounds() : 0;
    if (count == 0)
        return CJString();
    // The count is at least 1 here, so count - 1 cannot wrap. A cover index of 9 in a set of 4
    // levels becomes 3 and is shown as "4 - " and the name, although FindErrorsInLevelSet reports
    // that same index as an error.
    const unsigned int index = std::min(set->m_RoundToGetImageFrom, count - 1);
    CJString text;
    text.Format("%u - ", index + 1);
    if (CBrickLayout* level = set->GetRound(index))
        text += level->m_DisplayName.GetEnglishString();
    return text;
}

CJString CSubmitLevelSetWindow::GetStatusText() const
{
    if (m_pTransfer) {
        // At 1 the whole upload has been handed over but the reply is still to come, so the
        // transfer stays set and the text changes to waiting.
        const float fraction = m_pTransfer->GetUploadPercentComplete();
        if (fraction >= 1.0f)
            return CJString(WaitingString);
        CJString text(SendingString);
        // Rounded to the nearest whole number: 0.456 shows 46%, and 0.996 already shows 100% while
        // the text still says sending.
        text.AppendFormat("%ld%%", std::lround(double(fraction) * 100.0));
        return text;
    }
    const CJString errors = FindErrorsInLevelSet(CRoundSet::Active());
    return errors.IsEmpty() ? CJString(ReadyString) : errors;
}

void CSubmitLevelSetWindow::RefreshSubmitButton()
{
    if (!m_pSubmitButton)
        return;
    const bool canSend = !m_pTransfer && FindErrorsInLevelSet(CRoundSet::Active()).IsEmpty();
    // This runs at every draw, so the button is touched only when its state really changes.
    if (m_pSubmitButton->IsEnabled() != canSend)
        m_pSubmitButton->SetEnabled(canSend);
}

void CSubmitLevelSetWindow::Update(float dt)
{
    // A window marked for closing is deleted at the end of the base update.
    const bool closing = IsMarkedForClose();
    CMenuWindow::Update(dt);
    // The answer was taken before the base update because the members may no longer be read after
    // it.
    if (closing)
        return;
    // The reply's command may close this window: nothing of it is touched after the step.
    if (m_pTransfer)
        m_pTransfer->Update();
}

void CSubmitLevelSetWindow::Draw(COffsetClippedProxyFrame* frame)
{
    if (!frame)
        return;
    // The set and the transfer can change between frames, so the button is brought up to date
    // before the children are drawn.
    RefreshSubmitButton();
    CTextSubstitutionList substitutions;
    if (CRoundSet* set = CRoundSet::Active()) {
        substitutions.AddSubstitution("%s[LevelSetName]", set->GetName());
        substitutions.AddSubstitution("%s[Author]", set->GetAuthor());
        substitutions.AddSubstitution("%s[Description]", set->GetDescription());
        substitutions.AddSubstitution("%s[Levels]", set->GetNumRounds());
        substitutions.AddSubstitution("%s[CoverLevel]", GetCoverLevelText(set));
    }
    // Added outside the test for a set, so without an active one the window still says that none
    // is selected.
    substitutions.AddSubstitution("%s[Status]", GetStatusText());

    DrawBackground(frame);
    DrawForeground(frame);
    if (CFrameOverlayOptions* layout = SubmitLayout())
        layout->ApplyToFrame(frame, &substitutions, false);
    DrawChildren(frame, false);
    DrawChildren(frame, true);
}

void CSubmitLevelSetWindow::DoSubmit()
{
    // The command repeats the tests behind the button, whose state dates from the last refresh.
    if (m_pTransfer)
        return;
    CRoundSet* set = CRoundSet::Active();
    if (!set || !FindErrorsInLevelSet(set).IsEmpty())
        return;
    // The file is what is sent: a set whose file could not be written now is not sent at all
    // (an older copy of it would be), and the player is told why, as for every failed save.
    const CJString path = CRoundSet::ActiveFileName();
    if (path.IsEmpty() || !SaveObjectPropertiesReportingFailure(set))
        return;
    CCatalogWebResponse* directory = CCatalogWebResponse::URLDirectory(CStats::Instance());
    // A missing directory and a missing address both end as an empty URL, which IsWebURL refuses,
    // so both lead to the same message.
    const CJString url = directory ? directory->m_SubmitURL : CJString();
    if (!IsWebURL(url)) {
        ShowFrontEndMessage(this, Fixed(ErrorTitleString), Fixed(NoSubmitAddressString));
        return;
    }
    auto* transfer = new CWebTransfer;
    transfer->SetDoneCommand(
        new CObjectFunctionCommand<CSubmitLevelSetWindow>(this, &CSubmitLevelSetWindow::ProcessResultsFromServer));
    transfer->AddFormField_LinkedListBased("ispostback", "1");
    transfer->AddFormField_LinkedListBased("ResponseFormat", "Property");
    // The server knows the player by the session id it handed out, which travels in this field.
    transfer->AddFormField_LinkedListBased("email", CStats::Instance()->m_SessionID);
    transfer->AddFormFileField_LinkedListBased("file", path.GetCharPtr());
    // Set before the refresh, which disables the button because of it. Begin does not run the done
    // command; that happens in a later Update, after this method has returned.
    m_pTransfer = transfer;
    RefreshSubmitButton();
    transfer->Begin(url);
}

CJString CSubmitLevelSetWindow::ErrorTextForDisplay(const CJString& errorMessage)
{
    CJString rewritten = errorMessage;
    // "ERROR: Too long<br>Try again" becomes "Too long" and "Try again" on two lines.
    rewritten.ReplaceAllStrings("<br>", LineBreak);
    rewritten.ReplaceAllStrings("ERROR: ", "");
    return ServerTextForDisplay(rewritten, true);
}

void CSubmitLevelSetWindow::ProcessResultsFromServer()
{
    CWebTransfer* transfer = m_pTransfer;
    if (!transfer)
        return;
    // The reply is built first because its text lies in the transfer's page buffer, which goes
    // with the transfer. The result is never null.
    std::unique_ptr<CWebResponse> reply(transfer->CreateWebResponseObjectFromPageDownloaded());
    // Cleared before anything else runs, so the refresh below sees an idle window and the
    // destructor cannot delete the transfer a second time.
    m_pTransfer = nullptr;
    // The transfer runs this command last and may be deleted by it.
    delete transfer;
    if (reply->m_Success) {
        ShowFrontEndMessage(this, Fixed(SuccessTitleString), Fixed(SuccessString));
        Close();
        return;
    }
    ShowFrontEndMessage(this, Fixed(ErrorTitleString), ErrorTextForDisplay(reply->m_ErrorMessage));
    // After a failure the window stays open, and the button comes back if the set still passes, so
    // the player can try again.
    RefreshSubmitButton();
}

void CSubmitLevelSetWindow::DoEdit()
{
    Close();
    // The window is gone: only what outlives it is used from here on.
    CObjectEditor::History.Reset();
    CBrickLayoutEditorWindow::DoEditRoundSetProperties();
}

void CSubmitLevelSetWindow::DoCancel() { Close(); }

CSubmitLevelSetWindow* OpenSubmitLevelSetWindow(CJWindow* parent)
{
    // Tested before the window is made: without its layout it would be modal and have no button to
    // close it.
    if (!parent || !SubmitLayout())
        return nullptr;
    auto* window = new CSubmitLevelSetWindow(parent);
    parent->OpenModalWindow(window, eWinPosCentred);
    return window;
}
