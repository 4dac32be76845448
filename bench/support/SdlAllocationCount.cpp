/*
 * Wraps SDL's memory functions in ones that count each request and pass it on. Frees go through
 * uncounted, so the total only grows and callers compare two readings.
 */
#include "bench/support/SdlAllocationCount.h"

#include <SDL.h>

#include <atomic>

namespace {

std::atomic<long> sdlAllocations{0};
SDL_malloc_func realMalloc = nullptr;
SDL_calloc_func realCalloc = nullptr;
SDL_realloc_func realRealloc = nullptr;
SDL_free_func realFree = nullptr;

void* CountingMalloc(size_t size) {
    sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return realMalloc(size);
}
void* CountingCalloc(size_t count, size_t size) {
    sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return realCalloc(count, size);
}
void* CountingRealloc(void* p, size_t size) {
    // A resize counts as one allocation, whether or not the block moves.
    sdlAllocations.fetch_add(1, std::memory_order_relaxed);
    return realRealloc(p, size);
}
void CountingFree(void* p) {
    realFree(p);
}

}  // namespace

namespace BenchSupport {

void CountSdlAllocations() {
    static bool installed = false;
    // A second pass would save the counting functions as the real ones, and each would then call
    // itself without end.
    if (installed) return;
    installed = true;
    SDL_GetMemoryFunctions(&realMalloc, &realCalloc, &realRealloc, &realFree);
    SDL_SetMemoryFunctions(CountingMalloc, CountingCalloc, CountingRealloc, CountingFree);
}

long SdlAllocations() {
    return sdlAllocations.load(std::memory_order_relaxed);
}

}  // namespace BenchSupport
