#pragma once
// Reads the archive entries that start-up reads before the window, ahead of time: one after the
// other, on a thread of its own and with a reader of its own, while the main thread makes the
// script runtime. Opening an AES entry derives its key (about a millisecond each), which is most
// of what opening the archive costs.
//
// Only bytes are read ahead. The store's start-up stage still opens the archive, logs, unpacks
// and fails where it always did: it takes an entry's bytes from here instead of reading them,
// and reads the entry itself whenever the prefetch has nothing for it. A prefetch read that fails
// for any reason (no such entry, wrong password, damaged data, no memory) therefore keeps nothing
// and raises nothing; the store's own read then meets the failure with its usual error. The
// password is descrambled on the thread for each of its reads only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

class JXArchivePrefetch {
public:
    // Starts reading the named entries of the archive file with the password of the slot text
    // (zero-terminated form); a name given twice is read once.
    JXArchivePrefetch(const std::string& archivePath, std::vector<std::string> names, std::string_view passwordSlot);
    // Waits for the reads.
    ~JXArchivePrefetch();

    JXArchivePrefetch(const JXArchivePrefetch&) = delete;
    JXArchivePrefetch& operator=(const JXArchivePrefetch&) = delete;

    // Whether these reads are of that archive file with that slot text.
    bool isFor(const std::string& archivePath, std::string_view passwordSlot) const;
    // A copy of the entry's bytes when it was read (waiting for the reads to end); false, with
    // data empty and length 0, for an entry not in the list or whose read failed. An entry can be
    // taken any number of times.
    bool take(const std::string& name, std::unique_ptr<unsigned char[]>& data, std::int32_t& length);

private:
    struct Entry {
        std::unique_ptr<unsigned char[]> data;
        std::int32_t length = 0;
    };

    void readAll();

    const std::string archivePath_;
    const std::string passwordSlot_;
    const std::vector<std::string> names_;
    // Written by the thread only, read after it has been joined.
    std::unordered_map<std::string, Entry> entries_;
    std::thread thread_;
};
