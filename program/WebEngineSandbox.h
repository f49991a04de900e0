#pragma once

#include <QByteArray>

#include <sys/types.h>

// Chromium ends the whole process when it would start its sandboxed helpers as root ("Running
// as root without --no-sandbox is not supported"). Run as root, the web engine's processes go
// without their sandbox (QTWEBENGINE_DISABLE_SANDBOX); every other user keeps it. Without the
// sandbox the zygote process guards nothing, and a helper that dies as it starts makes the
// zygote's first fork end the whole program (FATAL "Cannot communicate with zygote"); so as root
// the helpers are started without it ("--no-zygote"), and a helper that dies is a renderer gone,
// which ends only the call. StartEnvironment sets both at the start.

// Whether a process of this effective user must turn the sandbox off itself: only root, and
// only when nobody did so before (the variable set, or "--no-sandbox" among the flags of
// QTWEBENGINE_CHROMIUM_FLAGS).
bool webEngineSandboxMustGo(uid_t euid, bool disableVariableSet, const QByteArray &chromiumFlags);

// The flags of QTWEBENGINE_CHROMIUM_FLAGS with "--no-zygote" among them (unchanged where it is).
QByteArray chromiumFlagsWithNoZygote(const QByteArray &chromiumFlags);
