/* The start file of the handheld port's aarch64 executables, linked in place
 * of the toolchain's crt1.o as start.c is for the 32-bit ARM ones (see
 * cmake/arm-device/link.cmake), with the C library bindings that let them
 * start on the first aarch64 glibc, 2.17, which today's handhelds' firmwares
 * exceed (ArkOS has 2.30).
 *
 * As in start.c: _start calls __libc_start_main@GLIBC_2.17 with an init
 * function that runs _init and the init_array, which the C libraries before
 * 2.34 need and the later ones run no second time; the loader runs the
 * destructors at exit. The static libstdc++ and libgcc want a few symbols
 * of newer releases: each is bound here to its glibc 2.17 version, or made
 * from calls that 2.17 has.
 *
 * Linked without PIE (-no-pie), so _start takes the plain addresses of main
 * and the init function.
 */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/stat.h>

typedef void (*init_function)(int argc, char** argv, char** envp);

extern const init_function __init_array_start[] __attribute__((visibility("hidden")));
extern const init_function __init_array_end[] __attribute__((visibility("hidden")));
extern void _init(void);

/* The versions of glibc 2.17, under names of their own. */
extern int xstat_2_17(int version, const char* path, struct stat* buffer);
extern int fxstat_2_17(int version, int fd, struct stat* buffer);
extern int pthread_once_2_17(int* control, void (*routine)(void));
extern int pthread_key_create_2_17(unsigned* key, void (*destructor)(void*));
extern int pthread_create_2_17(pthread_t* thread, const pthread_attr_t* attributes,
                               void* (*routine)(void*), void* argument);
extern int pthread_join_2_17(pthread_t thread, void** result);
__asm__(".symver libc_start_main_2_17, __libc_start_main@GLIBC_2.17");
__asm__(".symver xstat_2_17, __xstat@GLIBC_2.17");
__asm__(".symver fxstat_2_17, __fxstat@GLIBC_2.17");
__asm__(".symver pthread_once_2_17, pthread_once@GLIBC_2.17");
__asm__(".symver pthread_key_create_2_17, __pthread_key_create@GLIBC_2.17");
__asm__(".symver pthread_create_2_17, pthread_create@GLIBC_2.17");
__asm__(".symver pthread_join_2_17, pthread_join@GLIBC_2.17");

/* init(argc, argv, envp) of __libc_start_main: the executable's own
 * constructors, in the order of glibc's former __libc_csu_init. */
__attribute__((visibility("hidden"))) void run_constructors(int argc, char** argv, char** envp)
{
    _init();
    size_t count = (size_t)(__init_array_end - __init_array_start);
    for (size_t i = 0; i < count; ++i) {
        __init_array_start[i](argc, argv, envp);
    }
}

/* _start, as the kernel and the loader enter it: argc at the stack pointer,
 * argv and the environment above it, the loader's fini function in x0.
 *   __libc_start_main(main, argc, argv, init, fini, rtld_fini, stack_end) */
/* clang-format off */
__asm__(
    "    .text\n"
    "    .align 2\n"
    "    .globl _start\n"
    "    .type _start, %function\n"
    "_start:\n"
    "    mov x29, #0\n"                /* the outermost frame */
    "    mov x30, #0\n"
    "    mov x5, x0\n"                 /* rtld_fini */
    "    ldr x1, [sp]\n"               /* argc */
    "    add x2, sp, #8\n"             /* argv */
    "    mov x6, sp\n"                 /* stack_end */
    "    adrp x0, main\n"
    "    add x0, x0, :lo12:main\n"
    "    adrp x3, run_constructors\n"  /* init */
    "    add x3, x3, :lo12:run_constructors\n"
    "    mov x4, #0\n"                 /* fini: none */
    "    bl libc_start_main_2_17\n"
    "    bl abort\n"                   /* never reached */
    "    .size _start, . - _start\n");
/* clang-format on */

