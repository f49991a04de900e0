#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

// Stateless helpers for the interface, the QML singleton QmlUtils: paths, grapheme clusters,
// the online test of a last-seen time and the system settings panes. One process-wide
// instance, never destroyed. GUI thread only.
class QmlUtils : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kOnlineWindowMs = 60000;

    static QmlUtils *instance();

    // True when every entry, read as a URL, names an existing folder; true for none.
    Q_INVOKABLE bool pathsIsFolders(const QStringList &paths) const;
    // The grapheme boundary before position; -1 when there is none.
    Q_INVOKABLE int previousGraphemeBoundary(const QString &text, int position) const;
    Q_INVOKABLE int graphemeCount(const QString &text) const;
    // False on this platform: camera, microphone and notifications need no system pane here
    // (permissions are granted at once), and the panes are a macOS service.
    Q_INVOKABLE bool openSystemSettings(const QString &section) const;
    Q_INVOKABLE bool openSystemSettings() const;
    // Seen less than a minute ago; a future or invalid time counts as now.
    Q_INVOKABLE bool isOnline(const QDateTime &dateTime) const;

private:
    QmlUtils() = default;
};
