/* A library preloaded into kzfont-make (LD_PRELOAD) that raises a signal
 * while the tool writes its files: inside its first fsync, once the first
 * temporary file is written and before it is renamed, the moment that a
 * stop signal from a user or a script can come. The environment chooses the
 * signal: TOVO_SHIM_SIGNAL, its number. The signal raised is reported on
 * stderr ("shim: raised signal N in fsync").
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int fsync(int descriptor)
{
    typedef int (*real_type)(int);
    static real_type real = NULL;
    static int raised = 0;
    if (real == NULL) {
        real = (real_type)dlsym(RTLD_NEXT, "fsync");
        if (real == NULL) {
            fprintf(stderr, "shim: no fsync to wrap\n");
            _exit(124);
        }
    }
    const char* chosen = getenv("TOVO_SHIM_SIGNAL");
    if (!raised && chosen != NULL) {
        raised = 1;
        const int number = atoi(chosen);
        fprintf(stderr, "shim: raised signal %d in fsync\n", number);
        raise(number);
    }
    return real(descriptor);
}
