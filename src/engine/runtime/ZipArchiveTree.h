// The archive tree: zip archives mounted at folders of the data namespace, in a forest of
// roots searched newest first, so that archives mounted later win.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ZipFile.h"

// One folder of a root; holds at most one archive.
class CDirectoryNode {
public:
    // A root has no parent and the empty name.
    CDirectoryNode(CDirectoryNode* parent, const char* name, size_t length);
    // Destroys the children, newest first, then the archive.
    ~CDirectoryNode();

    // Opens a new archive with these arguments; on success it replaces any earlier one.
    bool AttachArchiveFile(const char* archivePath, CZipArchive::CWriteOption writeOption, const char* mountPath,
                           bool delayRead, unsigned int flags,
                           CZipArchive::CDataSource source = CZipArchive::ShippedData);

    // The first child (in creation order) whose name is the first length characters of
    // name, without regard to case; null for length 0 or no match.
    CDirectoryNode* GetSubDirectory(const char* name, size_t length);
    CDirectoryNode* CreateSubDirectory(const char* name, size_t length);
    CDirectoryNode* GetSubDirectoryIfNotCreateAndGet(const char* name, size_t length);

    // The names from below the root down to this node joined by "/" (no trailing "/").
    void GetFullPathName(std::string& out) const;

    // Reports the mounted folders (in folders mode) and lets every archive at or below this
    // node enumerate, as the request's recursion option allows.
    void EnumerateAllFilesInAllArchives(CEnumerateFilesCallback* callback, const CFileEnumInputs* inputs);

    CDirectoryNode* GetParent() const { return m_pParent; }
    const std::string& GetName() const { return m_Name; }
    CZipArchive* GetArchive() const { return m_pArchive.get(); }
    size_t GetChildCount() const { return m_Children.size(); }
    CDirectoryNode* GetChild(size_t index) const { return m_Children[index].get(); }

private:
    CDirectoryNode* m_pParent;
    std::string m_Name;
    std::vector<std::unique_ptr<CDirectoryNode>> m_Children;
    std::unique_ptr<CZipArchive> m_pArchive;

    CDirectoryNode(const CDirectoryNode&) = delete;
    CDirectoryNode& operator=(const CDirectoryNode&) = delete;
};

// The forest of mounted archives. The file layer uses the one instance.
class CZipArchiveTree {
public:
    enum CIsNewTree : int { AddToNewestTree = 0, StartNewTree = 1 };

    CZipArchiveTree();
    ~CZipArchiveTree();

    // The single instance, created on first use.
    static CZipArchiveTree* GetpZipArchiveTree();

    // Mounts an archive at mountPath ("/" or a folder path ending in "/") of a new root or of
    // the newest root. A failure leaves the tree as it was (empty folders made under an
    // existing root stay).
    bool AddArchiveToTree(const char* archivePath, CIsNewTree isNewTree, CZipArchive::CWriteOption writeOption,
                          const char* mountPath, bool delayRead, unsigned int flags,
                          CZipArchive::CDataSource source = CZipArchive::ShippedData);
    // Unmounts everything, newest root first.
    void CloseAndReset();

    // Each query visits the roots newest first.
    CFileBuf* OpenAFileWithinArchive(const char* path, unsigned int flags);
    // The entry OpenAFileWithinArchive would open for reading, from the directories alone.
    CFileEntry* FindFileEntry(const char* path, unsigned int flags);
    bool IsFileInArchive(const char* path, unsigned int flags);
    bool IsNewer(const char* path, const char* otherPath);
    // True when an archive answered (writable then holds its answer).
    bool IsWritable(const char* path, bool* writable);
    // The path of the archive of the newest root that holds the file, or null.
    const char* GetNameOfZipArchiveContainingPath(const char* path);
    void EnumerateFiles(CEnumerateFilesCallback* callback, const CFileEnumInputs* inputs);

    // The node of a folder path (folder names separated by "/", the last one may lack its
    // "/"); the root for a missing or empty path or one beginning with "/"; null when a
    // folder is missing.
    CDirectoryNode* FindLastNodeForPath(const char* folderPath, CDirectoryNode* root);
    // The deepest node along the folder path that holds an archive, or null.
    CDirectoryNode* FindLastNodeContainingArchiveForPath(const char* folderPath, CDirectoryNode* root);
    // The archive of the deepest mounted folder along the file's folder, or null.
    CZipArchive* FindZipArchiveContainingPath(const char* path, CDirectoryNode* root);

    size_t GetRootCount() const { return m_Roots.size(); }
    // Roots oldest first.
    CDirectoryNode* GetRoot(size_t index) const { return m_Roots[index].get(); }

private:
    std::vector<std::unique_ptr<CDirectoryNode>> m_Roots;  // oldest first

    CZipArchiveTree(const CZipArchiveTree&) = delete;
    CZipArchiveTree& operator=(const CZipArchiveTree&) = delete;
};
