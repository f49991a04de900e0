/*
 * Publishes an unread count as a D-Bus signal that carries the application URI and a property map.
 * Being a broadcast, it gets no reply, so a successful send does not show that a dock displayed
 * it.
 */
#include "contacts/LauncherBadge.h"

#include <QDBusMessage>
#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcLauncherBadge, "launcherbadge")

namespace vorlane {

LauncherBadge::LauncherBadge(const QString &desktopFile, const QDBusConnection &bus)
    : m_appUri(QStringLiteral("application://") + desktopFile), m_bus(bus)
{ }

void LauncherBadge::setBadgeNumber(qint64 count)
{
    if (!m_bus.isConnected())
        return;
    // The path is free; listeners match the signal by its interface and the application URI.
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/com/vorlane/desktop/badge"),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    // A count of 5 gives count-visible true; 0 or less gives false, which hides the badge instead
    // of showing a zero.
    const QVariantMap properties {
        {QStringLiteral("count"), QVariant::fromValue<qint64>(count)},
        {QStringLiteral("count-visible"), count > 0},
    };
    signal << m_appUri << properties;
    if (!m_bus.send(signal))
        qCWarning(lcLauncherBadge) << "setBadgeNumber"
                                   << "Cannot send the launcher update";
}

} // namespace vorlane
