#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every log message while it lives, instead of printing it.
class LogCapture
{
public:
    LogCapture() : m_previous(qInstallMessageHandler(&LogCapture::handle)) { s_current = this; }
    ~LogCapture()
    {
        s_current = nullptr;
        qInstallMessageHandler(m_previous);
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // The messages of the type in the category, in order.
    QStringList messages(QtMsgType type, const QString &category) const
    {
        QStringList found;
        for (const Entry &entry : m_entries) {
            if (entry.type == type && entry.category == category)
                found.append(entry.message);
        }
        return found;
    }

    QStringList critical(const QString &category = QStringLiteral("cryptoengine")) const
    {
        return messages(QtCriticalMsg, category);
    }

    // Every message of every type and category, for checks that something never appears.
    QString all() const
    {
        QStringList lines;
        for (const Entry &entry : m_entries)
            lines.append(entry.message);
        return lines.join(u'\n');
    }

    void clear() { m_entries.clear(); }

private:
    struct Entry
    {
        QtMsgType type;
        QString category;
        QString message;
    };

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
