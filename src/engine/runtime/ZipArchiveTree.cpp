/*
 * Mounts zip archives in trees of folder nodes and picks the archive that answers for a path.
 * Mounting walks the mount path from a root, creates the nodes it lacks and hangs the opened
 * archive on the last one. A lookup cuts the path to its folder, walks down while nodes match and
 * hands the whole path to the archive on the deepest node that has one. Opening a file tries the
 * newest tree first, so a later tree hides the same file in an earlier one.
 */
#include "runtime/ZipArchiveTree.h"

#include <cstring>

namespace {

int FoldCase(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Does not stop at a terminator, so both texts must hold at least n bytes; the callers compare
// sizes first.
bool EqualNoCaseN(const char* a, const char* b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// An empty start matches every text, which is how an empty look-in path or folder prefix lets all
// folders through.
bool StartsWithNoCase(const std::string& text, const std::string& start)
{
    return text.size() >= start.size() && EqualNoCaseN(text.data(), start.data(), start.size());
}

// The folder part of a path, separator kept ("" for a bare name).
std::string FolderOfPath(const char* path)
{
    if (!path) return std::string();
    const char* slash = std::strrchr(path, '/');
    const char* back = std::strrchr(path, '\\');
    // The later of the two separators ends the folder: "a/b/c.txt" gives "a/b/".
    if (back && (!slash || back > slash)) slash = back;
    return slash ? std::string(path, static_cast<size_t>(slash - path + 1)) : std::string();
}

}  // namespace

// ---- CDirectoryNode ----

CDirectoryNode::CDirectoryNode(CDirectoryNode* parent, const char* name, size_t length)
    : m_pParent(parent), m_Name(name ? std::string(name, length) : std::string())
{
}

// Children go before this node's own archive, the last one added first.
CDirectoryNode::~CDirectoryNode()
{
    while (!m_Children.empty()) m_Children.pop_back();
    m_pArchive.reset();
}

bool CDirectoryNode::AttachArchiveFile(const char* archivePath, CZipArchive::CWriteOption writeOption,
                                       const char* mountPath, bool delayRead, unsigned int flags,
                                       CZipArchive::CDataSource source)
{
    // Opened apart from the node, so a failed open leaves the archive already attached here in
    // place; a successful one replaces it.
    auto archive = std::make_unique<CZipArchive>();
    if (!archive->OpenArchive(archivePath, writeOption, mountPath, delayRead, flags, source)) return false;
    m_pArchive = std::move(archive);
    return true;
}

CDirectoryNode* CDirectoryNode::GetSubDirectory(const char* name, size_t length)
{
    if (!name || length == 0) return nullptr;
    // The name is a piece of a longer path without its own terminator, so the lengths must agree
    // first: "map" does not find "maps".
    for (const auto& child : m_Children)
        if (child->m_Name.size() == length && EqualNoCaseN(child->m_Name.data(), name, length)) return child.get();
    return nullptr;
}

CDirectoryNode* CDirectoryNode::CreateSubDirectory(const char* name, size_t length)
{
    if (!name || length == 0) return nullptr;
    // Does not look for a child of the same name; GetSubDirectory would find only the first of
    // two. The node stays where it is when the list grows, so the returned pointer remains good
    // while this node lives.
    m_Children.push_back(std::make_unique<CDirectoryNode>(this, name, length));
    return m_Children.back().get();
}

CDirectoryNode* CDirectoryNode::GetSubDirectoryIfNotCreateAndGet(const char* name, size_t length)
{
    CDirectoryNode* child = GetSubDirectory(name, length);
    return child ? child : CreateSubDirectory(name, length);
}

void CDirectoryNode::GetFullPathName(std::string& out) const
{
    out = m_Name;
    // Climbs until the root, whose name is empty, putting each parent in front: "c" becomes "b/c",
    // then "a/b/c". No separator is left at either end.
    for (const CDirectoryNode* node = m_pParent; node && !node->m_Name.empty(); node = node->m_pParent)
        out = node->m_Name + "/" + out;
}

void CDirectoryNode::EnumerateAllFilesInAllArchives(CEnumerateFilesCallback* callback, const CFileEnumInputs* inputs)
{
    if (!callback || !inputs) return;
    std::string lookIn = inputs->GetpLookInPath() ? inputs->GetpLookInPath() : "";
    // The closing separator makes the prefix tests compare whole folder names: "map/" is no prefix
    // of "maps/".
    if (!lookIn.empty() && lookIn.back() != '/') lookIn += '/';
    const std::string folderPrefix = inputs->GetpFolderPrefix() ? inputs->GetpFolderPrefix() : "";
    const uint32_t recurse = inputs->GetRecurseFoldersFlag();
    const bool folders = inputs->GetFilesOrFolders() == CFileEnumInputs::ListFolders;
    const bool namesOnly = inputs->GetPathAndNameFlag() != CFileEnumInputs::PathRelativeToBase;

    for (size_t i = 0; i < m_Children.size(); ++i) {
        CDirectoryNode* child = m_Children[i].get();
        std::string childPath;
        child->GetFullPathName(childPath);
        childPath += '/';
        // A folder on the way down to the look-in folder is always entered; one beside it is
        // not part of the answer at all; one below it follows the recursion option.
        const bool onTheWay = StartsWithNoCase(lookIn, childPath);
        // With look-in "a/b/", the children "a/" and "a/b/" are on the way, "a/b/c/" is below and
        // "a/x/" is neither. With an empty look-in path every child is below.
        const bool below = !onTheWay && StartsWithNoCase(childPath, lookIn);
        if (!onTheWay && !below) continue;
        bool descend = onTheWay;
        if (below)
            descend = recurse == CFileEnumInputs::RecurseAllFolders ||
                      (recurse == CFileEnumInputs::RecurseSkipDashFolders && child->m_Name[0] != '-');
        // Descends before reporting the child itself, so deeper folders reach the callback before
        // the ones that hold them.
        if (descend) child->EnumerateAllFilesInAllArchives(callback, inputs);
        if (folders && below && StartsWithNoCase(child->m_Name, folderPrefix)) {
            if (namesOnly) {
                callback->ProcessFile(child->m_Name.c_str(), 0, 0);
            } else {
                // The separator was added only for the prefix tests and is not part of the
                // reported path.
                childPath.pop_back();
                callback->ProcessFile(childPath.c_str(), 0, 0);
            }
        }
    }
    if (m_pArchive) m_pArchive->EnumerateFiles(callback, inputs);
}

// ---- CZipArchiveTree ----

CZipArchiveTree::CZipArchiveTree() = default;

CZipArchiveTree::~CZipArchiveTree() { CloseAndReset(); }

CZipArchiveTree* CZipArchiveTree::GetpZipArchiveTree()
{
    static CZipArchiveTree s_Tree;
    return &s_Tree;
}

bool CZipArchiveTree::AddArchiveToTree(const char* archivePath, CIsNewTree isNewTree,
                                       CZipArchive::CWriteOption writeOption, const char* mountPath, bool delayRead,
                                       unsigned int flags, CZipArchive::CDataSource source)
{
    std::unique_ptr<CDirectoryNode> newRoot;
    CDirectoryNode* node;
    // The first archive gets a new tree whatever was asked for. The new root joins the list only
    // after its archive opens, so a failure leaves no empty tree behind.
    if (isNewTree == StartNewTree || m_Roots.empty()) {
        newRoot = std::make_unique<CDirectoryNode>(nullptr, "", 0);
        node = newRoot.get();
    } else {
        node = m_Roots.back().get();
    }
    if (mountPath) {
        const char* p = mountPath;
        while (*p) {
            const char* slash = std::strchr(p, '/');
            size_t length = slash ? static_cast<size_t>(slash - p) : std::strlen(p);
            // Empty parts are skipped, so doubled or closing separators make no nodes; a null or
            // empty mount path puts the archive on the root.
            if (length > 0) node = node->GetSubDirectoryIfNotCreateAndGet(p, length);
            p += length;
            if (*p == '/') ++p;
        }
    }
    if (!node->AttachArchiveFile(archivePath, writeOption, mountPath, delayRead, flags, source)) return false;
    if (newRoot) m_Roots.push_back(std::move(newRoot));
    return true;
}

void CZipArchiveTree::CloseAndReset()
{
    while (!m_Roots.empty()) m_Roots.pop_back();
}

// Needs a node for every part of the path and gives null at the first one missing, unlike the
// search for an archive, which keeps the best node so far.
CDirectoryNode* CZipArchiveTree::FindLastNodeForPath(const char* folderPath, CDirectoryNode* root)
{
    if (!root) return nullptr;
    if (!folderPath || !*folderPath || folderPath[0] == '/') return root;
    CDirectoryNode* node = root;
    const char* p = folderPath;
    while (*p) {
        const char* slash = std::strchr(p, '/');
        size_t length = slash ? static_cast<size_t>(slash - p) : std::strlen(p);
        node = node->GetSubDirectory(p, length);
        if (!node) return nullptr;
        p += length;
        if (*p == '/') ++p;
    }
    return node;
}

CDirectoryNode* CZipArchiveTree::FindLastNodeContainingArchiveForPath(const char* folderPath, CDirectoryNode* root)
{
    if (!root) return nullptr;
    // The root's archive is the fallback for any path. With archives on the root and on "a/b", the
    // folder "a/b/c/" gives "a/b" and "a/x/" gives the root.
    CDirectoryNode* best = root->GetArchive() ? root : nullptr;
    if (!folderPath || !*folderPath || folderPath[0] == '/') return best;
    CDirectoryNode* node = root;
    const char* p = folderPath;
    while (*p) {
        const char* slash = std::strchr(p, '/');
        size_t length = slash ? static_cast<size_t>(slash - p) : std::strlen(p);
        node = node->GetSubDirectory(p, length);
        if (!node) break;
        if (node->GetArchive()) best = node;
        p += length;
        if (*p == '/') ++p;
    }
    return best;
}

CZipArchive* CZipArchiveTree::FindZipArchiveContainingPath(const char* path, CDirectoryNode* root)
{
    std::string folder = FolderOfPath(path);
    CDirectoryNode* node = FindLastNodeContainingArchiveForPath(folder.c_str(), root);
    return node ? node->GetArchive() : nullptr;
}

CFileBuf* CZipArchiveTree::OpenAFileWithinArchive(const char* path, unsigned int flags)
{
    if (!path) return nullptr;
    // Counts down from the newest tree. Within a tree only the deepest archive is asked; if it
    // lacks the file, the search moves to the next older tree, not to an archive higher up.
    for (size_t i = m_Roots.size(); i-- > 0;) {
        if (CZipArchive* archive = FindZipArchiveContainingPath(path, m_Roots[i].get()))
            if (CFileBuf* buffer = archive->OpenAFileWithinArchive(path, flags)) return buffer;
    }
    return nullptr;
}

CFileEntry* CZipArchiveTree::FindFileEntry(const char* path, unsigned int flags)
{
    if (!path) return nullptr;
    for (size_t i = m_Roots.size(); i-- > 0;) {
        if (CZipArchive* archive = FindZipArchiveContainingPath(path, m_Roots[i].get()))
            if (CFileEntry* entry = archive->FindEntryToOpen(path, flags)) return entry;
    }
    return nullptr;
}

bool CZipArchiveTree::IsFileInArchive(const char* path, unsigned int flags)
{
    if (!path) return false;
    for (size_t i = m_Roots.size(); i-- > 0;) {
        CZipArchive* archive = FindZipArchiveContainingPath(path, m_Roots[i].get());
        if (archive && archive->IsFileInArchive(path, flags)) return true;
    }
    return false;
}

bool CZipArchiveTree::IsNewer(const char* path, const char* otherPath)
{
    if (!path) return false;
    for (size_t i = m_Roots.size(); i-- > 0;) {
        // The first archive with a mount prefix settles the answer, even when it is false; older
        // trees are then not asked.
        CZipArchive* archive = FindZipArchiveContainingPath(path, m_Roots[i].get());
        // Archives mounted at the top of the namespace never answer.
        if (archive && *archive->GetMountPrefix()) return archive->IsNewer(path, otherPath);
    }
    return false;
}

bool CZipArchiveTree::IsWritable(const char* path, bool* writable)
{
    if (!path) return false;
    for (size_t i = m_Roots.size(); i-- > 0;) {
        // The newest tree with an archive over the path answers, whether or not that archive holds
        // the file.
        if (CZipArchive* archive = FindZipArchiveContainingPath(path, m_Roots[i].get()))
            return archive->IsWritable(path, writable);
    }
    return false;
}

const char* CZipArchiveTree::GetNameOfZipArchiveContainingPath(const char* path)
{
    if (!path || m_Roots.empty()) return nullptr;
    // Looks only in the newest tree, and names the archive only if the file is really in it.
    CZipArchive* archive = FindZipArchiveContainingPath(path, m_Roots.back().get());
    if (archive && archive->IsFileInArchive(path, 0)) return archive->GetArchivePath();
    return nullptr;
}

void CZipArchiveTree::EnumerateFiles(CEnumerateFilesCallback* callback, const CFileEnumInputs* inputs)
{
    if (!callback || !inputs) return;
    const char* lookIn = inputs->GetpLookInPath();
    for (size_t i = m_Roots.size(); i-- > 0;) {
        CDirectoryNode* node = FindLastNodeContainingArchiveForPath(lookIn, m_Roots[i].get());
        // Reached when no archive lies on or above the look-in folder. With a single archive
        // mounted on "a/b", looking in "a" starts from the node "a" and finds the archive below
        // it.
        if (!node) node = FindLastNodeForPath(lookIn, m_Roots[i].get());
        if (node) node->EnumerateAllFilesInAllArchives(callback, inputs);
    }
}
