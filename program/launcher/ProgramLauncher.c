// The program a person starts. Its first act blocks the signals QuitSignals turns into a quit
// (SIGINT, SIGTERM, SIGHUP): the real program spends its first tens of milliseconds in the
// dynamic loader, binding Qt's libraries before any of its code runs, and a quit signal that
// came then would end it without closing its stores. Blocked, the signal waits until
// QuitSignals::catchFromStart() has its handler in place and unblocks it; the mask passes
// through exec. Links libc alone, statically, so that no loader runs before the block.
//
// The real program lies beside this file, named as it with "-main" appended (found from
// /proc/self/exe, not from PATH or argv[0]), and gets the arguments and the environment
// unchanged; the process keeps its id. When it cannot be executed, this says so and exits 127.
#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

extern char **environ;

int main(int argc, char *argv[])
{
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGINT);
    sigaddset(&quit, SIGTERM);
    sigaddset(&quit, SIGHUP);
    sigprocmask(SIG_BLOCK, &quit, NULL);

    static const char kSuffix[] = "-main";
    char path[PATH_MAX + sizeof kSuffix];
    const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
    if (length <= 0 || length >= PATH_MAX) {
        fprintf(stderr, "%s: cannot find its own file: %s\n", argc > 0 ? argv[0] : "launcher",
                length < 0 ? strerror(errno) : "name too long");
        return 127;
    }
    memcpy(path + length, kSuffix, sizeof kSuffix);
    execve(path, argv, environ);
    fprintf(stderr, "%s: cannot execute %s: %s\n", argc > 0 ? argv[0] : "launcher", path,
            strerror(errno));
    return 127;
}
