#pragma once
// Reads the exported game's zip archive: finds an entry by name, walks the entries in archive
// order and reads a whole entry into memory, with at most one entry open at a time.
//
// The reader keeps an archive cursor of its own ("current entry"): opening the archive puts it
// on the first entry, a successful locate moves it to the entry found, a failed locate leaves it
// where it was, and a read leaves it on the entry just read, so that nextEntryName continues
// after that entry. The loader's walk over the archive depends on this.
//
// Failures raise std::runtime_error with texts such as "Unable to open a file: Error P17" (wrong
// password, as JXArchivePasswordError) or "... Bad archive", or std::system_error for
// input/output errors. Used by one thread at a time; no lock.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct zip;
struct zip_stat;

// An entry whose password does not match the one given ("... Error P17").
class JXArchivePasswordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JXArchiveReader {
public:
    // What tells the archive file a reader opened from another file at the same path (a new
    // export renamed over it, or the file rewritten): the file itself, its size and its last
    // modification.
    struct FileIdentity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::uint64_t size = 0;
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
        bool operator==(const FileIdentity&) const = default;
    };

    // Raises std::system_error "Unable to open the archive" when the file cannot be opened as a
    // zip archive.
    explicit JXArchiveReader(const std::string& archivePath);
    virtual ~JXArchiveReader();

    JXArchiveReader(const JXArchiveReader&) = delete;
    JXArchiveReader& operator=(const JXArchiveReader&) = delete;

    // Name of the entry under the cursor; empty when the cursor is past the last entry.
    std::string getCurrentEntryName();
    // Opens the entry under the cursor, closing any other open entry; an empty password opens
    // without one. Raises "Unable to open a file:" + the error text.
    void openCurrentEntry(const std::string& password);
    // Finds the entry of exactly this name and opens it; false when there is none (the cursor
    // stays). The entry already open under that name stays open at its read position.
    bool locateEntry(const std::string& name, const std::string& password);
    // Walk over file entries (names ending in "/" are skipped), opening each one.
    std::string firstEntryName(const std::string& password);
    // The empty text after the last file entry.
    std::string nextEntryName(const std::string& password);
    // The same walk without opening anything: it reads only the archive's central directory and
    // closes the entry that was open, and readEntry opens an entry when it reads it. Opening an
    // AES entry derives its key (about a millisecond), so a walk that passes over entries it
    // does not read should not open them. Errors of an entry show when it is read.
    std::string firstEntryNameUnopened();
    std::string nextEntryNameUnopened();
    // The names such a walk returns from the first file entry to its end, in order, without
    // moving the cursor or closing the open entry.
    std::vector<std::string> walkEntryNames() const;
    // Reads the whole entry into one buffer of the size the archive's directory states (when that
    // size is plausible for the entry's stored size), inflating or copying straight into it; the
    // caller owns data. False, with no data and length 0, when there is no such entry. On a
    // raised error data is empty and length 0.
    bool readEntry(const std::string& name, std::unique_ptr<unsigned char[]>& data,
                   std::int32_t& length, const std::string& password);
    // Reads like readEntry, but into a buffer the reader keeps for its next reads of this kind:
    // a run of reads takes fresh memory only for an entry larger than every one before it. The
    // reader owns data, which stays valid until the next such read, releaseReusedBuffer or the
    // reader's end.
    bool readEntryReusingBuffer(const std::string& name, const unsigned char*& data, std::int32_t& length,
                                const std::string& password);
    // Frees the buffer that readEntryReusingBuffer keeps.
    void releaseReusedBuffer();

    // Where readEntryInPieces puts an entry's content while it is inflated, one piece after the
    // other.
    class PieceSink {
    public:
        // The buffer for the next piece, of size bytes; null ends the read (with an error).
        virtual unsigned char* buffer(std::size_t size) = 0;
        // The first count bytes of the last buffer hold the next piece of the content. False ends
        // the read (with an error).
        virtual bool arrived(std::size_t count) = 0;

    protected:
        ~PieceSink() = default;
    };
    // Reads like readEntry, except for an AES entry with deflated data and a plausible stated
    // size: its raw data are read and authenticated first, then inflated a piece at a time, each
    // piece into a buffer of the sink's and handed to it at once; inPieces is then true and
    // length the content's size (data stays empty). Nothing of a damaged entry arrives, since its
    // authentication code fails before the first piece. Content longer than the longest entry
    // raises.
    bool readEntryInPieces(const std::string& name, std::unique_ptr<unsigned char[]>& data, std::int32_t& length,
                           const std::string& password, PieceSink& sink, bool& inPieces);
    // The file this reader reads, as it was when opened.
    const FileIdentity& fileIdentity() const { return fileIdentity_; }

    // Size of the raw reads from the archive, in bytes.
    static constexpr std::size_t kReadChunkSize = 16384;
    // The content of one piece of readEntryInPieces, at most, in bytes.
    static constexpr std::size_t kPieceSize = 128 * 1024;
    // Test seam: the size of the pieces of the reads in pieces that start from now on, so that a
    // small file is cut at many places; 0 restores kPieceSize.
    static void setPieceSize(std::size_t size);

private:
    struct Entry;
    struct EntryBuffer;

    // The longest entry: its length is a signed 32-bit count.
    static constexpr std::size_t kMaxEntrySize = 0x7FFFFFFF;
    // Deflate expands its input at most about 1032 times.
    static constexpr std::uint64_t kMaxDeflateRatio = 1032;
    // The most readEntry allocates ahead of the data on the directory's word alone; a longer
    // entry grows its buffer as its data arrive.
    static constexpr std::uint64_t kMaxTrustedEntrySize = std::uint64_t{256} << 20;

    void closeEntry();
    // The index of the first file entry from index on (folder entries, whose names end in "/",
    // are passed over), with its name; -1, with an empty name, when there is none.
    std::int64_t findFileEntry(std::int64_t index, std::string& name) const;
    // Moves the cursor to findFileEntry's entry and gives its name; false, with the cursor past
    // the end, when there is none.
    bool moveToFileEntry(std::int64_t index, std::string& name);
    std::string entryNameAt(std::int64_t index) const;
    // Where the walk continues: after the cursor, or past the end once it has ended.
    std::int64_t indexAfterCursor() const;
    void openWalkEntry(const std::string& name, const std::string& password);
    // The directory's uncompressed size when it is plausible, else 0.
    std::size_t trustedSize(const struct zip_stat& stat) const;
    // Reads the whole entry into the buffer, emptied first; false when there is no such entry.
    bool readInto(const std::string& name, EntryBuffer& buffer, const std::string& password);
    // Reads the open entry to its end into the buffer and closes it.
    void readToEnd(EntryBuffer& buffer);
    // readEntryInPieces's reading of the open entry (deflated AES data) into the sink's buffers;
    // the content's size. Closes the entry.
    std::size_t readInPieces(PieceSink& sink);

    zip* archive_ = nullptr;
    FileIdentity fileIdentity_;
    // Bytes of the archive file; 0 when unknown (no stated size is then trusted).
    std::uint64_t archiveSize_ = 0;
    std::int64_t entryCount_ = 0;
    // Index of the current entry; -1 once a walk has passed the last entry (or when empty).
    std::int64_t cursor_ = -1;
    // Non-empty exactly while entry_ is open.
    std::string currentEntryName_;
    std::unique_ptr<Entry> entry_;
    // The buffer of readEntryReusingBuffer; null until its first read.
    std::unique_ptr<EntryBuffer> reusedBuffer_;
};
