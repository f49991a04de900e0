#pragma once

#include <QtGlobal>

// Sends signal to the one process pid names. A pid of 0 or below names a process group
// instead (0: the caller's own, with ctest and the CI script in it), as QProcess::processId()
// gives once the process has ended; such a pid is refused and nothing is sent. True when the
// signal was sent.
bool signalProcess(qint64 pid, int signal);
