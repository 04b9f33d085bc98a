#pragma once
// Writes a zip archive as the player's archive reader expects it: every entry AES-256 encrypted
// under the password, or unencrypted when the password is empty. Entries are kept in memory and
// written, in the order they were added, by close().
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

struct zip;

class JXArchiveWriter {
public:
    // Creates or truncates the file at once. Raises std::runtime_error when the file cannot be
    // created, or std::invalid_argument when the password is longer than 15 bytes (the most the
    // executable's password slot carries).
    JXArchiveWriter(const std::string& archivePath, const std::string& password);
    // Without close(), the file is left as it was before (libzip writes nothing).
    ~JXArchiveWriter();

    JXArchiveWriter(const JXArchiveWriter&) = delete;
    JXArchiveWriter& operator=(const JXArchiveWriter&) = delete;

    // A folder entry "name/" (the trailing "/" is added when missing).
    void addFolder(const std::string& name);
    // A file entry; a name like "folder/file" places it in a folder. Deflated.
    void addEntry(const std::string& name, std::string_view bytes);
    // Writes the archive. Raises std::runtime_error on failure.
    void close();

private:
    [[noreturn]] void fail(const std::string& what);

    zip* archive_ = nullptr;
    std::string path_;
    std::string password_;
    // libzip reads entry bytes only at close(): they are kept here until then.
    std::deque<std::string> contents_;
};
