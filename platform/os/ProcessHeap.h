#pragma once
// How the C library's heap behaves in this process. The graphics driver allocates and frees
// blocks for every draw; under glibc's defaults the free space at the heap's top is given back to
// the system and taken again many times a frame, and every page taken again costs a page fault
// (thousands a frame in a 3D scene).
namespace fw {

// Keeps freed heap memory for reuse: free space at the top of a heap goes back to the system only
// beyond 128 MB, and blocks below 32 MB come from the heap instead of mappings of their own (glibc
// raises its own bound that far only after freeing such a block). Called once, at the start of
// main, before other threads run.
void keepFreedHeapForReuse();

}  // namespace fw
