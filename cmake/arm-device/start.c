/* The start file of the device's executables, linked in place of the
 * toolchain's crt1.o (see cmake/arm-device/link.cmake), with the few C
 * library bindings that let them start on glibc 2.4 and Linux 2.6.16.
 *
 * Debian 12's crt1.o calls __libc_start_main@GLIBC_2.34 and leaves the
 * program's constructors to that new C library. Older ones (2.4 to 2.33) run
 * them only through the init function that the start file hands over, and
 * their loader does not run the main program's init_array itself. So this
 * _start calls __libc_start_main@GLIBC_2.4 with an init function that runs
 * _init and the init_array: glibc 2.4 calls it, and so does glibc 2.34 and
 * later, which then runs the constructors no second time. The preinit_array
 * is the loader's, and the destructors (fini_array, _fini) are run by the
 * loader at exit in every release, so there is no fini function.
 *
 * Linked without PIE (-no-pie), so _start takes the plain addresses of main
 * and the init function.
 */

#include <stddef.h>

struct stat64;

typedef void (*init_function)(int argc, char** argv, char** envp);

/* Bounds of the init_array, which the linker defines, and the .init code of
 * crti.o and crtn.o. */
extern const init_function __init_array_start[] __attribute__((visibility("hidden")));
extern const init_function __init_array_end[] __attribute__((visibility("hidden")));
extern void _init(void);

/* The versions of glibc 2.4, under names of their own. */
extern int fxstat64_2_4(int version, int fd, struct stat64* buffer);
extern int pthread_once_2_4(int* control, void (*routine)(void));
extern int pthread_create_2_4(unsigned long* thread, const void* attributes,
                              void* (*routine)(void*), void* argument);
extern int pthread_join_2_4(unsigned long thread, void** result);
__asm__(".symver libc_start_main_2_4, __libc_start_main@GLIBC_2.4");
__asm__(".symver fxstat64_2_4, __fxstat64@GLIBC_2.4");
__asm__(".symver pthread_once_2_4, pthread_once@GLIBC_2.4");
__asm__(".symver pthread_create_2_4, pthread_create@GLIBC_2.4");
__asm__(".symver pthread_join_2_4, pthread_join@GLIBC_2.4");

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
 * argv and the environment above it, the loader's fini function in r0.
 *   __libc_start_main(main, argc, argv, init, fini, rtld_fini, stack_end)
 * takes its last three arguments on the stack; pushing them leaves the stack
 * 8-byte aligned for the call, as the kernel hands it over so. */
/* clang-format off */
__asm__(
    "    .text\n"
    "    .arm\n"
    "    .align 2\n"
    "    .globl _start\n"
    "    .type _start, %function\n"
    "_start:\n"
    "    .fnstart\n"
    "    .cantunwind\n"
    "    mov fp, #0\n"                 /* the outermost frame */
    "    mov lr, #0\n"
    "    pop {a2}\n"                   /* argc */
    "    mov a3, sp\n"                 /* argv */
    "    push {a3}\n"                  /* stack_end */
    "    push {a1}\n"                  /* rtld_fini */
    "    mov ip, #0\n"
    "    push {ip}\n"                  /* fini: none */
    "    ldr a4, =run_constructors\n"  /* init */
    "    ldr a1, =main\n"
    "    bl libc_start_main_2_4\n"
    "    bl abort\n"                   /* never reached */
    "    .fnend\n"
    "    .size _start, . - _start\n"
    "    .ltorg\n");
/* clang-format on */

/* The kernel that the executable asks for: Linux 2.6.16, the first with the
 * ARM EABI, where the toolchain's crt1.o asks for 3.2.0. */
/* clang-format off */
__asm__(
    "    .section .note.ABI-tag, \"a\", %note\n"
    "    .align 2\n"
    "    .long 4\n"                    /* size of the name */
    "    .long 16\n"                   /* size of the description */
    "    .long 1\n"                    /* NT_GNU_ABI_TAG */
    "    .asciz \"GNU\"\n"
    "    .long 0, 2, 6, 16\n"          /* Linux 2.6.16 */
    "    .previous\n");
/* clang-format on */

/* Tells the C library that stdio was built against its libio of 2.1 and
 * later, as glibc's own start file does. */
const int _IO_stdin_used = 0x20001;

/* The static libstdc++ calls the first three, and the game's start-up watch
 * the last two, which glibc 2.4 does not export under these versions. Hidden, they serve the executable alone and never
 * stand in for the C library's own in the shared libraries. */

/* Read by libstdc++ to skip atomic operations in a program without threads;
 * new in glibc 2.32. 0 means "not known to be single-threaded", which is
 * always true. */
__attribute__((visibility("hidden"))) char __libc_single_threaded = 0;

/* Before glibc 2.33, fstat64 was a wrapper in libc_nonshared.a around
 * __fxstat64 with the stat layout version of Linux (3). */
__attribute__((visibility("hidden"))) int fstat64(int fd, struct stat64* buffer)
{
    const int stat_version_linux = 3;
    return fxstat64_2_4(stat_version_linux, fd, buffer);
}

/* glibc 2.34 moved pthread_once into libc under a new version; glibc 2.4
 * exports it from libpthread.so.0, which the link names as needed. */
__attribute__((visibility("hidden"))) int pthread_once(int* control, void (*routine)(void))
{
    return pthread_once_2_4(control, routine);
}

/* glibc 2.34 moved pthread_create and pthread_join into libc under a new
 * version too; glibc 2.4 exports them from libpthread.so.0. pthread_t is an
 * unsigned long on ARM. */
__attribute__((visibility("hidden"))) int pthread_create(unsigned long* thread,
                                                         const void* attributes,
                                                         void* (*routine)(void*), void* argument)
{
    return pthread_create_2_4(thread, attributes, routine, argument);
}

__attribute__((visibility("hidden"))) int pthread_join(unsigned long thread, void** result)
{
    return pthread_join_2_4(thread, result);
}
