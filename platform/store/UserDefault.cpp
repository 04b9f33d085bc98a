#include "store/UserDefault.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <pugixml.hpp>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "base/ScopedCount.h"
#include "fs/FileUtils.h"
#include "os/DebugOutput.h"

namespace fw {
namespace {

constexpr const char* kFileName = "UserDefault.xml";
constexpr const char* kRootName = "userDefaultRoot";
constexpr const char* kEntryName = "entry";
// Marks an entry whose key and value are 8-bit texts written as Latin-1 characters.
constexpr const char* kLatin1Mark = "latin1";
// Marks an entry whose value holds zero bytes, which XML cannot hold in any form: each is written
// as "\0" and each backslash as "\\". Other entries keep their backslashes as they are.
constexpr const char* kZeroMark = "zeros";

// Flushes writing their file now, on any thread.
std::atomic<int> g_filesBeingWritten{0};

UserDefault* g_userDefault = nullptr;

void userDefaultLogLine(const std::string& text) { outputDebugLine(text.c_str()); }

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Why a node of this kind cannot hold the store; empty for a regular file.
std::string notAFileReason(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory, not a file";
    if (!S_ISREG(mode)) return "not a regular file";
    return {};
}

// Where a chain of symbolic links starting at path ends: the first name that is no link, or that
// does not exist; a relative link is read from the folder of the link holding it. error is set
// when the chain cannot be followed (ELOOP for one that does not end).
struct LinkChainEnd {
    std::string name;
    int error = 0;
    bool exists = false;
    mode_t mode = 0;
};

LinkChainEnd followLinkChain(const std::string& path) {
    constexpr int kMaxLinks = 40;  // as many as the kernel follows in one path
    LinkChainEnd end{path};
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(end.name.c_str(), &st) != 0) {
            if (errno != ENOENT) end.error = errno;
            return end;
        }
        if (!S_ISLNK(st.st_mode)) {
            end.exists = true;
            end.mode = st.st_mode;
            return end;
        }
        if (links == kMaxLinks) return {path, ELOOP};
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(end.name.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<size_t>(length) == target.size()) {
            end.error = length < 0 ? errno : ENAMETOOLONG;
            return end;
        }
        target.resize(static_cast<size_t>(length));
        const bool absolute = !target.empty() && target.front() == '/';
        end.name = absolute ? target : end.name.substr(0, end.name.rfind('/') + 1) + target;
    }
}

// The file a save of the store at path replaces. A store path that is a symbolic link (the player
// keeps the file elsewhere, in a synced folder) is followed to its final target, its folder
// resolved as realpath does, so that the save replaces that file whole and the link stays. A
// target not made yet is created by the save, in a folder that must exist; a target that is not a
// regular file takes no save, and neither does a chain that does not end. Any other store path is
// the file itself, as it stands.
struct SaveTarget {
    std::string path;    // the file replaced or created; the name failure lines give
    std::string reason;  // why no save can go there; empty when it can
    bool exists = false;
};

SaveTarget resolveSaveTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {path, {}, exists(path)};
    const LinkChainEnd end = followLinkChain(path);
    const std::string shownName = std::filesystem::path(end.name).lexically_normal().string();
    if (end.error != 0) return {shownName, std::strerror(end.error)};
    const size_t slash = end.name.rfind('/');
    const std::string name = end.name.substr(slash + 1);
    char* folder = ::realpath(slash == std::string::npos ? "." : end.name.substr(0, slash + 1).c_str(), nullptr);
    if (!folder) return {shownName, std::strerror(errno)};
    std::string file = folder;
    std::free(folder);
    file += file.back() == '/' ? name : "/" + name;
    if (end.exists) {
        if (std::string reason = notAFileReason(end.mode); !reason.empty()) return {file, std::move(reason)};
    } else if (name.empty()) {
        return {shownName, std::strerror(EISDIR)};
    }
    return {file, {}, end.exists};
}

