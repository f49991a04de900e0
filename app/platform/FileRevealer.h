#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

// Shows a file in the desktop's file manager through org.freedesktop.FileManager1 ShowItems,
// which opens its folder with the file selected. Only an existing file is revealed: an empty
// path, ".", ".." or a path that names nothing is refused with a warning. The call is
// asynchronous with a short time-out; its outcome comes with revealSettled (a desktop without the
// service fails it). GUI thread; log category "filerevealer".
class FileRevealer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kCallTimeoutMs = 3000;

    // On the session bus.
    explicit FileRevealer(QObject *parent = nullptr);
    FileRevealer(const QDBusConnection &bus, QObject *parent);

public slots:
    // False when the path was refused or there is no bus to call on; the outcome of the call
    // comes with revealSettled.
    bool showInFolder(const QString &path);

signals:
    // The ShowItems call for path was answered (ok) or failed.
    void revealSettled(const QString &path, bool ok);

private:
    QDBusConnection m_bus;
};
