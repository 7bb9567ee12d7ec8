// Loaded into a child that runs the updater: the child kills itself just before its Nth
// rename (N from $VENTARO_KILL_AT_RENAME), that is between writing a file's new version and
// putting it in place. Without it nothing is killed, and the number of renames so far is
// kept in $VENTARO_RENAME_COUNT after each one (the updater ends without running any
// destructor), so a test knows how many moments there are.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

static long renames;

static void WriteCount(void)
{
    const char* countFile = getenv("VENTARO_RENAME_COUNT");
    FILE* out = countFile ? fopen(countFile, "w") : NULL;
    if (out) {
        fprintf(out, "%ld\n", renames);
        fclose(out);
    }
}

int rename(const char* from, const char* to)
{
    static int (*real)(const char*, const char*);
    if (!real)
        real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    const char* killAt = getenv("VENTARO_KILL_AT_RENAME");
    ++renames;
    if (killAt && renames == atol(killAt))
        raise(SIGKILL);
    int result = real(from, to);
    WriteCount();
    return result;
}
