// Loaded into a child that runs the updater: the child kills itself just before its Nth
// rename (N from $VENTARO_KILL_AT_RENAME), that is between writing a file's new version and
// putting it in place. With N = 0 nothing is killed and the number of renames is written to
// $VENTARO_RENAME_COUNT at the end, so a test knows how many moments there are.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

static long renames;

int rename(const char* from, const char* to)
{
    static int (*real)(const char*, const char*);
    if (!real)
        real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    const char* killAt = getenv("VENTARO_KILL_AT_RENAME");
    ++renames;
    if (killAt && renames == atol(killAt))
        raise(SIGKILL);
    return real(from, to);
}

__attribute__((destructor)) static void WriteCount(void)
{
    const char* countFile = getenv("VENTARO_RENAME_COUNT");
    FILE* out = countFile ? fopen(countFile, "w") : NULL;
    if (out) {
        fprintf(out, "%ld\n", renames);
        fclose(out);
    }
}
