// Models, attributes and attribute lists under an operator new that returns memory aligned for 8
// bytes only, 8 bytes past a 16-byte boundary, wherever the language allows it: for requests of
// fewer than 16 bytes, which no object of 16-byte alignment fits (tcmalloc and jemalloc hand out
// such memory). The allocation functions of this test program are replaced by that one; the
// loader's arena must tell its own objects from such heap memory when they are freed, on any
// thread, in any order.
#include "JXAttributeString.h"
#include "JXModelArena.h"
#include "JXModelController.h"
#include "JXModelSprite.h"
#include "model/fixtures/JXPackedGameFolder.h"
#include "model/fixtures/JXPackedGameLoading.h"
#include "model/fixtures/JXTestModels.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

// Where a request of this many bytes starts: 8 past a 16-byte boundary below 16 bytes, on a
// 16-byte boundary from there on. The distance to the block malloc gave is kept in the 8 bytes
// before it.
constexpr std::size_t kOddHeapBelow = 16;

void* oddHeapAllocate(std::size_t size) noexcept
{
    auto* block = static_cast<unsigned char*>(std::malloc(size + 16));
    if (block == nullptr) {
        return nullptr;
    }
    const bool blockOnBoundary = reinterpret_cast<std::uintptr_t>(block) % 16 == 0;
    const std::size_t offset = (size < kOddHeapBelow) == blockOnBoundary ? 8 : 16;
    unsigned char* memory = block + offset;
    std::memcpy(memory - sizeof offset, &offset, sizeof offset);
    return memory;
}

void* oddHeapAllocateOrThrow(std::size_t size)
{
    if (void* memory = oddHeapAllocate(size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void oddHeapFree(void* memory) noexcept
{
    if (memory == nullptr) {
        return;
    }
    std::size_t offset = 0;
    std::memcpy(&offset, static_cast<unsigned char*>(memory) - sizeof offset, sizeof offset);
    std::free(static_cast<unsigned char*>(memory) - offset);
}

}  // namespace

void* operator new(std::size_t size) { return oddHeapAllocateOrThrow(size); }
void* operator new[](std::size_t size) { return oddHeapAllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return oddHeapAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return oddHeapAllocate(size); }
void operator delete(void* memory) noexcept { oddHeapFree(memory); }
void operator delete[](void* memory) noexcept { oddHeapFree(memory); }
void operator delete(void* memory, std::size_t) noexcept { oddHeapFree(memory); }
void operator delete[](void* memory, std::size_t) noexcept { oddHeapFree(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { oddHeapFree(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { oddHeapFree(memory); }

namespace {

bool pastBoundaryBy8(const void* memory) { return reinterpret_cast<std::uintptr_t>(memory) % 16 == 8; }

class ModelArenaOddHeapTest : public ::testing::Test {
protected:
    void TearDown() override { JXModelController::getInstance()->clear(); }
};

}  // namespace

TEST_F(ModelArenaOddHeapTest, TheReplacedHeapHandsOutMemoryPastA16ByteBoundary)
{
    void* small = ::operator new(8);
    void* large = ::operator new(16);
    EXPECT_TRUE(pastBoundaryBy8(small));
    EXPECT_FALSE(pastBoundaryBy8(large));
    ::operator delete(small);
    ::operator delete(large);
}

// A model made at run time whose class had one attribute reserves a list of one attribute (8
// bytes) from the heap; so does a copy of it.
TEST_F(ModelArenaOddHeapTest, OneAttributeListsFromTheHeapAreFreed)
{
    JXModel::AttributeList list;
    list.reserve(1);
    EXPECT_TRUE(pastBoundaryBy8(list.data()));
    list.clear();
    list.shrink_to_fit();

    std::shared_ptr<JXTestModel> original = JXTestModel::create("original");
    std::vector<std::shared_ptr<JXModel>> copies;
    for (int i = 0; i < 3; ++i) {
        copies.push_back(original->clone(false, false));
    }
    EXPECT_EQ(copies.back()->getName(), "original");
    copies.clear();
    original.reset();
}

// Heap and arena objects mixed: a loaded game's models (the arena), run-time models and their
// copies (the heap), attributes moved from one kind of model to the other, freed on two threads.
TEST_F(ModelArenaOddHeapTest, LoadedAndRunTimeModelsMixAndGoOnAnyThread)
{
    const std::filesystem::path root = makePackedGameFolder("jx_arena_odd_heap_");
    nlohmann::json models = nlohmann::json::array();
    models.push_back({{"class", "JXModelGeneralSettings"}, {"id", 1}});
    for (int i = 0; i < 300; ++i) {
        models.push_back({{"class", "JXModelSprite"},
                          {"id", 10 + i},
                          {"attributes", {{"Name", "sprite " + std::to_string(i)}, {"Image Hash", std::string(40, 'h')}}}});
    }
    ASSERT_NO_FATAL_FAILURE(packAndLoadGame({{"models", models}}, root, "odd"));
    JXModelController* store = JXModelController::getInstance();
    std::vector<std::shared_ptr<JXModelSprite>> loaded = store->getModels<JXModelSprite>();
    ASSERT_EQ(loaded.size(), 300u);

    std::vector<std::shared_ptr<JXModel>> made;
    for (std::size_t i = 0; i < loaded.size(); i += 10) {
        std::shared_ptr<JXTestModel> runTime = JXTestModel::create("run time");
        made.push_back(runTime->clone(false, false));
        made.push_back(loaded[i]->clone(false, false));
        auto* moved = new JXAttributeString("Moved " + std::to_string(i), runTime.get());
        moved->setModel(loaded[i].get());
        loaded[i]->getAttribute("Image Hash")->setModel(runTime.get());
        made.push_back(std::move(runTime));
    }
    EXPECT_EQ(loaded[20]->getAttribute<JXAttributeString>("Moved 20")->getModel(), loaded[20].get());

    store->clear();
    removePackedGameFolder(root);
    std::thread([&] { loaded.resize(loaded.size() / 2); }).join();
    made.clear();
    loaded.clear();
}
