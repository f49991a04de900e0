/*
 * Runs a private dbus-daemon as a child process and drives dbusmock services on it over one named
 * Qt connection. start() must succeed first: it fills in the address that is handed to the mocks
 * and the connection name that every later bus call looks up. Mocks are child processes too, kept
 * in a list from their start until stopMock() or the destructor ends them. The remaining calls are
 * blocking requests to a mock's control interface, so their effect is in place when they return.
 */
#include "DbusTestBus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QThread>
#include <QUuid>

namespace {

// Each wait gets this limit for itself: a process start, the daemon's address line, a name taken
// and a name released.
constexpr int kStartTimeoutMs = 60000;
const QString kMockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

} // namespace

DbusTestBus::~DbusTestBus()
{
    // The mocks end before the daemon, so they can still shut down against a live bus. Each gets
    // 10 s to obey terminate() before it is killed.
    for (Mock &mock : m_mocks) {
        mock.process->terminate();
        if (!mock.process->waitForFinished(10000)) {
            mock.process->kill();
            mock.process->waitForFinished(5000);
        }
    }
    // Qt keeps named connections in a global table, so this one has to be closed by name. The name
    // is empty when start() did not get as far as connecting.
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(10000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }
}

bool DbusTestBus::start(QString *error)
{
    // Only stderr is passed on to the test's output; stdout stays readable here, because the
    // address arrives on it.
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With --nofork the daemon remains our direct child, so terminate() and state() act on the
    // daemon itself.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(kStartTimeoutMs)) {
        *error = QStringLiteral("cannot start dbus-daemon: %1").arg(m_daemon.errorString());
        return false;
    }
    const QDeadlineTimer deadline(kStartTimeoutMs);
    // Waits for a whole line, so that half an address is not taken. The loop also ends when the
    // daemon exits, and the empty address below then reports the failure.
    while (!m_daemon.canReadLine() && !deadline.hasExpired()
           && m_daemon.state() == QProcess::Running)
        m_daemon.waitForReadyRead(500);
    m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    if (m_address.isEmpty()) {
        *error = QStringLiteral("dbus-daemon printed no address");
        return false;
    }
    // A random name keeps two buses in one process from sharing an entry in Qt's connection table.
    m_connectionName = QStringLiteral("test-bus-") + QUuid::createUuid().toString(QUuid::Id128);
    const QDBusConnection bus = QDBusConnection::connectToBus(m_address, m_connectionName);
    if (!bus.isConnected()) {
        *error = QStringLiteral("cannot connect to the private bus: %1")
                     .arg(bus.lastError().message());
        return false;
    }
    return true;
}

QDBusConnection DbusTestBus::connection() const
{
    // A lookup by name: each caller gets a handle to the one connection that start() opened.
    return QDBusConnection(m_connectionName);
}

bool DbusTestBus::hasOwner(const QString &busName) const
{
    // Needs a connected bus, since interface() is null without one. An error reply counts as no
    // owner.
    return connection().interface()->isServiceRegistered(busName).value();
}

