#include "JXArchiveReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cassert>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>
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

// The piece size a test has set for reads in pieces; 0 for JXArchiveReader::kPieceSize.
std::atomic<std::size_t> readerTestPieceSize{0};

// libzip error code -> minizip result code. A CRC error (in an AES entry: a failed
// authentication code) is a damaged entry, never a wrong password: a wrong password shows at
// open time, except for the one in 65,536 that passes the 2-byte password check, whose garbage
// cannot be told apart from altered data.
int minizipResultOf(int zipError) {
    switch (zipError) {
    case ZIP_ER_OK: return kOk;
    case ZIP_ER_NOENT: return kEndOfList;
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_NOPASSWD: return kWrongPassword;
    case ZIP_ER_CRC: return kCrcError;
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
    case kWrongPassword: throw JXArchivePasswordError(prefix + " Error P17");
    case kBadZipFile:
    case kCrcError:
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

// The error number behind a libzip error; 0 when it has none.
int systemErrorOf(zip_error_t* error) {
    return zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
}

[[noreturn]] void raiseZipError(zip_error_t* error, const std::string& prefix) {
    raiseResult(minizipResultOf(zip_error_code_zip(error)), prefix, systemErrorOf(error));
}

bool isAes(const zip_stat_t& stat) {
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) == 0) return false;
    return stat.encryption_method == ZIP_EM_AES_128 || stat.encryption_method == ZIP_EM_AES_192 ||
           stat.encryption_method == ZIP_EM_AES_256;
}

}  // namespace

// The bytes of one entry: a single allocation at the size the directory states, not zero-filled,
// into which the entry is inflated or copied directly.
//
// The reused buffer (readEntryReusingBuffer) is malloc's memory, resized with realloc to each
// entry's stated size: glibc shrinks and grows its large blocks by remapping them rather than
// copying, so the pages the last entry touched serve the next one, and the buffer never holds
// more than the entry it is reading.
struct JXArchiveReader::EntryBuffer {
    explicit EntryBuffer(bool reused) : reused(reused) {}
    ~EntryBuffer() {
        if (reused) {
            std::free(bytes);
        } else {
            delete[] bytes;
        }
    }
    EntryBuffer(const EntryBuffer&) = delete;
    EntryBuffer& operator=(const EntryBuffer&) = delete;

    unsigned char* bytes = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;
    const bool reused;

    // Empties the buffer for the next entry; a reused one larger than the entry's stated size
    // (0 when unknown) gives its surplus back.
    void restart(std::size_t statedSize) {
        size = 0;
        if (!reused || statedSize == 0 || statedSize >= capacity) return;
        if (void* smaller = std::realloc(bytes, statedSize)) {
            bytes = static_cast<unsigned char*>(smaller);
            capacity = statedSize;
        }
    }

    void reserve(std::size_t wanted) {
        if (wanted <= capacity) return;
        // The length is a signed 32-bit count: a larger entry is not one of ours.
        if (wanted > kMaxEntrySize) raiseResult(kBadZipFile, "Unable to read the file:");
        if (reused) {
            void* larger = std::realloc(bytes, wanted);
            if (larger == nullptr) throw std::bad_alloc();
            bytes = static_cast<unsigned char*>(larger);
        } else {
            auto* larger = new unsigned char[wanted];
            if (size > 0) std::memcpy(larger, bytes, size);
            delete[] bytes;
            bytes = larger;
        }
        capacity = wanted;
    }

    void append(const unsigned char* chunk, std::size_t n) {
        if (n > kMaxEntrySize - size) raiseResult(kBadZipFile, "Unable to read the file:");
        if (size + n > capacity) reserve(std::min(std::max(size + n, capacity * 2), kMaxEntrySize));
        std::memcpy(bytes + size, chunk, n);
        size += n;
    }

    // The bytes of a buffer that is not reused, for the caller to own.
    std::unique_ptr<unsigned char[]> take() {
        size = 0;
        capacity = 0;
        return std::unique_ptr<unsigned char[]>(std::exchange(bytes, nullptr));
    }
};

