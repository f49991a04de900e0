#pragma once

#include "messenger/parsing/PeerData.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

class QWindow;

// Stateless helpers for the interface, the QML singleton QmlUtils: paths, grapheme clusters,
// the online test of a last-seen time, peer values, server addresses, the system settings
// panes and the media player's module. One process-wide instance, never destroyed. GUI thread only.
class QmlUtils : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kOnlineWindowMs = 60000;

    static QmlUtils *instance();

    // True when every entry, read as a URL, names an existing folder; true for none.
    Q_INVOKABLE bool pathsIsFolders(const QStringList &paths) const;
    // The entries that, read as URLs, name existing local files other than folders, in order.
    Q_INVOKABLE QStringList localFiles(const QStringList &paths) const;
    // The grapheme boundary before position; -1 when there is none.
    Q_INVOKABLE int previousGraphemeBoundary(const QString &text, int position) const;
    Q_INVOKABLE int graphemeCount(const QString &text) const;
    // Opens the desktop's settings pane of section ("notifications", "security_microphone",
    // "security_camera") from a fixed list of commands; false when none is installed.
    Q_INVOKABLE bool openSystemSettings(const QString &section) const;
    Q_INVOKABLE bool openSystemSettings() const;
    // An address the server settings take: an http or https URL with a host, no user
    // information, nothing around it.
    Q_INVOKABLE bool isServerAddress(const QString &address) const;
    // Seen less than a minute ago; a future time counts as now, an invalid one (no last-seen
    // moment known) as not online.
    Q_INVOKABLE bool isOnline(const QDateTime &dateTime) const;
    // A peer value of that type and id, as given.
    Q_INVOKABLE vorlane::PeerData createPeerData(int peerType, const QString &peerId) const;
    // DecryptMediaPlayer registered from the media player module (qmlRegisterMediaPlayer), for
    // a document that makes the first player; false when the module does not load.
    Q_INVOKABLE bool loadMediaPlayer() const;
    // Places a main window that has no stored geometry in its screen: the default instance's
    // on the left, another instance's beside it (program/WindowPlacement.h).
    Q_INVOKABLE void placeFirstWindow(QWindow *window) const;

private:
    QmlUtils() = default;
};
