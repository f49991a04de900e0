#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Collects every log message while it lives, instead of printing it.
class LogCapture
{
public:
    struct Entry
    {
        QtMsgType type;
        QString category;
        QString message;
    };

    LogCapture() : m_previous(qInstallMessageHandler(&LogCapture::handle)) { s_current = this; }
    ~LogCapture()
    {
        s_current = nullptr;
        qInstallMessageHandler(m_previous);
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // The messages of type in category.
    QStringList messages(QtMsgType type, const QString &category) const
    {
        QStringList found;
        for (const Entry &entry : m_entries) {
            if (entry.type == type && entry.category == category)
                found.append(entry.message);
        }
        return found;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (s_current)
            s_current->m_entries.append(
                {type, QString::fromUtf8(context.category ? context.category : ""), message});
    }

    static inline LogCapture *s_current = nullptr;
    const QtMessageHandler m_previous;
    QList<Entry> m_entries;
};
