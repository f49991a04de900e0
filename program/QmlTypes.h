#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QObject;

// The objects the documents meet as the singletons of dwel.vorlane. The program passes its
// own (Application::qmlSingletons()); a Qt Quick test passes fakes that offer the properties,
// methods and enums the documents use.
struct QmlSingletons
{
    QObject *app = nullptr; // App
    QObject *messenger = nullptr; // Messenger
    QObject *qmlUtils = nullptr; // QmlUtils
    QObject *settings = nullptr; // AppSettings
    QObject *notificationQueue = nullptr; // NotificationManagerOld
    QObject *sleepManager = nullptr; // SleepManager
    QObject *markdownParser = nullptr; // MarkdownParser
    QObject *callPage = nullptr; // CallPage (the call window's host), when there is one
};

// Registers the singletons and the system's types with the QML module dwel.vorlane (version
// 1.0, the module offering 1.0 to 1.7), in the module's documented order, and the list
// controls' types with dwel.vorlane.controls 1.0. Call once, before the main window is loaded.
// The singletons stay owned by C++: no engine deletes them. CallPage is registered only when
// one is given.
void qmlRegisterTypes(const QmlSingletons &singletons);

// The same, CallPage included, with the objects read from `singletons` only when a document is
// first made that uses them: the types can be registered, and the documents compiled on the
// engine's loader thread, before the objects exist. Fill it before any document is made.
void qmlRegisterTypes(std::shared_ptr<const QmlSingletons> singletons);

// The media player module's file name (the folders are programModuleFolders()).
QString mediaPlayerModuleFileName();

// DecryptMediaPlayer registered with dwel.vorlane 1.0 from the media player module, loaded from
// the first of the folders that has it, its players reading stored attachments through the
// program's decryptor. Once per process: later calls answer as the first did. False, with a
// warning line, when the module does not load.
bool qmlRegisterMediaPlayer(const QStringList &folders);
