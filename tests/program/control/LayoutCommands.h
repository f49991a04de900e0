#pragma once

#include "ControlServer.h"

// The layout check of the interface's tests on a running program's window:
// - layout {window, expectations}: LayoutCheck's faults of the named window (or the one with the
//   keyboard focus) once it is laid out; "ok" only when there is none. The expectations are
//   LayoutCheck's ("allowTruncated", "apart", "geometry", "tolerance").
QHash<QString, ControlServer::Command> layoutCommands();
