#pragma once

#include <QByteArray>

#include <sys/types.h>

// Chromium ends the whole process when it would start its sandboxed helpers as root ("Running
// as root without --no-sandbox is not supported"). Run as root, the web engine's processes go
// without their sandbox (QTWEBENGINE_DISABLE_SANDBOX), with one warning line; every other user
// keeps it. It takes effect only before the web engine first starts (its first profile or
// view), so initializeWebEngine() calls it first, wherever that call is made. Repeated calls
// change nothing.
// Without the sandbox the zygote process guards nothing, and a helper that dies as it starts
// makes the zygote's first fork end the whole program (FATAL "Cannot communicate with zygote");
// so as root the helpers are started without it ("--no-zygote"), and a helper that dies is a
// renderer gone, which ends only the call.
void disableWebEngineSandboxForRoot();

// Whether a process of this effective user must turn the sandbox off itself: only root, and
// only when nobody did so before (the variable set, or "--no-sandbox" among the flags of
// QTWEBENGINE_CHROMIUM_FLAGS).
bool webEngineSandboxMustGo(uid_t euid, bool disableVariableSet, const QByteArray &chromiumFlags);

// The flags of QTWEBENGINE_CHROMIUM_FLAGS with "--no-zygote" among them.
QByteArray withoutZygote(const QByteArray &chromiumFlags);
