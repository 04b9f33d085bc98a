// The archive read-ahead when memory runs out while it starts its threads. The allocation
// functions of this test program are replaced by ones that, once armed on a thread, fail the n-th
// allocation made on that thread (and only there): the threads the read-ahead starts allocate
// freely.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#include "JXArchivePrefetch.h"
#include "JXArchiveWriter.h"
#include "JXPasswordSlotPatcher.h"

namespace {

// Allocations this thread may still make before one fails; negative: none fails.
thread_local long prefetchMemoryAllocationsLeft = -1;

void* prefetchMemoryAllocate(std::size_t size) {
    if (prefetchMemoryAllocationsLeft >= 0 && prefetchMemoryAllocationsLeft-- == 0) {
        throw std::bad_alloc();
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void* prefetchMemoryAllocateOrNull(std::size_t size) noexcept {
    try {
        return prefetchMemoryAllocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

void* operator new(std::size_t size) { return prefetchMemoryAllocate(size); }
void* operator new[](std::size_t size) { return prefetchMemoryAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return prefetchMemoryAllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return prefetchMemoryAllocateOrNull(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

TEST(ArchivePrefetch, RunningOutOfMemoryWhileStartingLeavesTheReadsToTheOthers) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("jx_prefetch_memory_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "data.pkg").string();
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"A.0.attributes.pack", "first"}, {"B.0.attributes.pack", "second"}, {"C.0.attributes.pack", "third"}};
    {
        JXArchiveWriter writer(path, "secret");
        for (const auto& [name, bytes] : entries) writer.addEntry(name, bytes);
        writer.close();
    }
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.first);
    const std::string slot = encodePasswordSlot("secret");

    // Every allocation of the start in turn fails: the start either fails as a whole, with no
    // thread left running, or hands over what its remaining threads read, the rest being the
    // caller's to read.
    int started = 0;
    for (long failing = 0; failing < 64; ++failing) {
        SCOPED_TRACE("allocation " + std::to_string(failing) + " fails");
        try {
            prefetchMemoryAllocationsLeft = failing;
            JXArchivePrefetch prefetch(path, names, slot, 2, std::nullopt, 2);
            prefetchMemoryAllocationsLeft = -1;
            ++started;
            for (const auto& [name, bytes] : entries) {
                JXArchivePrefetch::Piece piece;
                if (!prefetch.handOverInPieces(name, piece)) {
                    continue;
                }
                std::string content(reinterpret_cast<const char*>(piece.buffer.get()), piece.length);
                bool whole = true;
                while (whole && !piece.last) {
                    whole = prefetch.awaitNextPiece(piece);
                    content.append(reinterpret_cast<const char*>(piece.buffer.get()), piece.length);
                }
                if (whole) {
                    EXPECT_EQ(content, bytes);
                }
                prefetch.endPieces(piece);
            }
        } catch (const std::bad_alloc&) {
            prefetchMemoryAllocationsLeft = -1;
        }
    }
    EXPECT_GT(started, 0);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
