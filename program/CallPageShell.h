#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class AvatarStorage;

// The sandbox decision for a run as root, Qt WebEngine for Qt Quick and the "image" URL scheme
// of the call page's avatars, once per process; later calls do nothing. Before the application
// object exists it is arranged for the application's start (as the test rig does); once it
// exists, it is done at once, and the GL context the web engine shares with windows serves the
// windows made from then on. The engine itself starts only when a page or profile is first used.
void initializeWebEngine();

// The call page's address: the data root's webrtc.html when there is one, else the built-in page.
QUrl callPageUrl(const QString &dataRoot);

// What the call window (CallWindow.qml, the QML singleton "CallPage") needs of the program: the
// page's address, the decision on the page's media permission requests and its log lines. The
// web engine is initialised, and the avatar scheme's handler put onto the default web profile,
// when the main window makes its first call window: a run without calls never makes the
// engine's GL context or starts the engine. GUI thread.
class CallPageShell : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl pageUrl READ pageUrl CONSTANT)

public:
    CallPageShell(const QUrl &pageUrl, AvatarStorage *avatars, QObject *parent);

    QUrl pageUrl() const { return m_pageUrl; }

    // Before a call window is made; the first call does the work, later ones nothing.
    Q_INVOKABLE void prepareWebEngine();

    // Only the call page itself may use the microphone, camera or screen.
    Q_INVOKABLE bool mayUseMedia(const QUrl &securityOrigin) const;
    // A console message of the page, as "source:line [I|W|E] message" (level: the web engine's
    // info 0, warning 1, error 2).
    Q_INVOKABLE void consoleMessage(int level, const QString &message, int line,
                                    const QString &source) const;
    // A line the page writes through its "local" object.
    Q_INVOKABLE void log(const QString &line) const;

    static QString consoleLine(int level, const QString &message, int line, const QString &source);

private:
    const QUrl m_pageUrl;
    AvatarStorage *m_avatars;
    bool m_webEnginePrepared = false;
};
