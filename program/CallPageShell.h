#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class AvatarStorage;

namespace vorlane {
class CallManager;
}

// Before the application object exists: the sandbox decision for a run as root, Qt WebEngine
// for Qt Quick and the "image" URL scheme of the call page's avatars. The engine itself starts
// only when a page or profile is first used.
void initializeWebEngine();

// The call page's address: the data root's webrtc.html when there is one, else the built-in page.
QUrl callPageUrl(const QString &dataRoot);

// What the call window (CallWindow.qml, the QML singleton "CallPage") needs of the program: the
// page's address, the decision on the page's media permission requests and its log lines. The
// avatar scheme's handler goes onto the default web profile just before the first call object
// reaches the window, so a run without calls never starts the web engine. GUI thread.
class CallPageShell : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl pageUrl READ pageUrl CONSTANT)

public:
    CallPageShell(const QUrl &pageUrl, AvatarStorage *avatars, vorlane::CallManager *calls,
                  QObject *parent);

    QUrl pageUrl() const { return m_pageUrl; }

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
    void installAvatarScheme();

    const QUrl m_pageUrl;
    AvatarStorage *m_avatars;
    bool m_schemeInstalled = false;
};
