/*
 * Reports live heap bytes, from AddressSanitizer's allocator count when built with it, otherwise
 * from mallinfo2.
 */
#include "fakes/heap_use.h"

#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang signals ASan through __has_feature, GCC through __SANITIZE_ADDRESS__ below.
#define HEAP_USE_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define HEAP_USE_UNDER_ASAN 1
#endif
#ifdef HEAP_USE_UNDER_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

std::size_t heapInUse() {
#ifdef HEAP_USE_UNDER_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}
