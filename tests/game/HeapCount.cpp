// The heap in use, counted by this executable's own malloc and free.
#include "HeapCount.h"

#if defined(__SANITIZE_ADDRESS__)

#include <cstddef>

// The sanitizer runtime's count (sanitizer/allocator_interface.h, a header
// that GCC does not install).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();

namespace heap_count {

Use in_use()
{
    return Use{static_cast<long long>(__sanitizer_get_current_allocated_bytes()), -1};
}

}  // namespace heap_count

#else

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* block);
}

namespace {

// Constant-initialised, so that they count from the program's first
// allocation. As wide as a pointer: the 32-bit ARM target has no lock-free
// 64-bit atomics without a library of its own.
std::atomic<long> bytes_in_use{0};
std::atomic<long> blocks_in_use{0};

void* counted(void* block)
{
    if (block != nullptr) {
        bytes_in_use += static_cast<long>(malloc_usable_size(block));
        ++blocks_in_use;
    }
    return block;
}

void uncount(void* block)
{
    if (block != nullptr) {
        bytes_in_use -= static_cast<long>(malloc_usable_size(block));
        --blocks_in_use;
    }
}

}  // namespace

namespace heap_count {

Use in_use()
{
    return Use{bytes_in_use.load(), blocks_in_use.load()};
}

}  // namespace heap_count

// The declarations of <malloc.h> and <stdlib.h> say noexcept in C++.
extern "C" {

void* malloc(std::size_t size) noexcept
{
    return counted(__libc_malloc(size));
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    return counted(__libc_calloc(count, size));
}

void* realloc(void* block, std::size_t size) noexcept
{
    const long before = block != nullptr ? static_cast<long>(malloc_usable_size(block)) : 0;
    void* moved = __libc_realloc(block, size);
    if (block == nullptr) {
        return counted(moved);
    }
    if (moved == nullptr && size != 0) {
        return nullptr;  // failed: the old block is still in use
    }
    bytes_in_use -= before;
    --blocks_in_use;
    return counted(moved);  // null after realloc(block, 0), which freed it
}

void free(void* block) noexcept
{
    uncount(block);
    __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    return counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    return counted(__libc_memalign(alignment, size));
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept
{
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) {
        return EINVAL;
    }
    void* aligned = counted(__libc_memalign(alignment, size));
    if (aligned == nullptr) {
        return ENOMEM;
    }
    *block = aligned;
    return 0;
}

void* valloc(std::size_t size) noexcept
{
    return counted(__libc_valloc(size));
}

void* pvalloc(std::size_t size) noexcept
{
    return counted(__libc_pvalloc(size));
}

}  // extern "C"

#endif
