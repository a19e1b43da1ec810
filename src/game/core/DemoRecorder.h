// CDemoRecorder, the demo draw stream's recorder and player: while it records, the drawing code
// writes what it draws as blocks of a bit stream (sprites, sprite lists, effect spawns, the end
// of each frame); played back, the blocks draw the same picture into a target without the game.
#pragma once

#include <cstdint>

#include "image/PixelTypes.h"
#include "runtime/Rect.h"

class CBlockReaderObject;
class CCommand;
class CFile;
class CFrameInterface;
class CNetworkMessageStream;

class CDemoRecorder {
public:
    enum CMode { eRecord = 0, ePlayBack = 1, eIdle = 2 };

    static CDemoRecorder& Instance();
    CDemoRecorder(const CDemoRecorder&) = delete;
    CDemoRecorder& operator=(const CDemoRecorder&) = delete;

    CMode GetMode() const { return m_Mode; }
    bool IsRecording() const { return m_Mode == eRecord; }
    bool IsPlayingBack() const { return m_Mode == ePlayBack; }
    CNetworkMessageStream* GetStream() const { return m_pStream; }
    // The frame playback draws into (null outside playback).
    CFrameInterface* GetTarget() const { return m_pTarget; }
    bool GetInFrame() const { return m_InFrame; }

    // ---- Recording ----
    // Starts a fresh stream, its list records forgotten, and records from the next block on.
    void StartRecording();
    // Back to idle; the stream keeps what was recorded.
    void StopRecording();
    // Starts a block for the named reader; false (nothing written) when the recorder does not
    // record or no reader of that name is registered.
    bool BeginBlock(const char* readerName, uint32_t deliveryMethod);
    // One lightning block for the reader "!DrawElecticityFromStream": the colour (16-bit 565),
    // the strand count and the two end points.
    void WriteElectricityBlock(const CColor& colour, unsigned int strands, const CFPoint& from, const CFPoint& to);

    // ---- The game object's frame marks ----
    // Sets the in-frame mark; in playback the next frame's blocks are read into the target.
    void MarkBeginingOfFrame();
    // Clears the mark; while recording, ends the frame's blocks.
    void MarkEndOfFrame();

    // ---- Playback ----
    // Reads blocks until an end-of-frame block or the end of the data; at the end of the data,
    // or at a block that is cut short or malformed, playback stops.
    void PlayAFrame();
    // Plays the whole file back into target from its current position.
    void StartPlayback(CFrameInterface* target, CFile* file);
    // The file opened with the flags (and reading); nothing when it cannot be opened.
    void StartPlayback(CFrameInterface* target, const char* fileName, unsigned int openFlags);
    // Adds the file's bytes to the stream; while unread data remains, its first 4 bytes are
    // skipped.
    void AppendToPlayback(CFile* file);
    void AppendToPlayback(const char* fileName, unsigned int openFlags);
    // Back to idle, then the stop command runs (once for each stop of a playback).
    void StopPlayback();
    // Run when playback stops; the recorder owns it and deletes the one it replaces.
    void SetPlaybackStoppedNotificaltionCommand(CCommand* command);
    // The list records of the stream are forgotten, so list headers and names are read anew.
    void ReInitFromStream();

    // Set by the end-of-frame block while a frame plays.
    void SetFoundEndOfFrame() { m_FoundEndOfFrame = true; }

private:
    CDemoRecorder();
    ~CDemoRecorder();
    // Copies the file's bytes from its position into the stream, skipping the first skip bytes.
    void ReadFileIntoStream(CFile* file, uint32_t skip);

    CMode m_Mode = eIdle;
    CNetworkMessageStream* m_pStream;  // owned
    CFrameInterface* m_pTarget = nullptr;
    bool m_InFrame = false;
    bool m_FoundEndOfFrame = false;
    CCommand* m_pStopCommand = nullptr;  // owned
};