// One open entry. libzip 1.7.3 fails the last read of AES entries that carry no CRC (AE-2, as
// 7-Zip and WinZip write them), because it checks the data against that CRC of 0. AES entries
// are therefore read raw through a zip source (libzip still decrypts them and checks their
// authentication code): deflated ones are inflated here, stored ones taken as they are. Every
// other entry is left to libzip.
//
// A stored entry read raw still passes libzip's CRC layer. Its data have all been delivered and
// authenticated when that layer reports the mismatch; readStored tells this apart from a failed
// authentication (reported with the same error code) by the CRC the layer then reports.
struct JXArchiveReader::Entry {
    zip_file_t* file = nullptr;      // entries that are not AES-encrypted
    zip_source_t* source = nullptr;  // AES entries
    bool aes = false;
    bool inflating = false;
    bool inputEnded = false;
    bool streamEnded = false;
    z_stream stream{};
    std::vector<unsigned char> input;
    // The directory's record of the entry (sizes, CRC); stored AES entries also keep the CRC and
    // size of what was read.
    zip_stat_t stat{};
    uLong crc = 0;
    std::uint64_t delivered = 0;

    ~Entry() {
        if (inflating) inflateEnd(&stream);
        if (file != nullptr) zip_fclose(file);
        if (source != nullptr) {
            zip_source_close(source);
            zip_source_free(source);
        }
    }

    zip_error_t* error() { return source != nullptr ? zip_source_error(source) : zip_file_get_error(file); }

    // Up to capacity bytes from libzip; 0 at the end. Raises on error.
    std::size_t readRaw(unsigned char* out, std::size_t capacity) {
        const zip_int64_t n = source != nullptr ? zip_source_read(source, out, capacity)
                                                : zip_fread(file, out, capacity);
        if (n < 0) raiseZipError(error(), "Unable to read the file:");
        return static_cast<std::size_t>(n);
    }

    // Raw bytes from libzip into input; false at the end of the entry. Raises on error.
    bool fill() {
        const std::size_t n = readRaw(input.data(), input.size());
        stream.next_in = input.data();
        stream.avail_in = static_cast<uInt>(n);
        return n > 0;
    }

    // Reads the raw data to their end at once (for an AES entry libzip then checks the
    // authentication code), for inflating to take them from memory. Raises on error.
    void readAllInput() {
        std::size_t size = 0;
        if ((stat.valid & ZIP_STAT_COMP_SIZE) != 0 && stat.comp_size < std::numeric_limits<uInt>::max()) {
            input.resize(std::max<std::size_t>(input.size(), static_cast<std::size_t>(stat.comp_size) + 1));
        }
        for (;;) {
            if (size == input.size()) {
                if (input.size() >= std::numeric_limits<uInt>::max() / 2) raiseResult(kBadZipFile, "Unable to read the file:");
                input.resize(input.size() * 2);
            }
            const std::size_t n = readRaw(input.data() + size, input.size() - size);
            if (n == 0) break;
            size += n;
        }
        stream.next_in = input.data();
        stream.avail_in = static_cast<uInt>(size);
        inputEnded = true;
    }

    // Up to capacity bytes of the entry's content; 0 at its end. Raises on error.
    std::size_t read(unsigned char* out, std::size_t capacity) {
        if (inflating) return inflateSome(out, capacity);
        if (source != nullptr) return readStored(out, capacity);
        return readRaw(out, capacity);
    }

    std::size_t readStored(unsigned char* out, std::size_t capacity) {
        const zip_int64_t n = zip_source_read(source, out, capacity);
        if (n > 0) {
            crc = crc32(crc, out, static_cast<uInt>(n));
            delivered += static_cast<std::uint64_t>(n);
            return static_cast<std::size_t>(n);
        }
        if (n < 0 && !isCrcZeroMismatch()) raiseZipError(error(), "Unable to read the file:");
        return 0;
    }

    // True when the error that ended a stored entry is only libzip's check against the CRC of 0
    // of an AE-2 entry: every byte arrived and the CRC layer completed, which it does only after
    // the authentication code matched (it then reports the CRC it computed, otherwise the
    // directory's).
    bool isCrcZeroMismatch() {
        if (zip_error_code_zip(error()) != ZIP_ER_CRC) return false;
        if ((stat.valid & ZIP_STAT_CRC) == 0 || stat.crc != 0 || crc == 0) return false;
        if ((stat.valid & ZIP_STAT_SIZE) == 0 || stat.size != delivered) return false;
        zip_stat_t after;
        zip_stat_init(&after);
        if (zip_source_stat(source, &after) != 0) return false;
        return (after.valid & ZIP_STAT_CRC) != 0 && after.crc == crc;
    }

