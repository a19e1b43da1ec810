// CSoundOptions: the sound options page, three volume sliders with a mute box each (master,
// effects, music). Every change is applied to the sound device and the jukebox at once and
// written back to the configuration file, so the page has nothing to confirm.
#pragma once

#include "gui/MenuWindow.h"
#include "runtime/LocalizedText.h"

class CJButton;
class CJCheckBox;
class CJSlider;
class CJStatic;

class CSoundOptions : public CMenuWindow {
public:
    // The values shown come from the configuration file, brought into their ranges.
    explicit CSoundOptions(const CJWindow* parent);
    ~CSoundOptions() override;

    bool ParentNotify(CJWindow* child, CNotifyMessage code) override;
    // Each slider looks disabled (greyed, still working) exactly while its mute box is checked.
    void UpdateControlStatesDueToMuteChange();

    CJSlider* GetMasterSlider() const { return m_pMasterSlider; }
    CJSlider* GetSFxSlider() const { return m_pSFxSlider; }
    CJSlider* GetMusicSlider() const { return m_pMusicSlider; }
    CJCheckBox* GetMasterMute() const { return m_pMasterMute; }
    CJCheckBox* GetSFxMute() const { return m_pSFxMute; }
    CJCheckBox* GetMusicMute() const { return m_pMusicMute; }
    CJButton* GetDoneButton() const { return m_pDoneButton; }

private:
    CJStatic* m_pMasterLabel = nullptr;
    CJCheckBox* m_pMasterMute = nullptr;
    CJSlider* m_pMasterSlider = nullptr;
    CJStatic* m_pSFxLabel = nullptr;
    CJCheckBox* m_pSFxMute = nullptr;
    CJSlider* m_pSFxSlider = nullptr;
    CJStatic* m_pMusicLabel = nullptr;
    CJCheckBox* m_pMusicMute = nullptr;
    CJSlider* m_pMusicSlider = nullptr;
    CJButton* m_pDoneButton = nullptr;
};

extern CTranslatedJString SoundOptionsTitleString;  // "Sound Options"
extern CTranslatedJString MasterVolumeString;       // "Master Volume"
extern CTranslatedJString SfxVolumeString;          // "Sfx Volume"
extern CTranslatedJString MusicVolumeString;        // "Music Volume"
extern CTranslatedJString MuteString;               // "Mute"
extern CTranslatedJString SoundOptionsDoneString;   // "DONE"
