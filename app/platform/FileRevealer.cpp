/*
 * Checks that a path names an existing file, then asks the desktop's file manager over D-Bus to
 * show it. A false result means that no call was made and no revealSettled follows; after true,
 * the outcome arrives later through that signal.
 */
#include "app/platform/FileRevealer.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcFileRevealer, "filerevealer")

namespace {

const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString kFileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");

} // namespace

FileRevealer::FileRevealer(QObject *parent)
    : FileRevealer(QDBusConnection::sessionBus(), parent) { }

FileRevealer::FileRevealer(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), m_bus(bus)
{ }

bool FileRevealer::showInFolder(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    // A path ending in a slash has an empty file name and is refused here; isFile also rules out
    // folders and missing files.
    if (path.isEmpty() || name.isEmpty() || name == QLatin1String(".")
        || name == QLatin1String("..") || !info.isFile()) {
        qCWarning(lcFileRevealer) << "showInFolder"
                                  << "refused a path that names no file";
        return false;
    }
    if (!m_bus.isConnected()) {
        qCWarning(lcFileRevealer) << "showInFolder"
                                  << "no session bus to ask a file manager on";
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        kFileManagerService, kFileManagerPath, kFileManagerService, QStringLiteral("ShowItems"));
    // The service expects URIs, not paths. The canonical path is absolute with links resolved, so
    // for a symbolic link the file it points to is shown. The second argument is the protocol's
    // startup id.
    call << QStringList {QUrl::fromLocalFile(info.canonicalFilePath()).toString(QUrl::FullyEncoded)}
         << QString();
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, path](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                const QDBusPendingReply<> reply = *w;
                if (reply.isError())
                    qCWarning(lcFileRevealer)
                        << "showInFolder"
                        << "FileManager1.ShowItems failed:" << reply.error().name();
                // Hands back the path as the caller gave it, not the canonical one, so that the
                // caller can match the outcome to its request.
                emit revealSettled(path, !reply.isError());
            });
    return true;
}
