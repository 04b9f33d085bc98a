// The game-data loader's operations of JXModelController: the start-up stage, the loading steps
// in archive and folder mode, and the reading and unpacking of one data file.
#include "JXModelController.h"

#include <msgpack.hpp>

#include "JXArchivePrefetch.h"
#include "JXArchiveReader.h"
#include "JXDebugLog.h"
#include "JXKeyNames.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXMessagePackReader.h"
#include "JXModelArena.h"
#include "JXModelGeneralSettings.h"
#include "JXPasswordSlot.h"
#include "fs/FileUtils.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* const kKeysPackName = "Keys.pack";
const char* const kGeneralSettingsFile = "JXModelGeneralSettings.0.attributes.pack";
// Zone chunk size for unpacking one map, in bytes.
constexpr std::size_t kZoneChunkSize = 8192;

// Data files a load reads ahead, at most, beyond the one being unpacked, and the threads reading
// them: opening each AES entry derives its key (about a millisecond), which for a game of many
// small files takes longer than building their models.
constexpr std::size_t kReadAheadWindow = 2;
constexpr std::size_t kReadAheadThreads = 2;

// The files the loading screen needs, in the order they are preloaded, with their pass.
struct PreloadFile {
    const char* name;
    int pass;
};
constexpr PreloadFile kPreloadFiles[] = {
    {"JXModelGeneralSettings.0.attributes.pack", 0},
    {"JXModelFont.0.attributes.pack", 0},
    {"JXModelScreenStart.0.attributes.pack", 0},
    {"JXModelObjectLabel.0.attributes.pack", 0},
    {"JXModelSound.0.attributes.pack", 0},
    {"JXModelObjectLoadingBar.0.attributes.pack", 0},
    {"JXModelScreenStart.0.connections.pack", 1},
};

// The text of an error raised while data are read: msgpack's type error says only
// "std::bad_cast".
std::string dataErrorText(const std::exception& error)
{
    return dynamic_cast<const msgpack::type_error*>(&error) ? "a value of the wrong MessagePack type"
                                                            : error.what();
}

// An error whose text already names the data file it is about.
class NamedDataFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs the unpacking of one data file and names the file in any error it raises.
template <class Unpack>
void unpackNamingFile(const std::string& name, Unpack&& unpack)
{
    try {
        unpack();
    } catch (const std::exception& error) {
        throw NamedDataFileError(name + ": " + dataErrorText(error));
    }
}

// Called in a catch block: raises the error being handled again with the archive's path, and the
// entry being read when there is one, in front of its text, so that the failure line names the
// file. A refused password stays one; an error that names its data file already, and running out
// of memory, pass as they are.
[[noreturn]] void rethrowNamingArchive(const std::string& archivePath, const std::string& entry)
{
    const std::string place = archivePath + ": " + (entry.empty() ? "" : entry + ": ");
    try {
        throw;
    } catch (const NamedDataFileError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const JXArchivePasswordError& error) {
        throw JXArchivePasswordError(place + error.what());
    } catch (const std::exception& error) {
        throw NamedDataFileError(place + error.what());
    }
}

struct FreeDeleter {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
};

// The attribute whose sub-map makes a model's unpack fail, found by reading each sub-map again on
// its own; empty when no single attribute fails (a key of the class itself). Runs only once a
// load has failed, so reading values into the model a second time does no harm.
std::string findFailingAttribute(const JXModel& model, const JXMessagePackMap& map, int pass)
{
    for (JXBaseAttribute* attribute : model.getAttributes()) {
        try {
            JXMessagePackMap attributeMap;
            if (!map.getMap(attribute->getName(), attributeMap)) {
                continue;
            }
            if (pass == JXModelLoadingState::kPhaseConnections) {
                attribute->unpackConnections(attributeMap);
            } else {
                attribute->unpack(attributeMap);
            }
        } catch (const std::exception&) {
            return attribute->getName();
        }
    }
    return {};
}

