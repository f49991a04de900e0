#pragma once

#include "calls/AvatarUrlFile.h"

#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <functional>

class QObject;
class QUrl;

// What the call window needs of Qt WebEngine, in a module of its own (the plugin
// libvorlane_web_engine.so) that the program loads when it makes its first call window: linked
// into the program, Qt WebEngine and what only it brings would be bound at every start, and its
// library makes the GL context it shares with windows when the application object is made.
class CallWebEngine
{
public:
    virtual ~CallWebEngine() = default;

    // Qt WebEngine for Qt Quick and the "image" URL scheme. Before the application object
    // exists this also arranges the GL share context for the application's start; after, the
    // caller makes that context first (makeWebEngineShareContext). Once per process.
    virtual void initialize() = 0;
    // The "image" scheme's handler on the default web profile, answering each request with the
    // file lookup gives; owned by owner.
    virtual void
    serveAvatars(const std::function<vorlane::calls::AvatarUrlFile(const QUrl &)> &lookup,
                 QObject *owner)
        = 0;
};

#define VORLANE_CALL_WEB_ENGINE_IID "dwel.vorlane.CallWebEngine/1.0"
Q_DECLARE_INTERFACE(CallWebEngine, VORLANE_CALL_WEB_ENGINE_IID)

// The module's file name, and the folders the program looks for it in: its own folder, then the
// library folder it is installed in.
QString callWebEngineFileName();
QStringList callWebEngineFolders();

// The module from the first of the folders that has it, kept loaded for the process; null, with
// a warning line, when none has it or it does not load.
CallWebEngine *loadCallWebEngine(const QStringList &folders);

// The GL context Qt WebEngine shares with the windows, for an application object that exists
// already (windows made from then on share it); nothing when there is one.
void makeWebEngineShareContext();
