#pragma once
// What the load benchmarks share: a packed game of 20,000 models (about 20 MB of data files;
// JX_BENCH_LOADER_MODELS sets another count), the loader's full load of it, the two floors that
// load is measured against (the same entries decrypted, inflated and parsed by the libraries
// alone, every entry kept until the parse, or each inflated in pieces and every piece parsed as
// soon as it is inflated), and the median of repeated timings.
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <msgpack.hpp>

#include "HeapInUse.h"
#include "JXGamePacker.h"
#include "JXKeyTable.h"
#include "JXModelController.h"
#include "JXPasswordSlot.h"
#include "JXPasswordSlotPatcher.h"
#include "fs/FileUtils.h"

namespace bench {

const char* const kLoaderPassword = "bench-password";

// The game's models: 20,000, or as many as JX_BENCH_LOADER_MODELS says (bench_cold_load's child
// processes inherit it).
inline int loaderModels()
{
    static const int models = [] {
        const char* given = std::getenv("JX_BENCH_LOADER_MODELS");
        const int count = given != nullptr ? std::atoi(given) : 0;
        return count >= 3 ? count : 20000;
    }();
    return models;
}
// The models a full load registers: the general settings and whole triples.
inline std::size_t loadedModels() { return static_cast<std::size_t>(loaderModels() / 3 * 3 + 1); }
// The loader's zone chunk size.
constexpr std::size_t kZoneChunkSize = 8192;

// The game description: a third each of sprites, sprite containers (each holding one sprite) and
// image objects (each referring to a container), with texts long enough for about 1 KB per model.
inline nlohmann::json loaderGameDescription()
{
    nlohmann::json models = nlohmann::json::array();
    models.push_back({{"class", "JXModelGeneralSettings"}, {"id", 1}, {"attributes", {{"User ID", "bench"}}}});
    const std::string filler(1300, 'x');
    for (int i = 0; i + 3 <= loaderModels(); i += 3) {
        const int sprite = 10 + i;
        models.push_back({{"class", "JXModelSprite"},
                          {"id", sprite},
                          {"attributes",
                           {{"Name", "sprite " + std::to_string(i)},
                            {"Image Hash", filler + std::to_string(i)},
                            {"Size", {64, 32}},
                            {"Offset", {1.5, -2.0}}}}});
        models.push_back({{"class", "JXModelSpriteContainer"},
                          {"id", sprite + 1},
                          {"children", {sprite}},
                          {"attributes", {{"Name", "container " + filler.substr(0, 550)}, {"Animation Speed", 2.5}}}});
        models.push_back({{"class", "JXModelObjectImage"},
                          {"id", sprite + 2},
                          {"attributes", {{"Name", "image " + filler.substr(0, 750)}, {"Image", sprite + 1}, {"Z Depth", i % 7}}}});
    }
    return {{"models", models}};
}

// The game packed and written below root (root/data/data.pkg); the files stay until the caller
// removes them.
struct LoaderGame {
    std::filesystem::path root;
    std::size_t dataBytes = 0;

    explicit LoaderGame(std::filesystem::path folder) : root(std::move(folder))
    {
        const JXPackedGame packed = packGame(loaderGameDescription(), root);
        for (const auto& file : packed.dataFiles) {
            dataBytes += file.second.size();
        }
        writePackedGame(packed, root, kLoaderPassword);
    }

    std::string archivePath() const { return (root / "data/data.pkg").string(); }
};

// The application's start-up and loader thread, one after the other on this thread, reading the
// archive below the first search path. True when every model arrived. Calls sample() after each
// step (peak heap).
template <class Sample>
bool fullLoad(const std::string& passwordSlot, Sample&& sample)
{
    JXModelController* store = JXModelController::getInstance();
    store->setArchivePresent();
    store->openDataArchive("data/data.pkg", passwordSlot);
    store->clear();
    while (!store->loadNextDataFile(passwordSlot)) {
        sample();
    }
    sample();
    store->closeDataArchive();
    return !store->hasLoadFailed() && store->getModelCount() == loadedModels();
}

// The content of every entry of the archive, in bytes (its data files and "Keys.pack").
inline std::size_t archiveContentBytes(const std::filesystem::path& archivePath)
{
    std::size_t bytes = 0;
    int error = 0;
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) {
        return 0;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0) {
            bytes += static_cast<std::size_t>(stat.size);
        }
    }
    zip_discard(archive);
    return bytes;
}

// One entry's bytes in a buffer of its exact size, not zero-filled (as the archive reader gives
// them).
struct EntryBytes {
    std::unique_ptr<unsigned char[]> data;
    std::size_t size = 0;
};

