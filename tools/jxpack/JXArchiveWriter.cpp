/*
 * Collects folders and files for a zip archive through libzip and writes them out in one go. The
 * constructor opens the archive, addFolder() and addEntry() only register entries with it, and
 * close() makes libzip compress, encrypt and write them. archive_ is the state they share:
 * non-null means open and not yet written, so entries must be added before close().
 */
#include "JXArchiveWriter.h"

#include <zip.h>

#include <stdexcept>

#include "JXPasswordSlot.h"

JXArchiveWriter::JXArchiveWriter(const std::string& archivePath, const std::string& password)
    : path_(archivePath), password_(password) {
    if (password.size() > kMaxArchivePasswordLength) {
        throw std::invalid_argument("The archive password is longer than 15 bytes");
    }
    int error = ZIP_ER_OK;
    archive_ = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive_ == nullptr) {
        zip_error_t detail;
        zip_error_init_with_code(&detail, error);
        const std::string text = zip_error_strerror(&detail);
        zip_error_fini(&detail);
        throw std::runtime_error("Unable to create the archive " + archivePath + ": " + text);
    }
}

JXArchiveWriter::~JXArchiveWriter() {
    // After a successful close() archive_ is null, so an archive is discarded here only if it was
    // never written or its writing failed.
    if (archive_ != nullptr) zip_discard(archive_);
}

void JXArchiveWriter::fail(const std::string& what) {
    throw std::runtime_error(what + " " + path_ + ": " + zip_strerror(archive_));
}

void JXArchiveWriter::addFolder(const std::string& name) {
    std::string folder = name;
    if (folder.empty() || folder.back() != '/') folder += '/';
    if (zip_dir_add(archive_, folder.c_str(), ZIP_FL_ENC_UTF_8) < 0) {
        fail("Unable to add the folder " + folder + " to");
    }
}

void JXArchiveWriter::addEntry(const std::string& name, std::string_view bytes) {
    // libzip keeps the pointer, not the bytes. A deque leaves its existing strings in place when
    // it grows, so earlier pointers stay valid.
    const std::string& content = contents_.emplace_back(bytes);
    zip_source_t* source = zip_source_buffer(archive_, content.data(), content.size(), 0);
    if (source == nullptr) fail("Unable to add " + name + " to");
    const zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The archive takes over the source only when zip_file_add() succeeds; after a failure it
        // must be freed here.
        zip_source_free(source);
        fail("Unable to add " + name + " to");
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive_, entry, ZIP_CM_DEFLATE, 0) != 0) {
        fail("Unable to compress " + name + " in");
    }
    if (!password_.empty() &&
        zip_file_set_encryption(archive_, entry, ZIP_EM_AES_256, password_.c_str()) != 0) {
        fail("Unable to encrypt " + name + " in");
    }
}

void JXArchiveWriter::close() {
    if (archive_ == nullptr) return;
    if (zip_close(archive_) != 0) fail("Unable to write the archive");
    archive_ = nullptr;
    contents_.clear();
}
