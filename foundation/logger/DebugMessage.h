#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

namespace dwel::logger {

// One log record.
//
// A record built from a message handler's arguments only points at the caller's
// context strings; a copy owns them (file, function and category) and points its
// own context at its own arrays, so a copy stays valid after the caller's strings
// are gone and can travel to another thread. Moving is the same as copying.
struct DebugMessage
{
    DebugMessage();
    DebugMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);
    DebugMessage(const DebugMessage &other);
    DebugMessage &operator=(const DebugMessage &other);
    ~DebugMessage() = default;

    QtMsgType type = QtDebugMsg;
    QMessageLogContext context;
    QString message;
    QByteArray file;
    QByteArray function;
    QByteArray category;
    QDateTime time;
    Qt::HANDLE threadId = nullptr;
    QString formatted; // null until a formatter fills it
};

} // namespace dwel::logger

Q_DECLARE_METATYPE(dwel::logger::DebugMessage)
