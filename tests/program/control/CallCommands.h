#pragma once

#include "ControlServer.h"

namespace vorlane {
class Messenger;
}

// Control commands of calls: placing, picking up and hanging up a call through the call
// manager, the state of the call window and its page, a grab of the window to a PNG file, and
// the call's history record and call report.
QHash<QString, ControlServer::Command> callCommands(vorlane::Messenger *messenger);
