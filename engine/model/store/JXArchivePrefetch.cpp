#include "JXArchivePrefetch.h"

#include "JXArchiveReader.h"
#include "JXPasswordSlot.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <unordered_set>
#include <utility>

JXArchivePrefetch::JXArchivePrefetch(const std::string& archivePath, std::vector<std::string> names,
                                     std::string_view passwordSlot, std::size_t window,
                                     std::optional<JXArchiveReader::FileIdentity> sameFileAs, std::size_t readers)
    : archivePath_(archivePath), passwordSlot_(passwordSlot), names_(std::move(names)),
      window_(std::max<std::size_t>(window, 1)), sameFileAs_(sameFileAs), slots_(names_.size())
{
    // A name given twice is read at its first place only: take finds that one, and handOver
    // reads a later one itself.
    std::unordered_set<std::string_view> seen;
    for (std::size_t index = 0; index < names_.size(); ++index) {
        if (!seen.insert(names_[index]).second) {
            slots_[index].state = Slot::kSettled;
        }
    }
    readers = std::max<std::size_t>(readers, 1);
    threads_.reserve(readers);
    activeReaders_ = readers;
    for (std::size_t started = 0; started < readers; ++started) {
        try {
            threads_.emplace_back(&JXArchivePrefetch::readAll, this);
        } catch (const std::exception&) {
            // No thread or no memory to spare for one: the threads made read everything; without
            // any, nothing is read ahead. Leaving by the exception would destroy the threads
            // already running.
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                activeReaders_ -= readers - started;
            }
            changed_.notify_all();
            break;
        }
    }
}

JXArchivePrefetch::~JXArchivePrefetch()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void JXArchivePrefetch::readAll()
{
    try {
        JXArchiveReader reader(archivePath_);
        bool readsTheFile = false;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            readsTheFile = isTheFileToRead(reader.fileIdentity());
        }
        changed_.notify_all();
        std::size_t index = 0;
        while (readsTheFile && claimNext(index)) {
            readOne(reader, index);
        }
    } catch (const std::exception&) {
        // The archive cannot be opened here, or there is no memory to keep an entry in: the rest
        // is left to the other threads, or to the caller.
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        --activeReaders_;
    }
    changed_.notify_all();
    // A bounded prefetch (the loading steps') releases the bytes given back after its last read
    // too, until its end.
    if (window_ != kUnbounded) {
        releaseUntilStopped();
    }
}

bool JXArchivePrefetch::isTheFileToRead(const JXArchiveReader::FileIdentity& file)
{
    if (!openedFile_) {
        openedFile_ = file;
    }
    // Another file at the path (the archive replaced since the caller opened it, or since another
    // thread here did) is not the archive to read: nothing is read from it.
    return file == *openedFile_ && (!sameFileAs_ || file == *sameFileAs_);
}

bool JXArchivePrefetch::claimNext(std::size_t& index)
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Entries handed over past are no longer wanted; those read at an earlier place already
        // settled.
        while (nextToClaim_ < slots_.size() &&
               (nextToClaim_ < handedOver_ || slots_[nextToClaim_].state == Slot::kSettled)) {
            slots_[nextToClaim_].state = Slot::kSettled;
            ++nextToClaim_;
        }
        if (stopping_ || nextToClaim_ == slots_.size()) {
            return false;
        }
        if (!givenBack_.empty()) {
            releaseGivenBack(lock);
            continue;
        }
        if (window_ == kUnbounded || nextToClaim_ - handedOver_ < window_) {
            index = nextToClaim_++;
            slots_[index].state = Slot::kReading;
            return true;
        }
        changed_.wait(lock);
    }
}

void JXArchivePrefetch::releaseGivenBack(std::unique_lock<std::mutex>& lock)
{
    std::vector<std::unique_ptr<unsigned char[]>> released;
    released.swap(givenBack_);
    lock.unlock();
    released.clear();
    lock.lock();
}