/* The kernel that the executable asks for: Linux 3.7, the first for aarch64. */
/* clang-format off */
__asm__(
    "    .section .note.ABI-tag, \"a\", %note\n"
    "    .align 2\n"
    "    .long 4\n"
    "    .long 16\n"
    "    .long 1\n"                    /* NT_GNU_ABI_TAG */
    "    .asciz \"GNU\"\n"
    "    .long 0, 3, 7, 0\n"           /* Linux 3.7.0 */
    "    .previous\n");
/* clang-format on */

const int _IO_stdin_used = 0x20001;

/* Hidden, they serve the executable alone and never stand in for the C
 * library's own in the shared libraries. */

/* New in glibc 2.32; 0 means "not known to be single-threaded". */
__attribute__((visibility("hidden"))) char __libc_single_threaded = 0;

/* Before glibc 2.33, stat and fstat were wrappers in libc_nonshared.a around
 * __xstat and __fxstat with the stat layout version, 0 on aarch64. */
__attribute__((visibility("hidden"))) int stat(const char* path, struct stat* buffer)
{
    return xstat_2_17(0, path, buffer);
}

__attribute__((visibility("hidden"))) int fstat(int fd, struct stat* buffer)
{
    return fxstat_2_17(0, fd, buffer);
}

__attribute__((visibility("hidden"))) int fstat64(int fd, struct stat64* buffer)
{
    return fxstat_2_17(0, fd, (struct stat*)buffer);
}

/* glibc 2.34 moved these into libc under new versions; glibc 2.17 exports
 * them from libpthread.so.0, which the link names as needed. */
__attribute__((visibility("hidden"))) int pthread_once(int* control, void (*routine)(void))
{
    return pthread_once_2_17(control, routine);
}

__attribute__((visibility("hidden"))) int __pthread_key_create(unsigned* key,
                                                               void (*destructor)(void*))
{
    return pthread_key_create_2_17(key, destructor);
}

/* The game's start-up watch starts and joins a thread. */
__attribute__((visibility("hidden"))) int pthread_create(pthread_t* thread,
                                                         const pthread_attr_t* attributes,
                                                         void* (*routine)(void*), void* argument)
{
    return pthread_create_2_17(thread, attributes, routine, argument);
}

__attribute__((visibility("hidden"))) int pthread_join(pthread_t thread, void** result)
{
    return pthread_join_2_17(thread, result);
}

/* The unwinder of libgcc asks glibc 2.35 and later for the object that holds
 * an address and its exception frame table (_dl_find_object). The same
 * answer from dl_iterate_phdr, which every release has: the object whose
 * loaded segment holds pc, its extent and its PT_GNU_EH_FRAME. */
struct object_search {
    uintptr_t pc;
    struct dl_find_object* result;
    int found;
};

static int look_at_object(struct dl_phdr_info* info, size_t size, void* data)
{
    (void)size;
    struct object_search* search = data;
    uintptr_t start = UINTPTR_MAX;
    uintptr_t end = 0;
    const void* eh_frame = NULL;
    int holds_pc = 0;
    for (size_t i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)* segment = &info->dlpi_phdr[i];
        const uintptr_t first = info->dlpi_addr + segment->p_vaddr;
        if (segment->p_type == PT_LOAD) {
            const uintptr_t last = first + segment->p_memsz;
            start = first < start ? first : start;
            end = last > end ? last : end;
            holds_pc = holds_pc || (search->pc >= first && search->pc < last);
        } else if (segment->p_type == PT_GNU_EH_FRAME) {
            eh_frame = (const void*)first;
        }
    }
    if (!holds_pc) {
        return 0;
    }
    search->result->dlfo_flags = 0;
    search->result->dlfo_map_start = (void*)start;
    search->result->dlfo_map_end = (void*)end;
    search->result->dlfo_link_map = NULL;
    search->result->dlfo_eh_frame = (void*)eh_frame;
    search->found = 1;
    return 1;
}

__attribute__((visibility("hidden"))) int _dl_find_object(void* pc, struct dl_find_object* result)
{
    struct object_search search = {(uintptr_t)pc, result, 0};
    dl_iterate_phdr(look_at_object, &search);
    return search.found ? 0 : -1;
}
