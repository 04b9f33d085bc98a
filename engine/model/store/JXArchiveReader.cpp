#include "JXArchiveReader.h"

#include <zip.h>
#include <zlib.h>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace {

// The result codes the reader raises on, in the numbering of minizip (the zlib codes -2..-5
// among them).
constexpr int kOk = 0;
constexpr int kIoError = -1;
constexpr int kEndOfList = -100;
constexpr int kParameterError = -102;
constexpr int kBadZipFile = -103;
constexpr int kInternalError = -104;
constexpr int kCrcError = -105;
constexpr int kWrongPassword = -106;

// Longest entry name a locate accepts.
constexpr std::size_t kMaxEntryNameLength = 255;

// libzip error code -> minizip result code. In an AES entry a failed authentication code
// (reported by libzip as a CRC error) means the 2-byte password check passed by chance with a
// wrong password, or the data were altered: it is raised as the wrong password.
int minizipResultOf(int zipError, bool aesEntry) {
    switch (zipError) {
    case ZIP_ER_OK: return kOk;
    case ZIP_ER_NOENT: return kEndOfList;
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_NOPASSWD: return kWrongPassword;
    case ZIP_ER_CRC: return aesEntry ? kWrongPassword : kCrcError;
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_MULTIDISK: return kBadZipFile;
    case ZIP_ER_ZLIB: return Z_DATA_ERROR;
    case ZIP_ER_MEMORY: return Z_MEM_ERROR;
    case ZIP_ER_INVAL: return kParameterError;
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL: return kIoError;
    default: return kInternalError;
    }
}

// Raises a non-zero result code with its prefix. systemError is the error number behind an
// input/output error when known; 0 takes the runtime's current errno.
[[noreturn]] void raiseResult(int result, const std::string& prefix, int systemError = 0) {
    assert(result != kOk);
    switch (result) {
    case kWrongPassword: throw std::runtime_error(prefix + " Error P17");
    case kBadZipFile:
    case Z_BUF_ERROR:
    case Z_MEM_ERROR:
    case Z_DATA_ERROR:
    case Z_STREAM_ERROR: throw std::runtime_error(prefix + " Bad archive");
    case kParameterError: throw std::runtime_error(prefix + " Invalid parameter");
    case kIoError:
        throw std::system_error(systemError != 0 ? systemError : errno, std::generic_category(),
                                prefix);
    default: throw std::runtime_error(prefix + " Unknown error");
    }
}

// An archive that libzip refuses for its content (not a zip, multi-disk, inconsistent) leaves
// errno meaningless ("Success"): the error keeps the system-error type, with EINVAL as its code,
// and libzip's own text.
class ArchiveContentError : public std::system_error {
public:
    ArchiveContentError(const std::string& prefix, const std::string& text)
        : std::system_error(EINVAL, std::generic_category(), prefix), text_(prefix + ": " + text) {}
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string text_;
};

[[noreturn]] void raiseZipError(zip_error_t* error, bool aesEntry, const std::string& prefix) {
    const int systemError =
        zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
    raiseResult(minizipResultOf(zip_error_code_zip(error), aesEntry), prefix, systemError);
}

bool isAes(const zip_stat_t& stat) {
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) == 0) return false;
    return stat.encryption_method == ZIP_EM_AES_128 || stat.encryption_method == ZIP_EM_AES_192 ||
           stat.encryption_method == ZIP_EM_AES_256;
}

}  // namespace

// One open entry. libzip 1.7.3 fails the last read of AES entries that carry no CRC (as 7-Zip
// and WinZip write them), so AES entries are read raw (libzip still decrypts them and checks
// their authentication code) and inflated here; every other entry is left to libzip.
struct JXArchiveReader::Entry {
    zip_file_t* file = nullptr;
    bool aes = false;
    bool inflating = false;
    bool inputEnded = false;
    bool streamEnded = false;
    z_stream stream{};
    std::vector<unsigned char> input;

    ~Entry() {
        if (inflating) inflateEnd(&stream);
        if (file != nullptr) zip_fclose(file);
    }

    // Raw bytes from libzip into input; false at the end of the entry. Raises on error.
    bool fill() {
        const zip_int64_t n = zip_fread(file, input.data(), input.size());
        if (n < 0) raiseZipError(zip_file_get_error(file), aes, "Unable to read the file:");
        stream.next_in = input.data();
        stream.avail_in = static_cast<uInt>(n);
        return n > 0;
    }

    // Up to capacity bytes of the entry's content; 0 at its end. Raises on error.
    std::size_t read(unsigned char* out, std::size_t capacity) {
        if (!inflating) {
            const zip_int64_t n = zip_fread(file, out, capacity);
            if (n < 0) raiseZipError(zip_file_get_error(file), aes, "Unable to read the file:");
            return static_cast<std::size_t>(n);
        }
        stream.next_out = out;
        stream.avail_out = static_cast<uInt>(capacity);
        while (stream.avail_out == capacity && !streamEnded) {
            if (stream.avail_in == 0 && !inputEnded) inputEnded = !fill();
            const int result = inflate(&stream, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                streamEnded = true;
            } else if (result == Z_BUF_ERROR && inputEnded && stream.avail_in == 0) {
                failInflate(Z_DATA_ERROR);  // the deflate stream stops short
            } else if (result != Z_OK && result != Z_BUF_ERROR) {
                failInflate(result == Z_NEED_DICT ? Z_DATA_ERROR : result);
            }
        }
        const std::size_t produced = capacity - stream.avail_out;
        // Reading the raw data to its end makes libzip check the authentication code.
        if (produced == 0 && streamEnded) {
            while (!inputEnded) inputEnded = !fill();
        }
        return produced;
    }

