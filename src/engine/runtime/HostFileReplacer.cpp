#include "HostFileReplacer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "FileTools.h"

CHostFileReplacer::~CHostFileReplacer() { Abandon(); }

bool CHostFileReplacer::Begin(const char* hostPath)
{
    Abandon();
    if (!hostPath || !*hostPath)
        return false;
    m_Target = hostPath;
    m_Temporary = m_Target + ".~tmp";
    m_pFile = std::fopen(m_Temporary.c_str(), "wb");
    m_Ok = m_pFile != nullptr;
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
    ok = ::fsync(fileno(m_pFile)) == 0 && ok;
    struct stat existing;
    if (ok && ::stat(m_Target.c_str(), &existing) == 0)
        ::fchmod(fileno(m_pFile), existing.st_mode & 07777);
    ok = std::fclose(m_pFile) == 0 && ok;
    m_pFile = nullptr;
    if (ok)
        ok = std::rename(m_Temporary.c_str(), m_Target.c_str()) == 0;
    if (!ok)
        std::remove(m_Temporary.c_str());
    else
        ForgetFolderCaseIndex(m_Target.c_str());
    m_Ok = false;
    return ok;
}

void CHostFileReplacer::Abandon()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
        std::remove(m_Temporary.c_str());
    }
    m_Ok = false;
}

bool CHostFileReplacer::ReplaceWith(const char* hostPath, const void* data, size_t size)
{
    CHostFileReplacer replacer;
    return replacer.Begin(hostPath) && replacer.Write(data, size) && replacer.Commit();
}
