/* A file that takes a minute to open, for tests of a process blocked in a system call: loaded
 * with LD_PRELOAD, it makes every open of a path ending in $CAGE_SLOW_OPEN wait 60 s (through
 * signals) before it opens, and creates the file $CAGE_SLOW_OPEN_NOTE when the wait begins. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

/* Stands in front of the C library's open calls in a preloaded process. Each wrapper hands its
   path to one shared check, which may sleep, and then passes the original arguments to the next
   definition of the same name, found with dlsym. */
typedef int (*OpenFunction)(const char*, int, ...);
typedef int (*OpenAtFunction)(int, const char*, int, ...);
typedef FILE* (*FopenFunction)(const char*, const char*);

static void WaitIfSlow(const char* path) {
  const char* slow = getenv("CAGE_SLOW_OPEN");
  if (slow == NULL || path == NULL) return;
  size_t length = strlen(path), suffix = strlen(slow);
  /* The length test comes first so that the pointer cannot land before the path. With
     "/Stage1.txt" (11 characters), "/a/Stage1.txt" (13) is compared from offset 2. */
  if (length < suffix || strcmp(path + length - suffix, slow) != 0) return;
  const char* note = getenv("CAGE_SLOW_OPEN_NOTE");
  if (note != NULL) {
    /* Looking past this library keeps the note's own open from coming back into this check. */
    OpenFunction real = (OpenFunction)dlsym(RTLD_NEXT, "open");
    int fd = real(note, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) close(fd);
  }
  struct timespec left = {60, 0};
  /* An interrupted nanosleep stores the time remaining in `left`, so a handled signal after 2 s
     leaves 58 s still to wait. */
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

/* Without these flag bits the caller need not pass a mode, so none is read. */
static mode_t ModeOf(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
}

#define OPEN(name)                                                     \
  int name(const char* path, int flags, ...) {                         \
    va_list args;                                                      \
    va_start(args, flags);                                             \
    mode_t mode = ModeOf(flags, args);                                 \
    va_end(args);                                                      \
    WaitIfSlow(path);                                                  \
    return ((OpenFunction)dlsym(RTLD_NEXT, #name))(path, flags, mode); \
  }
#define OPENAT(name)                                                          \
  int name(int dir, const char* path, int flags, ...) {                       \
    va_list args;                                                             \
    va_start(args, flags);                                                    \
    mode_t mode = ModeOf(flags, args);                                        \
    va_end(args);                                                             \
    WaitIfSlow(path);                                                         \
    return ((OpenAtFunction)dlsym(RTLD_NEXT, #name))(dir, path, flags, mode); \
  }
/* The C library's fopen does not reach the file through the exported open, so it needs its own
   wrapper. */
#define FOPEN(name)                                             \
  FILE* name(const char* path, const char* how) {               \
    WaitIfSlow(path);                                           \
    return ((FopenFunction)dlsym(RTLD_NEXT, #name))(path, how); \
  }

/* The 64 names are what programs built with large-file support may call. */
OPEN(open)
OPEN(open64)
OPENAT(openat)
OPENAT(openat64)
FOPEN(fopen)
FOPEN(fopen64)
