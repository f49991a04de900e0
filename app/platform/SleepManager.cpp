#include "app/platform/SleepManager.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSleepManager, "sleepmanager")

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

} // namespace

SleepManager *SleepManager::instance()
{
    static auto *manager = new SleepManager;
    return manager;
}

SleepManager::SleepManager(QObject *parent)
    : SleepManager(QDBusConnection::sessionBus(), parent) { }

SleepManager::SleepManager(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), m_bus(bus)
{ }

void SleepManager::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    qCDebug(lcSleepManager) << "void SleepManager::setEnabled(bool)" << on;
    if (!on && m_cookie != 0) {
        uninhibit(m_cookie);
        m_cookie = 0;
    } else if (on && m_cookie == 0 && !m_inhibitPending) {
        inhibit();
    }
    emit enabledChanged();
}

void SleepManager::inhibit()
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
    call << QStringLiteral("Vorlane") << QStringLiteral("Sleep prevention");
    m_inhibitPending = true;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        m_inhibitPending = false;
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) {
            qCWarning(lcSleepManager) << "void SleepManager::setEnabled(bool)"
                                      << "ScreenSaver.Inhibit failed!" << reply.error().name();
        } else if (m_enabled) {
            m_cookie = reply.value();
        } else {
            uninhibit(reply.value());
        }
        emit inhibitionSettled();
    });
}

void SleepManager::uninhibit(uint cookie)
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
    call << cookie;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        if (w->isError())
            qCWarning(lcSleepManager) << "void SleepManager::setEnabled(bool)"
                                      << "ScreenSaver.UnInhibit failed!" << w->error().name();
        emit inhibitionSettled();
    });
}