// All of the bytes written to fd; 0, or the errno of the write that failed.
int writeAll(int fd, const char* bytes, size_t size) {
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n >= 0) {
            done += static_cast<size_t>(n);
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

// The document's text, written to an open file as it is made (a game's large saved text is never
// held a second time in memory), in pieces of up to kPiece bytes. Keeps the first failure;
// nothing is written after it.
class FileWriter final : public pugi::xml_writer {
public:
    explicit FileWriter(int fd) : _fd(fd) { _piece.reserve(kPiece); }
    void write(const void* data, size_t size) override {
        if (_piece.size() + size > kPiece) finish();
        if (size >= kPiece) {
            if (_error == 0) _error = writeAll(_fd, static_cast<const char*>(data), size);
        } else {
            _piece.append(static_cast<const char*>(data), size);
        }
    }
    // Writes what is left; 0, or the errno of the first failure.
    int finish() {
        if (_error == 0) _error = writeAll(_fd, _piece.data(), _piece.size());
        _piece.clear();
        return _error;
    }

private:
    static constexpr size_t kPiece = size_t{1} << 20;
    int _fd;
    std::string _piece;
    int _error = 0;
};

// Writes the document to a new file of its own beside path (path + ".tmp." + the process id and
// a number, created exclusively, so another copy of the game saving at the same moment writes a
// different one) and forces it to disk; the name it took, or empty when none could be made.
std::string writeTempFileSynced(const std::string& path, const pugi::xml_document& doc) {
    std::string temp;
    int fd = -1;
    // A name taken by a file that an earlier process of the same id left behind moves on to the
    // next number.
    for (int n = 0; fd < 0 && n < 100; ++n) {
        temp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(n);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) return {};
    }
    if (fd < 0) return {};
    FileWriter out(fd);
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    int error = out.finish();
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        errno = error;
        return {};
    }
    return temp;
}

// The whole file at path; false with the reason when there is no readable file there (a directory
// or another kind of node in its place is named as such, and never opened for reading).
bool readSettingsFile(const std::string& path, std::string& bytes, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        reason = std::strerror(errno);
    } else {
        reason = notAFileReason(st.st_mode);
    }
    if (!reason.empty()) {
        ::close(fd);
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// Length of the well-formed UTF-8 sequence at text[at] (1 to 4); 0 when the bytes there are none
// (stray continuation bytes, overlong forms, surrogates, code points beyond U+10FFFF, a cut end).
size_t utf8SequenceAt(std::string_view text, size_t at) {
    const auto byteAt = [&](size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u; };
    const unsigned lead = byteAt(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned secondLow = 0x80;
    unsigned secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        const unsigned b = byteAt(i);
        if (b < (i == 1 ? secondLow : 0x80u) || b > (i == 1 ? secondHigh : 0xBFu)) return 0;
    }
    return length;
}

bool isUtf8Text(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        // ASCII, the bulk of most texts, is taken a byte at a time without the sequence check.
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const size_t length = utf8SequenceAt(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

// Each byte as the character of that number (U+0000 to U+00FF), in UTF-8.
std::string bytesAsLatin1Utf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            text.push_back(c);
        } else {
            text.push_back(static_cast<char>(0xC0 | (b >> 6)));
            text.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return text;
}

// The reverse: nothing when the text holds a character beyond U+00FF or is not UTF-8 (an entry
// edited by hand after it was written).
std::optional<std::string> latin1Utf8AsBytes(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            bytes.push_back(text[at++]);
            continue;
        }
        if ((lead != 0xC2 && lead != 0xC3) || utf8SequenceAt(text, at) != 2) return std::nullopt;
        bytes.push_back(static_cast<char>(((lead & 0x03) << 6) | (static_cast<unsigned char>(text[at + 1]) & 0x3F)));
        at += 2;
    }
    return bytes;
}

