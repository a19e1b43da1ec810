/*
 * Puts a Play button below an audio object's property pages, through a hook that
 * InstallAudioPlayButton registers with CAudio.
 */
#include "editors/AudioPlayButton.h"

#include "editors/ObjectEditor.h"
#include "gui/JTabControl.h"
#include "gui/JWindowControls.h"
#include "runtime/Command.h"
#include "sound/Audio.h"

void AddAudioPlayButton(CObjectEditor* editor, CAudio* audio)
{
    // A null editor counts as one without pages, so neither gets a button.
    CJTabControl* tabs = editor ? editor->GetTabControl() : nullptr;
    if (!tabs || !audio)
        return;
    CJButton* play = new CJButton(editor, "Play", nullptr);
    // The window closes when the object goes, and the button with it.
    play->SetCommand(new CObjectFunctionCommand<CAudio>(audio, &CAudio::PlayFromEditor));
    editor->AddBelowPages(play);
}

void InstallAudioPlayButton() { CAudio::SetAddPlayButtonHook(&AddAudioPlayButton); }
