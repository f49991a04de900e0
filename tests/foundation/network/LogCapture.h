#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Records every log message ("category: text") while it exists, and still passes each
// one on to the handler that was installed before. One at a time.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    bool contains(const QString &text) const;
    void clear();

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);

    QtMessageHandler m_previous;
    QStringList m_lines;
};