// Reads the open entry's data into the buffer until libzip reports their end, on the read that
// checks the authentication code; their size, or -1 when the read fails or they do not fit.
inline std::int64_t readToEnd(zip_file_t* file, unsigned char* into, std::size_t room)
{
    std::size_t size = 0;
    for (;;) {
        unsigned char probe = 0;
        const bool full = size == room;
        const zip_int64_t read = zip_fread(file, full ? &probe : into + size, full ? 1 : room - size);
        if (read == 0) {
            return static_cast<std::int64_t>(size);
        }
        if (read < 0 || full) {
            return -1;
        }
        size += static_cast<std::size_t>(read);
    }
}

// One entry's raw data into the buffer (room bytes), read as the player's archive reader reads
// them, by libzip alone: it decrypts them and checks their authentication code (opened with
// ZIP_FL_COMPRESSED, it neither inflates deflated data nor computes their CRC). Their size, or -1
// when the read fails or they do not fit.
inline std::int64_t readRawEntry(zip_t* archive, zip_uint64_t index, const char* password, unsigned char* into,
                                 std::size_t room)
{
    zip_file_t* file = zip_fopen_index_encrypted(archive, index, ZIP_FL_COMPRESSED, password);
    if (file == nullptr) {
        return -1;
    }
    const std::int64_t size = readToEnd(file, into, room);
    zip_fclose(file);
    return size;
}

// Grows raw, the buffer for an entry's raw data, to room for this entry's.
inline void reserveRaw(const zip_stat_t& stat, std::unique_ptr<unsigned char[]>& raw, std::size_t& rawCapacity)
{
    if (rawCapacity < stat.comp_size) {
        rawCapacity = stat.comp_size;
        raw.reset(new unsigned char[rawCapacity]);
    }
}

// One entry's content into out (room for stat.size bytes), read as the player's archive reader
// reads it, by libzip and zlib alone: libzip decrypts the entry's raw data (readRawEntry) and zlib
// inflates them. raw, the buffer for the raw data, grows to the largest entry's; stored data are
// read straight into out. The content's size, or -1 when the read fails.
inline std::int64_t readEntryContent(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat, const char* password,
                                     std::unique_ptr<unsigned char[]>& raw, std::size_t& rawCapacity, unsigned char* out)
{
    const bool deflated = stat.comp_method == ZIP_CM_DEFLATE;
    if (deflated) {
        reserveRaw(stat, raw, rawCapacity);
    }
    const std::int64_t size = deflated ? readRawEntry(archive, index, password, raw.get(), rawCapacity)
                                       : readRawEntry(archive, index, password, out, stat.size);
    if (size < 0 || !deflated) {
        return size;
    }
    z_stream stream{};
    inflateInit2(&stream, -MAX_WBITS);
    stream.next_in = raw.get();
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(stat.size);
    const bool inflated = inflate(&stream, Z_FINISH) == Z_STREAM_END;
    inflateEnd(&stream);
    return inflated ? static_cast<std::int64_t>(stat.size) : -1;
}

// Floor, first half: every entry's content (readEntryContent) in a buffer of its own, of the
// entry's stated size, all of them kept: what a loader that keeps its input until it parses pays.
template <class Sample>
std::vector<EntryBytes> decryptAndInflate(const std::string& archivePath, const char* password, Sample&& sample)
{
    std::vector<EntryBytes> entries;
    int error = 0;
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) {
        return entries;
    }
    std::unique_ptr<unsigned char[]> raw;
    std::size_t rawCapacity = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        EntryBytes entry;
        entry.data.reset(new unsigned char[std::max<zip_uint64_t>(stat.size, 1)]);
        const std::int64_t size =
            readEntryContent(archive, static_cast<zip_uint64_t>(i), stat, password, raw, rawCapacity, entry.data.get());
        entry.size = size > 0 ? static_cast<std::size_t>(size) : 0;
        entries.push_back(std::move(entry));
        sample();
    }
    zip_discard(archive);
    return entries;
}

// The MessagePack objects of one entry parsed by msgpack-cxx alone, into one zone emptied before
// each object, as the loader reads a data file. Returns the number of objects.
inline std::size_t parseEntry(const unsigned char* bytes, std::size_t size)
{
    std::size_t objects = 0;
    const char* data = reinterpret_cast<const char*>(bytes);
    std::size_t offset = 0;
    msgpack::zone zone(kZoneChunkSize);
    try {
        while (offset < size) {
            zone.clear();
            const msgpack::object object = msgpack::unpack(zone, data, size, offset);
            if (object.is_nil()) {
                break;
            }
            ++objects;
        }
    } catch (const msgpack::unpack_error&) {
        // "Keys.pack" is text, not MessagePack.
    }
    return objects;
}

