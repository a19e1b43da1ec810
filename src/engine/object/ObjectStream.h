// CObjectStream: the file stream every object is read from and written to, in text and in
// binary. It records whether a load failed and why, owns the reference patcher that gives
// saved objects their ids, and knows whether its data comes from outside the game.
#pragma once

#include <cstdint>

#include "runtime/File.h"
#include "runtime/JString.h"

class CObject;
class CReferencePatcher;

class CObjectStream : public CFile {
public:
    // 0: references on (the save-game form); 1: references off (ordinary data files).
    enum CReferenceOption : uint32_t { eReferencesOn = 0, eReferencesOff = 1 };

    // How deeply objects may nest inside one another in a read.
    static constexpr uint32_t kMaxReadNesting = 200;

    CObjectStream();
    ~CObjectStream() override;

    // Opens the file; false when that fails. Otherwise the patcher is set up for the stream.
    bool Open(const char* path, unsigned int openFlags, CReferenceOption option);
    // Attaches an open buffer (the stream takes it); always true.
    bool Open(CFileBuf* buffer, unsigned int openFlags, CReferenceOption option);
    // Completes the patcher once (writes the referenced-object list of a writing stream with
    // references); false when it was already completed.
    bool Flush();
    // Completes the patcher when not yet done, then closes the file.
    void Close() override;
    // The same, answering whether everything pending (the referenced-object list, the
    // compressed block, the flush) was written.
    bool CloseAndCheck();

    // ---- Failure state: set once, kept until the stream is destroyed ----
    void SetLoadHasFailed(const CJString& file, const CJString& message);
    // The same, naming the file being read (LastPropertyFileOpened).
    void SetLoadHasFailed(const CJString& message);
    bool GetLoadHasFailed() const { return m_LoadFailed; }
    const CJString& GetLoadFailureMessage() const { return m_FailureMessage; }
    const CJString& GetLoadFailureFile() const { return m_FailureFile; }
    // The line of the text the reader had read last when the load failed (1 for the first); 0
    // when unknown (no failure, or the stream is closed).
    uint32_t GetLoadFailureLine();
    // Appends where a load failed to its message: ` ("<file>", line <n>)`, without the line
    // when it is 0. A message about damaged data names the file so.
    static void AppendWhere(CJString* message, const CJString& file, uint32_t line);

    // ---- Options ----
    CReferenceOption GetReferenceOption() const { return m_ReferenceOption; }
    bool GetAreReferencesEnabled() const { return m_ReferenceOption == eReferencesOn; }
    bool GetIsSaveGameFile() const { return m_ReferenceOption == eReferencesOn; }
    CReferencePatcher* GetReferencePatcher() { return m_pPatcher; }
    bool GetSuppressDefaults() const { return m_SuppressDefaults; }
    void SetSuppressDefaults(bool on) { m_SuppressDefaults = on; }
    // Nested objects whose class is missing do not end the process.
    bool GetClassLookupsNotFatal() const { return m_ClassLookupsNotFatal || m_DataIsFromOutside; }
    void SetClassLookupsNotFatal(bool on) { m_ClassLookupsNotFatal = on; }

    // Data from outside the game (downloaded or user files, the clipboard, catalog replies):
    // every fault fails the read with a message on the stream instead of ending the process.
    void SetDataIsFromOutside(bool on) { m_DataIsFromOutside = on; }
    bool GetDataIsFromOutside() const { return m_DataIsFromOutside; }
    // A fault in the data: recorded as the load failure on outside data (answers false);
    // shown as a system message with the title, ending the process, on shipped data.
    bool FailOrFatal(const char* title, const CJString& message);
    // A new object of the named class for a nested value. A missing or abstract class records
    // the failure and answers null when lookups are not fatal; otherwise it ends the process.
    CObject* NewObjectOfClass(const char* className, const char* file, unsigned int line);

    // ---- Bounds of counts read from the data ----
    // Bytes between the position and the end (0 when closed).
    uint64_t GetBytesLeft();
    // True when count items of itemSize bytes can still follow in the stream.
    bool CanHold(uint64_t count, uint64_t itemSize);

    // ---- Nesting of reads ----
    // False (with the failure recorded) when one more level would pass kMaxReadNesting.
    bool EnterNestedRead();
    void LeaveNestedRead();
    uint32_t GetReadNesting() const { return m_ReadNesting; }

    // ---- Little-endian values of the binary form; each read is false when the stream
    // ends before the value is complete (the target is then left as it was) ----
    void WriteU8(uint8_t value);
    void WriteU32(uint32_t value);
    void WriteU64(uint64_t value);
    void WriteFloat(float value);
    bool ReadU8(uint8_t& value);
    bool ReadU32(uint32_t& value);
    bool ReadU64(uint64_t& value);
    bool ReadFloat(float& value);

private:
    using CFile::Open;

    CReferencePatcher* m_pPatcher;
    bool m_PatcherCompleted = true;
    bool m_SuppressDefaults = false;
    bool m_ClassLookupsNotFatal = false;
    bool m_LoadFailed = false;
    CJString m_FailureFile;
    CJString m_FailureMessage;
    int64_t m_FailurePosition = -1;
    CReferenceOption m_ReferenceOption = eReferencesOff;
    bool m_DataIsFromOutside = false;
    uint32_t m_ReadNesting = 0;
};

// Keeps one level of nesting for the lifetime of a read.
class CNestedReadScope {
public:
    explicit CNestedReadScope(CObjectStream* stream) : m_pStream(stream), m_Entered(!stream || stream->EnterNestedRead()) {}
    ~CNestedReadScope()
    {
        if (m_pStream && m_Entered)
            m_pStream->LeaveNestedRead();
    }
    CNestedReadScope(const CNestedReadScope&) = delete;
    CNestedReadScope& operator=(const CNestedReadScope&) = delete;
    bool Entered() const { return m_Entered; }

private:
    CObjectStream* m_pStream;
    bool m_Entered;
};
