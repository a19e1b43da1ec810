// The sound options page.
#include "gui/SoundOptionsDialog.h"

#include "gui/JSlider.h"
#include "gui/JWindowControls.h"
#include "runtime/Config.h"
#include "sound/Jukebox.h"
#include "sound/Sound.h"
#include "sound/SoundOptions.h"

// Builds a page of three rows, each a label, a mute box and a slider, and turns their
// notifications into changes of sound. The constructor sets the sliders without notifying, since a
// notified change would be written back and clear the mute. Afterwards ParentNotify applies each
// change to the sound device or the jukebox, writes it to the configuration file and updates the
// greyed look. Muting leaves the slider and its stored volume alone, so unmuting takes the level
// back from the slider.
CTranslatedJString SoundOptionsTitleString("Sound Options");
CTranslatedJString MasterVolumeString("Master Volume");
CTranslatedJString SfxVolumeString("Sfx Volume", "sound effects volume");
CTranslatedJString MusicVolumeString("Music Volume");
CTranslatedJString MuteString("Mute");
CTranslatedJString SoundOptionsDoneString("DONE");

namespace {

// The slider positions of the three volumes (each slider has 3333 positions).
constexpr unsigned int kSliderCount = 3333;
// The slider position that stands for volume 0. A volume is the position minus 3333, so position 0
// gives -3333 and position 1333 gives -2000.
constexpr int kSliderZero = 3333;
constexpr float kSFxSliderScale = 6666.0f;

// Maps positions 0 to 3333 to ratios 0.5 to 1; 1666 gives about 0.75. The lowest position is still
// 0.5: only the mute box sets 0.
float SFxRatioForSlider(unsigned int value) { return float(value) / kSFxSliderScale + 0.5f; }

}  // namespace