// Floor, second half: every entry parsed (parseEntry). Returns the number of objects.
inline std::size_t parseObjects(const std::vector<EntryBytes>& entries)
{
    std::size_t objects = 0;
    for (const EntryBytes& entry : entries) {
        objects += parseEntry(entry.data.get(), entry.size);
    }
    return objects;
}

// The pieces the streaming floor inflates an entry into, as the player's read-ahead hands a data
// file over (JXArchiveReader::kPieceSize).
constexpr std::size_t kStreamPieceSize = 128 * 1024;

// One entry of the streaming floor: its raw data read (readRawEntry), then inflated a piece at a
// time into window, each piece's whole objects parsed at once into one zone emptied before each
// (as parseEntry does), and an object that runs past the piece carried to the window's front for
// the next. Returns the number of objects, or 0 when the read fails.
inline std::size_t streamEntry(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat, const char* password,
                               std::unique_ptr<unsigned char[]>& raw, std::size_t& rawCapacity,
                               std::vector<unsigned char>& window)
{
    if (stat.comp_method != ZIP_CM_DEFLATE) {
        // Stored entries (none in the benchmark's archive) are read whole.
        window.resize(std::max<std::size_t>(window.size(), std::max<zip_uint64_t>(stat.size, 1)));
        const std::int64_t size = readEntryContent(archive, index, stat, password, raw, rawCapacity, window.data());
        return size > 0 ? parseEntry(window.data(), static_cast<std::size_t>(size)) : 0;
    }
    reserveRaw(stat, raw, rawCapacity);
    const std::int64_t rawSize = readRawEntry(archive, index, password, raw.get(), rawCapacity);
    if (rawSize < 0) {
        return 0;
    }
    z_stream stream{};
    inflateInit2(&stream, -MAX_WBITS);
    stream.next_in = raw.get();
    stream.avail_in = static_cast<uInt>(rawSize);
    msgpack::zone zone(kZoneChunkSize);
    std::size_t objects = 0;
    std::size_t held = 0;
    for (bool ended = false; !ended;) {
        window.resize(std::max(window.size(), held + kStreamPieceSize));
        stream.next_out = window.data() + held;
        stream.avail_out = static_cast<uInt>(kStreamPieceSize);
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) {
            break;
        }
        ended = result == Z_STREAM_END;
        held += kStreamPieceSize - stream.avail_out;
        const char* data = reinterpret_cast<const char*>(window.data());
        std::size_t offset = 0;
        std::size_t objectStart = 0;
        try {
            while (offset < held) {
                zone.clear();
                objectStart = offset;
                const msgpack::object object = msgpack::unpack(zone, data, held, offset);
                if (object.is_nil()) {
                    // The entry's end for parseEntry too.
                    ended = true;
                    break;
                }
                ++objects;
            }
        } catch (const msgpack::insufficient_bytes&) {
            // The object runs past the piece (msgpack-cxx has moved the offset into it): it is
            // parsed again from its start with the next piece.
            offset = objectStart;
        } catch (const msgpack::unpack_error&) {
            // "Keys.pack" is text, not MessagePack.
            break;
        }
        std::memmove(window.data(), window.data() + offset, held - offset);
        held -= offset;
    }
    inflateEnd(&stream);
    return objects;
}

// The streaming floor: the same library calls as the floor's two halves, but every entry is
// inflated in pieces into one window that every entry reuses, and each piece is parsed as soon as
// it is inflated, as the player's loader reads a data file: the least any loader of these
// entries pays. Returns the number of objects.
inline std::size_t streamEntries(const std::string& archivePath, const char* password)
{
    int error = 0;
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) {
        return 0;
    }
    std::unique_ptr<unsigned char[]> raw;
    std::size_t rawCapacity = 0;
    std::vector<unsigned char> window;
    std::size_t objects = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        objects += streamEntry(archive, static_cast<zip_uint64_t>(i), stat, password, raw, rawCapacity, window);
    }
    zip_discard(archive);
    return objects;
}

// The peak of heap bytes in use above the start (glibc's count: see heapIsCounted).
struct PeakHeap {
    std::int64_t start = static_cast<std::int64_t>(heapInUse());
    std::int64_t peak = start;
    void sample() { peak = std::max(peak, static_cast<std::int64_t>(heapInUse())); }
    double megabytes() const { return static_cast<double>(peak - start) / (1024.0 * 1024.0); }
};

inline double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Times of one measurement over many runs; the median resists the other processes of a shared
// machine.
struct Timings {
    std::vector<double> values;
    void add(double value) { values.push_back(value); }
    double median() const
    {
        if (values.empty()) {
            return 0.0;
        }
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t middle = sorted.size() / 2;
        return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2.0;
    }
    double min() const { return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end()); }
};

}  // namespace bench
