#include "fs/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {
namespace {

FileUtils* g_fileUtils = nullptr;
// The loader thread may be the first to ask for the instance.
std::mutex g_instanceMutex;

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The parts of a relative name between its "/", empty ones dropped.
std::vector<std::string> nameParts(const std::string& relative) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        if (end > start) parts.push_back(relative.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The regular file that parts[index..] name below current ("" or a folder ending in "/"), each
// part taken with its exact case first, then as every entry of its folder that differs from it
// only in case: a file is found below "Scripts/" even beside a "scripts/" folder that lacks it.
std::string resolvePartsIgnoringCase(const std::string& current, const std::vector<std::string>& parts,
                                     size_t index) {
    if (index == parts.size()) return "";
    const std::string& part = parts[index];
    const bool last = index + 1 == parts.size();
    const auto below = [&](const std::string& path) -> std::string {
        if (last) return isRegularFile(path) ? path : "";
        return resolvePartsIgnoringCase(path + "/", parts, index + 1);
    };
    struct stat st {};
    const std::string exact = current + part;
    if (part == "." || part == ".." || ::stat(exact.c_str(), &st) == 0) {
        const std::string found = below(exact);
        if (!found.empty() || part == "." || part == "..") return found;
    }
    std::vector<std::string> twins;
    if (DIR* dir = ::opendir(current.empty() ? "." : current.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            if (entry->d_name != part && ::strcasecmp(entry->d_name, part.c_str()) == 0) {
                twins.emplace_back(entry->d_name);
            }
        }
        ::closedir(dir);
    }
    // In name order, so that the file found does not depend on the order the folder lists them.
    std::sort(twins.begin(), twins.end());
    for (const std::string& twin : twins) {
        const std::string found = below(current + twin);
        if (!found.empty()) return found;
    }
    return "";
}

// Resolves relative below base to a regular file, ignoring case where the exact name is missing.
// "" when no spelling of it names a file.
std::string resolveIgnoringCase(const std::string& base, const std::string& relative) {
    return resolvePartsIgnoringCase(base, nameParts(relative), 0);
}

// The absolute folder (ending in "/"), each part with its exact case where that exists and else
// as the first entry of its folder that differs from it only in case; "" when a part has none. A
// search path is one folder: its parents are not searched for twins, which would read every
// folder above it at each name that is found nowhere.
std::string resolveFolderIgnoringCase(const std::string& folder) {
    std::string current = "/";
    for (const std::string& part : nameParts(folder)) {
        struct stat st {};
        if (part == "." || part == ".." || ::stat((current + part).c_str(), &st) == 0) {
            current += part + "/";
            continue;
        }
        DIR* dir = ::opendir(current.c_str());
        if (!dir) return "";
        std::string found;
        while (dirent* entry = ::readdir(dir)) {
            if (::strcasecmp(entry->d_name, part.c_str()) == 0) {
                found = entry->d_name;
                break;
            }
        }
        ::closedir(dir);
        if (found.empty()) return "";
        current += found + "/";
    }
    return current;
}

bool readWholeFile(const std::string& path, unsigned char** bytes, ssize_t* size) {
    *bytes = nullptr;
    *size = 0;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string buffer;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), f)) > 0) buffer.append(chunk, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return false;
    if (buffer.empty()) return true;
    *bytes = static_cast<unsigned char*>(std::malloc(buffer.size()));
    if (!*bytes) return false;
    std::memcpy(*bytes, buffer.data(), buffer.size());
    *size = static_cast<ssize_t>(buffer.size());
    return true;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_fileUtils) g_fileUtils = new FileUtils();
    return g_fileUtils;
}

void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    delete g_fileUtils;
    g_fileUtils = nullptr;
}

FileUtils::FileUtils() {
    const std::string exeDir = getExecutableDirectory();
    _searchPaths = {exeDir, exeDir + "data/"};
}