    std::size_t inflateSome(unsigned char* out, std::size_t capacity) {
        stream.next_out = out;
        stream.avail_out = static_cast<uInt>(capacity);
        while (stream.avail_out == capacity && !streamEnded) {
            if (stream.avail_in == 0 && !inputEnded) inputEnded = !fill();
            const int result = inflate(&stream, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                streamEnded = true;
            } else if (result == Z_BUF_ERROR && inputEnded && stream.avail_in == 0) {
                raiseResult(Z_DATA_ERROR, "Unable to read the file:");  // the stream stops short
            } else if (result != Z_OK && result != Z_BUF_ERROR) {
                raiseResult(result == Z_NEED_DICT ? Z_DATA_ERROR : result, "Unable to read the file:");
            }
        }
        const std::size_t produced = capacity - stream.avail_out;
        // Reading the raw data to its end makes libzip check the authentication code.
        if (produced == 0 && streamEnded) {
            while (!inputEnded) inputEnded = !fill();
        }
        return produced;
    }
};

namespace {

// The raw (decrypted, not inflated) data of an AES entry. zip_source_zip takes the password
// from the archive's default password, which is set only for this call.
zip_source_t* openAesSource(zip* archive, zip_uint64_t index, const std::string& password) {
    zip_set_default_password(archive, password.empty() ? nullptr : password.c_str());
    // Start 0 and length 0 ask for the entry's compressed data.
    zip_source_t* source = zip_source_zip(archive, archive, index, ZIP_FL_COMPRESSED, 0, 0);
    zip_set_default_password(archive, nullptr);
    return source;
}

}  // namespace

JXArchiveReader::JXArchiveReader(const std::string& archivePath) {
    // Opened here and handed to libzip, so that the identity taken is that of the file read
    // (libzip keeps it open), whatever lies at the path later.
    const int file = ::open(archivePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) throw std::system_error(errno, std::generic_category(), "Unable to open the archive");
    struct stat status {};
    if (::fstat(file, &status) != 0) {
        const int systemError = errno;
        ::close(file);
        throw std::system_error(systemError, std::generic_category(), "Unable to open the archive");
    }
    fileIdentity_.device = static_cast<std::uint64_t>(status.st_dev);
    fileIdentity_.inode = static_cast<std::uint64_t>(status.st_ino);
    fileIdentity_.size = static_cast<std::uint64_t>(status.st_size);
    fileIdentity_.modifiedSeconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
    fileIdentity_.modifiedNanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_nsec);
    int error = ZIP_ER_OK;
    // On success libzip owns the file (it reads a duplicate and closes this one).
    archive_ = zip_fdopen(file, ZIP_RDONLY, &error);
    if (archive_ == nullptr) {
        ::close(file);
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
    archiveSize_ = fileIdentity_.size;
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
    return entryNameAt(cursor_);
}

std::string JXArchiveReader::entryNameAt(std::int64_t index) const {
    if (index < 0) return {};
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW);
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
        raiseZipError(zip_get_error(archive_), prefix);
    }
    auto entry = std::make_unique<Entry>();
    entry->stat = stat;
    entry->aes = isAes(stat);
    if (!entry->aes) {
        entry->file = zip_fopen_index_encrypted(archive_, index, 0,
                                                password.empty() ? nullptr : password.c_str());
        if (entry->file == nullptr) raiseZipError(zip_get_error(archive_), prefix);
        entry_ = std::move(entry);
        return;
    }
    const bool known = (stat.valid & ZIP_STAT_COMP_METHOD) != 0;
    if (!known || (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE)) {
        raiseResult(kBadZipFile, prefix);
    }
    if (stat.comp_method == ZIP_CM_DEFLATE) {
        if (inflateInit2(&entry->stream, -MAX_WBITS) != Z_OK) raiseResult(Z_MEM_ERROR, prefix);
        entry->inflating = true;
        entry->input.resize(kReadChunkSize);
    }
    entry->crc = crc32(0, nullptr, 0);
    entry->source = openAesSource(archive_, index, password);
    if (entry->source == nullptr) raiseZipError(zip_get_error(archive_), prefix);
    if (zip_source_open(entry->source) != 0) {
        // Freed here: the entry's destructor closes only sources that were opened.
        zip_source_t* source = std::exchange(entry->source, nullptr);
        const int result = minizipResultOf(zip_error_code_zip(zip_source_error(source)));
        const int systemError = systemErrorOf(zip_source_error(source));
        zip_source_free(source);
        raiseResult(result, prefix, systemError);
    }
    entry_ = std::move(entry);
}

