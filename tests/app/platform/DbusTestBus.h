#pragma once

#include <QDBusConnection>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <vector>

// A private D-Bus session bus for one test program: its own dbus-daemon, and python3-dbusmock
// services started on it. Nothing reaches the user's session bus. The destructor stops the mocks
// and the daemon.
class DbusTestBus
{
public:
    DbusTestBus() = default;
    ~DbusTestBus();
    DbusTestBus(const DbusTestBus &) = delete;
    DbusTestBus &operator=(const DbusTestBus &) = delete;

    // Starts the daemon; false with the reason in *error.
    bool start(QString *error);
    QString address() const { return m_address; }
    // A client connection to the bus, as the code under test gets it.
    QDBusConnection connection() const;

    // Runs "python3 -m dbusmock <arguments>" on the bus and waits until it owns busName.
    bool startMock(const QStringList &arguments, const QString &busName, QString *error);
    // Stops the mock that owns busName and waits until the name is gone.
    void stopMock(const QString &busName);

    // Through the mock's org.freedesktop.DBus.Mock interface: the arguments of every call of
    // method so far, oldest first; forgets them; adds a method; emits a signal.
    QList<QVariantList> methodCalls(const QString &busName, const QString &path,
                                    const QString &method) const;
    void clearCalls(const QString &busName, const QString &path) const;
    bool addMethod(const QString &busName, const QString &path, const QString &interface,
                   const QString &name, const QString &inSignature, const QString &outSignature,
                   const QString &code) const;
    bool emitSignal(const QString &busName, const QString &path, const QString &interface,
                    const QString &name, const QString &signature,
                    const QVariantList &arguments) const;

    bool hasOwner(const QString &busName) const;

private:
    struct Mock
    {
        QString busName;
        std::unique_ptr<QProcess> process;
    };

    QProcess m_daemon;
    QString m_address;
    QString m_connectionName;
    std::vector<Mock> m_mocks;
};
