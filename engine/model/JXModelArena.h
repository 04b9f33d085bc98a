#pragma once
// Memory for the models and attributes the loader makes from one data file. A large game makes
// tens of thousands of models of a handful of attributes each; taking each of those objects from
// the heap costs a call of the allocator and, since the memory is new, its first touch. An arena
// hands them out one after the other from a few large blocks instead.
//
// While a JXModelArena::Scope is open on a thread, every model made through makeModel, every
// attribute and every attribute list made on that thread takes its memory from the scope's arena;
// elsewhere (models made at run time, by scripts, by tests) from the heap through operator new,
// exactly as any other object, with nothing added before it. Freeing one arena object frees
// nothing at once: the arena gives its blocks back when the last of its objects is freed and no
// scope uses it any more, on whichever thread that happens. A model that outlives the rest of its
// file keeps the file's blocks alive.
//
// The address tells the two kinds of memory apart when it is freed: the heap's blocks start on a
// 16-byte boundary, the arena's objects 8 bytes past one (their record before them names the
// arena). Objects in this memory are therefore aligned for 8 bytes at most.
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

class JXModelArena {
public:
    // The alignment memory from allocate has.
    static constexpr std::size_t kAlignment = 8;

    // Memory for one object: from the arena of this thread's open scope, or from the heap.
    // Throws std::bad_alloc when there is none.
    static void* allocate(std::size_t size)
    {
        JXModelArena* const arena = s_current;
        if (arena != nullptr && size <= kLargestArenaObject) {
            return arena->take(size);
        }
        void* memory = ::operator new(size);
        assert(!isArenaObject(memory) && "the heap's blocks start on 16-byte boundaries");
        return memory;
    }
    // Memory from allocate, wherever it came from, on any thread.
    static void deallocate(void* memory) noexcept
    {
        if (isArenaObject(memory)) {
            releaseObject(memory);
        } else {
            ::operator delete(memory);
        }
    }

    // An arena of its own for the objects of one file, made when first used; it lives on after
    // the handle for as long as any of its objects does.
    class Handle {
    public:
        Handle() = default;
        ~Handle();
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;

    private:
        friend class JXModelArena;
        JXModelArena* m_arena = nullptr;
    };

    // Makes the handle's arena this thread's arena until the scope ends (scopes nest).
    class Scope {
    public:
        explicit Scope(Handle& handle);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        JXModelArena* m_previous;
    };

    // Blocks the arena holds now (for tests).
    static std::size_t blockCount(const Handle& handle);

private:
    // Larger objects come from the heap.
    static constexpr std::size_t kLargestArenaObject = 256 * 1024;

    static bool isArenaObject(const void* memory)
    {
        return (reinterpret_cast<std::uintptr_t>(memory) & 15) == 8;
    }
    // The arena's side of deallocate.
    static void releaseObject(void* memory) noexcept;

    JXModelArena();
    ~JXModelArena();

    void* take(std::size_t size);
    void release() noexcept;

    // Objects alive, plus one while a handle holds the arena.
    std::atomic<std::size_t> m_references{1};
    std::vector<void*> m_blocks;
    std::size_t m_nextBlockSize;
    char* m_next = nullptr;
    char* m_end = nullptr;

    static inline thread_local JXModelArena* s_current = nullptr;
};

// For the attribute list: its memory from JXModelArena.
template <class T>
struct JXModelArenaAllocator {
    using value_type = T;
    static_assert(alignof(T) <= JXModelArena::kAlignment);

    JXModelArenaAllocator() = default;
    template <class U>
    JXModelArenaAllocator(const JXModelArenaAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count) { return static_cast<T*>(JXModelArena::allocate(count * sizeof(T))); }
    void deallocate(T* memory, std::size_t) noexcept { JXModelArena::deallocate(memory); }

    template <class U>
    bool operator==(const JXModelArenaAllocator<U>&) const noexcept
    {
        return true;
    }
};