// Runs a model's unpack and names the model, and the attribute where one is at fault, in any
// error it raises.
template <class Unpack>
void unpackNamingModel(const JXModel& model, std::int32_t id, const JXMessagePackMap& map, int pass, Unpack&& unpack)
{
    try {
        unpack();
    } catch (const std::exception& error) {
        std::string where = "model " + std::to_string(id) + " (" + model.className() + ")";
        const std::string attribute = findFailingAttribute(model, map, pass);
        if (!attribute.empty()) {
            where += ", attribute \"" + attribute + "\"";
        }
        throw std::runtime_error(where + ": " + dataErrorText(error));
    }
}

enum class RecordRead { kRecord, kEnd, kMore };

// The next map of a data file into object; kEnd at its end, which a truncated or damaged record
// also makes (the maps read so far stay applied). Over the first bytes of a file whose rest is
// still arriving (complete false), a record that fails to parse is read again once more bytes
// have arrived (kMore): cut short, or claiming more than the bytes so far hold, it may be whole
// by then. A record that parses from the first bytes parses the same from the whole file.
RecordRead nextRecord(JXMessagePackReader& reader, bool complete, msgpack::object& object)
{
    try {
        object = reader.next();
    } catch (const msgpack::unpack_error&) {
        if (!complete) {
            return RecordRead::kMore;
        }
        throw;
    }
    if (!complete && object.type != msgpack::type::MAP) {
        // An end (nil) or a damaged record before the rest of the file has arrived: the rest may
        // still fail to read, which fails the load at this file as its whole read does. Judged
        // again once the file has arrived whole.
        return RecordRead::kMore;
    }
    if (object.is_nil()) {
        debugLog("end");
        return RecordRead::kEnd;
    }
    if (object.type != msgpack::type::MAP) {
        throw std::runtime_error("a record that is not a map");
    }
    return RecordRead::kRecord;
}

// nextRecord over the whole file.
RecordRead nextRecord(JXMessagePackReader& reader, msgpack::object& object)
{
    try {
        return nextRecord(reader, true, object);
    } catch (const msgpack::depth_size_overflow&) {
        // A complete object may follow: this is damaged data, not the end of the file.
        throw std::runtime_error("an object nested deeper than " + std::to_string(JXMessagePackReader::kMaxDepth) +
                                 " levels");
    } catch (const msgpack::unpack_error&) {
        debugLog("end");
        return RecordRead::kEnd;
    }
}

// The record's "Class Name" into className (whose buffer serves one record after another); false
// when the record has none.
bool readRecordClassName(const JXMessagePackMap& map, std::int32_t modelId, std::string& className)
{
    const msgpack::object* classObject = map.findObject(jxkeys::kClassName);
    if (!classObject) {
        return false;
    }
    if (classObject->type != msgpack::type::STR && classObject->type != msgpack::type::BIN) {
        throw std::runtime_error("model " + std::to_string(modelId) + ": \"Class Name\" is not a text");
    }
    if (classObject->type == msgpack::type::STR) {
        className.assign(classObject->via.str.ptr, classObject->via.str.size);
    } else {
        className.assign(classObject->via.bin.ptr, classObject->via.bin.size);
    }
    return true;
}

// A record replaces the model registered under its id; the general settings leave their shared
// instance instead.
void dropRegisteredModel(JXModelController& store, std::int32_t modelId)
{
    if (const std::shared_ptr<JXModel> registered = store.getModel(modelId)) {
        if (registered->typeId() == JXModelGeneralSettings::staticTypeId()) {
            JXModelGeneralSettings::destroyShared();
        } else {
            store.removeModel(registered);
        }
    }
}

// The data files a full load reads, in its order, as the walk of the loading steps picks them
// from the archive's file entries: in each phase the general settings' file, then every other
// file of the phase in archive order, once.
std::vector<std::string> loadOrder(const std::vector<std::string>& walk)
{
    std::vector<std::string> order;
    JXModelLoadingState state;
    while (state.phase != JXModelLoadingState::kPhaseComplete) {
        const std::string first = state.buildFileName();
        order.push_back(first);
        state.doneSet.insert(first);
        for (const std::string& name : walk) {
            if (state.isEntryToRead(name)) {
                order.push_back(name);
                state.doneSet.insert(name);
            }
        }
        state.nextPhase();
    }
    return order;
}

}  // namespace

