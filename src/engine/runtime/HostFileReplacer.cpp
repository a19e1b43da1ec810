#include "runtime/HostFileReplacer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "runtime/FileTools.h"

CHostFileReplacer::~CHostFileReplacer() { Abandon(); }

bool CHostFileReplacer::Begin(const char* hostPath, bool durable)
{
    Abandon();
    if (!hostPath || !*hostPath)
        return false;
    m_Target = hostPath;
    m_Temporary = m_Target + ".~tmp";
    m_Durable = durable;
    const CFolderStamp before = GetFolderStamp(m_Temporary.c_str());
    m_pFile = std::fopen(m_Temporary.c_str(), "wb");
    m_Ok = m_pFile != nullptr;
    if (m_Ok)
        FolderChanged(before, nullptr, m_Temporary.c_str());
    return m_Ok;
}

bool CHostFileReplacer::Write(const void* data, size_t size)
{
    if (!m_pFile)
        return false;
    if (m_Ok && size > 0)
        m_Ok = std::fwrite(data, 1, size, m_pFile) == size;
    return m_Ok;
}

bool CHostFileReplacer::Commit()
{
    if (!m_pFile)
        return false;
    bool ok = m_Ok;
    ok = std::fflush(m_pFile) == 0 && ok;
    if (m_Durable)
        ok = ::fsync(fileno(m_pFile)) == 0 && ok;
    struct stat existing;
    if (ok && ::stat(m_Target.c_str(), &existing) == 0)
        ::fchmod(fileno(m_pFile), existing.st_mode & 07777);
    ok = std::fclose(m_pFile) == 0 && ok;
    m_pFile = nullptr;
    m_Ok = false;
    if (!ok) {
        RemoveTemporary();
        return false;
    }
    const CFolderStamp before = GetFolderStamp(m_Target.c_str());
    if (std::rename(m_Temporary.c_str(), m_Target.c_str()) != 0) {
        RemoveTemporary();
        return false;
    }
    FolderChanged(before, m_Temporary.c_str(), m_Target.c_str());
    return true;
}

void CHostFileReplacer::Abandon()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
        RemoveTemporary();
    }
    m_Ok = false;
}

void CHostFileReplacer::RemoveTemporary()
{
    const CFolderStamp before = GetFolderStamp(m_Temporary.c_str());
    if (std::remove(m_Temporary.c_str()) == 0)
        FolderChanged(before, m_Temporary.c_str(), nullptr);
}

void CHostFileReplacer::FolderChanged(const CFolderStamp& before, const char* removed, const char* added)
{
    if (!m_pChanges) {
        NoteFolderEntryChange(before, removed, added);
        return;
    }
    m_pChanges->push_back({before, removed ? removed : "", added ? added : ""});
}

void NoteFolderEntryChanges(const std::vector<CFolderEntryChange>& changes)
{
    for (const CFolderEntryChange& change : changes)
        NoteFolderEntryChange(change.m_Before, change.m_Removed.empty() ? nullptr : change.m_Removed.c_str(),
                              change.m_Added.empty() ? nullptr : change.m_Added.c_str());
}

bool CHostFileReplacer::ReplaceWith(const char* hostPath, const void* data, size_t size, bool durable)
{
    CHostFileReplacer replacer;
    return replacer.Begin(hostPath, durable) && replacer.Write(data, size) && replacer.Commit();
}
