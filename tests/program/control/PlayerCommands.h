#pragma once

#include "ControlServer.h"

class QQmlApplicationEngine;

// Control commands of the window's media player:
// - mediaPlayer: the main window's shared player, as the interface makes it on first use (the
//   window's player() function); answers in "classes" the names of its class and those it
//   derives from, none when no player was made.
QHash<QString, ControlServer::Command> playerCommands(QQmlApplicationEngine *engine);