struct JXModelController::DataFileRecords {
    // Where the next record starts.
    std::size_t offset = 0;
    // One zone for the whole file, emptied before each map: the previous map's objects are
    // released before the next one is read, while the zone's first chunk is kept rather than
    // allocated and freed again for every map.
    msgpack::zone zone{kZoneChunkSize};
    // Refilled for each map, keeping one buffer of entries for the whole file.
    JXMessagePackMap map;
    std::string className;
    // The memory of the file's models and attributes.
    JXModelArena::Handle arena;
    // The bytes of the file from carryStart on that an unfinished record takes from one piece
    // into the next, when the file arrives in pieces.
    std::vector<unsigned char> carry;
    std::size_t carryStart = 0;
};

void JXModelController::failLoading(const char* what)
{
    debugLog("Unable to load data: %s", what);
    m_lastLoadError = std::string("Unable to load data: ") + what;
    m_loadFailure = m_lastLoadError;
    m_loadFailed.store(true, std::memory_order_release);
}

// Archive and MessagePack errors are caught here rather than ending the program: the first
// read of the encrypted "Keys.pack" is where a wrong password shows.
std::vector<std::string> JXModelController::startupArchiveEntries()
{
    std::vector<std::string> names{kKeysPackName, kGeneralSettingsFile};
    for (const PreloadFile& file : kPreloadFiles) {
        names.emplace_back(file.name);
    }
    return names;
}

void JXModelController::openDataArchive(const std::string& archivePath, std::string_view passwordSlot)
{
    m_loadFailed.store(false, std::memory_order_release);
    m_loadFailure.clear();
    // The prefetch serves this start-up stage only, however it ends; the bytes this stage took
    // from it are kept here for the load, so it lets go of its own.
    struct ForgetPrefetch {
        JXArchivePrefetch*& prefetch;
        JXArchivePrefetch* const given = prefetch;
        ~ForgetPrefetch()
        {
            if (given) {
                given->dropAll();
            }
            prefetch = nullptr;
        }
    } forgetPrefetch{m_archivePrefetch};
    endReadAhead();
    m_readAheadUsage = {};
    forgetStartupEntries();
    bool keysRead = false;
    try {
        std::unique_ptr<unsigned char[]> keys;
        std::int32_t keysLength = 0;
        const std::string folderPrefix = m_dataFolder + "/";
        if (m_archivePresent) {
            m_archiveReader.reset();
            m_archivePath.clear();
            const std::string fullPath = fw::FileUtils::getInstance()->fullPathForFilename(archivePath);
            try {
                m_archiveReader = std::make_unique<JXArchiveReader>(fullPath);
            } catch (...) {
                rethrowNamingArchive(fullPath, "");
            }
            m_archivePath = fullPath;
            if (m_archivePrefetch && !(m_archivePrefetch->isFor(fullPath, passwordSlot) &&
                                       m_archivePrefetch->readsFrom(m_archiveReader->fileIdentity()))) {
                m_archivePrefetch = nullptr;
            }
            try {
                if (!(m_archivePrefetch && m_archivePrefetch->take(kKeysPackName, keys, keysLength))) {
                    m_archiveReader->readEntry(kKeysPackName, keys, keysLength, descramblePassword(passwordSlot));
                }
            } catch (...) {
                rethrowNamingArchive(fullPath, kKeysPackName);
            }
        } else {
            m_archivePrefetch = nullptr;
            fw::Data data = fw::FileUtils::getInstance()->getDataFromFile(folderPrefix + kKeysPackName);
            if (!data.isNull()) {
                keysLength = static_cast<std::int32_t>(data.getSize());
                keys.reset(new unsigned char[static_cast<std::size_t>(keysLength)]);
                std::copy(data.getBytes(), data.getBytes() + keysLength, keys.get());
            }
        }
        keysRead = true;
        if (!keys || keysLength <= 0) {
            debugLog("Failed to load keys");
            return;
        }

        // Read with the table as it stands: at the first load only the built-in ids of "id",
        // "Class Name", "value" and "User ID" resolve, which is all the "User ID" needs.
        if (m_archivePresent) {
            loadArchiveEntry(kGeneralSettingsFile, 0, passwordSlot);
        } else {
            loadDataFile(folderPrefix + kGeneralSettingsFile, 0);
        }
        const std::string userId = JXModelGeneralSettings::getInstance()->getUserId();
        JXKeyTable::replace(readKeysPack(keys.get(), static_cast<std::size_t>(keysLength), userId));
        keys.reset();

        for (const PreloadFile& file : kPreloadFiles) {
            if (m_archivePresent) {
                loadArchiveEntry(file.name, file.pass, passwordSlot);
            } else {
                loadDataFile(folderPrefix + file.name, file.pass);
            }
        }
    } catch (const std::exception& error) {
        forgetStartupEntries();
        failLoading(error.what());
        // Every entry of an export shares one password: "Error P17" on "Keys.pack", the first
        // entry read, means that the archive and the executable come from different exports
        // (on a later entry, that the entry is damaged).
        if (!keysRead && dynamic_cast<const JXArchivePasswordError*>(&error)) {
            debugLog("The archive's password does not match this player's: %s", m_archivePath.c_str());
        }
    }
}

