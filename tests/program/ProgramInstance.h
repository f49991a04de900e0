#pragma once

#include "support/ProgramRun.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// One account's test build of the program (VORLANE_TEST_PROGRAM) over a data folder of its own.
class ProgramInstance
{
public:
    static constexpr int kLoginTimeoutMs = 60000;

    ProgramInstance(const QString &key, const QString &server)
        : m_run(QStringLiteral(VORLANE_TEST_PROGRAM), m_home.path(), key, server)
    { }

    ProgramRun &run() { return m_run; }
    QString home() const { return m_home.path(); }
    // The data folder stays after the test, for a look at what went wrong.
    void keepHome() { m_home.setAutoRemove(false); }
    QString pkHash() const { return m_pkHash; }

    // Starts the program and waits until it is logged in with its event channel up. When it
    // does not, how far it came and the standard error of a program that ended are printed.
    bool startAndLogIn()
    {
        if (!m_run.start()) {
            qWarning() << "the program did not start";
            return false;
        }
        if (!m_run.waitListening()) {
            qWarning().noquote() << "the program did not answer; running:" << m_run.isRunning()
                                 << "exit code:" << m_run.exitCode() << "errors:\n"
                                 << QString::fromUtf8(m_run.errors().right(6000));
            return false;
        }
        return QTest::qWaitFor(
            [this] {
                const QJsonObject state
                    = command({{QStringLiteral("cmd"), QStringLiteral("state")}});
                m_pkHash = state.value(QStringLiteral("pkHash")).toString();
                return state.value(QStringLiteral("loggedIn")).toBool()
                    && state.value(QStringLiteral("wsConnected")).toBool();
            },
            kLoginTimeoutMs);
    }

    QJsonObject command(const QJsonObject &command, int timeoutMs = 30000) const
    {
        return m_run.control(command, timeoutMs);
    }
    // The account's key file in its data folder.
    QString keyFile() const { return m_run.accountFolder() + QStringLiteral("/user.key"); }

private:
    QTemporaryDir m_home;
    ProgramRun m_run;
    QString m_pkHash;
};
