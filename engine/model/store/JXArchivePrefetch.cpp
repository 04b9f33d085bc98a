#include "JXArchivePrefetch.h"

#include "JXArchiveReader.h"
#include "JXPasswordSlot.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <new>
#include <unordered_set>
#include <utility>

namespace {

// Set by setPiecesInStep.
std::atomic<bool> prefetchPiecesInStep{false};

}  // namespace

void JXArchivePrefetch::setPiecesInStep(bool inStep)
{
    prefetchPiecesInStep.store(inStep, std::memory_order_relaxed);
}

JXArchivePrefetch::JXArchivePrefetch(const std::string& archivePath, std::vector<std::string> names,
                                     std::string_view passwordSlot, std::size_t window,
                                     std::optional<JXArchiveReader::FileIdentity> sameFileAs, std::size_t readers)
    : archivePath_(archivePath), passwordSlot_(passwordSlot), names_(std::move(names)),
      window_(std::max<std::size_t>(window, 1)), sameFileAs_(sameFileAs), slots_(names_.size())
{
    // A name given twice is read at its first place only: take finds that one, and the caller of
    // handOverInPieces reads a later one itself.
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
        if (stopping_ || dropped_ || nextToClaim_ == slots_.size()) {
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
    std::vector<std::shared_ptr<unsigned char[]>> released;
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

void JXArchivePrefetch::readOne(JXArchiveReader& reader, std::size_t index)
{
    if (window_ != kUnbounded) {
        readOneInPieces(reader, index);
        return;
    }
    std::unique_ptr<unsigned char[]> data;
    std::int32_t length = 0;
    bool read = false;
    try {
        read = reader.readEntry(names_[index], data, length, descramblePassword(passwordSlot_));
    } catch (const std::exception&) {
        // This entry is left to the caller's own read; the next may still be read here.
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        Slot& slot = slots_[index];
        if (read && !dropped_) {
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

bool JXArchivePrefetch::passOverTo(const std::string& name, std::size_t& index)
{
    const auto from = names_.begin() + static_cast<std::ptrdiff_t>(handedOver_);
    const auto position = std::find(from, names_.end(), name);
    if (position == names_.end()) {
        return false;
    }
    index = static_cast<std::size_t>(position - names_.begin());
    // The entries passed over will not be asked for: they make room for the reads after them.
    for (std::size_t passed = handedOver_; passed < index; ++passed) {
        dropPassedOver(passed);
    }
    handedOver_ = index;
    changed_.notify_all();
    return true;
}

void JXArchivePrefetch::dropPassedOver(std::size_t index)
{
    Slot& slot = slots_[index];
    slot.pieces.reset();
    slot.held = false;
    slot.abandoned = true;
}

// The reading thread's side of an entry read in pieces: the buffer is the slot's and the
// thread's (the thread writes through its own reference, so that the slot can let go of it at
// any time), and each piece that arrives is published under the lock.
class JXArchivePrefetch::SlotSink final : public JXArchiveReader::PieceSink {
public:
    SlotSink(JXArchivePrefetch& prefetch, std::size_t index) : prefetch_(prefetch), index_(index) {}

    unsigned char* buffer(std::size_t size) override
    {
        buffer_ = std::make_shared_for_overwrite<unsigned char[]>(std::max<std::size_t>(size, 1));
        const std::lock_guard<std::mutex> lock(prefetch_.mutex_);
        Slot& slot = prefetch_.slots_[index_];
        if (!slot.abandoned) {
            slot.pieces = buffer_;
        }
        return buffer_.get();
    }

    bool arrived(std::size_t count) override
    {
        bool goOn = false;
        {
            std::unique_lock<std::mutex> lock(prefetch_.mutex_);
            Slot& slot = prefetch_.slots_[index_];
            auto wanted = [&] { return !prefetch_.stopping_ && !prefetch_.dropped_ && !slot.abandoned; };
            goOn = wanted();
            if (goOn) {
                slot.arrived = count;
            }
            if (goOn && prefetchPiecesInStep.load(std::memory_order_relaxed)) {
                prefetch_.changed_.notify_all();
                prefetch_.changed_.wait(lock, [&] { return slot.handed >= count || !wanted(); });
                goOn = wanted();
            }
        }
        prefetch_.changed_.notify_all();
        return goOn;
    }

    const std::shared_ptr<unsigned char[]>& bytes() const { return buffer_; }

private:
    JXArchivePrefetch& prefetch_;
    const std::size_t index_;
    std::shared_ptr<unsigned char[]> buffer_;
};

void JXArchivePrefetch::readOneInPieces(JXArchiveReader& reader, std::size_t index)
{
    bool wanted = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        wanted = !slots_[index].abandoned;
    }
    SlotSink sink(*this, index);
    std::shared_ptr<unsigned char[]> bytes;
    std::int32_t length = 0;
    bool read = false;
    if (wanted) {
        try {
            std::unique_ptr<unsigned char[]> whole;
            bool inPieces = false;
            read = reader.readEntryInPieces(names_[index], whole, length, descramblePassword(passwordSlot_), sink,
                                            inPieces);
            bytes = inPieces ? sink.bytes() : std::shared_ptr<unsigned char[]>(std::move(whole));
        } catch (const std::exception&) {
            // Left to the caller's own read, also when pieces of it have arrived: it reads the
            // same bytes, or meets the same failure.
            read = false;
        }
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        Slot& slot = slots_[index];
        if (read && !slot.abandoned && !dropped_) {
            slot.pieces = std::move(bytes);
            slot.length = length;
            slot.held = true;
        } else {
            slot.pieces.reset();
        }
        slot.state = Slot::kSettled;
    }
    changed_.notify_all();
}

bool JXArchivePrefetch::handOverInPieces(const std::string& name, Pieces& pieces)
{
    pieces = Pieces{};
    std::unique_lock<std::mutex> lock(mutex_);
    std::size_t index = 0;
    if (!passOverTo(name, index)) {
        return false;
    }
    Slot& slot = slots_[index];
    changed_.wait(lock, [&] { return isSettled(index) || slot.arrived > 0; });
    // From here the entry no longer counts against the window, while its thread may still be
    // inflating it: the caller holds it now, as it would hold a file it read itself, so the memory
    // held stays that of the window and one read.
    handedOver_ = index + 1;
    pieces.index = index;
    bool found = false;
    if (slot.held) {
        pieces.buffer = slot.pieces;
        pieces.length = static_cast<std::size_t>(slot.length);
        pieces.complete = true;
        found = true;
    } else if (slot.state == Slot::kReading && slot.arrived > 0 && slot.pieces) {
        pieces.buffer = slot.pieces;
        pieces.length = slot.arrived;
        slot.handed = slot.arrived;
        found = true;
    } else {
        slot.abandoned = true;
    }
    lock.unlock();
    changed_.notify_all();
    return found;
}

bool JXArchivePrefetch::awaitPieces(Pieces& pieces)
{
    std::unique_lock<std::mutex> lock(mutex_);
    Slot& slot = slots_[pieces.index];
    changed_.wait(lock, [&] { return isSettled(pieces.index) || slot.arrived > pieces.length; });
    if (slot.held && slot.pieces == pieces.buffer) {
        pieces.length = static_cast<std::size_t>(slot.length);
        pieces.complete = true;
        return true;
    }
    if (slot.state == Slot::kReading && slot.arrived > pieces.length) {
        pieces.length = slot.arrived;
        slot.handed = slot.arrived;
        lock.unlock();
        changed_.notify_all();
        return true;
    }
    return false;
}

void JXArchivePrefetch::endPieces(Pieces& pieces)
{
    std::shared_ptr<unsigned char[]> taken = std::move(pieces.buffer);
    std::shared_ptr<unsigned char[]> slotBytes;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        Slot& slot = slots_[pieces.index];
        slot.abandoned = true;
        slot.held = false;
        slotBytes = std::move(slot.pieces);
        // Released by a thread; without one (none could be made), here.
        if (!threads_.empty()) {
            try {
                givenBack_.reserve(givenBack_.size() + 2);
                givenBack_.push_back(std::move(taken));
                givenBack_.push_back(std::move(slotBytes));
            } catch (const std::bad_alloc&) {
                // Released here.
            }
        }
    }
    pieces = Pieces{};
    changed_.notify_all();
}

void JXArchivePrefetch::dropAll()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        dropped_ = true;
        for (Slot& slot : slots_) {
            slot.data.reset();
            slot.pieces.reset();
            slot.held = false;
        }
    }
    changed_.notify_all();
}
