/* Preloaded into the real executable by the start-up crash test: opening the paste directory for
 * the sweep crashes, as a fault inside the sweep would. Everything else passes through. */

#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

DIR* fdopendir(int fd) {
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n > 0) {
        target[n] = '\0';
        const char* suffix = "/torvo-paste";
        size_t len = strlen(suffix);
        if ((size_t)n >= len && strcmp(target + n - len, suffix) == 0) raise(SIGSEGV);
    }
    DIR* (*real)(int) = (DIR * (*)(int)) dlsym(RTLD_NEXT, "fdopendir");
    return real(fd);
}
