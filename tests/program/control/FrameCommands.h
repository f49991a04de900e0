#pragma once

#include "ControlServer.h"

class QQmlApplicationEngine;

// Control commands of the windows' painting, for the benchmarks that drive the test program:
// - firstFrame: the steady clock's time (CLOCK_MONOTONIC, nanoseconds as a string; empty while
//   none) at which the first loaded window first swapped a frame, so a driver that notes the
//   same clock before starting the program reads its start to the first painted frame.
// Watches the windows loaded when called, so it is called before the event loop runs.
QHash<QString, ControlServer::Command> frameCommands(QQmlApplicationEngine *engine);