CSoundOptions::CSoundOptions(const CJWindow* parent) : CMenuWindow(parent, SoundOptionsTitleString)
{
    SetIconSequence("MenuScreen_Button_Sound");

    // Three rows of label, mute box and slider; later labels below the one above, right edges
    // aligned.
    struct CRow {
        // Addresses of the page's members, so that the loop can store the controls it makes.
        CJStatic** m_pLabel;
        const CJString* m_pTitle;
        CJCheckBox** m_pMute;
        CJSlider** m_pSlider;
    } rows[] = {{&m_pMasterLabel, &MasterVolumeString, &m_pMasterMute, &m_pMasterSlider},
                {&m_pSFxLabel, &SfxVolumeString, &m_pSFxMute, &m_pSFxSlider},
                {&m_pMusicLabel, &MusicVolumeString, &m_pMusicMute, &m_pMusicSlider}};
    CJStatic* above = nullptr;
    for (CRow& row : rows) {
        CJStatic* label = new CJStatic(this, *row.m_pTitle);
        AddChild(label, above ? eWinPosBelowRightAligned : eWinPosTopLeft, above, kDefaultSpacing, kDefaultSpacing, 0);
        CJCheckBox* mute = new CJCheckBox(this, MuteString, nullptr);
        // Placed relative to the child added before it, so the order label, mute box, slider must
        // stay.
        AddChild(mute, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        CJSlider* slider = new CJSlider(this, kSliderCount, 0);
        AddChild(slider, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        *row.m_pLabel = label;
        *row.m_pMute = mute;
        *row.m_pSlider = slider;
        above = label;
    }

    // Values read from the file are brought into range first: a slider never shows a position
    // outside its count (3333 itself, the full master volume, stays until the slider moves).
    m_pMasterSlider->SetValue(unsigned(ReadMasterVolumeSetting()), eDoNotNotifyParent);
    // The inverse of SFxRatioForSlider: 0.75 gives 1666.5, cut to 1666. The ratio must be at least
    // 0.5, as a negative float has no defined conversion to unsigned.
    m_pSFxSlider->SetValue(unsigned((ReadSFxVolumeSetting(false) - 0.5f) * kSFxSliderScale), eDoNotNotifyParent);
    // Music is stored as a volume from -3333 to 0, hence the shift; the master setting is stored
    // as a slider position and needs none.
    m_pMusicSlider->SetValue(unsigned(ReadMusicVolumeSetting() + kSliderZero), eDoNotNotifyParent);
    m_pMasterMute->SetValue(ConfigFile.ReadInt("Master Mute", 0) != 0 ? 1u : 0u);
    m_pSFxMute->SetValue(ConfigFile.ReadInt("SFx Mute", 0) != 0 ? 1u : 0u);
    m_pMusicMute->SetValue(ConfigFile.ReadInt("Music Mute", 0) != 0 ? 1u : 0u);

    m_pMasterSlider->SetWidth(125);
    GrowToFit(m_pMasterSlider, unsigned(kDefaultSpacing));
    // Copied after GrowToFit, so that all three sliders end up as wide as the master one.
    m_pSFxSlider->SetWidth(m_pMasterSlider->GetWidth());
    m_pMusicSlider->SetWidth(m_pMasterSlider->GetWidth());

    m_pDoneButton = new CJButton(this, SoundOptionsDoneString, nullptr);
    AddChild(m_pDoneButton, eWinPosBelowPreviousCentredInParent, nullptr, 0, 8, 0);
    SetDefaultButton(m_pDoneButton);
    // Changes have already been applied by then, so confirming and cancelling come to the same
    // thing.
    SetCancelButton(m_pDoneButton);
    AutoAssignHotKeys();
    // Reads the mute boxes, so it comes after their values are set.
    UpdateControlStatesDueToMuteChange();
}

CSoundOptions::~CSoundOptions() = default;

void CSoundOptions::UpdateControlStatesDueToMuteChange()
{
    m_pMasterSlider->SetLooksDisabled(m_pMasterMute->GetValue() != 0);
    m_pSFxSlider->SetLooksDisabled(m_pSFxMute->GetValue() != 0);
    m_pMusicSlider->SetLooksDisabled(m_pMusicMute->GetValue() != 0);
}

bool CSoundOptions::ParentNotify(CJWindow* child, CNotifyMessage code)
{
    // The null check matters while the button has not been made yet: a null child would equal the
    // null member.
    if (code == eNotifyActivated && child && child == m_pDoneButton) {
        Close();  // may delete this page: nothing may follow
        return true;
    }
    CSoundDevice* device = CSoundDevice::Instance();
    CJukeBox* jukebox = CJukeBox::Instance();
    bool handled = true;
    if (code == eNotifyActivated && child == m_pMasterMute) {
        const bool muted = m_pMasterMute->GetValue() != 0;
        ConfigFile.WriteInt("Master Mute", muted ? 1 : 0);
        device->SetMasterVolume(muted ? CSoundDevice::kSilentVolume : int(m_pMasterSlider->GetValue()) - kSliderZero);
    } else if (code == eNotifyActivated && child == m_pSFxMute) {
        const bool muted = m_pSFxMute->GetValue() != 0;
        ConfigFile.WriteInt("SFx Mute", muted ? 1 : 0);
        device->SetSFxRatio(muted ? 0.0f : SFxRatioForSlider(m_pSFxSlider->GetValue()));
    } else if (code == eNotifyActivated && child == m_pMusicMute) {
        const bool muted = m_pMusicMute->GetValue() != 0;
        ConfigFile.WriteInt("Music Mute", muted ? 1 : 0);
        // Heard at the jukebox's next check.
        jukebox->SetMusicVolume(muted ? CJukeBox::kNoMusicVolume : int(m_pMusicSlider->GetValue()) - kSliderZero);
    } else if (code == eNotifyValueChanged && child == m_pMasterSlider) {
        const int slider = int(m_pMasterSlider->GetValue());
        device->SetMasterVolume(slider - kSliderZero);
        ConfigFile.WriteInt("Master Volume", slider);
        ConfigFile.WriteInt("Master Mute", 0);
        m_pMasterMute->SetValue(0u);
    } else if (code == eNotifyValueChanged && child == m_pSFxSlider) {
        const float ratio = SFxRatioForSlider(m_pSFxSlider->GetValue());
        device->SetSFxRatio(ratio);
        ConfigFile.WriteFloat("SFx Voume", ratio);
        ConfigFile.WriteInt("SFx Mute", 0);
        m_pSFxMute->SetValue(0u);
    } else if (code == eNotifyValueChanged && child == m_pMusicSlider) {
        const int volume = int(m_pMusicSlider->GetValue()) - kSliderZero;
        ConfigFile.WriteInt("Music Volume", volume);
        ConfigFile.WriteInt("Music Mute", 0);
        m_pMusicMute->SetValue(0u);
        // Heard at once: the stream's volume now, and the check that starts a song when the
        // music had been muted.
        jukebox->SetMusicVolume(volume);
        jukebox->SetVolume(volume);
        jukebox->CheckOnTheMusic();
    } else {
        handled = false;
    }
    if (handled)
        UpdateControlStatesDueToMuteChange();
    // The base class gets the notification whether or not it was handled here, except for the done
    // button, which returned above.
    return CMenuWindow::ParentNotify(child, code);
}
