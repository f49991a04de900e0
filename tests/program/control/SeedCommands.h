#pragma once

#include "ControlServer.h"

namespace vorlane {
class Messenger;
}

// A control command that fills the account with a history for the interface's benchmarks,
// written through the account's own persistors (so its indexes and full-text tables are those of
// a real account):
// - seed {chats, messages}: "chats" chats with a contact each, the newest of them ("Long chat")
//   holding "messages" messages of mixed lengths with Markdown and replies, every other chat
//   one message; answers the long chat's key hash.
QHash<QString, ControlServer::Command> seedCommands(vorlane::Messenger *messenger);
