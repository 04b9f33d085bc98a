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

template <class Done>
void JXArchivePrefetch::readerWait(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, Done done)
{
    while (!done()) {
        ++readerSleeps_;
        condition.wait(lock);
    }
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
    // Enough for every piece that may be in use at once: those waiting in each entry of the
    // window and in the one handed over, one being inflated on each thread, the caller's.
    spareLimit_ = window_ == kUnbounded ? 0 : (window_ + 1) * kPiecesAhead + readers + 1;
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

JXArchivePrefetch::~JXArchivePrefetch() { stopReading(); }

fw::ThreadUsage JXArchivePrefetch::stopReading()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        wakeReaders();
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) {
        if (thread.joinable()) {
            thread.join();
        }
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    return readersUsage_;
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
    const fw::ThreadUsage usage = fw::ThreadUsage::ofCallingThread();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        --activeReaders_;
        readersUsage_ += usage;
    }
    changed_.notify_all();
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
        if (window_ == kUnbounded || nextToClaim_ - handedOver_ < window_) {
            index = nextToClaim_++;
            slots_[index].state = Slot::kReading;
            return true;
        }
        ++readerSleeps_;
        windowMoved_.wait(lock);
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
    // The window has moved: a thread waiting for room may read the entry the caller now waits for.
    windowMoved_.notify_all();
    return true;
}

void JXArchivePrefetch::dropPassedOver(std::size_t index)
{
    Slot& slot = slots_[index];
    for (Piece& piece : slot.pieces) {
        keepSpareBuffer(std::move(piece.buffer), slot.pieceSize);
    }
    slot.pieces.clear();
    slot.held = false;
    slot.abandoned = true;
    slot.readerWake.notify_all();
}

void JXArchivePrefetch::keepSpareBuffer(std::shared_ptr<unsigned char[]>&& buffer, std::size_t size)
{
    if (!buffer || size == 0) {
        return;
    }
    if (size != spareSize_) {
        spareBuffers_.clear();
        spareSize_ = size;
    }
    if (spareBuffers_.size() < spareLimit_) {
        spareBuffers_.push_back(std::move(buffer));
    }
}

// The reading thread's side of an entry read in pieces: each piece goes into a buffer of its own,
// one given back by the caller when there is one, and is published under the lock as soon as it
// has arrived. The thread waits while the caller has kPiecesAhead pieces of the entry to take.
class JXArchivePrefetch::SlotSink final : public JXArchiveReader::PieceSink {
public:
    SlotSink(JXArchivePrefetch& prefetch, std::size_t index) : prefetch_(prefetch), index_(index) {}
    // A buffer taken for a piece that never came (the content ended) goes back with the others.
    ~SlotSink()
    {
        if (buffer_) {
            const std::lock_guard<std::mutex> lock(prefetch_.mutex_);
            prefetch_.keepSpareBuffer(std::move(buffer_), size_);
        }
    }
    SlotSink(const SlotSink&) = delete;
    SlotSink& operator=(const SlotSink&) = delete;

    unsigned char* buffer(std::size_t size) override
    {
        {
            std::unique_lock<std::mutex> lock(prefetch_.mutex_);
            Slot& slot = prefetch_.slots_[index_];
            // With kPiecesAhead pieces waiting, the thread sleeps until the caller has taken them
            // all, then inflates as many again while the caller unpacks the last: one sleep and
            // wake-up for every kPiecesAhead pieces, not for each.
            if (slot.pieces.size() >= kPiecesAhead) {
                prefetch_.readerWait(slot.readerWake, lock, [&] { return !wanted(slot) || slot.pieces.empty(); });
            }
            if (!wanted(slot)) {
                return nullptr;
            }
            slot.pieceSize = size;
            if (size_ != size) {
                buffer_.reset();
            }
            if (!buffer_ && prefetch_.spareSize_ == size && !prefetch_.spareBuffers_.empty()) {
                buffer_ = std::move(prefetch_.spareBuffers_.back());
                prefetch_.spareBuffers_.pop_back();
            }
        }
        if (!buffer_) {
            buffer_ = std::make_shared_for_overwrite<unsigned char[]>(size);
        }
        size_ = size;
        return buffer_.get();
    }

    bool arrived(std::size_t count) override
    {
        bool goOn = false;
        {
            std::unique_lock<std::mutex> lock(prefetch_.mutex_);
            Slot& slot = prefetch_.slots_[index_];
            goOn = wanted(slot);
            if (goOn) {
                slot.pieces.push_back(Piece{std::move(buffer_), slot.arrived, count, false, index_});
                slot.arrived += count;
            }
            if (goOn && prefetchPiecesInStep.load(std::memory_order_relaxed)) {
                prefetch_.changed_.notify_all();
                prefetch_.readerWait(slot.readerWake, lock,
                                     [&] { return slot.handed >= slot.arrived || !wanted(slot); });
                goOn = wanted(slot);
            }
        }
        prefetch_.changed_.notify_all();
        return goOn;
    }

private:
    // Whether the caller may still take the entry; the lock is held.
    bool wanted(const Slot& slot) const { return !prefetch_.stopping_ && !prefetch_.dropped_ && !slot.abandoned; }