// Each zero byte as "\0" and each backslash as "\\", for an entry marked with kZeroMark.
std::string escapeZeroBytes(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + 8);
    for (const char c : bytes) {
        if (c == '\0' || c == '\\') text.push_back('\\');
        text.push_back(c == '\0' ? '0' : c);
    }
    return text;
}

// The reverse; a backslash before any other character (an entry edited by hand) stays.
std::string unescapeZeroBytes(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        const char next = at + 1 < text.size() ? text[at + 1] : ' ';
        if (text[at] == '\\' && (next == '0' || next == '\\')) {
            bytes.push_back(next == '0' ? '\0' : '\\');
            ++at;
        } else {
            bytes.push_back(text[at]);
        }
    }
    return bytes;
}

// An integer text that atoi cannot read as it stands (beyond the int range) is logged with what
// it reads as, which is what the next save writes.
void logIntegerBeyondRange(const char* key, const std::string& text, int readAs) {
    errno = 0;
    const long long wide = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != ERANGE && wide >= INT_MIN && wide <= INT_MAX) return;
    constexpr size_t kShown = 64;
    const std::string shown = text.size() > kShown ? text.substr(0, kShown) + "..." : text;
    userDefaultLogLine(std::string("[UserDefault] ") + key + " = " + shown + " is beyond the integer range; read as " +
                       std::to_string(readAs));
}

void syncDirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!g_userDefault) {
        g_userDefault = new UserDefault(getXMLFilePath());
        g_userDefault->load();
    }
    return g_userDefault;
}

void UserDefault::purgeSharedUserDefault() {
    delete g_userDefault;
    g_userDefault = nullptr;
}

std::string UserDefault::getXMLFilePath() { return FileUtils::getInstance()->getWritablePath() + kFileName; }

UserDefault::UserDefault(std::string path) : _path(std::move(path)) {}

void UserDefault::load() {
    // A link to a file not made yet (in a folder that exists) is a store not saved yet: the first
    // save creates the file.
    const SaveTarget target = resolveSaveTarget(_path);
    if (!exists(_path) || (target.reason.empty() && !target.exists)) return;
    std::string bytes;
    std::string reason;
    pugi::xml_document doc;
    if (readSettingsFile(_path, bytes, reason)) {
        const pugi::xml_parse_result result =
            doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
        reason = !result ? result.description() : !doc.child(kRootName) ? "not a settings store" : "";
    }
    if (!reason.empty()) {
        userDefaultLogLine("[UserDefault] unreadable settings file " + _path + " (" + reason + ")");
        setAside();
        return;
    }
    for (const pugi::xml_node entry : doc.child(kRootName).children(kEntryName)) {
        const pugi::xml_attribute key = entry.attribute("key");
        if (!key) continue;
        std::string keyText = key.value();
        std::string valueText = entry.attribute("value").value();
        if (entry.attribute(kLatin1Mark)) {
            if (std::optional<std::string> keyBytes = latin1Utf8AsBytes(keyText)) keyText = std::move(*keyBytes);
            if (std::optional<std::string> valueBytes = latin1Utf8AsBytes(valueText)) valueText = std::move(*valueBytes);
        }
        if (entry.attribute(kZeroMark)) valueText = unescapeZeroBytes(valueText);
        _values[std::move(keyText)] = std::move(valueText);
    }
}

void UserDefault::setAside() {
    std::string target = _path + ".bad";
    for (int n = 1; exists(target); ++n) target = _path + ".bad." + std::to_string(n);
    if (std::rename(_path.c_str(), target.c_str()) == 0) {
        userDefaultLogLine("[UserDefault] kept the unreadable file as " + target + "; starting with empty settings");
    } else {
        userDefaultLogLine("[UserDefault] could not move the unreadable file aside: " + std::string(std::strerror(errno)));
    }
}

