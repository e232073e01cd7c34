/* rand() as the GNU C library gives it, for the web build.
 *
 * The game calls rand() without seeding it, so its serves after a point come
 * at the heights of the C library's sequence from seed 1. The device and the
 * desktop run on the GNU C library; emscripten's C library (musl) has a
 * generator of its own, and a page would serve at other heights. This is the
 * GNU one (random_r's additive feedback generator of degree 31, TYPE_3),
 * linked into the web build in place of musl's: the same sequence, from the
 * same seed, on every platform. srand(seed) starts it again as glibc's does.
 */
#include <stdint.h>
#include <stdlib.h>

enum { degree = 31, separation = 3, discarded = 310 };

static int32_t table[degree];
static int front = separation; /* where r[i - 3] is, and r[i] goes */
static int rear = 0;           /* where r[i - 31] is */
static int seeded = 0;

static int32_t next(void)
{
    /* r[i] = r[i - 31] + r[i - 3], modulo 2^32; the result drops the low bit. */
    uint32_t sum = (uint32_t)table[front] + (uint32_t)table[rear];
    table[front] = (int32_t)sum;
    front = (front + 1) % degree;
    rear = (rear + 1) % degree;
    return (int32_t)(sum >> 1);
}

void srand(unsigned seed)
{
    int i;
    int32_t word = (int32_t)(seed == 0 ? 1 : seed);
    table[0] = word;
    for (i = 1; i < degree; ++i) {
        /* 16807 * word modulo 2^31 - 1, without overflow (Schrage) */
        const int32_t hi = word / 127773;
        const int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) {
            word += 2147483647;
        }
        table[i] = word;
    }
    front = separation;
    rear = 0;
    for (i = 0; i < discarded; ++i) {
        next();
    }
    seeded = 1;
}

int rand(void)
{
    if (!seeded) {
        srand(1);
    }
    return next();
}
