// The heap in use, counted by the test executable itself.
//
// In a plain build the executable replaces malloc and its family (glibc
// lets a program do so) with wrappers that forward to glibc's own allocator
// and count the blocks in use and their usable sizes; SDL's allocations, and
// those of every other library, go through them too. In the sanitizer build
// the sanitizer's allocator owns malloc, and it counts the bytes in use
// itself; it keeps no count of blocks.
#ifndef TOVO_HEAP_COUNT_H
#define TOVO_HEAP_COUNT_H

namespace heap_count {

struct Use {
    long long bytes;   // usable bytes of the blocks in use (the sanitizer: bytes asked for)
    long long blocks;  // blocks in use; -1 where it is not counted
};

Use in_use();

}  // namespace heap_count

#endif