bool JXModelController::loadNextDataFile(std::string_view passwordSlot)
{
    if (m_loadFailed.load(std::memory_order_acquire)) {
        return true;
    }
    try {
        return loadNextArchiveStep(passwordSlot);
    } catch (const std::exception& error) {
        endReadAhead();
        forgetStartupEntries();
        failLoading(error.what());
        m_loadingState.phase = JXModelLoadingState::kPhaseComplete;
        return true;
    }
}

bool JXModelController::loadNextDataFileFromFolder()
{
    if (m_loadFailed.load(std::memory_order_acquire)) {
        return true;
    }
    try {
        return loadNextFolderStep();
    } catch (const std::exception& error) {
        failLoading(error.what());
        m_loadingState.phase = JXModelLoadingState::kPhaseComplete;
        return true;
    }
}

bool JXModelController::loadNextArchiveStep(std::string_view passwordSlot)
{
    if (!m_archiveReader) {
        return false;
    }
    JXModelLoadingState& state = m_loadingState;
    if (state.phase == JXModelLoadingState::kPhaseComplete) {
        clear();
    }
    state.updatePercent(m_classRegistry.size());
    if (state.phase == JXModelLoadingState::kPhaseAttributes && state.firstEntry) {
        startReadAhead(passwordSlot);
    }

    // Copied: clear() (a general-settings record) never runs here, but the name is also the
    // walk's next target below.
    const std::string name = state.firstEntry ? state.buildFileName() : state.currentName;
    loadArchiveEntry(name, state.phase, passwordSlot);
    state.doneSet.insert(name);

    // Reading an entry leaves the archive's cursor on it, so the walk continues after the entry
    // just read (or after the general-settings file, read out of order at the phase's start).
    // The walk opens nothing: the entry it settles on is opened when the next step reads it.
    std::string next;
    if (state.firstEntry) {
        state.firstEntry = false;
        next = m_archiveReader->firstEntryNameUnopened();
    } else {
        next = m_archiveReader->nextEntryNameUnopened();
    }
    while (!next.empty()) {
        if (state.isEntryToRead(next)) {
            state.currentName = next;
            return false;
        }
        next = m_archiveReader->nextEntryNameUnopened();
    }
    if (state.nextPhase() != JXModelLoadingState::kPhaseComplete) {
        return false;
    }
    endReadAhead();
    forgetStartupEntries();
    m_archiveReader->releaseReusedBuffer();
    return true;
}