    JXArchivePrefetch& prefetch_;
    const std::size_t index_;
    // The buffer for the next piece, of size_ bytes.
    std::shared_ptr<unsigned char[]> buffer_;
    std::size_t size_ = 0;
};

void JXArchivePrefetch::readOneInPieces(JXArchiveReader& reader, std::size_t index)
{
    bool wanted = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        wanted = !slots_[index].abandoned;
    }
    std::unique_ptr<unsigned char[]> whole;
    std::int32_t length = 0;
    bool inPieces = false;
    bool read = false;
    if (wanted) {
        SlotSink sink(*this, index);
        try {
            read = reader.readEntryInPieces(names_[index], whole, length, descramblePassword(passwordSlot_), sink,
                                            inPieces);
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
            // An entry read whole is its own single piece.
            if (!inPieces && length > 0) {
                slot.pieces.push_back(
                    Piece{std::shared_ptr<unsigned char[]>(std::move(whole)), 0, static_cast<std::size_t>(length), false, index});
                slot.arrived = static_cast<std::size_t>(length);
            }
            slot.held = true;
        } else {
            for (Piece& piece : slot.pieces) {
                keepSpareBuffer(std::move(piece.buffer), slot.pieceSize);
            }
            slot.pieces.clear();
        }
        slot.state = Slot::kSettled;
    }
    changed_.notify_all();
}

bool JXArchivePrefetch::takeNextPiece(std::size_t index, Piece& piece)
{
    Slot& slot = slots_[index];
    if (!slot.pieces.empty()) {
        piece = std::move(slot.pieces.front());
        slot.pieces.pop_front();
        piece.last = slot.held && slot.pieces.empty();
        slot.handed = piece.start + piece.length;
        return true;
    }
    if (slot.held) {
        piece = Piece{nullptr, slot.arrived, 0, true, index};
        return true;
    }
    return false;
}

bool JXArchivePrefetch::handOverInPieces(const std::string& name, Piece& piece)
{
    piece = Piece{};
    std::unique_lock<std::mutex> lock(mutex_);
    std::size_t index = 0;
    if (!passOverTo(name, index)) {
        return false;
    }
    Slot& slot = slots_[index];
    changed_.wait(lock, [&] { return isSettled(index) || !slot.pieces.empty(); });
    // From here the entry no longer counts against the window, while its thread may still be
    // inflating it: the caller holds it now, as it would hold a file it read itself.
    handedOver_ = index + 1;
    const bool found = takeNextPiece(index, piece);
    if (!found) {
        slot.abandoned = true;
    }
    const bool wakeReader = !found || readerAwaitsTaking(slot);
    lock.unlock();
    windowMoved_.notify_all();
    if (wakeReader) {
        slot.readerWake.notify_all();
    }
    return found;
}

bool JXArchivePrefetch::awaitNextPiece(Piece& piece)
{
    const std::size_t index = piece.index;
    std::unique_lock<std::mutex> lock(mutex_);
    Slot& slot = slots_[index];
    keepSpareBuffer(std::move(piece.buffer), slot.pieceSize);
    changed_.wait(lock, [&] { return isSettled(index) || !slot.pieces.empty(); });
    const bool found = takeNextPiece(index, piece);
    if (!found) {
        piece = Piece{};
        piece.index = index;
    }
    const bool wakeReader = readerAwaitsTaking(slot);
    lock.unlock();
    if (wakeReader) {
        slot.readerWake.notify_all();
    }
    return found;
}

void JXArchivePrefetch::endPieces(Piece& piece)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        Slot& slot = slots_[piece.index];
        keepSpareBuffer(std::move(piece.buffer), slot.pieceSize);
        dropPassedOver(piece.index);
    }
    piece = Piece{};
}

void JXArchivePrefetch::dropAll()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        dropped_ = true;
        for (Slot& slot : slots_) {
            slot.data.reset();
            slot.pieces.clear();
            slot.held = false;
        }
        wakeReaders();
    }
    changed_.notify_all();
}

bool JXArchivePrefetch::readerAwaitsTaking(const Slot& slot) const
{
    return slot.pieces.empty() || prefetchPiecesInStep.load(std::memory_order_relaxed);
}

std::size_t JXArchivePrefetch::readerSleeps()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return readerSleeps_;
}

void JXArchivePrefetch::wakeReaders()
{
    windowMoved_.notify_all();
    for (Slot& slot : slots_) {
        if (slot.state == Slot::kReading) {
            slot.readerWake.notify_all();
        }
    }
}