bool DbusTestBus::startMock(const QStringList &arguments, const QString &busName, QString *error)
{
    Mock mock {busName, std::make_unique<QProcess>()};
    // The mock inherits the test's environment, but its session bus is the private one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    environment.remove(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"));
    mock.process->setProcessEnvironment(environment);
    // The mock's output goes straight to the test's own, so no pipe has to be read here.
    mock.process->setProcessChannelMode(QProcess::ForwardedChannels);
    mock.process->start(QStringLiteral(VORLANE_PYTHON),
                        QStringList {QStringLiteral("-m"), QStringLiteral("dbusmock")} + arguments);
    if (!mock.process->waitForStarted(kStartTimeoutMs)) {
        *error = QStringLiteral("cannot start dbusmock: %1").arg(mock.process->errorString());
        return false;
    }
    // Taken before the move: the unique_ptr changes owner, the QProcess stays where it is, and
    // this pointer remains valid.
    QProcess *process = mock.process.get();
    // Stored before the wait, so that the destructor also stops a mock that does not take its name
    // in time.
    m_mocks.push_back(std::move(mock));
    const QDeadlineTimer deadline(kStartTimeoutMs);
    // A started interpreter does not own the name yet, so the daemon is asked every 50 ms.
    while (!hasOwner(busName)) {
        if (deadline.hasExpired() || process->state() != QProcess::Running) {
            *error = QStringLiteral("dbusmock did not take %1").arg(busName);
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

// A name that no stored mock has skips the loop and goes straight to the wait.
void DbusTestBus::stopMock(const QString &busName)
{
    for (auto it = m_mocks.begin(); it != m_mocks.end(); ++it) {
        if (it->busName != busName)
            continue;
        it->process->terminate();
        if (!it->process->waitForFinished(10000))
            it->process->kill();
        it->process->waitForFinished(5000);
        // Destroys the QProcess and invalidates the iterator, so the loop must end here.
        m_mocks.erase(it);
        break;
    }
    // The daemon drops the name when it notices the closed connection, which can be a little after
    // the process has ended.
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (hasOwner(busName) && !deadline.hasExpired())
        QThread::msleep(50);
}

QList<QVariantList> DbusTestBus::methodCalls(const QString &busName, const QString &path,
                                             const QString &method) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(busName, path, kMockInterface,
                                                       QStringLiteral("GetMethodCalls"));
    call << method;
    const QDBusMessage reply = connection().call(call);
    QList<QVariantList> calls;
    // An error reply gives the same empty list as a method that was not called.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return calls;
    // The reply is an array of structures, each a timestamp and an array of variants, unpacked by
    // hand. The const matters: it selects the reading overloads of the begin and end functions.
    const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        list.beginStructure();
        quint64 timestamp = 0;
        // The value is not used, but the stream moves on only by reading, and the arguments come
        // after it.
        list >> timestamp;
        QVariantList arguments;
        list.beginArray();
        while (!list.atEnd()) {
            QDBusVariant value;
            list >> value;
            // Takes the plain value out of its D-Bus wrapper, so that callers can use toString()
            // or toStringList() directly.
            arguments << value.variant();
        }
        list.endArray();
        list.endStructure();
        calls << arguments;
    }
    list.endArray();
    return calls;
}

void DbusTestBus::clearCalls(const QString &busName, const QString &path) const
{
    connection().call(QDBusMessage::createMethodCall(busName, path, kMockInterface,
                                                     QStringLiteral("ClearCalls")));
}

// The code is Python that the mock runs for each call; "pass" with an empty outSignature makes a
// method that returns nothing. An error reply gives false.
bool DbusTestBus::addMethod(const QString &busName, const QString &path, const QString &interface,
                            const QString &name, const QString &inSignature,
                            const QString &outSignature, const QString &code) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(busName, path, kMockInterface,
                                                       QStringLiteral("AddMethod"));
    call << interface << name << inSignature << outSignature << code;
    return connection().call(call).type() == QDBusMessage::ReplyMessage;
}

bool DbusTestBus::emitSignal(const QString &busName, const QString &path, const QString &interface,
                             const QString &name, const QString &signature,
                             const QVariantList &arguments) const
{
    // Qt can send this list type only once it is registered; registering it again is harmless.
    qDBusRegisterMetaType<QList<QDBusVariant>>();
    QList<QDBusVariant> values;
    // Wrapped one by one, values of different types fit into one D-Bus array: a number and a
    // string become two variants.
    for (const QVariant &argument : arguments)
        values << QDBusVariant(argument);
    QDBusMessage call = QDBusMessage::createMethodCall(busName, path, kMockInterface,
                                                       QStringLiteral("EmitSignal"));
    call << interface << name << signature << QVariant::fromValue(values);
    return connection().call(call).type() == QDBusMessage::ReplyMessage;
}