void JXModelController::endReadAhead()
{
    if (m_readAhead) {
        m_readAheadUsage += m_readAhead->stopReading();
        m_readAhead.reset();
    }
}

void JXModelController::startReadAhead(std::string_view passwordSlot)
{
    endReadAhead();
    if (!m_readAheadEnabled || m_archivePath.empty()) {
        return;
    }
    try {
        std::vector<std::string> order = loadOrder(m_archiveReader->walkEntryNames());
        // The first file (the general settings) is read by this step at once, while the
        // read-ahead starts on the next. The files kept from the start-up stage are not read
        // again.
        order.erase(order.begin());
        if (m_startupEntriesSlot == passwordSlot) {
            std::erase_if(order, [this](const std::string& name) { return m_startupEntries.count(name) != 0; });
        }
        m_readAhead = std::make_unique<JXArchivePrefetch>(m_archivePath, std::move(order), passwordSlot,
                                                          kReadAheadWindow, m_archiveReader->fileIdentity(),
                                                          kReadAheadThreads);
    } catch (const std::exception&) {
        // Without memory to spare the load reads every file itself.
    }
}

bool JXModelController::loadNextFolderStep()
{
    JXModelLoadingState& state = m_loadingState;
    if (state.phase == JXModelLoadingState::kPhaseComplete) {
        debugLog("CLEANING ");
        clear();
    }
    state.updatePercent(m_classRegistry.size());

    if (loadDataFile(m_dataFolder + "/" + state.buildFileName(), state.phase) == kLoadRead) {
        ++state.fileIndex;
        return false;
    }
    state.doneSet.insert(state.currentName);
    for (const auto& entry : m_classRegistry) {
        if (state.doneSet.count(entry.first) == 0) {
            state.currentName = entry.first;
            state.fileIndex = 0;
            return false;
        }
    }
    return state.nextPhase() == JXModelLoadingState::kPhaseComplete;
}

void JXModelController::closeDataArchive()
{
    endReadAhead();
    forgetStartupEntries();
    m_archiveReader.reset();
    m_archivePath.clear();
}

JXModelController::LoadResult JXModelController::loadArchiveEntry(const std::string& name, int pass,
                                                                  std::string_view passwordSlot)
{
    if (!m_archiveReader) {
        debugLog("[JXModelController] load data - fail");
        m_lastLoadError = "No data archive";
        return kLoadFailed;
    }
    debugLog("[JXModelController] load data(%d) for class from archive file: %s", pass, name.c_str());
    // The bytes come from the start-up prefetch or the load's read-ahead when they hold the file;
    // otherwise the reader's one buffer serves every data file in turn: the files are read one
    // after the other and unpacked at once, and reusing the pages of the last one is cheaper
    // than touching fresh memory for each.
    const unsigned char* bytes = nullptr;
    std::int32_t length = 0;
    std::unique_ptr<unsigned char[]> prefetched;
    bool fromStartupPrefetch = false;
    try {
        if (m_archivePrefetch && m_archivePrefetch->take(name, prefetched, length)) {
            bytes = prefetched.get();
            fromStartupPrefetch = true;
        } else if (takeStartupEntry(name, passwordSlot, prefetched, length)) {
            bytes = prefetched.get();
        } else if (unpackReadAheadFile(name, pass, passwordSlot)) {
            return kLoadRead;
        } else if (!m_archiveReader->readEntryReusingBuffer(name, bytes, length, descramblePassword(passwordSlot))) {
            return kLoadMissing;
        }
    } catch (...) {
        rethrowNamingArchive(m_archivePath, name);
    }
    unpackNamingFile(name, [&] { unpackDataFile(bytes, static_cast<std::size_t>(length), pass); });
    if (fromStartupPrefetch) {
        keepStartupEntry(name, passwordSlot, prefetched, length);
    }
    return kLoadRead;
}

