/*
 * Journals each call and then either passes the arguments to the real QmlUtils instance and
 * returns its result, or does nothing more than give a fixed answer where one is due.
 */
#include "FakeQmlUtils.h"

#include "program/QmlUtils.h"

bool FakeQmlUtils::pathsIsFolders(const QStringList &paths) const
{
    // The braces make one argument that holds the whole list, not one argument per path.
    journal("pathsIsFolders", {paths});
    return QmlUtils::instance()->pathsIsFolders(paths);
}

QStringList FakeQmlUtils::localFiles(const QStringList &paths) const
{
    journal("localFiles", {paths});
    return QmlUtils::instance()->localFiles(paths);
}

int FakeQmlUtils::previousGraphemeBoundary(const QString &text, int position) const
{
    journal("previousGraphemeBoundary", {text, position});
    return QmlUtils::instance()->previousGraphemeBoundary(text, position);
}

int FakeQmlUtils::graphemeCount(const QString &text) const
{
    journal("graphemeCount", {text});
    return QmlUtils::instance()->graphemeCount(text);
}

// No settings window opens; the caller is told so with false.
bool FakeQmlUtils::openSystemSettings(const QString &section) const
{
    journal("openSystemSettings", {section});
    return false;
}

// Leaves the journalling to the other overload, so the call gives one entry with an empty section.
bool FakeQmlUtils::openSystemSettings() const
{
    return openSystemSettings(QString());
}

bool FakeQmlUtils::isServerAddress(const QString &address) const
{
    journal("isServerAddress", {address});
    return QmlUtils::instance()->isServerAddress(address);
}

bool FakeQmlUtils::isOnline(const QDateTime &dateTime) const
{
    journal("isOnline", {dateTime});
    return QmlUtils::instance()->isOnline(dateTime);
}

vorlane::PeerData FakeQmlUtils::createPeerData(int peerType, const QString &peerId) const
{
    journal("createPeerData", {peerType, peerId});
    return QmlUtils::instance()->createPeerData(peerType, peerId);
}

bool FakeQmlUtils::loadMediaPlayer() const
{
    journal("loadMediaPlayer", {});
    return true;
}

void FakeQmlUtils::placeFirstWindow(QObject *window) const
{
    // The entry keeps a bare pointer, valid only while the window lives.
    journal("placeFirstWindow", {QVariant::fromValue(window)});
}
