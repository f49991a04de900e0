#pragma once

#include "ControlServer.h"

class QQmlEngine;
class QQuickWindow;

// Control commands that drive the interface as a person would, through the real windows: the
// events are QTest's on the top-level QQuickWindow, so popups and menus in windows of their own
// are reached the same way, each with Qt's X time brought to the server's first (ServerTime.h).
// Items are found by objectName in every top-level window. Every command that names an item by
// objectName also takes "within", the objectName of an item to look inside, and "text", the text
// the item shows (a name that several rows or pages repeat).
// - item {objectName}: visible, enabled, x, y, width, height (window coordinates), text,
//   window (its title);
// - click {objectName} or {x, y, window}, button ("left", "right", "middle"), modifiers (as in
//   QKeySequence: "Ctrl+Shift"), count (2 for a double click);
// - type {text, window}: key events carrying the text, to the window with the keyboard focus,
//   or to the named one, activated first;
// - key {key, modifiers, window}: one key by its QKeySequence name ("Tab", "Return",
//   "Ctrl+A"), to the same window;
// - grab {path, window}: the focused top-level window, or the named one, as a PNG file;
// - waitFor {objectName, property, value, timeoutMs}: until the item's property reads value;
// - timedClick {the click's arguments, until: [{objectName, property, value}], timeoutMs}: the
//   milliseconds from the click to the first frame swapped once every condition holds;
// - wheel {x, y, window, delta, count, intervalMs}: wheel events at a fixed rate; answers the
//   wall-clock times of the first and the last;
// - clipboard: the text a paste would insert;
// - windows: the top-level windows with title, objectName, visible, active and geometry;
// - open {url}: a document the test brings, created in the program's engine (its own window).
// A window is named by objectName or title.
QHash<QString, ControlServer::Command> inputCommands(QQmlEngine *engine);

// The window a command names ("window": objectName or title), else the one with the keyboard
// focus, else the first one shown; null when there is none.
QQuickWindow *targetWindow(const QJsonObject &arguments);