bool JXModelController::unpackReadAheadFile(const std::string& name, int pass, std::string_view passwordSlot)
{
    JXArchivePrefetch* const readAhead = m_readAhead.get();
    JXArchivePrefetch::Piece piece;
    if (!readAhead || !readAhead->isFor(m_archivePath, passwordSlot) || !readAhead->handOverInPieces(name, piece)) {
        return false;
    }
    // The read-ahead lets go of the file however its unpacking ends, unless it has ended first.
    struct EndPieces {
        JXModelController& store;
        JXArchivePrefetch* readAhead;
        JXArchivePrefetch::Piece& piece;
        ~EndPieces()
        {
            if (store.m_readAhead.get() == readAhead) {
                readAhead->endPieces(piece);
            }
        }
    } endPieces{*this, readAhead, piece};
    const auto nextPiece = [&] { return m_readAhead.get() == readAhead && readAhead->awaitNextPiece(piece); };

    // Waits for the rest of the file; when the read-ahead's read fails part-way, the step's own
    // read raises that read's error.
    auto awaitWholeFile = [&] {
        while (!piece.last) {
            if (!nextPiece()) {
                const unsigned char* ownBytes = nullptr;
                std::int32_t ownLength = 0;
                m_archiveReader->readEntryReusingBuffer(name, ownBytes, ownLength, descramblePassword(passwordSlot));
                return;
            }
        }
    };

    DataFileRecords records;
    for (;;) {
        bool whole = true;
        try {
            unpackNamingFile(name, [&] {
                const unsigned char* const bytes = piece.buffer.get();
                whole = records.carry.empty()
                            ? unpackRecords(records, bytes, piece.start, piece.length, piece.last, pass)
                            : unpackCarriedRecord(records, bytes, piece.start, piece.length, piece.last, pass);
            });
        } catch (const std::exception&) {
            // A damaged record before the file has arrived whole: the rest may still fail to read,
            // and then the load fails at this file with the read's error, as its whole read does.
            awaitWholeFile();
            throw;
        }
        if (whole) {
            return true;
        }
        // The next record runs past the piece, which goes back: its bytes so far are kept.
        if (records.carry.empty() && records.offset < piece.start + piece.length) {
            const unsigned char* const bytes = piece.buffer.get();
            records.carry.assign(bytes + (records.offset - piece.start), bytes + piece.length);
            records.carryStart = records.offset;
        }
        if (nextPiece()) {
            continue;
        }
        // The read-ahead failed part-way (or has ended): the step reads the file itself and goes
        // on from the same record, or meets the failure as its own read always did.
        const unsigned char* ownBytes = nullptr;
        std::int32_t ownLength = 0;
        if (!m_archiveReader->readEntryReusingBuffer(name, ownBytes, ownLength, descramblePassword(passwordSlot))) {
            return true;
        }
        unpackNamingFile(name, [&] {
            unpackRecords(records, ownBytes, 0, static_cast<std::size_t>(ownLength), true, pass);
        });
        return true;
    }
}

bool JXModelController::unpackCarriedRecord(DataFileRecords& records, const unsigned char* bytes, std::size_t start,
                                            std::size_t length, bool complete, int pass)
{
    std::vector<unsigned char>& carry = records.carry;
    // The record usually ends early in the piece: the carry takes a little of it at first, and
    // twice as much at each try.
    constexpr std::size_t kFirstTake = 4096;
    std::size_t taken = 0;
    for (std::size_t take = kFirstTake;; take *= 2) {
        const std::size_t more = std::min(take, length - taken);
        carry.insert(carry.end(), bytes + taken, bytes + taken + more);
        taken += more;
        if (unpackRecords(records, carry.data(), records.carryStart, carry.size(), complete && taken == length, pass)) {
            return true;
        }
        if (records.offset >= start) {
            // Past the carried record: the rest is read from the piece itself.
            carry.clear();
            return unpackRecords(records, bytes, start, length, complete, pass);
        }
        if (taken == length) {
            // The record runs past this piece too.
            return false;
        }
    }
}

