/*
 * Small helpers that QML calls through one shared object. Most work on their arguments alone,
 * using QUrl, QFileInfo and QTextBoundaryFinder; the others pass the call on to the settings,
 * media player and window placement code.
 */
#include "program/QmlUtils.h"

#include "app/platform/SystemSettings.h"
#include "format/Format.h"
#include "program/ProgramModule.h"
#include "program/QmlTypes.h"
#include "program/WindowPlacement.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <QUrl>

QmlUtils *QmlUtils::instance()
{
    static QmlUtils *utils = new QmlUtils;
    return utils;
}

bool QmlUtils::pathsIsFolders(const QStringList &paths) const
{
    // toLocalFile() is empty for anything but a file URL, so a plain path such as "/tmp/a" fails
    // the test even if the folder exists.
    return std::all_of(paths.cbegin(), paths.cend(), [](const QString &path) {
        const QString local
            = QDir::toNativeSeparators(QUrl(path, QUrl::TolerantMode).toLocalFile());
        return !local.isEmpty() && QFileInfo(local).isDir();
    });
}

QStringList QmlUtils::localFiles(const QStringList &paths) const
{
    QStringList files;
    for (const QString &path : paths) {
        const QString local = QUrl(path, QUrl::TolerantMode).toLocalFile();
        // The entry is kept as it was given, still a URL, not as the converted path.
        if (!local.isEmpty() && QFileInfo(local).isFile())
            files.append(path);
    }
    return files;
}

int QmlUtils::previousGraphemeBoundary(const QString &text, int position) const
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    return int(finder.toPreviousBoundary());
}

int QmlUtils::graphemeCount(const QString &text) const
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // The finder starts at 0, so each step ends one cluster: "e" with a combining accent is two
    // characters but counts as 1.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool QmlUtils::openSystemSettings(const QString &section) const
{
    return core::openSystemSettings(section);
}

bool QmlUtils::openSystemSettings() const
{
    return openSystemSettings(QString());
}

bool QmlUtils::isServerAddress(const QString &address) const
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        && !url.host().isEmpty() && url.userInfo().isEmpty() && address == address.trimmed();
}

bool QmlUtils::isOnline(const QDateTime &dateTime) const
{
    // 59999 ms ago is online, 60000 ms is not.
    return dateTime.isValid() && dateTime.msecsTo(Format::now()) < kOnlineWindowMs;
}

vorlane::PeerData QmlUtils::createPeerData(int peerType, const QString &peerId) const
{
    using vorlane::PeerData;
    // A number of no known type is the unknown type: the enum holds only its own values.
    const auto type = peerType == PeerData::PeerTypeUser || peerType == PeerData::PeerTypeGroup
        ? PeerData::PeerType(peerType)
        : PeerData::PeerTypeUnkown;
    // The id is kept even when the type became the unknown one.
    return {type, peerId};
}

bool QmlUtils::loadMediaPlayer() const
{
    return qmlRegisterMediaPlayer(programModuleFolders());
}

void QmlUtils::placeFirstWindow(QWindow *window) const
{
    windowplacement::placeFirst(window);
}