std::string FileUtils::getExecutableDirectory() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return "./";
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string FileUtils::getExecutableName() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return "jxplayer";
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FileUtils::normalizeSearchPath(const std::string& path) const {
    std::string p = isAbsolutePath(path) ? path : getExecutableDirectory() + path;
    if (p.back() != '/') p += '/';
    return p;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    const std::string p = normalizeSearchPath(path);
    std::lock_guard<std::mutex> lock(_mutex);
    for (const std::string& existing : _searchPaths) {
        if (existing == p) return;
    }
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), p);
    } else {
        _searchPaths.push_back(p);
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> normalized;
    for (const std::string& p : paths) normalized.push_back(normalizeSearchPath(p));
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths = std::move(normalized);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _searchPaths;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolutePath(filename) && isRegularFile(filename)) return filename;
    const size_t first = filename.find_first_not_of('/');
    if (first == std::string::npos) return "";
    const std::string relative = filename.substr(first);
    const std::vector<std::string> paths = getSearchPaths();
    for (const std::string& base : paths) {
        const std::string candidate = base + relative;
        if (isRegularFile(candidate)) return candidate;
    }
    // An absolute name is found ignoring case too (a font's page picture, named beside its .fnt).
    if (isAbsolutePath(filename)) {
        const std::string candidate = resolveIgnoringCase("/", relative);
        if (!candidate.empty() && isRegularFile(candidate)) return candidate;
    }
    for (const std::string& base : paths) {
        // The search path's own folders are matched ignoring case as well (an export's "data"
        // folder renamed "Data"), those that exist as written at the cost of one look-up each.
        std::string folder = base;
        if (isAbsolutePath(base)) {
            folder = resolveFolderIgnoringCase(base);
            if (folder.empty()) continue;
        }
        const std::string candidate = resolveIgnoringCase(folder, relative);
        if (!candidate.empty() && isRegularFile(candidate)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    if (isAbsolutePath(dirPath)) return isDirectory(dirPath);
    for (const std::string& base : getSearchPaths()) {
        if (isDirectory(base + dirPath)) return true;
    }
    return false;
}

unsigned char* FileUtils::getFileData(const std::string& filename, const char* /*mode*/, ssize_t* size) const {
    unsigned char* bytes = nullptr;
    ssize_t length = 0;
    const std::string path = fullPathForFilename(filename);
    if (!path.empty() && !readWholeFile(path, &bytes, &length)) {
        std::free(bytes);
        bytes = nullptr;
        length = 0;
    }
    if (size) *size = length;
    return bytes;
}

long FileUtils::getFileSize(const std::string& filename) const {
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) return -1;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    struct stat st {};
    const bool known = ::fstat(fileno(f), &st) == 0;
    std::fclose(f);
    return known ? static_cast<long>(st.st_size) : -1;
}

Data FileUtils::getDataFromFile(const std::string& filename) const {
    Data data;
    ssize_t size = 0;
    unsigned char* bytes = getFileData(filename, "rb", &size);
    data.fastSet(bytes, size);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    const Data data = getDataFromFile(filename);
    if (data.isNull()) return "";
    return std::string(reinterpret_cast<const char*>(data.getBytes()), static_cast<size_t>(data.getSize()));
}

bool FileUtils::createDirectory(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dirPath.find('/', pos + 1);
        partial = dirPath.substr(0, pos);
        if (partial.empty() || isDirectory(partial)) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return isDirectory(dirPath);
}

std::string FileUtils::getWritablePath() const {
    std::string root;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        root = xdg;
    } else {
        const char* home = std::getenv("HOME");
        root = std::string(home && home[0] ? home : ".") + "/.local/share";
    }
    if (root.back() != '/') root += '/';
    const std::string path = root + getExecutableName() + "/";
    createDirectory(path);
    return path;
}

bool FileUtils::removeFile(const std::string& path) const {
    const std::string full = isAbsolutePath(path) ? path : fullPathForFilename(path);
    if (full.empty()) return false;
    return std::remove(full.c_str()) == 0;
}

}  // namespace fw
