#pragma once

#include <QByteArray>
#include <QIODevice>

// A sequential write-only device that keeps what it is given, refusing writes once it holds
// limit bytes (a full disk or a closed pipe).
class SinkDevice : public QIODevice
{
public:
    explicit SinkDevice(qint64 limit = -1) : m_limit(limit) { }

    bool isSequential() const override { return true; }
    const QByteArray &received() const { return m_received; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        if (m_limit >= 0 && m_received.size() + length > m_limit) {
            setErrorString(QStringLiteral("device full"));
            return -1;
        }
        m_received.append(data, length);
        return length;
    }

private:
    qint64 m_limit;
    QByteArray m_received;
};