void JXArchivePrefetch::releaseUntilStopped()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        changed_.wait(lock, [this] { return stopping_ || !givenBack_.empty(); });
        releaseGivenBack(lock);
    }
}

void JXArchivePrefetch::giveBack(std::unique_ptr<unsigned char[]> data)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Without a thread (none could be made), or unbounded, the bytes go here, once the lock
        // is released.
        if (!data || threads_.empty() || window_ == kUnbounded) {
            return;
        }
        try {
            givenBack_.push_back(std::move(data));
        } catch (const std::bad_alloc&) {
            return;
        }
    }
    changed_.notify_all();
}

void JXArchivePrefetch::readOne(JXArchiveReader& reader, std::size_t index)
{
    bool wanted = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        wanted = index >= handedOver_;
    }
    std::unique_ptr<unsigned char[]> data;
    std::int32_t length = 0;
    bool read = false;
    if (wanted) {
        try {
            read = reader.readEntry(names_[index], data, length, descramblePassword(passwordSlot_));
        } catch (const std::exception&) {
            // This entry is left to the caller's own read; the next may still be read here.
        }
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        Slot& slot = slots_[index];
        // An entry handed over past while it was read is not kept: nothing would take it.
        if (read && index >= handedOver_) {
            slot.data = std::move(data);
            slot.length = length;
            slot.held = true;
        }
        slot.state = Slot::kSettled;
    }
    changed_.notify_all();
}

bool JXArchivePrefetch::isSettled(std::size_t index) const
{
    return slots_[index].state == Slot::kSettled || activeReaders_ == 0;
}

bool JXArchivePrefetch::isFor(const std::string& archivePath, std::string_view passwordSlot) const
{
    return archivePath == archivePath_ && passwordSlot == passwordSlot_;
}

bool JXArchivePrefetch::readsFrom(const JXArchiveReader::FileIdentity& file)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // No thread left without an opened file: the archive could not be opened here.
    changed_.wait(lock, [this] { return openedFile_.has_value() || activeReaders_ == 0; });
    return openedFile_ == file;
}

bool JXArchivePrefetch::take(const std::string& name, std::unique_ptr<unsigned char[]>& data, std::int32_t& length)
{
    data.reset();
    length = 0;
    const auto position = std::find(names_.begin(), names_.end(), name);
    if (position == names_.end()) {
        return false;
    }
    const auto index = static_cast<std::size_t>(position - names_.begin());
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return isSettled(index); });
    const Slot& slot = slots_[index];
    if (!slot.held) {
        return false;
    }
    if (slot.data) {
        data = std::make_unique_for_overwrite<unsigned char[]>(std::max<std::size_t>(static_cast<std::size_t>(slot.length), 1));
        std::memcpy(data.get(), slot.data.get(), static_cast<std::size_t>(slot.length));
    }
    length = slot.length;
    return true;
}

bool JXArchivePrefetch::handOver(const std::string& name, std::unique_ptr<unsigned char[]>& data, std::int32_t& length)
{
    data.reset();
    length = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    const auto from = names_.begin() + static_cast<std::ptrdiff_t>(handedOver_);
    const auto position = std::find(from, names_.end(), name);
    if (position == names_.end()) {
        return false;
    }
    const auto index = static_cast<std::size_t>(position - names_.begin());
    // The entries passed over will not be asked for: they make room for the reads after them.
    for (std::size_t passed = handedOver_; passed < index; ++passed) {
        slots_[passed].data.reset();
        slots_[passed].held = false;
    }
    handedOver_ = index;
    changed_.notify_all();
    changed_.wait(lock, [&] { return isSettled(index); });
    handedOver_ = index + 1;
    Slot& slot = slots_[index];
    const bool found = slot.held;
    if (found) {
        data = std::move(slot.data);
        length = slot.length;
        slot.held = false;
    }
    lock.unlock();
    changed_.notify_all();
    return found;
}
