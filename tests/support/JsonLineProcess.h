#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// Runs a Python script that talks one JSON object per line: commands go to its standard
// input, each line it prints is one event, collected as it arrives while the test's event
// loop runs (QTRY_* waits, QSignalSpy::wait, waitFor()). Its standard error goes to the
// test's. The destructor closes its input and waits for it, killing it if it does not stop.
class JsonLineProcess : public QObject
{
    Q_OBJECT

public:
    explicit JsonLineProcess(QObject *parent = nullptr);
    ~JsonLineProcess() override;

    // script: a file name in tests/support, or an absolute path. False with the reason in
    // *error when it did not start.
    bool start(const QString &script, const QStringList &arguments, QString *error);
    void send(const QJsonObject &command);

    QList<QJsonObject> events() const { return m_events; }
    // The events whose "event" is name, in order.
    QList<QJsonObject> events(const QString &name) const;
    // The first event at index from or later that match accepts, waiting up to timeoutMs for
    // it; an empty object when none came.
    QJsonObject waitFor(const std::function<bool(const QJsonObject &)> &match, int timeoutMs,
                        qsizetype from = 0);
    QJsonObject waitForEvent(const QString &name, int timeoutMs, qsizetype from = 0);

signals:
    void received(QJsonObject event);

private:
    void readLines();

    QProcess m_process;
    QList<QJsonObject> m_events;
};
