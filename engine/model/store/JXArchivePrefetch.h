#pragma once
// Reads archive entries ahead of time, one after the other in the order of a list, on a thread of
// its own and with a reader of its own. Opening an AES entry derives its key (about a
// millisecond each) and a large entry takes longer to inflate than to build models from, so
// another thread can do this work while the caller does its own.
//
// Two uses: start-up reads the entries it reads before the window, all of them, while the main
// thread makes the script runtime (take, any number of times per entry); the loading steps read
// the data files ahead while the current one is unpacked (handOver, each entry once and in list
// order, with only a few entries held at a time so that memory stays near that of one read).
//
// Only bytes are read ahead. The caller still logs, unpacks and fails where it always did: it
// takes an entry's bytes from here instead of reading them, and reads the entry itself whenever
// the prefetch has nothing for it. A prefetch read that fails for any reason (no such entry,
// wrong password, damaged data, no memory) therefore keeps nothing and raises nothing; the
// caller's own read then meets the failure with its usual error. The password is descrambled on
// the thread for each of its reads only.
#include "JXArchiveReader.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

class JXArchivePrefetch {
public:
    static constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();

    // Starts reading the named entries of the archive file with the password of the slot text,
    // in list order; a name given twice is read once. At most `window` entries that were read
    // are held until handed over: the thread waits before reading more. With `sameFileAs`, the
    // file the caller's own reader opened, nothing is read when another file now lies at the
    // path: the caller then reads every entry from the file it opened.
    JXArchivePrefetch(const std::string& archivePath, std::vector<std::string> names, std::string_view passwordSlot,
                      std::size_t window = kUnbounded,
                      std::optional<JXArchiveReader::FileIdentity> sameFileAs = std::nullopt);
    // Stops reading ahead and waits for the thread, which ends after the read it is in.
    ~JXArchivePrefetch();

    JXArchivePrefetch(const JXArchivePrefetch&) = delete;
    JXArchivePrefetch& operator=(const JXArchivePrefetch&) = delete;

    // Whether these reads are of that archive file with that slot text.
    bool isFor(const std::string& archivePath, std::string_view passwordSlot) const;
    // Whether they read that file (waiting until the archive has been opened here): false when
    // it could not be opened here, or another file lay at the path by then.
    bool readsFrom(const JXArchiveReader::FileIdentity& file);
    // A copy of the entry's bytes when it was read (waiting for its read); false, with data
    // empty and length 0, for an entry not in the list or whose read failed. An entry can be
    // taken any number of times. Only for an unbounded window: taken entries stay held.
    bool take(const std::string& name, std::unique_ptr<unsigned char[]>& data, std::int32_t& length);
    // The entry's bytes themselves, once (waiting for its read). The entries are handed over in
    // list order: those before it that were not handed over are dropped, and a name that the
    // list does not hold further on gives false, like an entry whose read failed, with data
    // empty and length 0.
    bool handOver(const std::string& name, std::unique_ptr<unsigned char[]>& data, std::int32_t& length);
    // Bytes handOver gave, once the caller is done with them: the thread of a bounded prefetch
    // releases them, so that the caller does not spend its time giving large blocks back to the
    // system.
    void giveBack(std::unique_ptr<unsigned char[]> data);

private:
    struct Entry {
        std::unique_ptr<unsigned char[]> data;
        std::int32_t length = 0;
    };

    void readAll();
    // Waits until another entry may be read, releasing what is given back meanwhile; false when
    // stopping.
    bool waitForRoom();
    // Releases what was given back; the lock is held on entry and on return.
    void releaseGivenBack(std::unique_lock<std::mutex>& lock);
    // Reads names_[index] with the thread's reader, unless the entry is held already or has
    // been handed over past.
    void readOne(JXArchiveReader& reader, std::size_t index);

    const std::string archivePath_;
    const std::string passwordSlot_;
    const std::vector<std::string> names_;
    const std::size_t window_;
    const std::optional<JXArchiveReader::FileIdentity> sameFileAs_;

    std::mutex mutex_;
    std::condition_variable changed_;
    // Entries held, by name: read and not handed over or dropped. A read that failed keeps none.
    std::unordered_map<std::string, Entry> entries_;
    // The file the thread opened; none until then, or when it could not open it.
    std::optional<JXArchiveReader::FileIdentity> openedFile_;
    // names_[0, settled_) have been read or given up.
    std::size_t settled_ = 0;
    // handOver's position in names_: the entries before it are no longer wanted.
    std::size_t handedOver_ = 0;
    // Bytes given back, for the thread to release.
    std::vector<std::unique_ptr<unsigned char[]>> givenBack_;
    bool stopping_ = false;
    std::thread thread_;
};
