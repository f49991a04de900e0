#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <csignal>

// One run of a program build (the program or its test build) over a data folder of the test:
// XDG_CONFIG_HOME is the folder's "config", so the data root is config/Vorlane/<instance key>;
// VORLANE_SERVER is the server given; VORLANE_DEBUG_LOG=1 keeps the debug lines in the log; the
// session bus is an address where none listens, so desktop notifications are refused (and their
// popup is due at the second start of a data root). The destructor kills a program still
// running.
class ProgramRun
{
public:
    static constexpr int kStartTimeoutMs = 120000;

    ProgramRun(const QString &program, const QString &home, const QString &key,
               const QString &server);
    ~ProgramRun();
    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;

    // Before start(): one more variable of the program's environment.
    void setEnvironment(const QString &name, const QString &value);
    // Before start(): a variable of the test's environment the program does not get.
    void removeEnvironment(const QString &name);
    // Before start(): one more argument after the instance key (such as the role "master").
    void addArgument(const QString &argument);
    // Before start(): runs program with arguments in folder instead, a launcher that starts the
    // program build (the run script); it must pass the environment on.
    void setLauncher(const QString &program, const QStringList &arguments, const QString &folder);
    // Before start(): the configuration folder the data root lies in, in place of the data
    // folder's "config".
    void setConfigHome(const QString &folder);

    QString dataRoot() const;
    QString log() const;
    QByteArray errors() { return m_process.readAllStandardError(); }
    QByteArray output() { return m_process.readAllStandardOutput(); }
    int exitCode() const { return m_process.exitCode(); }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process.processId(); }

    bool start();
    // Waits until the program's single-instance server answers.
    bool waitListening();
    // Stops the program with signal; true when it then ended with exit code 0. Its standard
    // error and the end of its log are printed when not, and after a crash its threads' stacks
    // from the core file where the system writes one beside the program. A program that has
    // already ended is sent nothing.
    bool stop(int signal = SIGTERM);
    // True when the program ended by SIGKILL (sent only while it runs).
    bool kill();
    // Waits for the end; true when the program exited normally.
    bool finish();
    // Every thread's stack of the running program, by gdb: where a program that does not go on
    // waits.
    QString threadStacks() const;
    // The only account folder of the data root; empty when there is none or several.
    QString accountFolder() const;

    // The test build's control socket (VORLANE_TEST_CONTROL, set by the constructor): one
    // command, its answer; an empty object when none came within timeoutMs.
    QJsonObject control(const QJsonObject &command, int timeoutMs = 30000) const;

private:
    // True once the program is not running, also when it had ended before.
    bool waitEnded();
    // The stacks of the crashed run from its core file, which is removed after.
    QString coreStacks() const;

    QString m_home;
    QString m_configHome;
    QString m_key;
    // A socket's path has room for 107 bytes, which a test home deep in a build folder can
    // take up: the control socket lives in a short folder of its own.
    QTemporaryDir m_socketFolder {QStringLiteral("/tmp/vorlane-control-XXXXXX")};
    QString m_controlPath;
    QProcess m_process;
    // The latest start's process, also once it has ended.
    qint64 m_startedPid = 0;
    QProcessEnvironment m_environment;
};
