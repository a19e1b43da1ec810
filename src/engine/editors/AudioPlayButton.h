// The "Play" button the property window shows below its pages for an audio object.
#pragma once

class CAudio;
class CObjectEditor;

// Adds the button to the window (nothing without its pages); it plays the audio object at full
// volume, centred, at its own pitch.
void AddAudioPlayButton(CObjectEditor* editor, CAudio* audio);
// Gives audio objects their button (installed with the property window).
void InstallAudioPlayButton();
