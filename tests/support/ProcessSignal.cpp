/*
 * Tests the pid first, so that kill() is not reached otherwise.
 */
#include "support/ProcessSignal.h"

#include <signal.h>

bool signalProcess(qint64 pid, int signal)
{
    return pid > 0 && ::kill(pid_t(pid), signal) == 0;
}
