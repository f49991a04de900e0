/*
 * Turns each content into asynchronous D-Bus calls to the desktop's notification service and turns
 * its answers and signals back into the manager's own signals. A posting is registered under a
 * fresh identifier first; the reply then links that identifier to the service's numeric id in
 * m_serverIds. Clicks and closings arrive with the numeric id and are led back through the same
 * hash. Removal can overtake the reply, so the reply handler checks whether the entry still exists
 * before it stores the id.
 */
#include "app/notifications/NotificationManagerLinux.h"

#include "app/notifications/INotificationContent.h"
#include "app/notifications/MessageNotificationContent.h"
#include "app/notifications/NotificationTexts.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcNotificationManagerLinux, "notification_manager_linux")

namespace notifications {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");

QDBusMessage methodCall(const QString &method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

// Errors that mean no notification service is there to show anything.
bool meansNoService(const QDBusError &error)
{
    // These errors make notify report the permission as refused. Any other error, such as rejected
    // arguments, comes from a service that is there, so it only fails that one posting.
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
    case QDBusError::UnknownObject:
        return true;
    default:
        return false;
    }
}

QVariantMap hintsFor(const NotificationTexts &texts)
{
    QVariantMap hints;
    // The protocol defines urgency as a single byte, hence the uchar: a plain int would travel
    // with another D-Bus type. The value 1 is normal urgency.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));
    hints.insert(QStringLiteral("category"), QStringLiteral("im.received"));
    // Exactly one of the two sound hints is sent: a silent text asks the service to play nothing,
    // any other names a themed sound.
    if (texts.silent)
        hints.insert(QStringLiteral("suppress-sound"), true);
    else
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    if (!texts.imagePath.isEmpty())
        hints.insert(QStringLiteral("image-path"),
                     QUrl::fromLocalFile(texts.imagePath).toString(QUrl::FullyEncoded));
    return hints;
}

} // namespace

NotificationManagerLinux::NotificationManagerLinux(QObject *parent)
    : NotificationManagerLinux(QDBusConnection::sessionBus(), parent)
{ }

NotificationManagerLinux::NotificationManagerLinux(const QDBusConnection &bus, QObject *parent)
    : BaseNotificationManager(parent), m_bus(bus)
{
    // The SLOT signatures have to match the D-Bus arguments (an unsigned id with a string, and two
    // unsigned numbers), because this string-based connect is resolved at run time and a mismatch
    // is no compile error.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
    // Inside the constructor this runs this class's own override. The result is emitted only from
    // the event loop, so whoever creates the object can still connect to permissionRequested
    // afterwards.
    checkPermission();
}

void NotificationManagerLinux::checkPermission()
{
    qCDebug(lcNotificationManagerLinux) << "checkPermission";
    // A call on a bus that never connected is never answered: without a bus there is no service.
    if (!m_bus.isConnected()) {
        qCDebug(lcNotificationManagerLinux) << "checkPermission: no session bus";
        // Queued with this as context: the signal comes after checkPermission has returned, and is
        // dropped if the object is destroyed before then.
        QMetaObject::invokeMethod(
            this, [this] { emit permissionRequested(false); }, Qt::QueuedConnection);
        return;
    }
    // The capabilities themselves are never read; that the call is answered without an error is
    // the whole test.
    auto *watcher = new QDBusPendingCallWatcher(
        m_bus.asyncCall(methodCall(QStringLiteral("GetCapabilities")), kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const bool granted = !w->isError();
        if (!granted)
            qCDebug(lcNotificationManagerLinux) << "checkPermission: permission denied";
        emit permissionRequested(granted);
    });
}

