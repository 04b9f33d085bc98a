#pragma once
// Reads archive entries ahead of time, in the order of a list, on threads of its own (one by
// default), each with a reader of its own on the same archive file: a thread takes the next
// entry of the list that no other has taken. Opening an AES entry derives its key (about a
// millisecond each) and a large entry takes longer to inflate than to build models from, so
// other threads can do this work while the caller does its own.
//
// Two uses: start-up reads the entries it reads before the window, all of them, while the main
// thread makes the script runtime (an unbounded prefetch: take, whole entries, any number of
// times per entry); the loading steps read the data files ahead while the current one is
// unpacked (a bounded one: handOverInPieces, each entry once and in list order, with only a few
// entries being read at a time).
//
// A bounded prefetch hands an entry over in pieces, from its first piece on, while the rest is
// still being inflated: an AES entry's data are authenticated first, so the caller may unpack the
// content that has arrived while the rest follows, instead of waiting for a large file's whole
// read. A piece has a buffer of its own and goes back to the prefetch once the caller is done
// with it; the threads inflate into the buffers given back and hold at most kPiecesAhead pieces
// of an entry that the caller has not taken. The content held is thus a few pieces, however large
// the entries, and the same pages serve every entry. A thread that holds that many sleeps until
// the caller has taken them all, and each waiting thread is woken only by what it waits for: a
// thread is far quicker to inflate a piece than the caller to unpack it, and a sleep and wake-up
// at every piece cost the threads about a quarter of their processor time on a busy machine.
//
// Only bytes are read ahead. The caller still logs, unpacks and fails where it always did: it
// takes an entry's bytes from here instead of reading them, and reads the entry itself whenever
// the prefetch has nothing for it. A prefetch read that fails for any reason (no such entry,
// wrong password, damaged data, no memory) therefore keeps nothing and raises nothing; the
// caller's own read then meets the failure with its usual error. The password is descrambled on
// the thread for each of its reads only.
#include "JXArchiveReader.h"
#include "os/ThreadUsage.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class JXArchivePrefetch {
public:
    static constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();

    // Pieces of an entry a thread inflates and the caller has not taken, at most; a thread with
    // that many waits until the caller has taken them all.
    static constexpr std::size_t kPiecesAhead = 2;

    // A piece of an entry handed over: length bytes of buffer, the content's bytes from start on.
    // last: the content ends with this piece (which may be empty).
    struct Piece {
        std::shared_ptr<unsigned char[]> buffer;
        std::size_t start = 0;
        std::size_t length = 0;
        bool last = false;
        std::size_t index = 0;
    };

    // Starts reading the named entries of the archive file with the password of the slot text,
    // in list order, on `readers` threads; a name given twice is read once. At most `window`
    // entries from the one handed over next on are held or being read: the threads wait before
    // reading more. An unbounded prefetch hands entries over whole (take), a bounded one in
    // pieces (handOverInPieces). With `sameFileAs`, the file the caller's
    // own reader opened, nothing is read when another file now lies at the path: the caller then
    // reads every entry from the file it opened. Every thread reads the file the first one
    // opened, or nothing.
    JXArchivePrefetch(const std::string& archivePath, std::vector<std::string> names, std::string_view passwordSlot,
                      std::size_t window = kUnbounded,
                      std::optional<JXArchiveReader::FileIdentity> sameFileAs = std::nullopt, std::size_t readers = 1);
    // Stops reading ahead and waits for the threads, which end after the read they are in.
    ~JXArchivePrefetch();
    // Stops reading ahead and waits for the threads, as the destructor does; the processor time
    // and page faults of the reading threads over their whole lives (each adds its own as it
    // ends). Nothing is read or handed over afterwards.
    fw::ThreadUsage stopReading();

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

    // Drops every entry held and reads no more (a read in flight ends and is not kept): take and
    // handOverInPieces give false from then on. For a caller done with the entries while the
    // prefetch itself lives on; it does not wait for the threads.
    void dropAll();

    // The entry's first piece once it has arrived (an entry read whole comes as one piece); each
    // entry once. Only for a bounded window. The entries are handed over in list order: those
    // before it that were not handed over are dropped, and a name that the list does not hold
    // further on gives false, like an entry whose read failed, with piece empty.
    bool handOverInPieces(const std::string& name, Piece& piece);
    // The piece after this one of an entry handed over, waiting for it; the one before goes back
    // to the prefetch. False, with piece empty but for its entry, when the read failed part-way
    // (nothing more arrives: the caller reads the entry itself).
    bool awaitNextPiece(Piece& piece);
    // The caller is done with an entry handed over in pieces (read to its end or not): its pieces
    // go back and its read stops.
    void endPieces(Piece& piece);

    // How many times the reading threads have gone to sleep for the prefetch itself: for room in
    // the window, for the caller to take the pieces ahead (a sleep again after a wake-up that
    // changed nothing for the thread counts again). Unlike the threads' voluntary context switches,
    // it leaves out their sleeps in the locks of what they call: a key derivation takes and frees
    // memory thousands of times, and an allocator's lock that two threads contend for puts them to
    // sleep there.
    std::size_t readerSleeps();

    // Test seam: whether, from now on, a thread reading an entry in pieces waits after each piece
    // until the caller has been handed it, so that the caller meets every piece on its own
    // whatever the threads' timing. Off by default.
    static void setPiecesInStep(bool inStep);

