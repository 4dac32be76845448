// SdlAllocationCount: how many allocations SDL itself has made (SDL_malloc, SDL_calloc,
// SDL_realloc), for benchmarks of the SDL driver. CountSdlAllocations must run before SDL
// allocates anything (first in main); SDL's own functions stay underneath, so memory from
// before and after is freed the same way. Main thread for the set-up; counting is thread-safe.
#pragma once

namespace BenchSupport {

void CountSdlAllocations();
long SdlAllocations();

}  // namespace BenchSupport
