#pragma once

#include "ControlServer.h"

namespace vorlane {
class Messenger;
}

// Control commands of the account's devices: the linking state, the changes the other devices
// repeat (a contact added by its link, the own profile through its interface object, the
// favourites chat's name, the friend-request text), what a device holds of them, and the import
// of a main device's database.
QHash<QString, ControlServer::Command> ownDeviceCommands(vorlane::Messenger *messenger);
