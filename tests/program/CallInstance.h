#pragma once

#include "ProgramInstance.h"

#include <QJsonObject>
#include <QStringList>

// QtTest cuts long failure messages: the logs go to the test's output on their own.
#define VERIFY_WITH_LOGS(condition, logs) \
    do { \
        if (!(condition)) { \
            qWarning().noquote() << (logs); \
            QFAIL(#condition); \
        } \
    } while (false)

// The web engine of the test build: fake media devices, no GPU (the offscreen platform),
// shared memory in files, and no traffic of its own. Its sandbox is left to the program, which
// turns it off by itself when run as root, as on CI.
inline const QString kCallChromiumFlags
    = QStringLiteral("--use-fake-device-for-media-stream --disable-gpu --disable-dev-shm-usage "
                     "--disable-background-networking --disable-component-update --disable-sync "
                     "--no-first-run --disable-features=WebRtcHideLocalIpsWithMdns");
// The program's line when it turned the web engine's sandbox off itself (run as root).
inline const QByteArray kSandboxOffWarning
    = QByteArrayLiteral("Running as root: the call page's web engine runs without its sandbox");
// Peers on one machine without other addresses find each other on loopback only.
inline const QString kLoopbackPeersFlag = QStringLiteral("--allow-loopback-in-peer-connection");

inline QJsonObject callCommand(const char *name, const QJsonObject &arguments = {})
{
    QJsonObject command = arguments;
    command.insert(QStringLiteral("cmd"), QLatin1String(name));
    return command;
}

// One account's test build whose call window hosts the call page in Qt WebEngine.
class CallInstance : public ProgramInstance
{
public:
    static constexpr int kIceConnected = 2;

    CallInstance(const QString &key, const QString &server, const QString &chromiumFlags)
        : ProgramInstance(key, server)
    {
        run().setEnvironment(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), chromiumFlags);
        run().removeEnvironment(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        // Under AddressSanitizer: the web engine's Chromium deletes objects of its own through a
        // pointer of another size when a web view goes (the call window at the end of every
        // call); that check stays on for the programs without a web view.
        const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS");
        if (!sanitizer.isEmpty())
            run().setEnvironment(QStringLiteral("ASAN_OPTIONS"),
                                 sanitizer + QStringLiteral(":new_delete_type_mismatch=0"));
    }

    QJsonObject state() const { return command(callCommand("callState")); }

    // The call window reports its media connected and the bridge its ICE connected.
    static bool isConnected(const QJsonObject &state)
    {
        return state.value(QStringLiteral("connectionState")).toString()
            == QLatin1String("connected")
            && state.value(QStringLiteral("bridgeIceState")).toInt() == kIceConnected;
    }

    // No call left: neither slot holds one and the window is closed.
    static bool isIdle(const QJsonObject &state)
    {
        return state.value(QStringLiteral("active")).toString().isEmpty()
            && state.value(QStringLiteral("waiting")).toString().isEmpty()
            && !state.value(QStringLiteral("window")).toBool();
    }

    // The call's lines of the program's log (the page's console among them; the pings left
    // out) and the end of its standard error (the web engine's own log).
    // The program's standard error so far.
    QByteArray errors() { return m_errors.append(run().errors()); }

    QByteArray logs(const char *name)
    {
        QStringList lines;
        for (const QString &line : run().log().split(QLatin1Char('\n')))
            if (line.contains(QLatin1String("[Calls."))
                || line.contains(QLatin1String("[CallWindow]")))
                if (!line.contains(QLatin1String("onPingTimeout"))
                    && !line.contains(QLatin1String("pong")))
                    lines.append(line.left(400));
        return QByteArray("\n== ") + name + " call log ends:\n"
            + lines.mid(lines.size() - 120).join(QLatin1Char('\n')).toUtf8() + "\n== " + name
            + " stderr ends:\n" + errors().right(3000);
    }

private:
    QByteArray m_errors;
};