const std::string* UserDefault::find(const char* key) const {
    if (!key) return nullptr;
    const auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) const {
    const std::string* v = find(key);
    return v ? *v == "true" : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) const {
    const std::string* v = find(key);
    if (!v) return defaultValue;
    const int value = std::atoi(v->c_str());
    logIntegerBeyondRange(key, *v, value);
    return value;
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) const {
    const std::string* v = find(key);
    return v ? static_cast<float>(std::atof(v->c_str())) : defaultValue;
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) const {
    const std::string* v = find(key);
    return v ? std::atof(v->c_str()) : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) const {
    const std::string* v = find(key);
    return v ? *v : defaultValue;
}

std::vector<std::string> UserDefault::getKeysWithPrefix(const std::string& prefix) const {
    std::vector<std::string> keys;
    for (auto it = _values.lower_bound(prefix); it != _values.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it) {
        keys.push_back(it->first);
    }
    return keys;
}

void UserDefault::setBoolForKey(const char* key, bool value) { setStringForKey(key, value ? "true" : "false"); }

void UserDefault::setIntegerForKey(const char* key, int value) { setStringForKey(key, std::to_string(value)); }

void UserDefault::setFloatForKey(const char* key, float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    setStringForKey(key, text);
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    char text[40];
    std::snprintf(text, sizeof(text), "%.17g", value);
    setStringForKey(key, text);
}

void UserDefault::setStringForKey(const char* key, std::string value) {
    if (!key) return;
    _values[key] = std::move(value);
}

void UserDefault::deleteValueForKey(const char* key) {
    if (key) _values.erase(key);
}

bool UserDefault::flush() {
    // Counted from the document's making to its release: work bounded by the store's size (a
    // game's saved text of up to a gigabyte takes seconds), which ends as the write does.
    const ScopedCount writing(g_filesBeingWritten);
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(kRootName);
    for (const auto& [key, stored] : _values) {
        pugi::xml_node entry = root.append_child(kEntryName);
        // Keys come in as C texts, so only a value can hold a zero byte.
        const bool hasZeros = stored.find('\0') != std::string::npos;
        // Values may be large (a game's own saved text): each is copied once, into the document.
        std::string escaped;
        if (hasZeros) escaped = escapeZeroBytes(stored);
        const std::string& value = hasZeros ? escaped : stored;
        if (isUtf8Text(key) && isUtf8Text(value)) {
            entry.append_attribute("key") = key.c_str();
            entry.append_attribute("value").set_value(value.c_str(), value.size());
        } else {
            entry.append_attribute("key") = bytesAsLatin1Utf8(key).c_str();
            entry.append_attribute("value") = bytesAsLatin1Utf8(value).c_str();
            entry.append_attribute(kLatin1Mark) = "true";
        }
        if (hasZeros) entry.append_attribute(kZeroMark) = "true";
    }

    const SaveTarget target = resolveSaveTarget(_path);
    if (!target.reason.empty()) {
        userDefaultLogLine("[UserDefault] could not write a new " + target.path + ": " + target.reason);
        return false;
    }
    // A complete new file first; the rename then replaces the old one in a single step.
    std::string temp = writeTempFileSynced(target.path, doc);
    if (temp.empty() && errno == ENOENT && target.path == _path) {
        // The store's own folder is gone (removed while the game ran, or never made at start): it
        // is made again, or the line says why it cannot be.
        std::error_code made;
        std::filesystem::create_directories(std::filesystem::path(_path).parent_path(), made);
        if (made) {
            userDefaultLogLine("[UserDefault] could not write a new " + target.path +
                               ": its folder could not be made (" + made.message() + ")");
            return false;
        }
        temp = writeTempFileSynced(target.path, doc);
    }
    if (temp.empty()) {
        userDefaultLogLine("[UserDefault] could not write a new " + target.path + ": " + std::strerror(errno));
        return false;
    }
    if (std::rename(temp.c_str(), target.path.c_str()) != 0) {
        userDefaultLogLine("[UserDefault] could not replace " + target.path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectoryOf(target.path);
    return true;
}

bool UserDefault::isWritingFile() { return g_filesBeingWritten.load() > 0; }

}  // namespace fw