    // Garbage from a wrong password that passed the 2-byte check fails to inflate before its
    // authentication code is read: read on to the end so that the code decides between a wrong
    // password and a damaged stream.
    [[noreturn]] void failInflate(int zlibResult) {
        while (!inputEnded) inputEnded = !fill();
        raiseResult(zlibResult, "Unable to read the file:");
    }
};

JXArchiveReader::JXArchiveReader(const std::string& archivePath) {
    int error = ZIP_ER_OK;
    archive_ = zip_open(archivePath.c_str(), ZIP_RDONLY, &error);
    if (archive_ == nullptr) {
        // Takes errno at once for the failures of the file itself (missing, unreadable).
        zip_error_t detail;
        zip_error_init_with_code(&detail, error);
        const int systemError = error == ZIP_ER_NOENT                             ? ENOENT
                                : zip_error_system_type(&detail) == ZIP_ET_SYS ? zip_error_code_system(&detail)
                                                                                : 0;
        const std::string text = zip_error_strerror(&detail);
        zip_error_fini(&detail);
        if (systemError != 0) {
            throw std::system_error(systemError, std::generic_category(), "Unable to open the archive");
        }
        throw ArchiveContentError("Unable to open the archive", text);
    }
    entryCount_ = zip_get_num_entries(archive_, 0);
    cursor_ = entryCount_ > 0 ? 0 : -1;
}

JXArchiveReader::~JXArchiveReader() {
    closeEntry();
    zip_discard(archive_);
}

void JXArchiveReader::closeEntry() {
    entry_.reset();
    currentEntryName_.clear();
}

std::string JXArchiveReader::getCurrentEntryName() {
    if (cursor_ < 0) return {};
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(cursor_), ZIP_FL_ENC_RAW);
    return name != nullptr ? std::string(name) : std::string();
}

void JXArchiveReader::openCurrentEntry(const std::string& password) {
    static const std::string prefix = "Unable to open a file:";
    closeEntry();
    if (cursor_ < 0) raiseResult(kParameterError, prefix);
    const auto index = static_cast<zip_uint64_t>(cursor_);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, index, 0, &stat) != 0) {
        raiseZipError(zip_get_error(archive_), false, prefix);
    }
    auto entry = std::make_unique<Entry>();
    entry->aes = isAes(stat);
    if (entry->aes) {
        const bool known = (stat.valid & ZIP_STAT_COMP_METHOD) != 0;
        if (!known || (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE)) {
            raiseResult(kBadZipFile, prefix);
        }
        if (stat.comp_method == ZIP_CM_DEFLATE) {
            if (inflateInit2(&entry->stream, -MAX_WBITS) != Z_OK) raiseResult(Z_MEM_ERROR, prefix);
            entry->inflating = true;
            entry->input.resize(kReadChunkSize);
        }
    }
    const zip_flags_t flags = entry->aes ? ZIP_FL_COMPRESSED : 0;
    entry->file = zip_fopen_index_encrypted(archive_, index, flags,
                                            password.empty() ? nullptr : password.c_str());
    if (entry->file == nullptr) raiseZipError(zip_get_error(archive_), entry->aes, prefix);
    entry_ = std::move(entry);
}

bool JXArchiveReader::locateEntry(const std::string& name, const std::string& password) {
    if (entry_ != nullptr && currentEntryName_ == name) return true;
    closeEntry();
    if (name.size() > kMaxEntryNameLength) raiseResult(kParameterError, "Unable to locate the file:");
    const zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) {
        const int result = minizipResultOf(zip_error_code_zip(zip_get_error(archive_)), false);
        zip_error_clear(archive_);
        if (result == kEndOfList) return false;
        raiseResult(result, "Unable to locate the file:");
    }
    cursor_ = index;
    openCurrentEntry(password);
    currentEntryName_ = name;
    return true;
}

std::string JXArchiveReader::firstEntryName(const std::string& password) {
    if (entryCount_ <= 0) raiseResult(kBadZipFile, "Unable to locate the first file:");
    cursor_ = 0;
    std::string name = getCurrentEntryName();
    if (!name.empty() && name.back() == '/') return nextEntryName(password);
    openCurrentEntry(password);
    currentEntryName_ = name;
    return name;
}

std::string JXArchiveReader::nextEntryName(const std::string& password) {
    // Folder entries are skipped in a loop: an archive of many folders must not deepen the stack.
    for (;;) {
        if (cursor_ < 0 || cursor_ + 1 >= entryCount_) {
            cursor_ = -1;
            return {};
        }
        ++cursor_;
        std::string name = getCurrentEntryName();
        if (!name.empty() && name.back() == '/') continue;
        openCurrentEntry(password);
        currentEntryName_ = name;
        return name;
    }
}

bool JXArchiveReader::readEntry(const std::string& name, std::unique_ptr<unsigned char[]>& data,
                                std::int32_t& length, const std::string& password) {
    data.reset();
    length = 0;
    if (!locateEntry(name, password)) return false;
    std::vector<unsigned char> bytes;
    unsigned char chunk[kReadChunkSize];
    try {
        while (entry_ != nullptr) {
            const std::size_t n = entry_->read(chunk, sizeof chunk);
            if (n == 0) {
                closeEntry();
                break;
            }
            // The length is a signed 32-bit count: a larger entry is not one of ours.
            if (bytes.size() + n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
                raiseResult(kBadZipFile, "Unable to read the file:");
            }
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
    } catch (...) {
        closeEntry();
        throw;
    }
    if (!bytes.empty()) {
        data = std::make_unique<unsigned char[]>(bytes.size());
        std::memcpy(data.get(), bytes.data(), bytes.size());
        length = static_cast<std::int32_t>(bytes.size());
    }
    return true;
}