void NotificationManagerLinux::notify(INotificationContent *content)
{
    if (!content)
        return;
    if (content->type() == INotificationContent::Message)
        qCDebug(lcNotificationManagerLinux)
            << "notify" << static_cast<MessageNotificationContent *>(content)->messageId;
    // The texts are copied out before the content is handed to the base class, so nothing below
    // has to touch the content again.
    const NotificationTexts texts = NotificationTexts::from(*content);
    const QString identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The entry has to exist before the call goes out: the reply handler takes a missing entry to
    // mean that the notification was removed meanwhile.
    BaseNotificationManager::notify(content, identifier);
    if (!m_bus.isConnected()) {
        // Failure follows the same path as a failed reply, but from the event loop, so
        // notifyFinished does not fire while the caller is still inside notify.
        QMetaObject::invokeMethod(
            this,
            [this, identifier] {
                qCDebug(lcNotificationManagerLinux) << "notify: no session bus";
                emit permissionRequested(false);
                removeEntry(identifier);
                emit notifyFinished(identifier, false);
            },
            Qt::QueuedConnection);
        return;
    }

    // The service has no subtitle line: it leads the body. The protocol allows markup in the
    // body only; the summary is shown as it is.
    const QString body
        = texts.subtitle.isEmpty() ? texts.body : texts.subtitle + QLatin1Char('\n') + texts.body;
    QDBusMessage call = methodCall(QStringLiteral("Notify"));
    // The order is fixed by the protocol: application name, id to replace (0 makes a new
    // notification), icon, summary, body, actions as key and label pairs, hints, and time-out (-1
    // leaves it to the service). Subtitle and body are escaped together, so "Ann" and "a<b" arrive
    // as "Ann", a line break and "a&lt;b".
    call << QCoreApplication::applicationName() << uint(0) << QString() << texts.title
         << body.toHtmlEscaped() << QStringList {kDefaultAction, QStringLiteral("Open")}
         << hintsFor(texts) << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, identifier](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                const QDBusPendingReply<uint> reply = *w;
                if (reply.isError()) {
                    if (meansNoService(reply.error())) {
                        qCDebug(lcNotificationManagerLinux) << "notify: permission denied";
                        emit permissionRequested(false);
                    } else {
                        qCDebug(lcNotificationManagerLinux)
                            << "notify: deliver failed" << reply.error().name();
                    }
                    // Never shown, so never clicked: the content (a message's whole text) goes.
                    removeEntry(identifier);
                    emit notifyFinished(identifier, false);
                    return;
                }
                emit permissionRequested(true);
                // Tested after the emit above, so an entry removed by a directly connected
                // receiver is noticed too. Storing the id of a removed entry would leave its
                // notification on screen with nothing to close it.
                if (hasNotification(identifier))
                    m_serverIds.insert(identifier, reply.value());
                else // removed while the posting was on its way
                    closeOnServer(reply.value());
                emit notifyFinished(identifier, true);
            });
}

void NotificationManagerLinux::removeById(const QString &id)
{
    qCDebug(lcNotificationManagerLinux) << "removeById";
    const QString identifier = findIdentifier(id);
    if (identifier.isEmpty()) {
        qCDebug(lcNotificationManagerLinux) << "removeById"
                                            << "no such id:" << id;
        return;
    }
    // take gives 0 when the service has not answered yet. There is nothing to close then; removing
    // the entry below makes the late reply close the notification itself.
    const uint serverId = m_serverIds.take(identifier);
    if (serverId != 0)
        closeOnServer(serverId);
    removeEntry(identifier);
}

void NotificationManagerLinux::closeOnServer(uint serverId)
{
    QDBusMessage call = methodCall(QStringLiteral("CloseNotification"));
    call << serverId;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    // The answer is ignored, as the notification may already be gone; the watcher only has to
    // delete itself.
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher, &QObject::deleteLater);
}

void NotificationManagerLinux::onActionInvoked(uint serverId, const QString &actionKey)
{
    Q_UNUSED(actionKey)
    const QString identifier = m_serverIds.key(serverId);
    // The lookup by value gives an empty key for an id that this object did not post or has
    // already dropped, so such signals are ignored.
    if (identifier.isEmpty())
        return;
    // Dropping the id first means that a repeated action, or the closing that follows a click,
    // finds nothing here. The entry itself is not removed, unlike in onNotificationClosed.
    m_serverIds.remove(identifier);
    emit clicked(identifier);
}

void NotificationManagerLinux::onNotificationClosed(uint serverId, uint reason)
{
    Q_UNUSED(reason)
    // A closed notification can no longer be clicked: its content would only pile up.
    const QString identifier = m_serverIds.key(serverId);
    if (identifier.isEmpty())
        return;
    // This also runs for a closing that removeById asked for, but there the id is already taken
    // out and the lookup above ends the slot.
    m_serverIds.remove(identifier);
    removeEntry(identifier);
}

} // namespace notifications
