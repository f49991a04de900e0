#pragma once

#include "ControlServer.h"

// A control command that checks a window's keyboard road, as a person with no mouse meets it:
// - focusWalk {window, key ("Tab" or "Backtab"), maxSteps}: presses the key in the window (the
//   focused one when none is named) until the focus is back where the walk started or maxSteps
//   presses were made. Answers the focus chain ([{objectName, type, owner, x, y, width, height,
//   text}], window coordinates), "returned", "trap" (empty, or why the focus never came back:
//   it stayed on one item, went round a part of the chain or left the window) and "clickOnly":
//   every shown, enabled item of the screen that acts on a click (a MouseArea or TapHandler
//   with a handler, not for the right button alone, or a button) but cannot take the focus by Tab
//   and has no ancestor that can. While a modal popup is open the screen is that popup.
QHash<QString, ControlServer::Command> focusCommands();
