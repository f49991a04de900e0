#pragma once

#include "contacts/BadgeSink.h"

#include <QDBusConnection>
#include <QString>

namespace vorlane {

// The launcher badge of Linux desktops: the com.canonical.Unity.LauncherEntry "Update" signal,
// which docks and task bars match to the program's desktop file. Fire and forget: without a bus
// nothing is sent. GUI thread.
class LauncherBadge : public BadgeSink
{
public:
    explicit LauncherBadge(const QString &desktopFile = QStringLiteral("vorlane-desktop.desktop"),
                           const QDBusConnection &bus = QDBusConnection::sessionBus());

    void setBadgeNumber(qint64 count) override;

    QString appUri() const { return m_appUri; }

private:
    QString m_appUri;
    QDBusConnection m_bus;
};

} // namespace vorlane
