#pragma once
// File access by name through an ordered list of search paths. Defaults: the executable's folder,
// then its "data/" folder. Reads are always binary: the mode text of getFileData ("r", "rt",
// "rb") is accepted and ignored, and no terminating zero is added or counted. FileUtils reads
// loose files only, never inside the data archive.
//
// Lookup of a name: an absolute name that exists is used as is; otherwise leading "/" are
// dropped and the name is tried below each search path in order, first with its exact case, then
// case-insensitively (the original platform's file system ignored case): each part of the name
// is matched by every entry of its folder that differs from it only in case, so that two folders
// whose names differ only in case ("Art/", "art/") hide none of the files below them.
//
// Reads and path lookups may run on the loader thread; the search path list is guarded.
#include <mutex>
#include <string>
#include <vector>

#include "fs/Data.h"

namespace fw {

class FileUtils {
public:
    static FileUtils* getInstance();
    // Drops the instance; the next getInstance starts with the default search paths.
    static void destroyInstance();

    // First existing full path of the name, "" when none.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

    // Bytes of the file, without reading it; -1 when it is missing or cannot be opened for reading.
    long getFileSize(const std::string& filename) const;
    // The whole file; an empty Data when missing or unreadable.
    Data getDataFromFile(const std::string& filename) const;
    // The whole file as a malloc'd buffer (caller frees) and its size; null and size 0 when
    // missing. The mode is ignored: every read is binary.
    unsigned char* getFileData(const std::string& filename, const char* mode, ssize_t* size) const;
    // The whole file as text (raw bytes); "" when missing.
    std::string getStringFromFile(const std::string& filename) const;

    // Relative search paths are taken below the executable's folder; each path ends in "/".
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;

    // Per-user folder for saved data: $XDG_DATA_HOME (else ~/.local/share) + "/<executable name>/",
    // created when missing. Ends in "/".
    std::string getWritablePath() const;
    // Removes a file (absolute path, or a name found through the search paths); true on success.
    bool removeFile(const std::string& path) const;
    // Creates a folder and its missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& dirPath) const;

    // Folder and file name of the running executable.
    static std::string getExecutableDirectory();
    static std::string getExecutableName();

private:
    FileUtils();
    std::string normalizeSearchPath(const std::string& path) const;

    mutable std::mutex _mutex;
    std::vector<std::string> _searchPaths;
};

}  // namespace fw