private:
    // One name of the list: not read yet, being read, or read or given up (settled).
    struct Slot {
        enum State { kPending, kReading, kSettled };
        State state = kPending;
        // Whether the entry has been read: its bytes are held, `length` of them (unbounded), or
        // every piece has arrived (bounded). A read that failed keeps none.
        bool held = false;
        // Unbounded prefetch: the entry's bytes.
        std::unique_ptr<unsigned char[]> data;
        std::int32_t length = 0;
        // Bounded prefetch: the pieces that have arrived and that the caller has not taken, in
        // order, and the bytes of every piece that has arrived.
        std::deque<Piece> pieces;
        std::size_t arrived = 0;
        // Of those, the bytes handed to the caller (handOverInPieces, awaitNextPiece).
        std::size_t handed = 0;
        // The size of the buffers of its pieces.
        std::size_t pieceSize = 0;
        // Nothing will take the entry (passed over, or its taker done): its read stops.
        bool abandoned = false;
        // Its reading thread waits on it for the caller to take its pieces (or give the entry
        // up). One per entry, so that what the caller does with another entry wakes no thread
        // for nothing: every wake-up costs processor time.
        std::condition_variable readerWake;
    };
    class SlotSink;

    // One reading thread's life: opens its reader and reads the entries it claims.
    void readAll();
    // Whether the thread's reader reads the file every thread is to read (the first one opened
    // decides); the lock is held.
    bool isTheFileToRead(const JXArchiveReader::FileIdentity& file);
    // Waits until an entry may be read and claims it; false when stopping or when every entry has
    // been claimed.
    bool claimNext(std::size_t& index);
    // Reads names_[index] with the thread's reader.
    void readOne(JXArchiveReader& reader, std::size_t index);
    // readOne for a bounded prefetch, unless the entry has been handed over past.
    void readOneInPieces(JXArchiveReader& reader, std::size_t index);
    // Finds name among the entries not yet handed over into index, drops the entries before it
    // and makes it the next to hand over; false when it is not among them. The lock is held.
    bool passOverTo(const std::string& name, std::size_t& index);
    // An entry handed over past: its bytes go and its read stops; the lock is held.
    void dropPassedOver(std::size_t index);
    // The slot's next piece into piece, or its end; false when neither has come: the read failed.
    // The lock is held.
    bool takeNextPiece(std::size_t index, Piece& piece);
    // A piece's buffer, which the caller is done with, kept for the next piece to be inflated
    // into; the lock is held. A buffer not kept is freed when the last reference goes.
    void keepSpareBuffer(std::shared_ptr<unsigned char[]>&& buffer, std::size_t size);
    // Whether names_[index] has been read or given up, or can no longer be (no thread left); the
    // lock is held.
    bool isSettled(std::size_t index) const;
    // Whether the slot's reading thread may be waiting for what the caller has just taken: every
    // piece that was waiting (in step: any piece); the lock is held.
    bool readerAwaitsTaking(const Slot& slot) const;
    // Wakes every reading thread wherever it waits (stopping, dropping all); the lock is held.
    void wakeReaders();
    // A reading thread's condition.wait(lock, done), each sleep counted in readerSleeps_; the lock
    // is held.
    template <class Done>
    void readerWait(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, Done done);

    const std::string archivePath_;
    const std::string passwordSlot_;
    const std::vector<std::string> names_;
    const std::size_t window_;
    const std::optional<JXArchiveReader::FileIdentity> sameFileAs_;

    std::mutex mutex_;
    // The caller waits on it: for the file to be opened, an entry read, a piece arrived, the
    // threads ended.
    std::condition_variable changed_;
    // The reading threads wait on it for room in the window (or for the end).
    std::condition_variable windowMoved_;
    std::vector<Slot> slots_;
    // The file the first thread opened; none until then, or when none could open it.
    std::optional<JXArchiveReader::FileIdentity> openedFile_;
    // The next slot a thread claims.
    std::size_t nextToClaim_ = 0;
    // handOverInPieces's position in names_: the entries before it are no longer wanted.
    std::size_t handedOver_ = 0;
    // Threads that may still read (started and not ended for good).
    std::size_t activeReaders_ = 0;
    // Buffers of pieces the caller is done with, each of spareSize_ bytes, for the next pieces.
    std::vector<std::shared_ptr<unsigned char[]>> spareBuffers_;
    std::size_t spareSize_ = 0;
    // Spare buffers kept, at most.
    std::size_t spareLimit_ = 0;
    bool stopping_ = false;
    // The sum of the figures of the reading threads that have ended.
    fw::ThreadUsage readersUsage_;
    // dropAll has run: nothing more is read or kept.
    bool dropped_ = false;
    // See readerSleeps.
    std::size_t readerSleeps_ = 0;
    std::vector<std::thread> threads_;
};