bool JXArchiveReader::locateEntry(const std::string& name, const std::string& password) {
    if (entry_ != nullptr && currentEntryName_ == name) return true;
    closeEntry();
    if (name.size() > kMaxEntryNameLength) raiseResult(kParameterError, "Unable to locate the file:");
    const zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) {
        const int result = minizipResultOf(zip_error_code_zip(zip_get_error(archive_)));
        zip_error_clear(archive_);
        if (result == kEndOfList) return false;
        raiseResult(result, "Unable to locate the file:");
    }
    cursor_ = index;
    openCurrentEntry(password);
    currentEntryName_ = name;
    return true;
}

std::int64_t JXArchiveReader::findFileEntry(std::int64_t index, std::string& name) const {
    // Folder entries are skipped in a loop: an archive of many folders must not deepen the stack.
    for (; index >= 0 && index < entryCount_; ++index) {
        name = entryNameAt(index);
        if (name.empty() || name.back() != '/') return index;
    }
    name.clear();
    return -1;
}

bool JXArchiveReader::moveToFileEntry(std::int64_t index, std::string& name) {
    cursor_ = findFileEntry(index, name);
    return cursor_ >= 0;
}

std::int64_t JXArchiveReader::indexAfterCursor() const {
    return cursor_ < 0 ? entryCount_ : cursor_ + 1;
}

void JXArchiveReader::openWalkEntry(const std::string& name, const std::string& password) {
    openCurrentEntry(password);
    currentEntryName_ = name;
}

std::string JXArchiveReader::firstEntryName(const std::string& password) {
    if (entryCount_ <= 0) raiseResult(kBadZipFile, "Unable to locate the first file:");
    std::string name;
    if (moveToFileEntry(0, name)) openWalkEntry(name, password);
    return name;
}

std::string JXArchiveReader::nextEntryName(const std::string& password) {
    std::string name;
    if (moveToFileEntry(indexAfterCursor(), name)) openWalkEntry(name, password);
    return name;
}

std::string JXArchiveReader::firstEntryNameUnopened() {
    if (entryCount_ <= 0) raiseResult(kBadZipFile, "Unable to locate the first file:");
    closeEntry();
    std::string name;
    moveToFileEntry(0, name);
    return name;
}

std::string JXArchiveReader::nextEntryNameUnopened() {
    closeEntry();
    std::string name;
    moveToFileEntry(indexAfterCursor(), name);
    return name;
}

std::vector<std::string> JXArchiveReader::walkEntryNames() const {
    std::vector<std::string> names;
    std::string name;
    // An entry without a name ends a walk, as the empty text does.
    for (std::int64_t index = findFileEntry(0, name); index >= 0 && !name.empty();
         index = findFileEntry(index + 1, name)) {
        names.push_back(name);
    }
    return names;
}

bool JXArchiveReader::readEntry(const std::string& name, std::unique_ptr<unsigned char[]>& data,
                                std::int32_t& length, const std::string& password) {
    data.reset();
    length = 0;
    EntryBuffer buffer(false);
    if (!readInto(name, buffer, password)) return false;
    if (buffer.size > 0) {
        length = static_cast<std::int32_t>(buffer.size);
        data = buffer.take();
    }
    return true;
}

bool JXArchiveReader::readEntryReusingBuffer(const std::string& name, const unsigned char*& data,
                                             std::int32_t& length, const std::string& password) {
    data = nullptr;
    length = 0;
    if (reusedBuffer_ == nullptr) reusedBuffer_ = std::make_unique<EntryBuffer>(true);
    if (!readInto(name, *reusedBuffer_, password)) return false;
    if (reusedBuffer_->size > 0) {
        data = reusedBuffer_->bytes;
        length = static_cast<std::int32_t>(reusedBuffer_->size);
    }
    return true;
}

