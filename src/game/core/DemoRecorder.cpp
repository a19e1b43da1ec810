// The demo recorder: its modes, the frame marks, playback from files and the blocks it owns
// (end of frame, the list records' re-initialisation, sounds and lightning).
#include "game/core/DemoRecorder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/GameBase.h"
#include "game/core/PlayerAI.h"
#include "object/NetworkMessageStream.h"
#include "runtime/Command.h"
#include "runtime/File.h"
#include "sound/SoundList.h"

namespace {

// Turns drawing calls into blocks of one bit stream and plays them back by handing each block to
// the reader registered for it. A single recorder owns the stream and a mode (recording, playback
// or idle) that the writing and frame-mark methods test before acting. While recording, each
// end-of-frame mark writes a block with no payload. In playback each beginning-of-frame mark reads
// blocks until that block's reader sets a flag on the recorder, which ends the loop. The small
// reader functions take their values in the order the writers put them, and reach the target
// through the recorder.
void EndOfFrameBlockReader(const CNetworkMessageStream*) { CDemoRecorder::Instance().SetFoundEndOfFrame(); }

void ReInitFromStreamReader(const CNetworkMessageStream*) { CDemoRecorder::Instance().ReInitFromStream(); }

void PlaySoundFromStream(const CNetworkMessageStream* stream)
{
    const unsigned int index = stream->ReadAndTranslateListIndexBits(&SoundList);
    // The index comes from the stream, so it is checked against the list before use. Unlike the
    // sequence reader, this one accepts index 0.
    if (!stream->GetFailed() && index < SoundList.GetNumItems())
        SoundList.Play(index);
}

void DrawElecticityFromStream(const CNetworkMessageStream* stream)
{
    // The reads repeat the order and bounds of WriteElectricityBlock: colour, strands, from, to. A
    // change to one side must be made to the other, or the later fields are decoded from the wrong
    // bits.
    const uint32_t colour565 = stream->ReadBits(16);
    const unsigned int strands = unsigned(stream->ReadIntAsBits(1, 5));
    CFPoint from;
    CFPoint to;
    stream->ReadAsIntigerBits(&from, -110, 910, 0, 0);
    stream->ReadAsIntigerBits(&to, -110, 910, 0, 0);
    CFrameInterface* target = CDemoRecorder::Instance().GetTarget();
    // One test after the last read covers the whole block, so a block that ends early draws
    // nothing instead of a partial bolt.
    if (stream->GetFailed() || !target)
        return;
    CColor colour;
    colour.SetFrom16Bit(colour565);
    DrawElecticity(target, &from, &to, colour, strands);
}

// BeginBlock finds a reader by comparing these strings, so a changed name no longer matches
// callers that pass the old one. The writers in this file pass the reader object itself.
CBlockReaderFunction s_EndOfFrameReader("!EndOfFrameBlockReader", 0, &EndOfFrameBlockReader);
CBlockReaderFunction s_ReInitReader("!CDemoRecorder::ReInitFromStream", 0, &ReInitFromStreamReader);
CBlockReaderFunction s_SoundReader("!PlaySoundFromStream", 0, &PlaySoundFromStream);
CBlockReaderFunction s_ElectricityReader("!DrawElecticityFromStream", 0, &DrawElecticityFromStream);

// Bytes read from a file per slice.
constexpr size_t kSliceBytes = 65536;

}  // namespace

CDemoRecorder& CDemoRecorder::Instance()
{
    static CDemoRecorder s_Recorder;
    return s_Recorder;
}

CDemoRecorder::CDemoRecorder() : m_pStream(new CNetworkMessageStream) { m_pStream->RegisterAllBlockReaders(0); }

CDemoRecorder::~CDemoRecorder()
{
    delete m_pStopCommand;
    delete m_pStream;
}

// ---- Recording ----

void CDemoRecorder::StartRecording()
{
    m_pStream->Reset();
    m_pStream->ReInitRemapManager();
    m_pTarget = nullptr;
    m_Mode = eRecord;
}

void CDemoRecorder::StopRecording()
{
    if (m_Mode == eRecord)
        m_Mode = eIdle;
}

bool CDemoRecorder::BeginBlock(const char* readerName, uint32_t deliveryMethod)
{
    // The name must be known to the stream's own reader list first; the loop below then finds the
    // object, because WriteBlockBegin takes the reader and not its name.
    if (m_Mode != eRecord || !readerName ||
        m_pStream->GetBlockReaderList()->Find(readerName) == CVirtualArray::NotFound)
        return false;
    for (CBlockReaderObject* reader : CBlockReaderObject::GetListOfAllBlockReaders())
        if (reader->GetName() && std::strcmp(reader->GetName(), readerName) == 0)
            return m_pStream->WriteBlockBegin(reader, deliveryMethod);
    return false;
}

