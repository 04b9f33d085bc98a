#include "store/UserDefault.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pugixml.hpp>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "fs/FileUtils.h"
#include "os/DebugOutput.h"

namespace fw {
namespace {

constexpr const char* kFileName = "UserDefault.xml";
constexpr const char* kRootName = "userDefaultRoot";
constexpr const char* kEntryName = "entry";

UserDefault* g_userDefault = nullptr;

void userDefaultLogLine(const std::string& text) { outputDebugLine(text.c_str()); }

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Writes all bytes to a new file at path and forces them to disk.
bool writeFileSynced(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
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
    if (!exists(_path)) return;
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(_path.c_str(), pugi::parse_default, pugi::encoding_utf8);
    const pugi::xml_node root = doc.child(kRootName);
    if (!result || !root) {
        userDefaultLogLine(std::string("[UserDefault] unreadable settings file ") + _path + " (" +
                (result ? "not a settings store" : result.description()) + ")");
        setAside();
        return;
    }
    for (const pugi::xml_node entry : root.children(kEntryName)) {
        const pugi::xml_attribute key = entry.attribute("key");
        if (!key) continue;
        _values[key.value()] = entry.attribute("value").value();
    }
}

void UserDefault::setAside() {
    std::string target = _path + ".bad";
    for (int n = 1; exists(target); ++n) target = _path + ".bad." + std::to_string(n);
    if (std::rename(_path.c_str(), target.c_str()) == 0) {
        userDefaultLogLine("[UserDefault] kept the damaged file as " + target + "; starting with empty settings");
    } else {
        userDefaultLogLine("[UserDefault] could not move the damaged file aside: " + std::string(std::strerror(errno)));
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
    return v ? std::atoi(v->c_str()) : defaultValue;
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

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    if (!key) return;
    _values[key] = value;
}

void UserDefault::deleteValueForKey(const char* key) {
    if (key) _values.erase(key);
}

bool UserDefault::flush() {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(kRootName);
    for (const auto& [key, value] : _values) {
        pugi::xml_node entry = root.append_child(kEntryName);
        entry.append_attribute("key") = key.c_str();
        entry.append_attribute("value") = value.c_str();
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);

    // A complete new file first; the rename then replaces the old one in a single step.
    const std::string temp = _path + ".tmp";
    if (!writeFileSynced(temp, out.str())) {
        userDefaultLogLine("[UserDefault] could not write " + temp + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), _path.c_str()) != 0) {
        userDefaultLogLine("[UserDefault] could not replace " + _path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectoryOf(_path);
    return true;
}

}  // namespace fw