void JXModelController::keepStartupEntry(const std::string& name, std::string_view passwordSlot,
                                         std::unique_ptr<unsigned char[]>& data, std::int32_t length)
{
    if (m_startupEntries.empty()) {
        m_startupEntriesSlot = passwordSlot;
    } else if (m_startupEntriesSlot != passwordSlot) {
        return;
    }
    try {
        m_startupEntries.insert_or_assign(name, StartupEntry{std::move(data), length});
    } catch (const std::bad_alloc&) {
        // Not kept: the load reads the file again.
    }
}

bool JXModelController::takeStartupEntry(const std::string& name, std::string_view passwordSlot,
                                         std::unique_ptr<unsigned char[]>& data, std::int32_t& length)
{
    if (m_startupEntriesSlot != passwordSlot) {
        return false;
    }
    const auto kept = m_startupEntries.find(name);
    if (kept == m_startupEntries.end()) {
        return false;
    }
    data = std::move(kept->second.data);
    length = kept->second.length;
    m_startupEntries.erase(kept);
    return true;
}

void JXModelController::forgetStartupEntries()
{
    m_startupEntries.clear();
    m_startupEntriesSlot.clear();
}

JXModelController::LoadResult JXModelController::loadDataFile(const std::string& path, int pass)
{
    fw::FileUtils* files = fw::FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        return kLoadMissing;
    }
    debugLog("[JXModelController] load data(%d) for class from file: %s", pass, path.c_str());
    ssize_t size = 0;
    std::unique_ptr<unsigned char, FreeDeleter> bytes(files->getFileData(path, "rb", &size));
    if (!bytes || size <= 0) {
        debugLog("[JXModelController] load data - fail");
        m_lastLoadError = "Unable to load data";
        return kLoadFailed;
    }
    unpackNamingFile(path, [&] { unpackDataFile(bytes.get(), static_cast<std::size_t>(size), pass); });
    return kLoadRead;
}

void JXModelController::unpackDataFile(const unsigned char* bytes, std::size_t length, int pass)
{
    if (!bytes || length == 0) {
        return;
    }
    DataFileRecords records;
    unpackRecords(records, bytes, 0, length, true, pass);
}

bool JXModelController::unpackRecords(DataFileRecords& records, const unsigned char* bytes, std::size_t start,
                                      std::size_t length, bool complete, int pass)
{
    const char* const data = reinterpret_cast<const char*>(bytes);
    // Where the bytes end in the file.
    const std::size_t end = start + length;
    std::size_t& offset = records.offset;
    msgpack::zone& zone = records.zone;
    JXMessagePackMap& map = records.map;
    std::string& className = records.className;
    const JXModelArena::Scope arenaScope(records.arena);
    while (offset < end) {
        zone.clear();
        JXMessagePackReader reader(data + (offset - start), end - offset, zone);
        msgpack::object record;
        const RecordRead read = complete ? nextRecord(reader, record) : nextRecord(reader, false, record);
        if (read == RecordRead::kMore) {
            return false;
        }
        if (read == RecordRead::kEnd) {
            return true;
        }
        offset += reader.getOffset();
        JXMessagePackMap::readInto(record, map);

        std::uint32_t id = 0;
        if (!map.getUInt(jxkeys::kId, id)) {
            continue;
        }
        const std::int32_t modelId = static_cast<std::int32_t>(id);
        if (pass == JXModelLoadingState::kPhaseConnections) {
            if (const std::shared_ptr<JXModel> model = getModel(modelId)) {
                unpackNamingModel(*model, modelId, map, pass, [&] { model->unpackConnections(map); });
            }
            continue;
        }
        if (!readRecordClassName(map, modelId, className)) {
            continue;
        }
        dropRegisteredModel(*this, modelId);
        auto factory = m_classRegistry.find(className);
        if (factory == m_classRegistry.end()) {
            continue;
        }
        const std::shared_ptr<JXModel> model = factory->second();
        unpackNamingModel(*model, modelId, map, pass, [&] { model->unpack(map); });
        addModel(model);
    }
    return complete;
}
