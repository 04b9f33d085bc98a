#include "JXArchivePrefetch.h"

#include "JXArchiveReader.h"
#include "JXPasswordSlot.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>
#include <utility>

JXArchivePrefetch::JXArchivePrefetch(const std::string& archivePath, std::vector<std::string> names,
                                     std::string_view passwordSlot, std::size_t window,
                                     std::optional<JXArchiveReader::FileIdentity> sameFileAs)
    : archivePath_(archivePath), passwordSlot_(passwordSlot), names_(std::move(names)),
      window_(std::max<std::size_t>(window, 1)), sameFileAs_(sameFileAs)
{
    try {
        thread_ = std::thread(&JXArchivePrefetch::readAll, this);
    } catch (const std::system_error&) {
        // No thread to spare: nothing is read ahead.
        settled_ = names_.size();
    }
}

JXArchivePrefetch::~JXArchivePrefetch()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void JXArchivePrefetch::readAll()
{
    try {
        JXArchiveReader reader(archivePath_);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            openedFile_ = reader.fileIdentity();
        }
        changed_.notify_all();
        // Another file at the path (the archive replaced since the caller opened it) is not the
        // caller's archive: nothing is read from it.
        const bool callersFile = !sameFileAs_ || reader.fileIdentity() == *sameFileAs_;
        for (std::size_t index = 0; callersFile && index < names_.size() && waitForRoom(); ++index) {
            readOne(reader, index);
        }
    } catch (const std::exception&) {
        // The archive cannot be opened here, or there is no memory to keep an entry in: the rest
        // is left to the caller.
    }
    std::unique_lock<std::mutex> lock(mutex_);
    settled_ = names_.size();
    changed_.notify_all();
    // A bounded prefetch (the loading steps') releases the bytes given back after its last read
    // too, until its end.
    while (window_ != kUnbounded && !stopping_) {
        changed_.wait(lock, [this] { return stopping_ || !givenBack_.empty(); });
        releaseGivenBack(lock);
    }
}

bool JXArchivePrefetch::waitForRoom()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || entries_.size() < window_ || !givenBack_.empty(); });
        if (stopping_) {
            return false;
        }
        if (givenBack_.empty()) {
            return true;
        }
        releaseGivenBack(lock);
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

void JXArchivePrefetch::giveBack(std::unique_ptr<unsigned char[]> data)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Without the thread (none could be made), or unbounded, the bytes go here, once the lock
        // is released.
        if (!data || !thread_.joinable() || window_ == kUnbounded) {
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
    const std::string& name = names_[index];
    bool wanted = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        wanted = index >= handedOver_ && entries_.count(name) == 0;
    }
    Entry entry;
    bool read = false;
    if (wanted) {
        try {
            read = reader.readEntry(name, entry.data, entry.length, descramblePassword(passwordSlot_));
        } catch (const std::exception&) {
            // This entry is left to the caller's own read; the next may still be read here.
        }
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // An entry handed over past while it was read is not kept: nothing would take it.
        if (read && index >= handedOver_) {
            entries_.emplace(name, std::move(entry));
        }
        settled_ = index + 1;
    }
    changed_.notify_all();
}

bool JXArchivePrefetch::isFor(const std::string& archivePath, std::string_view passwordSlot) const
{
    return archivePath == archivePath_ && passwordSlot == passwordSlot_;
}

bool JXArchivePrefetch::readsFrom(const JXArchiveReader::FileIdentity& file)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Every name settled without an opened file: the archive could not be opened here.
    changed_.wait(lock, [this] { return openedFile_.has_value() || settled_ == names_.size(); });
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
    changed_.wait(lock, [&] { return settled_ > index; });
    const auto it = entries_.find(name);
    if (it == entries_.end()) {
        return false;
    }
    const Entry& entry = it->second;
    if (entry.data) {
        data = std::make_unique_for_overwrite<unsigned char[]>(std::max<std::size_t>(static_cast<std::size_t>(entry.length), 1));
        std::memcpy(data.get(), entry.data.get(), static_cast<std::size_t>(entry.length));
    }
    length = entry.length;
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
    // The entries passed over will not be asked for: they make room for the reads after them.
    for (auto passed = from; passed != position; ++passed) {
        entries_.erase(*passed);
    }
    const auto index = static_cast<std::size_t>(position - names_.begin());
    handedOver_ = index;
    changed_.notify_all();
    changed_.wait(lock, [&] { return settled_ > index; });
    handedOver_ = index + 1;
    const auto it = entries_.find(name);
    const bool found = it != entries_.end();
    if (found) {
        data = std::move(it->second.data);
        length = it->second.length;
        entries_.erase(it);
    }
    lock.unlock();
    changed_.notify_all();
    return found;
}
