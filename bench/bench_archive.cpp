// Reading a packed game's archive: the reader's walk and whole-entry reads against the floor of
// decrypting and inflating the same entries with libzip alone.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "JXArchiveReader.h"
#include "JXArchiveWriter.h"

namespace {

// Times two ways of reading one password-protected archive, which is generated on first use and
// shared by both benchmarks. Each iteration opens the archive afresh, goes through the entries in
// turn and adds up the content bytes, so the cost of opening is part of both times. The totals
// feed the throughput figures, which makes the two results directly comparable.
constexpr int kEntries = 200;
constexpr std::size_t kEntryBytes = 100 * 1024;  // 20 MB of data files in all
const char* const kPassword = "bench-password";

// The benchmark archive, written once and removed at exit. Entries hold MessagePack-like bytes:
// short runs of repeated keys among random values.
struct BenchArchive {
    std::string path;

    BenchArchive()
        : path((std::filesystem::temp_directory_path() /
                ("jx_bench_archive_" + std::to_string(getpid()) + ".pkg"))
                   .string()) {
        // The fixed seed gives the same bytes on every run, so timings from different runs compare
        // like with like.
        std::mt19937 random(5);
        JXArchiveWriter writer(path, kPassword);
        for (int e = 0; e < kEntries; ++e) {
            std::string bytes;
            bytes.reserve(kEntryBytes);
            // Each pass appends 18 bytes (3 + 4 random + 11), so an entry ends slightly above
            // kEntryBytes: 5689 passes make 102402 bytes, not 102400.
            while (bytes.size() < kEntryBytes) {
                bytes += "\x85\x2a\xce";
                for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(random() & 0xFF));
                bytes += "\x21\xa9JXModelSp";
            }
            writer.addEntry("JXModelSprite." + std::to_string(e) + ".attributes.pack", bytes);
        }
        writer.close();
    }
    ~BenchArchive() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

// Both benchmarks call this before their timed loop, which keeps the writing of the archive out of
// the measurement.
const std::string& archivePath() {
    static const BenchArchive archive;
    return archive.path;
}

void BM_ReaderWalkAndRead(benchmark::State& state) {
    const std::string& path = archivePath();
    for (auto _ : state) {
        JXArchiveReader reader(path);
        std::int64_t total = 0;
        for (std::string name = reader.firstEntryName(kPassword); !name.empty();
             name = reader.nextEntryName(kPassword)) {
            // Starts empty for each entry, so no buffer carries over from the previous one,
            // whereas the libzip loop reuses a single buffer.
            std::unique_ptr<unsigned char[]> data;
            std::int32_t length = 0;
            reader.readEntry(name, data, length, kPassword);
            total += length;
        }
        benchmark::DoNotOptimize(total);
        state.SetBytesProcessed(state.bytes_processed() + total);
    }
}
BENCHMARK(BM_ReaderWalkAndRead)->Unit(benchmark::kMillisecond);

void BM_LibzipFloor(benchmark::State& state) {
    const std::string& path = archivePath();
    // The spare 16 KB leaves room for the few bytes by which an entry exceeds kEntryBytes.
    std::vector<unsigned char> buffer(kEntryBytes + 16384);
    for (auto _ : state) {
        int error = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
        std::int64_t total = 0;
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            // With flags 0 libzip inflates the data itself as well as decrypting them, so n counts
            // content bytes.
            zip_file_t* file = zip_fopen_index_encrypted(archive, static_cast<zip_uint64_t>(i), 0,
                                                         kPassword);
            zip_int64_t n;
            while ((n = zip_fread(file, buffer.data(), buffer.size())) > 0) total += n;
            zip_fclose(file);
        }
        zip_discard(archive);
        benchmark::DoNotOptimize(total);
        state.SetBytesProcessed(state.bytes_processed() + total);
    }
}
BENCHMARK(BM_LibzipFloor)->Unit(benchmark::kMillisecond);

}  // namespace
