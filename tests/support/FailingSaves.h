// Test doubles for saves that fail: a disk that fills up part-way through a write (put in place
// of the file replacer's writer for a scope), a scope in which the superuser's file-permission
// override is off (so a read-only folder refuses a test run as root too), and the failed-save
// reports recorded instead of shown.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/HostFileReplacer.h"
#include "runtime/SaveFailures.h"

// Writes succeed for the first bytes given, then the disk is full (ENOSPC).
class CDiskFullAfter {
public:
    explicit CDiskFullAfter(size_t bytes) : m_Previous(CHostFileReplacer::SetWriteFunction(&Write)) { s_Left = bytes; }
    ~CDiskFullAfter() { CHostFileReplacer::SetWriteFunction(m_Previous); }
    CDiskFullAfter(const CDiskFullAfter&) = delete;
    CDiskFullAfter& operator=(const CDiskFullAfter&) = delete;

private:
    static size_t Write(const void* data, size_t size, FILE* file)
    {
        const size_t room = size < s_Left ? size : s_Left;
        const size_t written = room ? std::fwrite(data, 1, room, file) : 0;
        s_Left -= written;
        if (written < size)
            errno = ENOSPC;
        return written;
    }
    static inline size_t s_Left = 0;
    CHostFileWriteFunction m_Previous;
};

// Lowers the calling thread's capabilities to override file permissions for the scope (only a
// process running as root has them).
class CWithoutPermissionOverride {
public:
    CWithoutPermissionOverride()
    {
        if (geteuid() != 0 || syscall(SYS_capget, &m_Header, m_Saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_Saved[0], m_Saved[1]};
        for (unsigned int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        m_Lowered = syscall(SYS_capset, &m_Header, lowered) == 0;
    }
    ~CWithoutPermissionOverride()
    {
        if (m_Lowered)
            syscall(SYS_capset, &m_Header, m_Saved);
    }
    CWithoutPermissionOverride(const CWithoutPermissionOverride&) = delete;
    CWithoutPermissionOverride& operator=(const CWithoutPermissionOverride&) = delete;

private:
    __user_cap_header_struct m_Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_Saved[2]{};
    bool m_Lowered = false;
};

// The reports of failed saves, recorded for the scope as "<host path>: <reason>".
class CRecordedSaveFailures {
public:
    CRecordedSaveFailures() : m_Previous(SetSaveFailureReporter(&Record)) { Reports().clear(); }
    ~CRecordedSaveFailures() { SetSaveFailureReporter(m_Previous); }
    CRecordedSaveFailures(const CRecordedSaveFailures&) = delete;
    CRecordedSaveFailures& operator=(const CRecordedSaveFailures&) = delete;

    static std::vector<std::string>& Reports()
    {
        static std::vector<std::string> s_Reports;
        return s_Reports;
    }

private:
    static void Record(const char* hostPath, const char* reason)
    {
        Reports().push_back(std::string(hostPath) + ": " + reason);
    }
    CSaveFailureReporter m_Previous;
};