void JXArchiveReader::releaseReusedBuffer() {
    reusedBuffer_.reset();
}

bool JXArchiveReader::readEntryInPieces(const std::string& name, std::unique_ptr<unsigned char[]>& data,
                                        std::int32_t& length, const std::string& password, PieceSink& sink,
                                        bool& inPieces) {
    inPieces = false;
    data.reset();
    length = 0;
    if (!locateEntry(name, password)) return false;
    const std::size_t statedSize = trustedSize(entry_->stat);
    if (!entry_->aes || !entry_->inflating || statedSize == 0) {
        // Read whole, from the entry just opened.
        return readEntry(name, data, length, password);
    }
    try {
        inPieces = true;
        length = static_cast<std::int32_t>(readInPieces(sink));
    } catch (...) {
        length = 0;
        closeEntry();
        throw;
    }
    return true;
}

void JXArchiveReader::setPieceSize(std::size_t size) {
    readerTestPieceSize.store(size, std::memory_order_relaxed);
}

std::size_t JXArchiveReader::readInPieces(PieceSink& sink) {
    const std::size_t setSize = readerTestPieceSize.load(std::memory_order_relaxed);
    const std::size_t pieceSize = setSize != 0 ? setSize : kPieceSize;
    Entry& entry = *entry_;
    entry.readAllInput();
    std::size_t size = 0;
    for (;;) {
        unsigned char* const out = sink.buffer(pieceSize);
        if (out == nullptr) throw std::runtime_error("Reading stopped");
        std::size_t filled = 0;
        while (filled < pieceSize) {
            const std::size_t n = entry.read(out + filled, pieceSize - filled);
            if (n == 0) break;
            filled += n;
        }
        if (filled == 0) break;
        // The length is a signed 32-bit count: a larger entry is not one of ours.
        if (filled > kMaxEntrySize - size) throw std::length_error("An entry longer than any of ours");
        size += filled;
        if (!sink.arrived(filled)) throw std::runtime_error("Reading stopped");
        if (filled < pieceSize) break;
    }
    closeEntry();
    return size;
}

bool JXArchiveReader::readInto(const std::string& name, EntryBuffer& buffer, const std::string& password) {
    buffer.size = 0;
    if (!locateEntry(name, password)) return false;
    try {
        const std::size_t statedSize = trustedSize(entry_->stat);
        buffer.restart(statedSize);
        buffer.reserve(statedSize);
        readToEnd(buffer);
    } catch (...) {
        buffer.size = 0;
        closeEntry();
        throw;
    }
    return true;
}

std::size_t JXArchiveReader::trustedSize(const zip_stat_t& stat) const {
    if ((stat.valid & ZIP_STAT_SIZE) == 0 || (stat.valid & ZIP_STAT_COMP_SIZE) == 0) return 0;
    // The stored data must lie within the archive, and deflate cannot expand its input more
    // than about 1032 times: a larger stated size is a damaged or hostile directory.
    if (stat.comp_size > archiveSize_) return 0;
    if (stat.size > stat.comp_size * kMaxDeflateRatio + kReadChunkSize) return 0;
    if (stat.size > kMaxTrustedEntrySize) return 0;
    return static_cast<std::size_t>(stat.size);
}

void JXArchiveReader::readToEnd(EntryBuffer& buffer) {
    while (entry_ != nullptr) {
        if (buffer.size == buffer.capacity) {
            // Full at the stated size: the end of the entry is expected. Probing it with a read
            // into a small chunk lets libzip check the CRC or authentication code without
            // enlarging the buffer; more data than stated (a damaged directory) grows it.
            unsigned char chunk[kReadChunkSize];
            const std::size_t n = entry_->read(chunk, sizeof chunk);
            if (n == 0) break;
            buffer.append(chunk, n);
            continue;
        }
        const std::size_t n = entry_->read(buffer.bytes + buffer.size, buffer.capacity - buffer.size);
        if (n == 0) break;
        buffer.size += n;
    }
    closeEntry();
}
