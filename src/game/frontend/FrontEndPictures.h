// Pictures the front end's pages put on their buttons: an entry of the sequence list (or the
// image of a layout item) in a browsable-image window that passes clicks on to the button, and
// the one-shot effects played over a control or at a point.
#pragma once

#include "gui/JWindow.h"

class CFrameOverlay;
class CSequenceWindow;
class CWindowedBrowsableImage;

// A picture of the sequence at that index of the sequence list, playing (null for sequence 0).
// The caller adds it.
CWindowedBrowsableImage* MakeSequencePicture(CJWindow* parent, unsigned int sequenceIndex);
// A picture of what a layout item shows: the image of an image item, the sequence of a
// sequence item; null for any other item (or none).
CWindowedBrowsableImage* MakeItemPicture(CJWindow* parent, const CFrameOverlay* item);
// Adds the picture to the window at the placement (pixels, the window not grown), behind its
// other children or, with inFront, in front of them; answers it (null for none).
CWindowedBrowsableImage* AddPicture(CJWindow* window, CWindowedBrowsableImage* picture, CWinPosType kind,
                                    bool inFront = false);
// The sequence a picture shows (its index in the sequence list), 0 for anything else.
unsigned int GetPictureSequence(const CJWindow* window);
// Holds the picture's first frame instead of playing it.
void PausePicture(CWindowedBrowsableImage* picture);
bool IsPicturePaused(const CJWindow* window);
// Plays the sequence once over the control (in its parent), or with its centre at the point of
// parent, as an always-on-top window that deletes itself when done; nothing for sequence 0.
CSequenceWindow* PlayEffectOver(CJWindow* control, unsigned int sequenceIndex);
CSequenceWindow* PlayEffectAt(CJWindow* parent, const CPoint& centre, unsigned int sequenceIndex);
