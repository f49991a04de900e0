#include "program/SingleInstance.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTextStream>
#include <QWindow>

// Debug lines off unless asked for: a second start runs before the log is set up, and its
// terminal is told only what became of the running window.
Q_LOGGING_CATEGORY(lcSingleInstance, "SingleInstance", QtInfoMsg)

namespace {

constexpr int kConnectTimeoutMs = 30000;

} // namespace

SingleInstance::SingleInstance(const QString &key) : m_key(key), m_lock(lockPath(key))
{
    // Only a holder that has ended gives up its lock, however long the first instance runs.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    // The server stops listening before the lock is released.
    m_server.close();
    m_lock.unlock();
}

QString SingleInstance::lockPath(const QString &key)
{
    const QByteArray name
        = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
        + QStringLiteral("/vorlane-instance-") + QLatin1String(name) + QStringLiteral(".lock");
}

bool SingleInstance::acquire()
{
    // A lock file names its holder; one whose holder has ended is removed and taken. (A
    // System V segment, named through ftok's 16 bits of an inode, can be another key's.)
    if (!m_lock.tryLock(0)) {
        static const char *const errors[]
            = {"no error", "held by another process", "permission denied", "unknown error"};
        qCDebug(lcSingleInstance) << "lock error:" << QString::fromLatin1(errors[m_lock.error()])
                                  << m_lock.fileName();
        return false;
    }
    QLocalServer::removeServer(m_key);
    if (!m_server.listen(m_key)) {
        qCDebug(lcSingleInstance) << "listen error:" << m_server.errorString();
        return false;
    }
    return true;
}

void SingleInstance::activateFirstInstance()
{
    qCDebug(lcSingleInstance) << "Another instance already running";
    QLocalSocket socket;
    socket.connectToServer(m_key, QIODevice::ReadWrite);
    const bool answered = socket.waitForConnected(kConnectTimeoutMs);
    QTextStream out(stdout);
    if (answered)
        out << m_key << " is running already: its window was raised.\n";
    else
        out << m_key << " is running already but did not answer: " << socket.errorString() << "\n";
}

void SingleInstance::raiseOnConnection()
{
    const QWindowList windows = QGuiApplication::allWindows();
    if (!windows.isEmpty()) {
        QWindow *window = windows.first();
        connectWindow(window);
        return;
    }
    QObject::connect(
        qGuiApp, &QGuiApplication::focusWindowChanged, &m_server,
        [this](QWindow *window) {
            if (window)
                connectWindow(window);
        },
        Qt::SingleShotConnection);
}

void SingleInstance::connectWindow(QWindow *window)
{
    QObject::connect(&m_server, &QLocalServer::newConnection, window, [this, window] {
        // The connection itself is the request; its socket is not needed.
        while (QLocalSocket *socket = m_server.nextPendingConnection())
            socket->deleteLater();
        activate(window);
    });
}

void SingleInstance::activate(QWindow *window)
{
    qCInfo(lcSingleInstance) << "Activate window by another instance" << window;
    if (window->visibility() == QWindow::Minimized || window->visibility() == QWindow::FullScreen)
        window->show();
    window->raise();
    window->requestActivate();
}
