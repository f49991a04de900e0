#pragma once

#include "FakeObject.h"

#include "messenger/parsing/PeerData.h"

#include <QDateTime>
#include <QStringList>

// The QmlUtils singleton of the Quick tests: the program's helpers, each call journalled under
// "qmlUtils"; the online test reads the interface clock (Format::now()) the test sets.
class FakeQmlUtils : public FakeObject
{
    Q_OBJECT

public:
    explicit FakeQmlUtils(Journal *journal, QObject *parent = nullptr)
        : FakeObject(QStringLiteral("qmlUtils"), journal, parent)
    { }

    Q_INVOKABLE bool pathsIsFolders(const QStringList &paths) const;
    Q_INVOKABLE QStringList localFiles(const QStringList &paths) const;
    Q_INVOKABLE int previousGraphemeBoundary(const QString &text, int position) const;
    Q_INVOKABLE int graphemeCount(const QString &text) const;
    Q_INVOKABLE bool openSystemSettings(const QString &section) const;
    Q_INVOKABLE bool openSystemSettings() const;
    Q_INVOKABLE bool isServerAddress(const QString &address) const;
    Q_INVOKABLE bool isOnline(const QDateTime &dateTime) const;
    Q_INVOKABLE vorlane::PeerData createPeerData(int peerType, const QString &peerId) const;
    // The rig registers the player at its start.
    Q_INVOKABLE bool loadMediaPlayer() const;
    // Journalled only: a test's window stays where the rig put it.
    Q_INVOKABLE void placeFirstWindow(QObject *window) const;
};
