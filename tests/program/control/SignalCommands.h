#pragma once

#include "ControlServer.h"

namespace vorlane {
class Messenger;
}

// Control commands of service messages: marking a message read, editing and removing a sent
// message for both sides (the row queued for the peer as the chat page's actions queue it), and
// a removal of any remote id sent to any peer, as a forger would send it.
QHash<QString, ControlServer::Command> signalCommands(vorlane::Messenger *messenger);