void CDemoRecorder::WriteElectricityBlock(const CColor& colour, unsigned int strands, const CFPoint& from,
                                          const CFPoint& to)
{
    // The mode is tested first, so outside recording no block is begun and the payload writes
    // below are not reached.
    if (m_Mode != eRecord || !m_pStream->WriteBlockBegin(&s_ElectricityReader, 2))
        return;
    m_pStream->WriteBits(colour.m_Color16, 16);
    m_pStream->WriteIntAsBits(int32_t(strands), 1, 5);
    m_pStream->WriteAsIntigerBits(from, -110, 910, 0, 0);
    m_pStream->WriteAsIntigerBits(to, -110, 910, 0, 0);
}

// ---- Frame marks ----

void CDemoRecorder::MarkBeginingOfFrame()
{
    m_InFrame = true;
    if (m_Mode == ePlayBack)
        PlayAFrame();
}

void CDemoRecorder::MarkEndOfFrame()
{
    m_InFrame = false;
    if (m_Mode == eRecord)
        m_pStream->WriteBlockBegin(&s_EndOfFrameReader, 4);
}

// ---- Playback ----

void CDemoRecorder::PlayAFrame()
{
    // Cleared before the loop, since the flag is still set from the previous frame's end block and
    // would otherwise end this frame before a block is read.
    m_FoundEndOfFrame = false;
    while (m_Mode == ePlayBack && !m_FoundEndOfFrame) {
        // Blocks begin on whole bytes: a stream without another byte is over, and so is one
        // whose block came short or named what this game does not have.
        if (!m_pStream->CheckBufferHasData(1) || !m_pStream->ReadNextBlock() || m_pStream->GetFailed()) {
            // The return matters because the stop command may start another playback: its first
            // frame then waits for the next call.
            StopPlayback();
            return;
        }
    }
}

void CDemoRecorder::ReadFileIntoStream(CFile* file, uint32_t skip)
{
    std::vector<unsigned char> slice(kSliceBytes);
    for (;;) {
        const size_t got = file->Read(slice.data(), slice.size());
        if (got == 0)
            return;
        // The skip may span several slices. With skip 4 and a first read of 3 bytes, all 3 are
        // dropped and 1 is left to drop from the next read; with a full slice, 65532 bytes are
        // passed on.
        const uint32_t skipped = uint32_t(std::min<size_t>(skip, got));
        skip -= skipped;
        m_pStream->FillBuffer(slice.data() + skipped, uint32_t(got - skipped));
        if (m_pStream->GetFailed())
            return;
    }
}

void CDemoRecorder::StartPlayback(CFrameInterface* target, CFile* file)
{
    m_pStream->ReInitRemapManager();
    m_Mode = ePlayBack;
    if (pTheGame)
        pTheGame->SetUpdatesPerDraw(1);
    m_pStream->Reset();
    m_pTarget = target;
    // With a null file the recorder still enters playback, and AppendToPlayback can supply the
    // bytes before the next frame is played.
    if (file)
        ReadFileIntoStream(file, 0);
}

void CDemoRecorder::StartPlayback(CFrameInterface* target, const char* fileName, unsigned int openFlags)
{
    CFile file;
    // A file that cannot be opened leaves the mode, the stream and the target as they were.
    if (!file.Open(fileName, openFlags | FILE_READ))
        return;
    StartPlayback(target, &file);
}

void CDemoRecorder::AppendToPlayback(CFile* file)
{
    // The test is made once, before the file is read, so it reflects the data left from earlier
    // files and not the bytes being added.
    if (file)
        ReadFileIntoStream(file, m_pStream->CheckBufferHasData(1) ? 4 : 0);
}

void CDemoRecorder::AppendToPlayback(const char* fileName, unsigned int openFlags)
{
    CFile file;
    if (file.Open(fileName, openFlags | FILE_READ))
        AppendToPlayback(&file);
}

void CDemoRecorder::StopPlayback()
{
    // The mode changes before the command runs, so the command sees an idle recorder, and a
    // playback it starts is not overwritten by this assignment.
    m_Mode = eIdle;
    if (m_pStopCommand)
        m_pStopCommand->Execute();
    if (pTheGame)
        pTheGame->SetUpdatesPerDraw(1);
}

void CDemoRecorder::SetPlaybackStoppedNotificaltionCommand(CCommand* command)
{
    // Setting the same command again must return here, or the delete below would leave the member
    // pointing at a destroyed object. Passing null removes the current command.
    if (command == m_pStopCommand)
        return;
    delete m_pStopCommand;
    m_pStopCommand = command;
}

void CDemoRecorder::ReInitFromStream() { m_pStream->ReInitRemapManager(); }
